/*
 * Runs whole extractions: a session is written to memory, read by TRVMExeAppender, and each item
 * is routed by SessionItems to a stream or to a file in a folder on the real disk.
 * AttachSessionItems joins the two and calls back when a folder has to be made. The first pass
 * fills the settings and movie streams, and the main pass then places the rest. An item that
 * SessionItems rejects ends the extraction with an exception, and the files written before it
 * stay.
 */
#include "session/portable_session_files.h"
#include "session/session_items_handler.h"
#include "session/session_writer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

// Plain text serves as item content, since nothing here looks into the formats.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const MemoryStream& stream) {
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// A session in memory and a runtime folder of the test's own, removed afterwards.
class SessionItemsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. A folder left over under the same id is removed before use.
        root_ = fs::temp_directory_path() / ("vt_session_items_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::vector<SessionItem>& items) {
        session_.Clear();
        WriteSession(session_, SessionHeader{}, items);
    }

    void Extract(SessionItems& items, ExtractMode mode) {
        TRVMExeAppender appender(std::make_shared<PortableSessionFiles>());
        // Runtime and temporary folder are the same here. Both end in a backslash because session
        // paths use Windows separators, and HostPathFromSession turns them into paths of the host.
        ExtractContext context{mode, root_.string() + "\\", root_.string() + "\\", false};
        // Only the main pass has a folder to write to.
        if (mode == ExtractMode::MainPass) appender.ExtractPath = context.extractPath;
        AttachSessionItems(appender, items, context, [](const std::string& path, bool withParents) {
            if (withParents) {
                // create_directories makes the missing levels of a path such as images\big, while
                // create_directory fails when the parent does not exist.
                fs::create_directories(HostPathFromSession(path));
            } else {
                fs::create_directory(HostPathFromSession(path));
            }
        });
        // Writing left the stream at its end, and a second pass over the same session also has to
        // start from the front.
        session_.Seek(0, SeekOrigin::Begin);
        appender.ExtractFrom(session_, "demo.exe", "Quorlith");
    }

    fs::path root_;
    MemoryStream session_;
};

TEST_F(SessionItemsHandlerTest, FirstAndMainPassPutEveryItemInItsPlace) {
    const std::string big(2000, 'x'); // stored compressed
    Write({
        {"settings.bin", "", "Ini information", Bytes("SETTINGS")},
        {"Intro.swf", "C:\\build\\", "Main Flash Movie", Bytes("FWS-movie")},
        {"Logo.PNG", "C:\\build\\", "images\\big", Bytes(big)},
        {"Icon.png", "C:\\build\\", "images\\big", Bytes("icon")},
        {"Readme.txt", "C:\\build\\", "", Bytes("read me")},
        {"Tools.wtools.ini", "", "", Bytes("[tools]")},
        {"Data.TXT", "", ":InMemoryFile:", Bytes("a=1")},
        {"close.bmp", "", ":ButtonStream:007", Bytes("BM")},
        {"vazav.dll", "", "ActiveX DLL", Bytes("MZ")},
        {"Song.mp3", "", "The Audio File", Bytes("ID3")},
    });

    SessionItems items;
    Extract(items, ExtractMode::FirstPass);
    EXPECT_EQ(Text(items.SettingsStream), "SETTINGS");
    // The movie follows eight bytes that the stream holds from the start, so extraction must
    // append to it and not replace what is there.
    EXPECT_EQ(Text(items.MovieStream), std::string(8, '\0') + "FWS-movie");
    EXPECT_EQ(items.MovieFileName, "Intro.swf");
    EXPECT_TRUE(fs::is_empty(root_)); // the first pass writes nothing to disk

    // The same object serves both passes: the lists start empty for the main pass.
    items.ClearLists();
    Extract(items, ExtractMode::MainPass);
    // File names are written in lower case, while the folder is named as the tag spells it.
    EXPECT_EQ(ReadText(root_ / "images" / "big" / "logo.png"), big);
    EXPECT_EQ(ReadText(root_ / "images" / "big" / "icon.png"), "icon");
    EXPECT_EQ(ReadText(root_ / "readme.txt"), "read me");
    // The part of the name in front of .wtools.ini becomes a folder of its own.
    EXPECT_EQ(ReadText(root_ / "tools" / "wtools.ini"), "[tools]");
    EXPECT_EQ(ReadText(root_ / "song.mp3"), "ID3");
    EXPECT_FALSE(fs::exists(root_ / "vazav.dll")); // not written while no blocking needs it
    EXPECT_FALSE(fs::exists(root_ / "data.txt"));
    EXPECT_FALSE(fs::exists(root_ / "intro.swf"));
    // Two items share this tag and the folder is noted once. The tools folder is not in the list,
    // as it does not come from a tag.
    EXPECT_EQ(items.CreatedSubfolders, std::vector<std::string>{"images\\big"});
    ASSERT_EQ(items.InMemoryFileStreams.size(), 1u);
    EXPECT_EQ(Text(*items.InMemoryFileStreams[0]), "a=1");
    ASSERT_NE(items.ButtonStreams[7], nullptr);
    EXPECT_EQ(Text(*items.ButtonStreams[7]), "BM");

    // Clean-up as at exit: the recorded files, then the tag folders; the empty-tag file keeps the root.
    for (const auto& file : items.ExtractedFiles) EXPECT_TRUE(fs::remove(HostPathFromSession(file))) << file;
    // The files have to go first, because fs::remove deletes a folder only when it is empty. The
    // order returned puts images\big before images for the same reason.
    for (const auto& folder : TagFolderRemovalOrder(root_.string() + "\\", items.CreatedSubfolders)) {
        std::error_code ignored;
        fs::remove(HostPathFromSession(folder), ignored);
    }
    EXPECT_FALSE(fs::exists(root_ / "images"));
    EXPECT_TRUE(fs::exists(root_ / "readme.txt"));
}

// Slot 12 is out of range. Items are handled in session order, so a.txt is already on disk when
// the second item throws, and b.txt is not reached.
TEST_F(SessionItemsHandlerTest, AMalformedButtonSlotStopsTheMainPass) {
    Write({{"a.txt", "", "docs", Bytes("a")},
           {"x.bmp", "", ":ButtonStream:012", Bytes("BM")},
           {"b.txt", "", "docs", Bytes("b")}});
    SessionItems items;
    EXPECT_THROW(Extract(items, ExtractMode::MainPass), SessionItemError);
    EXPECT_TRUE(fs::exists(root_ / "docs" / "a.txt"));
    EXPECT_FALSE(fs::exists(root_ / "docs" / "b.txt"));
}

TEST_F(SessionItemsHandlerTest, AnEscapingTagWritesNothingOutsideTheRuntimeFolder) {
    Write({{"evil.txt", "", "..\\outside", Bytes("x")}});
    SessionItems items;
    EXPECT_THROW(Extract(items, ExtractMode::MainPass), SessionItemError);
    // This is where the tag would lead if it were simply joined to the runtime folder.
    EXPECT_FALSE(fs::exists(root_.parent_path() / "outside"));
}

} // namespace
} // namespace vt
