// The search for a session's trailer at the end of an executable: a file that carries one, and the
// dearest case, a file without one, where the search looks at every window within its reach (what
// the session reader's fuzz target meets on nearly every input).
#include "session/session_search.h"
#include "session/session_writer.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> Executable(bool withSession) {
    vt::MemoryStream out;
    std::vector<std::uint8_t> engine(1 << 20);
    std::uint32_t x = 7;
    for (auto& b : engine) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    out.Write(engine.data(), engine.size());
    if (withSession) {
        const std::vector<vt::SessionItem> items = {{"movie.swf", "", "Main Flash Movie", {1, 2, 3, 4}, 0}};
        vt::WriteSession(out, vt::SessionHeader{}, items);
    }
    return out.Bytes();
}

void RunSearch(benchmark::State& state, bool withSession) {
    const std::vector<std::uint8_t> file = Executable(withSession);
    for (auto _ : state) {
        vt::ByteViewStream source(file.data(), file.size());
        try {
            benchmark::DoNotOptimize(vt::FindSession(source, "bench.exe", "Quorlith", {}).offset);
        } catch (const vt::SessionError&) {
        }
    }
}

void BM_FindSession(benchmark::State& state) {
    RunSearch(state, true);
}

void BM_FindNoSession(benchmark::State& state) {
    RunSearch(state, false);
}

BENCHMARK(BM_FindSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNoSession)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
