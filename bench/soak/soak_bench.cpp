// bench_soak: plays an animated projector whose movie sends commands every frame for a given time, and
// prints what the engine's process holds (GDI and USER objects, handles, private bytes) at the start,
// every interval and at the end. Not a test: a long run shows whether anything grows.
//
//   bench_soak [--seconds N] [--warmup N] [--interval N]     (defaults 60, 5, 10)

#include "bench/soak/process_counters.h"
#include "swf/action_writer.h"
#include "swf/movie_writer.h"
#include "swf/shape_writer.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/window_finder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace vt::soak {
namespace {

using namespace std::chrono_literals;

// At 24 frames per second the movie loops once a second. The count is even, so the odd and even
// sizes keep alternating across the loop's seam, from frame 23 back to frame 0.
constexpr int kFrames = 24;
constexpr int kFrameRate = 24;

// The commands of frame i: window geometry and queries, the menu's items, the caption; the size changes
// every frame, so the capture bitmap is made again each time.
void FrameCommands(swf::ActionWriter& actions, int i) {
    const bool odd = i % 2 != 0;
    // Run counts these lines in the trace file to tell how many frames were played, so each frame
    // must send exactly one.
    actions.FsCommand("trace", "frame");
    actions.FsCommand("quorlith.setsize", odd ? "330,210" : "320,200");
    actions.FsCommand("fas.win.setxy", odd ? "120,110" : "100,100");
    actions.FsCommand("fas.win.getrect", "l,t,r,b");
    actions.FsCommand("getplayerrectangle", "done,l,t,r,b");
    actions.FsCommand("quorlith.getcursorpos", "x,y");
    actions.FsCommand(odd ? "addmenuitems" : "delmenuitems", "Soak " + std::to_string(i % 4));
    actions.FsCommand("exec", "wcommand:setcaption:Soak " + std::to_string(i));
    // The dearer window queries are thinned out: this one goes out at frames 0, 8 and 16, the next
    // at frames 0 and 12.
    if (i % 8 == 0) actions.FsCommand("getnrwindows", "done,count");
    if (i % 12 == 0) actions.FsCommand("getwindowrectangle", "done,1,l,t,r,b");
}

// Lengths are in twips, 20 to a pixel: a 60 pixel square on a 320 by 200 stage. It moves 10 pixels
// right and 5 down per frame, so at frame 23 it stands at (230, 115) and its far corner at (290,
// 175) is still on the stage.
std::vector<std::uint8_t> SoakMovie() {
    swf::ShapeWriter square;
    const int fill = square.AddSolidFill({0xE0, 0x60, 0x20, 0xFF});
    square.Rectangle(0, 0, 60 * 20, 60 * 20, fill);
    swf::MovieWriter movie(6, 320 * 20, 200 * 20, kFrameRate);
    movie.SetBackgroundColor(0x20, 0x40, 0x60).DefineShape(1, square).Place(1, 1, 0, 0);
    for (int i = 0; i < kFrames; ++i) {
        swf::PlaceObject step;
        step.depth = 1;
        // Moves the square already at depth 1 and places no new one, so the display list holds one
        // object throughout.
        step.move = true;
        step.matrix = swf::Matrix{.translateX = (i * 10) * 20, .translateY = (i * 5) * 20};
        movie.PlaceObject2(step);
        swf::ActionWriter actions;
        FrameCommands(actions, i);
        movie.DoAction(actions).ShowFrame();
    }
    return movie.Finish();
}

std::string Number(const std::optional<std::uint64_t>& value) {
    return value ? std::to_string(*value) : std::string("n/a");
}

std::optional<std::uint64_t> Widen(const std::optional<std::uint32_t>& value) {
    if (!value) return std::nullopt;
    return *value;
}

// Whole KiB, rounded down: 2047 bytes give 1. An empty value stays empty, so that it prints as n/a
// and not as 0.
std::optional<std::uint64_t> KiB(const std::optional<std::uint64_t>& bytes) {
    if (!bytes) return std::nullopt;
    return *bytes / 1024;
}

void PrintSample(double seconds, const ProcessCounters& c) {
    std::printf("%8.0f s  gdi %6s  user %6s  handles %6s  private %9s KiB\n", seconds,
                Number(Widen(c.gdiObjects)).c_str(), Number(Widen(c.userObjects)).c_str(),
                Number(Widen(c.handles)).c_str(), Number(KiB(c.privateBytes)).c_str());
    // Without the flush, output sent to a file or pipe would stay in the buffer, and a long run
    // would show no samples until late.
    std::fflush(stdout);
}

// The difference is taken in signed numbers, so a figure that fell from 120 to 100 prints as -20.
// If either end is missing, there is no growth to give.
void PrintRow(const char* name, const std::optional<std::uint64_t>& start,
              const std::optional<std::uint64_t>& end) {
    std::string growth = "n/a";
    if (start && end)
        growth = std::to_string(static_cast<std::int64_t>(*end) - static_cast<std::int64_t>(*start));
    std::printf("%-28s %12s %12s %10s\n", name, Number(start).c_str(), Number(end).c_str(), growth.c_str());
}

// Starts the projector, waits for its window, lets it warm up, samples it at intervals, then
// closes it and prints the table. The result is 0 only if the projector ran through and then
// exited with code 0; growth in the figures does not change it.
int Run(int seconds, int warmup, int interval) {
    PackRequest request;
    request.movie = SoakMovie();
    request.settings.SetByName("Title", "Soak");
    request.settings.SetByName("BackgroundColor", 0x1FFFFFFF);
    request.settings.SetByName("LoopMovie", 1);
    request.settings.SetByName("PlayAtStart", 1);
    e2e::Projector projector(request);
    e2e::Process process = projector.Start();
    const std::optional<e2e::WindowInfo> window = e2e::WaitForWindow(
        process, {.className = L"W_Vantrope main", .caption = L"Soak", .visibleOnly = true}, 60s);
    if (!window) {
        std::fprintf(stderr, "soak: the projector showed no window\n");
        return 1;
    }
    // A handle of its own, opened with the two rights that ReadProcessCounters needs.
    win32::UniqueHandle watched(
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.Id()));
    if (!watched) {
        std::fprintf(stderr, "soak: cannot watch the projector's process\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(warmup));

    std::printf("soak: %d s of an animated projector, %d frames per second, commands every frame\n", seconds,
                kFrameRate);
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    // The baseline comes after the warm-up, so that what the engine takes while starting does not
    // count as growth.
    const ProcessCounters start = ReadProcessCounters(watched.Get(), process.Id());
    PrintSample(0, start);
    ProcessCounters end = start;
    while (elapsed() < seconds && process.Running()) {
        // The last wait is cut to the time left: 25 seconds at an interval of 10 give waits of
        // about 10, 10 and 5. The clock moves on between the loop's test and this line, so the
        // rest can fall just below zero, hence the max below.
        const double wait = std::min<double>(interval, seconds - elapsed());
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(wait, 0.0)));
        end = ReadProcessCounters(watched.Get(), process.Id());
        PrintSample(elapsed(), end);
    }
    // Ending before it is asked to counts as a failure even with exit code 0, and no table is
    // printed.
    if (!process.Running()) {
        std::fprintf(stderr, "soak: the projector ended by itself, exit code %lu\n",
                     static_cast<unsigned long>(process.ExitCode().value_or(0)));
        return 1;
    }
    ::PostMessageW(window->handle, WM_CLOSE, 0, 0);
    const std::optional<DWORD> code = process.WaitOrKill(60s);

    // Read after the process has ended, when no more lines are coming. The count includes the
    // warm-up: with the defaults, 65 seconds at full rate would be about 1560 frames.
    std::size_t frames = 0;
    for (const std::string& line : e2e::ReadLines(projector.TracePath()))
        if (line == "fscommand\ttrace\tframe") ++frames;
    std::printf("\n%-28s %12s %12s %10s\n", "after warm-up", "start", "end", "growth");
    PrintRow("GDI objects", Widen(start.gdiObjects), Widen(end.gdiObjects));
    PrintRow("USER objects", Widen(start.userObjects), Widen(end.userObjects));
    PrintRow("handles", Widen(start.handles), Widen(end.handles));
    PrintRow("private bytes (KiB)", KiB(start.privateBytes), KiB(end.privateBytes));
    std::printf("frames played: %zu; exit code %s\n", frames,
                code ? std::to_string(*code).c_str() : "none (the projector had to be killed)");
    // An empty code, from a projector that had to be killed, does not equal 0 and so gives 1 as
    // well.
    return code == 0u ? 0 : 1;
}

// The first match wins, and a name standing last without a value is passed over for the fallback.
// Values below 1 become 1, and so does text that is no number, since atoi gives 0 for it.
int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace
} // namespace vt::soak

int main(int argc, char** argv) {
    try {
        return vt::soak::Run(vt::soak::Option(argc, argv, "--seconds", 60),
                             vt::soak::Option(argc, argv, "--warmup", 5),
                             vt::soak::Option(argc, argv, "--interval", 10));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soak: %s\n", error.what());
        return 1;
    }
}
