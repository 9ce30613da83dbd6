/*
 * Checks how the "skin" part of a manifest turns picture files into session items. The fixture
 * writes small pictures in several formats, and Parse wraps a skin fragment in a complete
 * manifest. The items of the resulting request are read back in memory, so no output file is
 * built. A .bsk skin puts border and buttons into one item, while a .bsc skin makes each button an
 * item of its own.
 */
#include "session/session_items.h"
#include "tools/pack/manifest.h"
#include "tools/pack/skin_pack.h"
#include "ui/picture_encode.h"
#include "window/skin/border_scheme.h"
#include "window/skin/button_stream.h"
#include "window/skin/skin_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace vt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using ui::PixelImage;

// Each picture has its own size and colour, so one that lands in the wrong slot fails the
// comparison.
const PixelImage kCorner(12, 20, ui::Argb(0xFF, 0x80, 0, 0));
const PixelImage kEdge(4, 20, ui::Argb(0xFF, 0, 0x80, 0));
const PixelImage kButton(16, 14, ui::Argb(0xFF, 0, 0, 0x80));

class SkinPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("vt-skin-pack-test-" + std::to_string(random()));
        fs::create_directories(dir_);
        Write("engine.exe", Bytes{'M', 'Z'});
        Write("movie.swf", Bytes{'F', 'W', 'S', 6});
        Write("corner.bmp", ui::EncodeBmp(kCorner));
        Write("edge.jpg", ui::EncodeJpeg(kEdge));
        Write("button.bmp", ui::EncodeBmp(kButton));
        Write("button.ico", ui::EncodeIcon(kButton));
        Write("button.jpg", ui::EncodeJpeg(kButton));
        Write("notes.txt", Bytes{'h', 'i'});
        // Starts like a bitmap, so it passes the format check and fails only when it is decoded;
        // notes.txt already fails the first one.
        Write("broken.bmp", Bytes{'B', 'M', 0, 0, 0});
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Pastes skin into a complete manifest as JSON text, so a string or another JSON value can
    // take the object's place. dir_ serves both as the folder for relative paths and as the
    // builder's own.
    PackRequest Parse(const std::string& skin, const std::string& settings = "{}") {
        const std::string json = R"({"engine": "engine.exe", "movie": "movie.swf", "settings": )" + settings +
                                 R"(, "skin": )" + skin + "}";
        return ParseManifest(json, "manifest.json", dir_, dir_);
    }

    fs::path dir_;
};

const std::string kBorder = R"("cornerTop": "corner.bmp", "cornerBottom": "corner.bmp", "edgeTop": "edge.jpg",
                               "edgeBottom": "edge.jpg", "edgeSide": "corner.bmp")";

TEST_F(SkinPackTest, ASkinFileCarriesTheBorderAndTheButtons) {
    const PackRequest request = Parse(R"({)" + kBorder + R"(, "transparentColor": [255, 0, 255],
        "tolerance": "#0A0B0C", "transparent": true,
        "buttons": {"close": "button.ico", "6": "button.ico", "minimizeHover": "button.jpg", "0": "button.bmp"}})");
    ASSERT_EQ(request.items.size(), 1u);
    const SessionItem& item = request.items[0];
    EXPECT_EQ(item.tag, ":FrameScheme:");
    EXPECT_EQ(item.fileName, "skin.bsk");
    EXPECT_EQ(request.settings.UseSkin(), 1);

    MemoryStream in(item.data);
    const SkinFile skin = ReadSkinFile(in);
    EXPECT_EQ(skin.scheme.transparentColor, 0x00FF00FFu);
    // Colours are stored with red in the lowest byte: #0A0B0C has red 0A, green 0B and blue 0C and
    // becomes 0x000C0B0A. The transparent colour above reads the same in either order, so only
    // this line shows it.
    EXPECT_EQ(skin.scheme.tolerance, 0x000C0B0Au);
    EXPECT_EQ(skin.scheme.transparent, true);
    EXPECT_EQ(LoadSchemePicture(*skin.scheme.Picture(SchemePicture::CornerTop)), kCorner);
    // JPEG does not keep exact pixels, so the kind is compared instead of the image.
    EXPECT_EQ(skin.scheme.Picture(SchemePicture::EdgeTop)->kind, ui::PictureClass::Jpeg);
    EXPECT_TRUE(skin.scheme.Picture(SchemePicture::Background)->data.empty());
    EXPECT_EQ(skin.buttons[0].className, "TBitmap");
    EXPECT_EQ(skin.buttons[6].className, "TIcon");
    EXPECT_EQ(skin.buttons[8].className, "TJPEGImage");
    EXPECT_TRUE(skin.buttons[1].className.empty());
    EXPECT_EQ(LoadButtonPicture(skin.buttons[6].className, skin.buttons[6].data), kButton);
}

TEST_F(SkinPackTest, ABorderSchemeTakesItsButtonsAsItemsOfTheirOwn) {
    // The extension decides the form whatever its case, and the file name keeps its spelling.
    const PackRequest request = Parse(R"({"name": "Frame.BSC", )" + kBorder +
                                          R"(, "buttons": {"closeHover": "button.ico", "2": "button.bmp"}})",
                                      R"({"UseSkin": 0})");
    ASSERT_EQ(request.items.size(), 3u);
    EXPECT_EQ(request.items[0].tag, ":FrameScheme:");
    EXPECT_EQ(request.items[0].fileName, "Frame.BSC");
    // An explicit 0 is kept; the skin sets the field to 1 when the settings leave it out.
    EXPECT_EQ(request.settings.UseSkin(), 0); // said so
    MemoryStream scheme(request.items[0].data);
    BorderScheme read;
    ReadBorderScheme(scheme, read);
    EXPECT_EQ(LoadSchemePicture(*read.Picture(SchemePicture::EdgeSide)), kCorner);

    // The tag ends in the slot number with three digits. closeHover comes first in the manifest,
    // yet slot 2 is put out before slot 11.
    EXPECT_EQ(request.items[1].tag, ":ButtonStream:002");
    EXPECT_EQ(ButtonSlotFromTag(request.items[1].tag), 2u);
    EXPECT_EQ(request.items[2].tag, ":ButtonStream:011");
    MemoryStream button(request.items[2].data);
    const ButtonStreamContent content = ReadButtonStream(button);
    EXPECT_EQ(content.className, "TIcon");
    EXPECT_EQ(LoadButtonPicture(content.className, content.data), kButton);
}

TEST_F(SkinPackTest, ErrorsNameThePictureOrTheKey) {
    // button.ico is refused for an edge, although buttons accept icons. Other cases miss by one:
    // "12" follows the last slot, 11, 256 is one more than a colour byte holds, and #FF00F is a
    // digit short.
    const struct {
        std::string skin;
        std::string expected;
    } cases[] = {
        {R"("skin.bsk")", "skin: expects an object"},
        {R"({"corner": "corner.bmp"})", "skin: unknown key \"corner\""},
        {R"({"name": "skin.png"})", "the extension must be .bsc or .bsk"},
        {R"({"edgeTop": "gone.bmp"})", "gone.bmp: cannot read file"},
        {R"({"edgeTop": 3})", "skin: edgeTop: expects a path"},
        {R"({"edgeTop": "notes.txt"})", "notes.txt: not a Windows bitmap or JPEG file"},
        {R"({"edgeTop": "button.ico"})", "button.ico: not a Windows bitmap or JPEG file"},
        {R"({"edgeTop": "broken.bmp"})", "broken.bmp: the Bitmap picture cannot be read"},
        {R"({"buttons": {"12": "button.bmp"}})", "unknown button \"12\""},
        {R"({"buttons": {"shut": "button.bmp"}})", "unknown button \"shut\""},
        {R"({"buttons": ["button.bmp"]})", "skin: buttons: expects an object"},
        {R"({"buttons": {"close": "notes.txt"}})", "notes.txt: not a Windows bitmap, JPEG or icon file"},
        {R"({"transparentColor": [256, 0, 0]})", "transparentColor: expects [red, green, blue]"},
        {R"({"transparentColor": "#FF00F"})", "transparentColor: expects [red, green, blue]"},
        {R"({"tolerance": 10})", "tolerance: expects [red, green, blue]"},
        {R"({"transparent": 1})", "transparent: expects true or false"},
    };
    for (const auto& c : cases) {
        try {
            // Pictures are already loaded while parsing, so a broken one is reported before any
            // build.
            Parse(c.skin);
            ADD_FAILURE() << "no error for " << c.skin;
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(SkinButtonSlot, TakesNamesAndNumbers) {
    // The slots run from 0 to 11. A number counts only in its plain form, so 007 is refused
    // although 7 is in range, and names must match in case.
    const std::pair<std::string, std::optional<std::size_t>> cases[] = {
        {"minimize", 0},
        {"maximizePressed", 3},
        {"restore", 4},
        {"closeHover", 11},
        {"0", 0},
        {"11", 11},
        {"12", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"007", std::nullopt},
        {"Close", std::nullopt},
    };
    for (const auto& [key, slot] : cases) EXPECT_EQ(SkinButtonSlot(key), slot) << key;
}

} // namespace
} // namespace vt
