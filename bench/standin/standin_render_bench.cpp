// How long the stand-in takes to draw one frame of a full-HD window: background, a few dozen
// rectangles, curved blobs and lines over most of the stage.
#include "standin/player/core/runtime.h"
#include "swf/movie_writer.h"

#include <benchmark/benchmark.h>

namespace {

class NullHost : public standin::RuntimeHost {
public:
    void FsCommand(const std::string&, const std::string&) override {}
    void Trace(const std::string&) override {}
    void Skipped(const std::string&) override {}
    std::optional<std::string> LoadVariables(const std::string&) override { return std::nullopt; }
    void Probe(const std::string&, const std::string&) override {}
    void Invalidate() override {}
};

std::vector<std::uint8_t> BusyMovie() {
    vt::swf::ShapeWriter box;
    box.Rectangle(0, 0, 2000, 1500, box.AddSolidFill({200, 30, 30}));
    vt::swf::ShapeWriter blob;
    const int fill = blob.AddSolidFill({30, 30, 200, 160});
    blob.SetLine(blob.AddLineStyle(60, {0, 0, 0}));
    blob.MoveTo(0, 1000).SetFill1(fill);
    blob.CurveTo(0, 0, 1000, 0)
        .CurveTo(2000, 0, 2000, 1000)
        .CurveTo(2000, 2000, 1000, 2000)
        .CurveTo(0, 2000, 0, 1000);
    vt::swf::MovieWriter w(8, 11000, 8000, 24);
    w.SetBackgroundColor(255, 255, 255).DefineShape(1, box).DefineShape(2, blob, 3);
    std::uint16_t depth = 1;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            w.Place(depth++, 1, x * 2200, y * 1600);
            w.Place(depth++, 2, x * 2200 + 500, y * 1600 + 200);
        }
    w.ShowFrame();
    return w.Finish();
}

void RenderFullHd(benchmark::State& state) {
    NullHost host;
    standin::Runtime runtime(host);
    runtime.Load(BusyMovie());
    runtime.Tick();
    std::vector<std::uint32_t> pixels(1920 * 1080);
    standin::Surface surface{pixels.data(), 1920, 1080, 1920};
    for (auto _ : state) {
        runtime.Render(surface, {{0, 0, 1920, 1080}});
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(RenderFullHd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
