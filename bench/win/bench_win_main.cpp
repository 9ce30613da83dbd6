// The Windows benchmarks: figures for what only Win32 under Wine shows, each against a floor
// measured in the same run (pairs interleaved, medians). Prints numbers; never fails on them.
//
//   bench_win [--runs N] [--engine PATH] [--against PATH] [--only start|extract|region]
//
// --against  a second engine the start is measured with in the same runs (before and after a change)
// start    start to the visible window and peak memory: a projector with a 1 MB movie against a
//          minimal window program started the same way
// extract  a 52 MB session (89 MB inflated) extracted to files against a bare inflate-and-WriteFile
//          loop, and into memory against inflating into buffers of the known sizes
// region   the engine's CPU while the demo movie plays in the region way
#include "bench/win/bench_stats.h"
#include "bench/win/extract_measure.h"
#include "bench/win/start_measure.h"
#include "demo/demo_movie.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/temp_folder.h"
#include "tools/pack/manifest.h"
#include "win32/module_path.h"
#include "win32/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::bench {

namespace {

constexpr const wchar_t* kEngineWindowClass = L"W_Vantrope main";
constexpr const wchar_t* kFloorWindowClass = L"VtBenchWindow";
constexpr std::size_t kPaddedMovieSize = 1 << 20;
constexpr const wchar_t* kPlayerTraceVariable = L"STANDIN_FLASH_TRACE";

struct Options {
    int runs = 7;
    std::filesystem::path engine;
    std::filesystem::path against;
    std::string only;
};

std::filesystem::path BinFolder() {
    return std::filesystem::path(win32::ModulePath()).parent_path();
}

// The demo movie grown to 1 MB by a tag of data the player does not know and passes over.
std::vector<std::uint8_t> PaddedDemoMovie() {
    std::vector<std::uint8_t> movie = demo::BuildDemoMovie();
    const std::size_t padding = kPaddedMovieSize - movie.size() - 6;
    std::vector<std::uint8_t> tag = {0xFF, 0xFF}; // code 1023, long form
    for (int i = 0; i < 4; ++i) tag.push_back(static_cast<std::uint8_t>(padding >> (8 * i)));
    std::uint32_t x = 99;
    for (std::size_t i = 0; i < padding; ++i) {
        x = x * 1103515245u + 12345u;
        tag.push_back(static_cast<std::uint8_t>(x >> 16));
    }
    // Before the End tag, which closes the movie's last two bytes.
    movie.insert(movie.end() - 2, tag.begin(), tag.end());
    const auto length = static_cast<std::uint32_t>(movie.size());
    for (int i = 0; i < 4; ++i)
        movie[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return movie;
}

// A projector request with the demo's own manifest and the given movie, staged in folder.
PackRequest DemoRequest(const std::filesystem::path& engine, const std::vector<std::uint8_t>& movie,
                        const std::filesystem::path& folder) {
    const std::filesystem::path manifestPath =
        std::filesystem::path(VT_SOURCE_DIR) / "demo" / "manifest.json";
    std::ifstream in(manifestPath, std::ios::binary);
    nlohmann::json manifest = nlohmann::json::parse(in);
    manifest["engine"] = (engine.empty() ? e2e::DefaultEnginePath() : engine).string();
    manifest["movie"] = "movie.swf";
    e2e::WriteFileBytes(folder / L"movie.swf", std::string(movie.begin(), movie.end()));
    return ParseManifest(manifest.dump(), manifestPath, folder, BinFolder());
}

// A projector started as its users start it: without the stand-in player's trace, which only the
// tests read (a line written per call and per frame would be measured with the engine).
e2e::LaunchOptions AsShipped(const e2e::Projector& projector) {
    e2e::LaunchOptions options = projector.Options();
    std::erase_if(options.environment,
                  [](const auto& variable) { return variable.first == kPlayerTraceVariable; });
    options.removeEnvironment.push_back(kPlayerTraceVariable);
    return options;
}

void ReportStart(const Options& options) {
    e2e::TempFolder stage(L"vt_bench_start");
    const e2e::Projector projector(DemoRequest(options.engine, PaddedDemoMovie(), stage.Path()));
    std::optional<e2e::TempFolder> otherStage;
    std::optional<e2e::Projector> other;
    if (!options.against.empty()) {
        otherStage.emplace(L"vt_bench_start_against");
        other.emplace(DemoRequest(options.against, PaddedDemoMovie(), otherStage->Path()));
    }
    e2e::LaunchOptions floor = AsShipped(projector);
    floor.program = BinFolder() / L"vt-bench-window.exe";
    std::vector<double> engineMs, otherMs, floorMs, workingSet, privateBytes;
    const auto settle = std::chrono::milliseconds(1500);
    for (int i = 0; i < options.runs; ++i) {
        const StartSample f = MeasureStart(floor, kFloorWindowClass, settle);
        // The two engines take turns at going first after the floor.
        StartSample e, o;
        if (other && i % 2 == 1) o = MeasureStart(AsShipped(*other), kEngineWindowClass, settle);
        e = MeasureStart(AsShipped(projector), kEngineWindowClass, settle);
        if (other && i % 2 == 0) o = MeasureStart(AsShipped(*other), kEngineWindowClass, settle);
        if (!f.shown || !e.shown || (other && !o.shown)) {
            std::printf("start: run %d: no window (%s)\n", i + 1, !f.shown ? "floor" : "engine");
            continue;
        }
        floorMs.push_back(f.visibleMs);
        engineMs.push_back(e.visibleMs);
        if (other) otherMs.push_back(o.visibleMs);
        workingSet.push_back(e.peakWorkingSetMiB - f.peakWorkingSetMiB);
        privateBytes.push_back(e.peakPrivateMiB - f.peakPrivateMiB);
    }
    const double engine = Median(engineMs), floorTime = Median(floorMs);
    std::printf("start to visible window, 1 MB movie: engine %.0f ms, minimal window program %.0f ms: %.2f x "
                "(%zu runs)\n",
                engine, floorTime, floorTime > 0 ? engine / floorTime : 0.0, engineMs.size());
    if (other) {
        const double against = Median(otherMs);
        // Paired by run, so that what the machine did meanwhile weighs on both alike.
        std::vector<double> differences;
        for (std::size_t i = 0; i < engineMs.size(); ++i) differences.push_back(engineMs[i] - otherMs[i]);
        std::printf("  the engine given by --against in the same runs: %.0f ms: %.2f x; the engine minus it, "
                    "median of the runs: %+.0f ms\n",
                    against, floorTime > 0 ? against / floorTime : 0.0, Median(differences));
    }
    std::printf("peak memory above the minimal window program: working set %.1f MiB, private %.1f MiB\n",
                Median(workingSet), Median(privateBytes));
}

// Runs this program again to measure one extraction into memory in a process of its own, so that
// the peak belongs to that extraction alone.
MemorySample MemoryChild(const std::string& way, const BigSession& session,
                         const std::filesystem::path& folder) {
    const std::filesystem::path result = folder / (way + ".txt");
    e2e::LaunchOptions child;
    child.program = win32::ModulePath();
    child.arguments = {L"--memory-child", win32::AnsiToWide(way), session.file.wstring(), result.wstring()};
    e2e::Process process = e2e::Process::Start(child);
    process.WaitOrKill(std::chrono::minutes(5));
    MemorySample sample;
    std::ifstream in(result);
    in >> sample.ms >> sample.peakPrivateMiB;
    return sample;
}

void ReportExtract(const Options& options) {
    e2e::TempFolder folder(L"vt_bench_extract");
    std::printf("extract: writing the session...\n");
    std::fflush(stdout);
    const BigSession session = MakeBigSession(folder.Path());
    const std::filesystem::path engineOut = folder.Path() / L"engine", bareOut = folder.Path() / L"bare";
    std::filesystem::create_directories(engineOut);
    std::filesystem::create_directories(bareOut);
    std::vector<double> engineMs, bareMs;
    for (int i = 0; i < options.runs; ++i) {
        bareMs.push_back(BareExtractToFiles(session, bareOut));
        engineMs.push_back(EngineExtractToFiles(session, engineOut));
    }
    const double engine = Median(engineMs), bare = Median(bareMs);
    std::printf("extraction to files, %.0f MB session (%.0f MB inflated): engine %.0f ms, bare loop %.0f ms: "
                "%.2f x\n",
                static_cast<double>(session.fileBytes) / 1e6,
                static_cast<double>(session.inflatedBytes) / 1e6, engine, bare,
                bare > 0 ? engine / bare : 0.0);
    std::vector<double> engineMemMs, bareMemMs, enginePeak, barePeak;
    for (int i = 0; i < std::max(1, options.runs / 2); ++i) {
        const MemorySample b = MemoryChild("bare", session, folder.Path());
        const MemorySample e = MemoryChild("engine", session, folder.Path());
        bareMemMs.push_back(b.ms);
        engineMemMs.push_back(e.ms);
        barePeak.push_back(b.peakPrivateMiB);
        enginePeak.push_back(e.peakPrivateMiB);
    }
    const double engineMem = Median(engineMemMs), bareMem = Median(bareMemMs);
    std::printf(
        "extraction into memory: engine %.0f ms, peak %.0f MiB; into buffers of the known sizes %.0f ms, "
        "peak %.0f MiB: %.2f x\n",
        engineMem, Median(enginePeak), bareMem, Median(barePeak), bareMem > 0 ? engineMem / bareMem : 0.0);
}

void ReportRegion(const Options& options) {
    e2e::TempFolder stage(L"vt_bench_region");
    const e2e::Projector projector(DemoRequest(options.engine, demo::BuildDemoMovie(), stage.Path()));
    std::vector<double> shares;
    for (int i = 0; i < std::max(1, options.runs / 2); ++i) {
        const double share = MeasureCpuShare(AsShipped(projector), kEngineWindowClass,
                                             std::chrono::seconds(1), std::chrono::seconds(4));
        if (share >= 0) shares.push_back(share);
    }
    std::printf("region way, demo movie (400 x 300, 24 fps): engine CPU %.1f %% of a core (%zu runs)\n",
                100 * Median(shares), shares.size());
}

int MemoryChildMain(const std::string& way, const std::filesystem::path& file,
                    const std::filesystem::path& result) {
    BigSession session;
    session.file = file;
    const MemorySample sample =
        way == "engine" ? EngineExtractToMemory(session) : BareExtractToMemory(session);
    std::ofstream(result) << sample.ms << " " << sample.peakPrivateMiB << "\n";
    return 0;
}

} // namespace
} // namespace vt::bench

int main(int argc, char** argv) {
    using namespace vt::bench;
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "--memory-child")
            return MemoryChildMain(args[1], args[2], args[3]);
        Options options;
        for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
            if (args[i] == "--runs")
                options.runs = std::max(1, std::stoi(args[i + 1]));
            else if (args[i] == "--engine")
                options.engine = args[i + 1];
            else if (args[i] == "--against")
                options.against = args[i + 1];
            else if (args[i] == "--only")
                options.only = args[i + 1];
        }
        if (options.only.empty() || options.only == "start") ReportStart(options);
        if (options.only.empty() || options.only == "region") ReportRegion(options);
        if (options.only.empty() || options.only == "extract") ReportExtract(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_win: %s\n", e.what());
        return 1;
    }
    return 0;
}
