// Per-frame cost of the window-shape and layered-pixel passes, in frames per second and in
// multiples of a plain memory pass over the same frame ("x_memcpy": 1 is as fast as copying it).
#include "player/render/layered_pixels.h"
#include "player/render/region_from_alpha.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A frame like a movie with a shaped stage: a solid ellipse, a ring of holes in it and a few
// thin stripes beside it, on a transparent background.
struct Frame {
    Frame(std::int32_t w, std::int32_t h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                const double dx = (x - w / 2.0) / (w * 0.4), dy = (y - h / 2.0) / (h * 0.4);
                const double d = dx * dx + dy * dy;
                const bool ring = d > 0.45 && d < 0.5 && (x / 8) % 2 == 0;
                const bool stripe = x < w / 12 && y % 6 == 0;
                const std::uint32_t v = ((d < 1.0 && !ring) || stripe) ? 0xFF336699u : 0x00000000u;
                std::memcpy(bytes.data() + (static_cast<std::size_t>(y) * w + x) * 4, &v, 4);
            }
    }
    vt::MutableFrameView View() { return {bytes.data(), width, height, std::ptrdiff_t{width} * 4, true}; }

    std::int32_t width, height;
    std::vector<std::uint8_t> bytes;
};

// Seconds one plain copy of `size` bytes takes here: the mean over batches of copies lasting about
// 50 ms, the best of three batches, so that the floor is measured the way the passes are.
double MemcpySeconds(std::size_t size) {
    std::vector<std::uint8_t> from(size, 1), to(size, 2);
    double best = 1e9;
    for (int batch = 0; batch < 3; ++batch) {
        const auto start = Clock::now();
        int copies = 0;
        double elapsed = 0;
        do {
            std::memcpy(to.data(), from.data(), size);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            ++copies;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.05);
        best = std::min(best, elapsed / copies);
    }
    return best;
}

// Runs `pass` once per iteration and reports frames per second and its cost in memory passes.
template <typename Pass> void RunFramePass(benchmark::State& state, std::size_t frameBytes, Pass pass) {
    const double baseline = MemcpySeconds(frameBytes);
    const auto start = Clock::now();
    for (auto _ : state) pass();
    const double perFrame = std::chrono::duration<double>(Clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_memcpy"] = perFrame / baseline;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(frameBytes));
}

void BM_Memcpy(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    std::vector<std::uint8_t> from(size, 1), to(size);
    RunFramePass(state, size, [&] {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

void BM_Sum(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    std::vector<std::uint32_t> words(size / 4, 3);
    RunFramePass(state, size, [&] {
        benchmark::DoNotOptimize(std::accumulate(words.begin(), words.end(), std::uint32_t{0}));
    });
}

void BM_RegionFromAlpha(benchmark::State& state) {
    Frame frame(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    vt::RegionRects rects;
    std::vector<std::uint8_t> data;
    RunFramePass(state, frame.bytes.size(), [&] {
        vt::RegionFromAlpha(vt::AsConst(frame.View()), nullptr, rects);
        vt::BuildRegionData(rects.rects, data);
        benchmark::DoNotOptimize(data.data());
    });
    state.counters["rects"] = static_cast<double>(rects.rects.size());
}

void BM_LayeredPasses(benchmark::State& state) {
    Frame frame(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    std::vector<std::uint8_t> background;
    const vt::Rect all = frame.View().Bounds();
    RunFramePass(state, frame.bytes.size(), [&] {
        vt::MarkCapturedBackground(frame.View(), all, background);
        frame.bytes[frame.bytes.size() / 2] ^= 1; // the player paints something
        vt::ClearUnchangedBackground(frame.View(), all, background);
        benchmark::DoNotOptimize(frame.bytes.data());
    });
}

void FrameSizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 480})->Args({1920, 1080});
}

BENCHMARK(BM_Memcpy)->Apply(FrameSizes);
BENCHMARK(BM_Sum)->Apply(FrameSizes);
BENCHMARK(BM_RegionFromAlpha)->Apply(FrameSizes);
BENCHMARK(BM_LayeredPasses)->Apply(FrameSizes);

} // namespace

BENCHMARK_MAIN();
