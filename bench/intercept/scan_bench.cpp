// The redirection scan over a module image of the player's size: milliseconds per image and bytes
// per second, for the import scan's byte steps and the drawing scan's word steps.
#include "player/intercept/module_scan.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uintptr_t kBase = 0x10000000;

// An image of noise with a use of a few of the targets every 64 KiB; readable throughout.
class ImageMemory : public vt::ScanMemory {
public:
    ImageMemory(std::size_t size, const std::vector<vt::ScanTarget>& targets) : bytes_(size) {
        std::uint32_t x = 12345;
        for (auto& b : bytes_) {
            x = x * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(x >> 16);
        }
        for (std::size_t at = 4096, i = 0; at + 4 <= size; at += 65536, ++i)
            std::memcpy(bytes_.data() + at, &targets[i % targets.size()].original, 4);
        pristine_ = bytes_;
    }
    std::span<const std::uint8_t> ReadableRun(std::uintptr_t address, std::uintptr_t limit) override {
        if (address < kBase || address >= End()) return {};
        const std::uintptr_t end = limit < End() ? limit : End();
        return {bytes_.data() + (address - kBase), end > address ? end - address : 0};
    }
    bool Write32(std::uintptr_t address, std::uint32_t value) override {
        std::memcpy(bytes_.data() + (address - kBase), &value, 4);
        return true;
    }
    void Restore() { bytes_ = pristine_; }
    std::uintptr_t End() const { return kBase + bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_, pristine_;
};

std::vector<vt::ScanTarget> Targets(std::size_t count) {
    std::vector<vt::ScanTarget> targets;
    for (std::size_t i = 0; i < count; ++i)
        targets.push_back({0x7B600000u + static_cast<std::uint32_t>(i) * 0x1234u,
                           0x00401000u + static_cast<std::uint32_t>(i) * 16u, true});
    return targets;
}

void RunScan(benchmark::State& state, const vt::ScanRule& rule) {
    const std::vector<vt::ScanTarget> targets = Targets(static_cast<std::size_t>(state.range(1)));
    ImageMemory memory(static_cast<std::size_t>(state.range(0)), targets);
    for (auto _ : state) {
        state.PauseTiming();
        memory.Restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(vt::ScanAndReplace(memory, kBase, memory.End(), targets, rule).count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_ImportScan(benchmark::State& state) {
    RunScan(state, vt::ImportScanRule(1000000));
}

void BM_DrawingScan(benchmark::State& state) {
    RunScan(state, vt::ScanRule{4, false, 1000000});
}

// The player's image (about 2 MB) and a large one; the engine's import scans look for up to 20
// functions at once.
BENCHMARK(BM_ImportScan)->Args({2 << 20, 20})->Args({16 << 20, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingScan)->Args({2 << 20, 20})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
