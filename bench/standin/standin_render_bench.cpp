// How fast the stand-in plays a busy full-HD stage: solid and gradient shapes, curved outlines, a
// bitmap and a clipping layer, over a hundred objects, some of them turning every frame. Reports
// frames per second for drawing alone and for a whole frame (timeline, scripts and drawing); a
// 30 fps movie needs the second above 30 on one core.
#include "standin/player/core/runtime.h"
#include "swf/movie_writer.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using vt::swf::ActionWriter;
using vt::swf::Matrix;
using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

// Ignores what the runtime reports and has no variables to load, so the figures hold the runtime's
// work and next to none of a host's.
class NullHost : public standin::RuntimeHost {
public:
    void FsCommand(const std::string&, const std::string&) override {}
    void Trace(const std::string&) override {}
    void Skipped(const std::string&) override {}
    std::optional<std::string> LoadVariables(const std::string&) override { return std::nullopt; }
    void Probe(const std::string&, const std::string&) override {}
    void Invalidate() override {}
};

// The scales are factors, with 1 leaving the size as it is; the offsets are in twips, 20 to a
// pixel.
Matrix Scaled(double sx, double sy, std::int32_t tx = 0, std::int32_t ty = 0) {
    Matrix m;
    m.scaleX = sx;
    m.scaleY = sy;
    m.translateX = tx;
    m.translateY = ty;
    return m;
}

// Builds the stage in twips: shapes 1 to 5, the clipping shape 6 and the turning sprite 7, then a
// grid of 8 by 6 cells with one still shape and one sprite in each. With the clipping layer that
// makes 97 placed objects, and every sprite holds two more.
std::vector<std::uint8_t> BusyMovie() {
    MovieWriter w(8, 1920 * 20, 1080 * 20, 30);
    w.SetBackgroundColor(255, 255, 255);
    // A 64x64 picture with alpha.
    std::vector<std::uint32_t> pixels(64 * 64);
    // x ^ y runs from 0 to 63, so alpha runs from 128 to 254: every pixel is translucent and has
    // to be blended.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[static_cast<std::size_t>(y * 64 + x)] =
                static_cast<std::uint32_t>(0x80 + (x ^ y) * 2) << 24 |
                static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 4) << 8 | 0x80;
    w.DefineBitsLossless(10, 64, 64, pixels);

    ShapeWriter box;
    box.Rectangle(0, 0, 3000, 2000, box.AddSolidFill({200, 30, 30}));
    ShapeWriter blob;
    const int fill = blob.AddSolidFill({30, 30, 200, 160});
    blob.SetLine(blob.AddLineStyle(60, {0, 0, 0}));
    // Four curves run clockwise and end at (0, 1000), where they began. Fill 1 lies to the right
    // of an edge, which is the inside in this direction; the other way round would need fill 0.
    blob.MoveTo(0, 1000).SetFill1(fill);
    blob.CurveTo(0, 0, 1000, 0)
        .CurveTo(2000, 0, 2000, 1000)
        .CurveTo(2000, 2000, 1000, 2000)
        .CurveTo(0, 2000, 0, 1000);
    ShapeWriter linear;
    // A gradient is defined over a square 32768 twips wide around the origin. Scaling by 4000 /
    // 32768 and moving by 2000 lays it exactly over the box, from 0 to 4000.
    linear.Rectangle(
        0, 0, 4000, 2000,
        linear.AddLinearGradient(Scaled(4000.0 / 32768, 1, 2000, 1000),
                                 {{0, {255, 200, 0}}, {128, {0, 160, 255, 200}}, {255, {120, 0, 120}}}));
    ShapeWriter radial;
    radial.Rectangle(0, 0, 3000, 3000,
                     radial.AddRadialGradient(Scaled(3000.0 / 32768, 3000.0 / 32768, 1500, 1500),
                                              {{0, {255, 255, 255}}, {255, {0, 80, 0, 128}}}));
    ShapeWriter picture;
    // A scale of 20 makes one bitmap pixel one stage pixel. The picture is then 1280 twips wide,
    // half the side of the box.
    picture.Rectangle(0, 0, 2560, 2560, picture.AddBitmapFill(10, Scaled(20, 20), true, true));
    ShapeWriter window;
    window.Rectangle(0, 0, 30000, 16000, window.AddSolidFill({0, 0, 0}));
    w.DefineShape(1, box, 3).DefineShape(2, blob, 3).DefineShape(3, linear, 3).DefineShape(4, radial, 3);
    w.DefineShape(5, picture, 3).DefineShape(6, window, 3);

    // A sprite that turns on its own: its one frame's script rotates it.
    MovieWriter spin(8, 0, 0, 30);
    ActionWriter turn;
    // The name is pushed twice: GetVariable turns the upper one into its value, and SetVariable
    // needs the lower one as its target. Each run adds 3 degrees, so a full turn takes 120 ticks.
    turn.PushString("_rotation").PushString("_rotation").GetVariable().PushNumber(3).Add2().SetVariable();
    spin.Place(1, 2).Place(2, 3, 500, 500).ShowFrame();
    w.DefineSprite(7, spin);

    std::uint16_t depth = 1;
    // Clips the depths above its own up to 200. The grid uses 2 to 97, so all of it is clipped; an
    // object placed above 200 would escape.
    w.PlaceObject2({depth++, std::uint16_t{6}, Scaled(1, 1, 4000, 2000), false, std::uint16_t{200}});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Cells of 4800 by 3600 twips fill the stage exactly: 8 * 4800 = 38400 and 6 * 3600 =
            // 21600.
            const std::int32_t px = x * 4800, py = y * 3600;
            w.Place(depth++, static_cast<std::uint16_t>(1 + (x + y) % 5), px, py);
            vt::swf::PlaceObject turning{depth++, std::uint16_t{7}, Scaled(0.8, 0.8, px + 1500, py + 1500)};
            turning.actions.push_back({1u << 1, turn.Finish()}); // enterFrame
            w.PlaceObject2(turning);
        }
    // The second frame changes nothing, so what the first one placed stays.
    w.ShowFrame().ShowFrame();
    return w.Finish();
}

void ReportFps(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Drawing one full-HD frame.
void RenderFullHd(benchmark::State& state) {
    // Declared before the runtime, so that it is destroyed after it.
    NullHost host;
    standin::Runtime runtime(host);
    runtime.Load(BusyMovie());
    // The only tick, made before timing starts: the loop then draws the same state again and
    // again, with no script work in it.
    runtime.Tick();
    std::vector<std::uint32_t> pixels(1920 * 1080);
    standin::Surface surface{pixels.data(), 1920, 1080, 1920};
    for (auto _ : state) {
        runtime.Render(surface, {{0, 0, 1920, 1080}});
        benchmark::DoNotOptimize(pixels.data());
    }
    ReportFps(state);
}
BENCHMARK(RenderFullHd)->Unit(benchmark::kMillisecond);

// A whole frame: the timeline and the clips' scripts, then the drawing.
void PlayFullHd(benchmark::State& state) {
    NullHost host;
    standin::Runtime runtime(host);
    runtime.Load(BusyMovie());
    std::vector<std::uint32_t> pixels(1920 * 1080);
    standin::Surface surface{pixels.data(), 1920, 1080, 1920};
    for (auto _ : state) {
        // Each iteration moves the sprites on before drawing, so the shapes are drawn at changing
        // angles, unlike in RenderFullHd.
        runtime.Tick();
        runtime.Render(surface, {{0, 0, 1920, 1080}});
        benchmark::DoNotOptimize(pixels.data());
    }
    ReportFps(state);
}
BENCHMARK(PlayFullHd)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, which runs the benchmarks registered above, so it has to stand outside the
// namespace.
BENCHMARK_MAIN();
