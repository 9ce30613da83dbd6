#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// A 100x50 px stage, blue background, a red 20x10 px rectangle at (10,5) px.
std::vector<std::uint8_t> RedRectangleMovie(bool useFill0 = false) {
    ShapeWriter s;
    const int red = s.AddSolidFill({255, 0, 0});
    s.Rectangle(0, 0, 400, 200, red, useFill0);
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(0, 0, 255).DefineShape(1, s, 1).Place(1, 1, 200, 100).ShowFrame();
    return w.Finish();
}

struct Player {
    RecordingHost host;
    standin::Runtime runtime{host};
    explicit Player(const std::vector<std::uint8_t>& movie) {
        EXPECT_TRUE(runtime.Load(movie));
        runtime.Tick();
    }
};

TEST(Render, RectangleLandsOnItsPixelsWithOpaqueAlpha) {
    for (bool useFill0 : {false, true}) {
        SCOPED_TRACE(useFill0 ? "fill style 0" : "fill style 1");
        Player p(RedRectangleMovie(useFill0));
        Canvas c(100, 50);
        auto surface = c.Surface();
        p.runtime.Render(surface, {{0, 0, 100, 50}});
        EXPECT_EQ(c.BoxOf(kRed), (standin::PixelRect{10, 5, 30, 15}));
        EXPECT_EQ(c.Count(kRed), 200);
        EXPECT_EQ(c.Count(kBlue), 100 * 50 - 200);
    }
}

TEST(Render, TransparentModeLeavesEverythingButShapesAlone) {
    Player p(RedRectangleMovie());
    Canvas c(100, 50);
    auto surface = c.Surface();
    standin::RenderOptions options{{0, 0, 100, 50}};
    options.transparent = true;
    p.runtime.Render(surface, options);
    EXPECT_EQ(c.Count(kRed), 200);
    EXPECT_EQ(c.Count(kUntouched), 100 * 50 - 200);
}

TEST(Render, BackgroundOverrideAndBoundsClipping) {
    Player p(RedRectangleMovie());
    Canvas c(300, 100);
    auto surface = c.Surface();
    standin::RenderOptions options{{100, 25, 200, 75}};
    options.background = 0x00FF00;
    p.runtime.Render(surface, options);
    EXPECT_EQ(c.BoxOf(0xFF00FF00), (standin::PixelRect{100, 25, 200, 75}));
    EXPECT_EQ(c.BoxOf(kRed), (standin::PixelRect{110, 30, 130, 40}));
    EXPECT_EQ(c.Count(kUntouched), 300 * 100 - 100 * 50);
}

TEST(Render, ShowAllScalesUniformlyAndCentres) {
    Player p(RedRectangleMovie());
    // Bounds 400x400: the 100x50 stage scales by 4 to 400x200, centred vertically (top at 100).
    Canvas c(400, 400);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 400, 400}});
    EXPECT_EQ(c.BoxOf(kRed), (standin::PixelRect{40, 120, 120, 160}));
    // The letterbox is painted in the background colour too.
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(399, 399), kBlue);
}

TEST(Render, NoScaleKeepsTwentyTwipsAPixelCentredInTheBounds) {
    Player p(RedRectangleMovie());
    Canvas c(300, 150);
    auto surface = c.Surface();
    standin::RenderOptions options{{0, 0, 300, 150}};
    options.scale = standin::ScaleMode::NoScale;
    p.runtime.Render(surface, options);
    // Stage 100x50 centred in 300x150: its origin at (100, 50).
    EXPECT_EQ(c.BoxOf(kRed), (standin::PixelRect{110, 55, 130, 65}));
}

TEST(Render, ZoomedViewShowsThatPartOfTheStage) {
    Player p(RedRectangleMovie());
    Canvas c(100, 50);
    auto surface = c.Surface();
    standin::RenderOptions options{{0, 0, 100, 50}};
    options.viewTwips = standin::PixelRect{200, 100, 600, 300}; // exactly the rectangle
    p.runtime.Render(surface, options);
    EXPECT_EQ(c.BoxOf(kRed), (standin::PixelRect{0, 0, 100, 50}));
}

TEST(Render, CurvesAlphaLinesAndMatrices) {
    ShapeWriter s;
    const int half = s.AddSolidFill({255, 0, 0, 128});
    const int line = s.AddLineStyle(40, {0, 0, 0});
    // A half-circle-ish lens between (0,0) and (800,0) bulging down to y=400 (control at 800).
    s.MoveTo(0, 0).SetFill1(half).CurveTo(400, 800, 800, 0).LineTo(0, 0);
    ShapeWriter bar;
    const int green = bar.AddSolidFill({0, 255, 0});
    bar.Rectangle(0, 0, 100, 100, green);
    s.MoveTo(0, 600).SetFill1(0).SetLine(line).LineTo(800, 600);

    MovieWriter w(8, 2000, 1000, 12);
    vt::swf::Matrix twice;
    twice.scaleX = 2;
    twice.scaleY = 3;
    twice.translateX = 1000;
    w.SetBackgroundColor(255, 255, 255).DefineShape(1, s, 3).DefineShape(2, bar, 1);
    w.Place(1, 1).PlaceObject2({2, std::uint16_t{2}, twice, false}).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    // Half-transparent red over white is (255,127,127) or so, opaque.
    const std::uint32_t pink = c.At(20, 5);
    EXPECT_EQ(pink >> 24, 0xFFu);
    EXPECT_EQ((pink >> 16) & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>(pink & 0xFF), 127, 2);
    // The lens reaches y = 400 twips = 20 px at x = 20 px; not beyond.
    EXPECT_EQ(c.At(20, 18), pink);
    EXPECT_EQ(c.At(20, 22), 0xFFFFFFFFu);
    EXPECT_EQ(c.At(2, 5), 0xFFFFFFFFu);
    // The black line at y = 30 px, 2 px wide.
    EXPECT_EQ(c.At(20, 29), 0xFF000000u);
    EXPECT_EQ(c.At(20, 30), 0xFF000000u);
    EXPECT_EQ(c.At(20, 32), 0xFFFFFFFFu);
    // The green square scaled 2x3 at x = 50 px: 10x15 px.
    EXPECT_EQ(c.BoxOf(0xFF00FF00).right - c.BoxOf(0xFF00FF00).left, 10);
    EXPECT_EQ(c.BoxOf(0xFF00FF00).left, 50);
    EXPECT_EQ(c.BoxOf(0xFF00FF00).bottom, 15);
}

TEST(Render, TimelineChangesWhatIsDrawn) {
    ShapeWriter s;
    s.Rectangle(0, 0, 200, 200, s.AddSolidFill({255, 0, 0}));
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, s).Place(1, 1).ShowFrame();
    vt::swf::Matrix moved;
    moved.translateX = 400;
    w.PlaceObject2({1, std::nullopt, moved, true}).ShowFrame();
    w.RemoveObject2(1).ShowFrame();
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(w.Finish()));
    const int before = host.invalidations;
    std::vector<standin::PixelRect> boxes;
    for (int i = 0; i < 4; ++i) {
        runtime.Tick();
        Canvas c(100, 50);
        auto surface = c.Surface();
        runtime.Render(surface, {{0, 0, 100, 50}});
        boxes.push_back(c.BoxOf(kRed));
    }
    EXPECT_EQ(boxes[0], (standin::PixelRect{0, 0, 10, 10}));
    EXPECT_EQ(boxes[1], (standin::PixelRect{20, 0, 30, 10}));
    EXPECT_EQ(boxes[2], (standin::PixelRect{100, 50, 0, 0})); // nothing red
    EXPECT_EQ(boxes[3], boxes[0]);                            // looped back
    EXPECT_EQ(host.invalidations - before, 4);

    // Frames that change nothing on the stage ask for no repaint.
    MovieWriter still(8, 2000, 1000, 12);
    still.DefineShape(1, s).Place(1, 1).ShowFrame().ShowFrame().ShowFrame();
    ASSERT_TRUE(runtime.Load(still.Finish()));
    const int loaded = host.invalidations;
    for (int i = 0; i < 3; ++i) runtime.Tick();
    EXPECT_EQ(host.invalidations - loaded, 1);
}

TEST(Render, DegenerateBoundsAndSurfacesPaintNothing) {
    Player p(RedRectangleMovie());
    Canvas c(10, 10);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{5, 5, 5, 9}});
    p.runtime.Render(surface, {{-100, -100, -50, -50}});
    standin::Surface empty{nullptr, 0, 0, 0};
    p.runtime.Render(empty, {{0, 0, 10, 10}});
    EXPECT_EQ(c.Count(kUntouched), 100);
    // Bounds larger than the surface are clipped to it.
    p.runtime.Render(surface, {{-50, -50, 150, 50}});
    EXPECT_EQ(c.Count(kUntouched), 0);
}

TEST(Render, HugeCoordinatesAreClippedSafely) {
    ShapeWriter s;
    const int red = s.AddSolidFill({255, 0, 0});
    s.MoveTo(-30000, -30000).SetFill1(red).SetLine(s.AddLineStyle(65535, {0, 0, 0}));
    s.CurveTo(30000, -30000, 30000, 30000).LineTo(-30000, 30000);
    s.LineTo(-30000, -30000);
    vt::swf::Matrix big;
    big.scaleX = big.scaleY = 30000;
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, s, 1).PlaceObject2({1, std::uint16_t{1}, big, false}).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_EQ(c.Count(kUntouched), 0);
}

TEST(Render, ClippingLayersAreNotPainted) {
    ShapeWriter mask;
    mask.Rectangle(0, 0, 2000, 1000, mask.AddSolidFill({0, 255, 0}));
    ShapeWriter s;
    s.Rectangle(0, 0, 400, 200, s.AddSolidFill({255, 0, 0}));
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, mask).DefineShape(2, s);
    w.PlaceObject2({1, std::uint16_t{1}, std::nullopt, false, std::uint16_t{2}}).Place(2, 2).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_EQ(c.Count(0xFF00FF00), 0);
    EXPECT_EQ(c.Count(kRed), 200);
}

// Channels of a pixel, for comparisons with a tolerance.
int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST(Render, ClippingLayersShowWhatLiesAboveThemOnlyWhereTheyCover) {
    ShapeWriter mask;
    mask.Rectangle(0, 0, 400, 1000, mask.AddSolidFill({0, 255, 0})); // the left 20 px
    ShapeWriter s;
    s.Rectangle(0, 0, 2000, 1000, s.AddSolidFill({255, 0, 0}));
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, mask).DefineShape(2, s);
    // The mask at depth 1 clips depths 2 and 3; depth 4 is drawn whole.
    w.PlaceObject2({1, std::uint16_t{1}, std::nullopt, false, std::uint16_t{3}}).Place(2, 2);
    vt::swf::Matrix below;
    below.translateY = 600;
    w.PlaceObject2({4, std::uint16_t{2}, below}).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}, standin::ScaleMode::ShowAll, true});
    EXPECT_EQ(c.At(10, 10), kRed);       // clipped, inside the mask
    EXPECT_EQ(c.At(50, 10), kUntouched); // clipped away
    EXPECT_EQ(c.At(50, 40), kRed);       // depth 4, not under the mask
    EXPECT_EQ(c.Count(0xFF00FF00), 0);   // the mask itself is never drawn
}

TEST(Render, OverlappingPartsOfOneFillCancel) {
    // Two squares drawn with the same fill, overlapping in the middle: the SWF fill rule counts the
    // overlap as outside.
    ShapeWriter s;
    const int red = s.AddSolidFill({255, 0, 0});
    s.Rectangle(0, 0, 600, 600, red).Rectangle(300, 0, 600, 600, red);
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, s).Place(1, 1).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}, standin::ScaleMode::ShowAll, true});
    EXPECT_EQ(c.At(5, 10), kRed);
    EXPECT_EQ(c.At(20, 10), kUntouched);
    EXPECT_EQ(c.At(40, 10), kRed);
}

TEST(Render, EdgesAreAntiAliased) {
    // A rectangle from x = 10.5 px: the column it half covers is half red.
    ShapeWriter s;
    s.Rectangle(210, 0, 400, 400, s.AddSolidFill({255, 0, 0}));
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(255, 255, 255).DefineShape(1, s).Place(1, 1).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_EQ(c.At(9, 5), 0xFFFFFFFFu);
    EXPECT_NEAR(Channel(c.At(10, 5), 8), 128, 8); // green halfway between white and red
    EXPECT_EQ(c.At(11, 5), kRed);
}

TEST(Render, GradientsBlendTheirStops) {
    // A linear gradient black to white across a 100 px wide rectangle, then a radial one.
    ShapeWriter linear;
    vt::swf::Matrix m;
    m.scaleX = 2000.0 / 32768;
    m.translateX = 1000;
    linear.Rectangle(0, 0, 2000, 500, linear.AddLinearGradient(m, {{0, {0, 0, 0}}, {255, {255, 255, 255}}}));
    ShapeWriter radial;
    vt::swf::Matrix r;
    r.scaleX = r.scaleY = 400.0 / 32768;
    r.translateX = 1000;
    r.translateY = 750;
    radial.Rectangle(0, 500, 2000, 500, radial.AddRadialGradient(r, {{0, {255, 0, 0}}, {255, {0, 0, 255}}}));
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, linear, 3).DefineShape(2, radial, 3).Place(1, 1).Place(2, 2).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_LT(Channel(c.At(2, 10), 16), 16);
    EXPECT_NEAR(Channel(c.At(50, 10), 16), 128, 8);
    EXPECT_GT(Channel(c.At(97, 10), 16), 240);
    EXPECT_GT(Channel(c.At(50, 37), 16), 240); // the centre of the radial one
    EXPECT_LT(Channel(c.At(50, 37), 0), 16);
    EXPECT_EQ(c.At(95, 37), kBlue); // beyond its radius: the last stop
}

TEST(Render, GradientStopsThatDoNotRiseCutHard) {
    // A linear gradient over the left 50 px of a 100 px wide rectangle; the right half shows its
    // last step. Each case gives the colour at 10 px (ratio 51), 40 px (ratio 204) and 75 px.
    struct Case {
        const char* name;
        std::vector<ShapeWriter::GradientStop> stops;
        std::uint32_t at10, at40, at75;
    };
    const vt::swf::Rgba red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const Case cases[] = {
        // The second and third stops take steps 255 and past it: the second ends the ramp.
        {"falling ratios", {{254, red}, {0, blue}, {0, green}}, kRed, kRed, kBlue},
        {"a hard stop in order", {{0, red}, {128, red}, {128, blue}, {255, blue}}, kRed, kBlue, kBlue},
        {"a repeated end", {{0, red}, {64, red}, {255, blue}, {255, green}}, kRed, 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeWriter s;
        vt::swf::Matrix m;
        m.scaleX = 1000.0 / 32768;
        m.translateX = 500;
        s.Rectangle(0, 0, 2000, 500, s.AddLinearGradient(m, c.stops));
        MovieWriter w(8, 2000, 500, 12);
        w.DefineShape(1, s, 3).Place(1, 1).ShowFrame();
        Player p(w.Finish());
        Canvas canvas(100, 25);
        auto surface = canvas.Surface();
        p.runtime.Render(surface, {{0, 0, 100, 25}});
        EXPECT_EQ(canvas.At(10, 10), c.at10);
        if (c.at40) {
            EXPECT_EQ(canvas.At(40, 10), c.at40);
        }
        EXPECT_EQ(canvas.At(75, 10), c.at75);
    }
}

TEST(Render, BitmapFillsShowThePicture) {
    // A 2 x 2 picture scaled to 40 x 40 px: four squares of colour; a half-transparent one blends.
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(255, 255, 255);
    w.DefineBitsLossless(5, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000});
    ShapeWriter s;
    vt::swf::Matrix m;
    m.scaleX = m.scaleY = 400; // 20 px a bitmap pixel, in twips
    s.Rectangle(0, 0, 800, 800, s.AddBitmapFill(5, m, false, false));
    w.DefineShape(1, s, 3).Place(1, 1).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_EQ(c.At(5, 5), kRed);
    EXPECT_EQ(c.At(30, 5), 0xFF00FF00u);
    EXPECT_EQ(c.At(5, 30), kBlue);
    EXPECT_NEAR(Channel(c.At(30, 30), 16), 127, 2); // black at half alpha over white
}

TEST(Render, ColourTransformsOfNestedClipsCombine) {
    ShapeWriter s;
    s.Rectangle(0, 0, 400, 400, s.AddSolidFill({200, 100, 50}));
    MovieWriter symbol(8, 0, 0, 12);
    vt::swf::PlaceObject inner{1, std::uint16_t{1}};
    inner.colour = vt::swf::ColourTransform{128, 128, 128, 256, 0, 0, 0, 0}; // halves the colour
    symbol.PlaceObject2(inner).ShowFrame();
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineShape(1, s).DefineSprite(2, symbol);
    vt::swf::PlaceObject outer{1, std::uint16_t{2}};
    outer.colour = vt::swf::ColourTransform{256, 256, 256, 256, 10, 20, 30, 0}; // then adds
    w.PlaceObject2(outer).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    EXPECT_EQ(c.At(10, 10), 0xFF6E4637u); // halved (100, 50, 25), then added to (110, 70, 55)
}

TEST(Render, MorphShapesDrawTheirRatio) {
    // A morph from a 10 px wide red square to a 30 px wide blue one; at ratio one half it is 20 px
    // wide and half way between the colours.
    ShapeWriter start, end;
    start.Rectangle(0, 0, 200, 200, start.AddSolidFill({255, 0, 0}));
    end.Rectangle(0, 0, 600, 200, end.AddSolidFill({0, 0, 255}));
    MovieWriter w(8, 2000, 1000, 12);
    w.DefineMorphShape(7, start, end);
    vt::swf::PlaceObject place{1, std::uint16_t{7}};
    place.ratio = 32768;
    w.PlaceObject2(place).ShowFrame();
    Player p(w.Finish());
    Canvas c(100, 50);
    auto surface = c.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}, standin::ScaleMode::ShowAll, true});
    EXPECT_EQ(c.At(19, 5) >> 24, 0xFFu);
    EXPECT_EQ(c.At(21, 5), kUntouched);
    EXPECT_NEAR(Channel(c.At(5, 5), 16), 128, 2);
    EXPECT_NEAR(Channel(c.At(5, 5), 0), 128, 2);
}

TEST(Render, BottomUpSurfacesAreDrawnInPlace) {
    // The same rectangle drawn into rows stored bottom-up: pixels point at the top row, the stride
    // steps backwards through memory.
    Player p(RedRectangleMovie());
    Canvas top(100, 50), bottomUp(100, 50);
    auto surface = top.Surface();
    p.runtime.Render(surface, {{0, 0, 100, 50}});
    standin::Surface reversed{bottomUp.pixels.data() + 49 * 100, 100, 50, -100};
    p.runtime.Render(reversed, {{0, 0, 100, 50}});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(top.At(x, y), bottomUp.At(x, 49 - y)) << x << "," << y;
}

} // namespace
