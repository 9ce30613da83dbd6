// Plays the demo movie on the stand-in player's core and checks that its shapes land where the
// movie's own layout says, on a stage left untouched everywhere else.

#include "demo/demo_movie.h"
#include "standin/player/core/runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using vt::demo::DemoShape;
using vt::demo::kStageHeight;
using vt::demo::kStageWidth;

// The colour part is not zero, so a renderer that cleared the background to plain 0 would be
// caught. A painted pixel has alpha FF and can never equal this value.
constexpr std::uint32_t kUntouched = 0x00123456; // alpha 0: what a shaped window leaves out

// Ignores what the movie asks of its host, except that it records what the runtime reports as
// skipped. The tests expect that list to be empty, so a part of the movie the player cannot handle
// fails them even if the picture looks right.
struct QuietHost : standin::RuntimeHost {
    std::vector<std::string> skipped;
    void FsCommand(const std::string&, const std::string&) override {}
    void Trace(const std::string&) override {}
    void Skipped(const std::string& what) override { skipped.push_back(what); }
    std::optional<std::string> LoadVariables(const std::string&) override { return std::nullopt; }
    void Probe(const std::string&, const std::string&) override {}
    void Invalidate() override {}
};

struct Stage {
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kStageWidth * kStageHeight), kUntouched);
    // Rounds to the nearest pixel and reads row by row. A point off the stage gives a value with
    // alpha DE, which equals neither kUntouched nor any painted colour, so a misplaced shape fails
    // both kinds of check instead of reading outside the vector.
    std::uint32_t At(double x, double y) const {
        const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
        if (px < 0 || py < 0 || px >= kStageWidth || py >= kStageHeight) return 0xDEADBEEF;
        return pixels[static_cast<std::size_t>(py * kStageWidth + px)];
    }
};

std::uint32_t Painted(DemoShape shape) {
    return 0xFF000000 | vt::demo::ShapeColour(shape);
}

// Every frame drawn the way the player draws for a shaped window: transparent, stage at 1:1.
std::vector<Stage> PlayOneLoop(QuietHost& host) {
    // The checks in this function are EXPECT ones because the ASSERT macros return without a
    // value, which a function returning a vector does not allow.
    standin::Runtime runtime(host);
    EXPECT_TRUE(runtime.Load(vt::demo::BuildDemoMovie()));
    std::vector<Stage> frames;
    for (int f = 0; f < vt::demo::kFrameCount; ++f) {
        // The first Tick brings up frame 0, so Tick has to come before the check and the drawing
        // in each round.
        runtime.Tick();
        EXPECT_EQ(runtime.CurrentFrame(), f);
        // Each frame gets a new stage, so nothing drawn earlier can hide a missing shape.
        Stage stage;
        // The surface only points into the stage's pixels, so rendering must be finished before
        // the stage is moved into the list.
        standin::Surface surface{stage.pixels.data(), kStageWidth, kStageHeight, kStageWidth};
        standin::RenderOptions options{{0, 0, kStageWidth, kStageHeight}};
        options.transparent = true;
        runtime.Render(surface, options);
        frames.push_back(std::move(stage));
    }
    // One Tick beyond the last frame has to land on frame 0 again.
    runtime.Tick();
    EXPECT_EQ(runtime.CurrentFrame(), 0) << "the movie loops";
    return frames;
}

TEST(DemoMovie, HeaderMakesALoopingMovieOfTheStageSize) {
    QuietHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(vt::demo::BuildDemoMovie()));
    // The header measures in twips, 20 to a pixel.
    EXPECT_EQ(runtime.FrameTwips(), (standin::PixelRect{0, 0, kStageWidth * 20, kStageHeight * 20}));
    EXPECT_EQ(runtime.FrameCount(), vt::demo::kFrameCount);
    EXPECT_EQ(runtime.HeaderFrameCount(), vt::demo::kFrameCount);
    EXPECT_DOUBLE_EQ(runtime.FrameRate(), vt::demo::kFrameRate);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(host.skipped.empty()) << host.skipped.front();
}

TEST(DemoMovie, ShapesLandWhereTheLayoutPutsThem) {
    QuietHost host;
    const std::vector<Stage> frames = PlayOneLoop(host);
    // The frames picked below go up to 47, so a shorter movie must stop the test here, before the
    // indexing.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(vt::demo::kFrameCount));
    EXPECT_TRUE(host.skipped.empty());
    for (int f : {0, 5, 12, 24, 31, 47}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Stage& stage = frames[static_cast<std::size_t>(f)];
        using vt::demo::PlaceShape;

        const auto ring = PlaceShape(DemoShape::Ring, f);
        // The middle of the ring's band, as far as possible from both blended edges.
        const double body = (vt::demo::kRingOuter + vt::demo::kRingInner) / 2;
        EXPECT_EQ(stage.At(ring.x, ring.y), kUntouched) << "the ring's hole shows what is behind";
        EXPECT_EQ(stage.At(ring.x + body, ring.y), Painted(DemoShape::Ring));
        EXPECT_EQ(stage.At(ring.x, ring.y - body), Painted(DemoShape::Ring));
        // Three pixels beyond the outer edge keeps clear of the anti-aliasing.
        EXPECT_EQ(stage.At(ring.x - vt::demo::kRingOuter - 3, ring.y), kUntouched);

        const auto star = PlaceShape(DemoShape::Star, f);
        EXPECT_EQ(stage.At(star.x, star.y), Painted(DemoShape::Star));
        // Halfway out along the first point, which turns with the star.
        EXPECT_EQ(stage.At(star.x + 40 * std::sin(star.angle), star.y - 40 * std::cos(star.angle)),
                  Painted(DemoShape::Star));

        const auto dot = PlaceShape(DemoShape::Dot, f);
        EXPECT_EQ(stage.At(dot.x, dot.y), Painted(DemoShape::Dot));
        EXPECT_EQ(stage.At(dot.x + 10, dot.y), Painted(DemoShape::Dot));
        // Together with the sample at 10, this places the dot's edge between 10 and 17 pixels from
        // its centre.
        EXPECT_EQ(stage.At(dot.x + 17, dot.y), kUntouched);

        const auto badge = PlaceShape(DemoShape::Badge, f);
        EXPECT_EQ(stage.At(badge.x, badge.y), Painted(DemoShape::Stripe)) << "the stripe lies on the badge";
        EXPECT_EQ(stage.At(badge.x, badge.y + 20), Painted(DemoShape::Badge));
        // The badge's width changes with scaleX, so the samples are scaled too: at 0.5 they lie 35
        // and 40 pixels out, on either side of the badge's edge.
        EXPECT_EQ(stage.At(badge.x + 70 * badge.scaleX, badge.y), Painted(DemoShape::Badge));
        EXPECT_EQ(stage.At(badge.x + 80 * badge.scaleX, badge.y), kUntouched);
    }
}

TEST(DemoMovie, ShapesStayOnTheStageAndTheBackgroundStaysClear) {
    QuietHost host;
    const std::vector<Stage> frames = PlayOneLoop(host);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Stage& stage = frames[f];
        // Nothing reaches the stage's edge, so no shape is ever cut off by the window.
        for (int x = 0; x < kStageWidth; ++x) {
            ASSERT_EQ(stage.At(x, 0), kUntouched);
            ASSERT_EQ(stage.At(x, kStageHeight - 1), kUntouched);
        }
        for (int y = 0; y < kStageHeight; ++y) {
            ASSERT_EQ(stage.At(0, y), kUntouched);
            ASSERT_EQ(stage.At(kStageWidth - 1, y), kUntouched);
        }
        // Every painted pixel is fully opaque, and in each channel within what the shapes' colours
        // and the untouched pixels span (edges are anti-aliased blends of them).
        std::uint32_t low = kUntouched, high = kUntouched;
        for (DemoShape shape : vt::demo::kDemoShapes)
            for (int shift = 0; shift < 24; shift += 8) {
                // Channels are compared in place, without shifting them down. For example, the
                // untouched blue is 56, so a shape with blue 10 lowers the bound to 10 and leaves
                // the upper one at 56.
                const std::uint32_t mask = 0xFFu << shift, c = Painted(shape) & mask;
                low = (low & ~mask) | std::min(low & mask, c);
                high = (high & ~mask) | std::max(high & mask, c);
            }
        for (std::uint32_t pixel : stage.pixels) {
            if (pixel == kUntouched) continue;
            ASSERT_EQ(pixel >> 24, 0xFFu) << std::hex << pixel;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t mask = 0xFFu << shift;
                ASSERT_GE(pixel & mask, low & mask) << std::hex << pixel;
                ASSERT_LE(pixel & mask, high & mask) << std::hex << pixel;
            }
        }
    }
    // Without this, a movie whose shapes stood still could pass the checks above.
    EXPECT_NE(frames[0].pixels, frames[12].pixels) << "the shapes move";
}

} // namespace
