// What a size change of a skinned window costs: building the border's strips for the new client
// size, and finding the runs of a keyed border for its window region.
#include "window/skin/edge_tiles.h"
#include "window/skin/region_runs.h"

#include <benchmark/benchmark.h>

namespace {

using vt::ui::PixelImage;

vt::EdgePictures Pictures() {
    vt::EdgePictures p;
    p.background = PixelImage(32, 32, 0xFF405060);
    p.cornerTop = PixelImage(60, 30, 0xFF102030);
    p.cornerBottom = PixelImage(40, 16, 0xFF102030);
    p.edgeTop = PixelImage(8, 30, 0xFF203040);
    p.edgeBottom = PixelImage(8, 16, 0xFF203040);
    p.edgeSide = PixelImage(6, 10, 0xFF304050);
    // A rounded corner: key colour outside a quarter circle.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((30 - x) * (30 - x) + (30 - y) * (30 - y) > 900) p.cornerTop.At(x, y) = 0xFFFF00FF;
    return p;
}

void BM_BuildEdgeCaches(benchmark::State& state) {
    const vt::EdgePictures pictures = Pictures();
    const vt::Size client{static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4};
    for (auto _ : state) benchmark::DoNotOptimize(vt::BuildEdgeCaches(pictures, client));
}
BENCHMARK(BM_BuildEdgeCaches)->Arg(640)->Arg(1920);

void BM_RegionOfAKeyedBorder(benchmark::State& state) {
    const vt::EdgePictures pictures = Pictures();
    const vt::Size client{static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4};
    const vt::EdgeCaches caches = vt::BuildEdgeCaches(pictures, client);
    PixelImage canvas(client.width, client.height, 0xFF000000);
    vt::PaintEdgePlan(canvas,
                      vt::PlanEdgePaint(vt::EdgePaintInputFor(pictures, caches, client, client.height, true)),
                      pictures, caches);
    const vt::TransparentRanges key = vt::TransparentRangesFor(0x00FF00FF, 0x000A0A0A);
    for (auto _ : state) {
        std::size_t rects = 0;
        vt::ForEachRegionBatch(
            canvas, key, [&](std::span<const vt::Rect> batch, const vt::Rect&) { rects += batch.size(); });
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_RegionOfAKeyedBorder)->Arg(640)->Arg(1920);

} // namespace

BENCHMARK_MAIN();
