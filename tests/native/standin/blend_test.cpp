// Blend modes: how one pixel goes onto another, and objects drawn on layers of their own.
#include "recording_host.h"
#include "standin/player/core/blend.h"

#include <gtest/gtest.h>

namespace {

using standin::BlendMode;
using vt::swf::ActionCode;
using vt::swf::ActionWriter;
using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

// One blend of src onto dst, both ARGB. onLayer tells whether dst is a layer with an alpha of its
// own or the opaque surface, which decides how Alpha and Erase act.
struct PixelCase {
    const char* name;
    std::uint32_t dst, src; // src premultiplied
    BlendMode mode;
    bool onLayer;
    std::uint32_t expected;
};

class Pixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(Pixels, Blend) {
    const PixelCase& c = GetParam();
    EXPECT_EQ(standin::BlendPixel(c.dst, c.src, c.mode, c.onLayer), c.expected)
        << std::hex << standin::BlendPixel(c.dst, c.src, c.mode, c.onLayer);
}

// The expected values follow from channels of 0 to 255. Half red over white keeps 127/255 of the
// white, so red is 0x80 + 0x7F = 0xFF and the others are 0x7F. Overlay doubles: 0x40 under full
// red multiplies to 2 * 64 = 0x80, while 0xC0 under zero green screens to 255 - 2 * 63 = 0x81.
// Erase by alpha 0x80 leaves 255 - 128 = 0x7F.
const PixelCase kPixels[] = {
    {"normal_half_red_over_white", 0xFFFFFFFF, 0x80800000, BlendMode::Normal, false, 0xFFFF7F7F},
    {"layer_is_normal", 0xFFFFFFFF, 0x80800000, BlendMode::Layer, false, 0xFFFF7F7F},
    {"normal_onto_a_transparent_layer_keeps_alpha", 0x00000000, 0x80800000, BlendMode::Normal, true,
     0x80800000},
    {"multiply", 0xFF808080, 0xFFFF0000, BlendMode::Multiply, false, 0xFF800000},
    {"screen", 0xFF808080, 0xFFFF0000, BlendMode::Screen, false, 0xFFFF8080},
    {"lighten", 0xFF408020, 0xFF804010, BlendMode::Lighten, false, 0xFF808020},
    {"darken", 0xFF408020, 0xFF804010, BlendMode::Darken, false, 0xFF404010},
    {"difference", 0xFFFF8000, 0xFF40C0FF, BlendMode::Difference, false, 0xFFBF40FF},
    {"add_saturates", 0xFF808080, 0xFF90A010, BlendMode::Add, false, 0xFFFFFF90},
    {"subtract_stops_at_black", 0xFF808080, 0xFF90A010, BlendMode::Subtract, false, 0xFF000070},
    {"invert", 0xFF204080, 0xFFFFFFFF, BlendMode::Invert, false, 0xFFDFBF7F},
    {"invert_counts_a_transparent_layer_as_black", 0x00000000, 0xFF000000, BlendMode::Invert, true,
     0xFFFFFFFF},
    {"alpha_multiplies_the_layers_alpha", 0xFFFF0000, 0x80000000, BlendMode::Alpha, true, 0x80800000},
    {"erase_takes_alpha_away", 0xFFFF0000, 0x80000000, BlendMode::Erase, true, 0x7F7F0000},
    {"alpha_on_the_surface_changes_nothing", 0xFF123456, 0xFF000000, BlendMode::Alpha, false, 0xFF123456},
    {"erase_on_the_surface_changes_nothing", 0xFF123456, 0xFF000000, BlendMode::Erase, false, 0xFF123456},
    {"overlay_dark_below_multiplies", 0xFF404040, 0xFFFF0000, BlendMode::Overlay, false, 0xFF800000},
    {"overlay_light_below_screens", 0xFFC0C0C0, 0xFFFF0000, BlendMode::Overlay, false, 0xFFFF8181},
    {"hardlight_dark_above_multiplies", 0xFFC0C0C0, 0xFF400000, BlendMode::Hardlight, false, 0xFF600000},
    {"surface_results_are_opaque", 0xFF000000, 0x40404040, BlendMode::Screen, false, 0xFF404040},
};
INSTANTIATE_TEST_SUITE_P(BlendModes, Pixels, ::testing::ValuesIn(kPixels),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BlendModes, NamesAndStoredValues) {
    EXPECT_EQ(standin::BlendModeOf(0), BlendMode::Normal);
    EXPECT_EQ(standin::BlendModeOf(7), BlendMode::Difference);
    // A stored value above 14 falls back to Normal instead of failing.
    EXPECT_EQ(standin::BlendModeOf(15), BlendMode::Normal);
    BlendMode mode = BlendMode::Normal;
    // Names are matched without regard to case.
    EXPECT_TRUE(standin::BlendModeNamed("HardLight", mode));
    EXPECT_EQ(mode, BlendMode::Hardlight);
    EXPECT_FALSE(standin::BlendModeNamed("bogus", mode));
    // Each mode's name must lead back to the same mode, so two modes sharing a name would fail
    // here. Counting starts at 1 because that is the lowest value that comes back unchanged: 0 is
    // also read as Normal.
    for (int i = 1; i <= 14; ++i) {
        const auto m = static_cast<BlendMode>(i);
        ASSERT_TRUE(standin::BlendModeNamed(standin::BlendModeName(m), mode));
        EXPECT_EQ(mode, m);
    }
}

// A 100x50 px stage on blue: a red square at (10,10)-(30,30) px, and above it a green one at
// (20,10)-(40,30) px drawn with the given mode.
std::vector<std::uint8_t> OverlapMovie(std::uint8_t mode) {
    ShapeWriter red, green;
    // Shape and stage sizes are in twips, 20 to the pixel: a side of 400 is 20 px and the stage of
    // 2000 by 1000 is 100 by 50 px.
    red.Rectangle(0, 0, 400, 400, red.AddSolidFill({255, 0, 0}));
    green.Rectangle(0, 0, 400, 400, green.AddSolidFill({0, 255, 0}));
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(0, 0, 255).DefineShape(1, red).DefineShape(2, green).Place(1, 1, 200, 200);
    // The first value is the depth and the second the shape's id. Depth 2 puts the green square
    // above the red one at depth 1, which is what makes red its backdrop.
    vt::swf::PlaceObject top{2, std::uint16_t{2}};
    top.matrix = vt::swf::Matrix{};
    top.matrix->translateX = 400;
    top.matrix->translateY = 200;
    top.blendMode = mode;
    return w.PlaceObject2(top).ShowFrame().Finish();
}

// Plays the movie in a fresh runtime and returns one pixel. Tick must come before Render, since it
// runs the frame that places the objects.
std::uint32_t Rendered(const std::vector<std::uint8_t>& movie, int x, int y) {
    RecordingHost host;
    standin::Runtime runtime(host);
    EXPECT_TRUE(runtime.Load(movie));
    runtime.Tick();
    Canvas c(100, 50);
    auto surface = c.Surface();
    runtime.Render(surface, {{0, 0, 100, 50}});
    return c.At(x, y);
}

TEST(BlendModes, PlacedObjectsBlendWithWhatIsBelow) {
    // x = 25 lies in the overlap, which runs from 20 to 30, while x = 35 lies on green with only
    // the blue stage below.
    const std::uint32_t overlap = Rendered(OverlapMovie(7), 25, 20),
                        alone = Rendered(OverlapMovie(7), 35, 20);
    // Difference takes each channel apart: green on red leaves red at 255 and green at 255, which
    // is yellow. On blue the same gives cyan.
    EXPECT_EQ(overlap, 0xFFFFFF00u);                           // green against red
    EXPECT_EQ(alone, 0xFF00FFFFu);                             // green against blue
    EXPECT_EQ(Rendered(OverlapMovie(3), 25, 20), 0xFF000000u); // multiply: nothing in common
    // Stored value 1 draws like Normal, so green simply covers red.
    EXPECT_EQ(Rendered(OverlapMovie(1), 25, 20), 0xFF00FF00u);
}

TEST(BlendModes, EraseCutsThroughItsLayerToTheStage) {
    // A sprite blended as a layer holds the red square and, erasing, the green one: where they
    // overlap the layer is clear and the blue stage shows; the rest of the green square draws nothing.
    ShapeWriter red, green;
    red.Rectangle(0, 0, 400, 400, red.AddSolidFill({255, 0, 0}));
    green.Rectangle(0, 0, 400, 400, green.AddSolidFill({0, 255, 0}));
    // The sprite's own writer only places shapes 1 and 2; they are defined in the main movie ahead
    // of the sprite.
    MovieWriter inner(8, 0, 0, 12);
    inner.Place(1, 1, 200, 200);
    vt::swf::PlaceObject eraser{2, std::uint16_t{2}};
    eraser.matrix = vt::swf::Matrix{};
    eraser.matrix->translateX = 400;
    eraser.matrix->translateY = 200;
    // Stored value 12 is Erase, so the square's colour does not matter, only its alpha.
    eraser.blendMode = 12;
    inner.PlaceObject2(eraser).ShowFrame();
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(0, 0, 255).DefineShape(1, red).DefineShape(2, green).DefineSprite(3, inner);
    vt::swf::PlaceObject layer{1, std::uint16_t{3}};
    // Stored value 2 is Layer, which gives the sprite a buffer with its own alpha. Without it the
    // eraser would meet the opaque surface, where Erase changes nothing, and the overlap would
    // stay red.
    layer.blendMode = 2;
    const auto movie = w.PlaceObject2(layer).ShowFrame().Finish();
    EXPECT_EQ(Rendered(movie, 15, 20), 0xFFFF0000u);
    EXPECT_EQ(Rendered(movie, 25, 20), 0xFF0000FFu);
    // Here the eraser covers a part of the layer that is already clear, so neither green nor a
    // hole appears.
    EXPECT_EQ(Rendered(movie, 35, 20), 0xFF0000FFu);
}

TEST(BlendModes, ScriptsReadAndSetTheMode) {
    // createEmptyMovieClip("c", 1); trace(c.blendMode); c.blendMode = "multiply"; trace(...);
    // c.blendMode = 7; trace(...); c.blendMode = "bogus"; trace(...);
    ActionWriter a;
    // Arguments are pushed last first, so depth 1 goes on before the name "c". Pop drops the clip
    // that the call returns.
    Method(a, "_root", "createEmptyMovieClip", 2, [](ActionWriter& b) {
        b.PushNumber(1).PushString("c");
    }).Pop();
    Member(a, "c", "blendMode").Trace();
    for (const auto& set :
         {std::function<void(ActionWriter&)>([](ActionWriter& b) { b.PushString("multiply"); }),
          std::function<void(ActionWriter&)>([](ActionWriter& b) { b.PushNumber(7); }),
          std::function<void(ActionWriter&)>([](ActionWriter& b) { b.PushString("bogus"); })}) {
        // SetMember needs object, member name and value on the stack in that order, so the setter
        // from the list runs last and pushes only the value.
        Get(a, "c").PushString("blendMode");
        set(a);
        a.Op(ActionCode::SetMember);
        Member(a, "c", "blendMode").Trace();
    }
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
    runtime.Tick();
    // A number is accepted but read back as a name, so 7 becomes "difference". The unknown name is
    // ignored, and so "difference" appears twice.
    EXPECT_EQ(host.traces, (std::vector<std::string>{"normal", "multiply", "difference", "difference"}));
}

} // namespace
