/*
 * Builds small movies and pack requests for the end-to-end tests and drives a packed projector
 * from its start to its exit. MovieRunning ends a movie with the FSCommand "done"; RunUntilDone
 * gives the projector a trace file, waits there for that command, closes the window and collects
 * exit code and trace into an EngineRun, which the tests then query. Every wait is limited by
 * kEngineTimeout, so an engine that hangs fails its test instead of blocking it.
 */
#include "tests/win/engine/engine_run.h"

#include "swf/movie_writer.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <atomic>

namespace vt::e2e {

std::optional<WindowInfo> WaitForMain(const Process& process, const std::string& title) {
    return WaitForWindow(
        process, {.className = kMainWindowClass, .caption = win32::Utf8ToWide(title), .visibleOnly = true},
        kEngineTimeout);
}

std::optional<WindowInfo> WaitForDialog(const Process& process, const std::wstring& caption) {
    return WaitForWindow(process, {.className = kDialogClassName, .caption = caption, .visibleOnly = true},
                         kEngineTimeout);
}

std::optional<DWORD> CloseAndWait(Process& process, HWND window) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return process.WaitOrKill(kEngineTimeout);
}

PackRequest FreeRequest(const std::string& title, std::vector<std::uint8_t> movie) {
    PackRequest request;
    request.movie = std::move(movie);
    request.settings.SetByName("Title", title);
    request.settings.SetByName("BackgroundColor", 0x1FFFFFFF);
    // A preference whose force setting is missing from this list keeps the zero of a new record
    // and is forced.
    for (const char* force :
         {"MouseInteractionForce", "KeyboardInteractionForce", "RightClickMenuForce", "SoundForce",
          "AudioForce", "DesktopIconForce", "TrayIconForce", "AlwaysOnTopForce"})
        request.settings.SetByName(force, 2);
    request.settings.SetByName("AllowWindowsStartup", 1);
    return request;
}

std::vector<std::uint8_t> StillMovie(int version) {
    // Sizes are in twentieths of a pixel: 320 x 200 becomes 6400 x 4000.
    return swf::MovieWriter(version, 320 * 20, 200 * 20, 12)
        .SetBackgroundColor(0x20, 0x40, 0x60)
        .ShowFrame()
        .Finish();
}

std::vector<std::uint8_t> MovieRunning(swf::ActionWriter actions) {
    // "done" comes after the caller's actions, so its trace line tells that they were reached.
    // Stop keeps the movie from looping and running them again.
    actions.Stop().FsCommand("done", "");
    return swf::MovieWriter(6, 320 * 20, 200 * 20, 12)
        .SetBackgroundColor(0x20, 0x40, 0x60)
        .DoAction(actions)
        .ShowFrame()
        .Finish();
}

void LoadVariablesAndTrace(swf::ActionWriter& actions, const std::string& url, const std::string& name) {
    actions.PushString(url).PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    // GetVariable replaces the name on top of the stack with its value and StringAdd joins the two
    // strings: a variable x holding 5 traces "x=5".
    actions.PushString(name + "=").PushString(name).GetVariable().StringAdd().Trace();
}

void Probe(swf::ActionWriter& actions, const std::string& what) {
    actions.GetUrl("standin:" + what, "");
}

SessionItem TextItem(std::string name, std::string tag, std::string text) {
    return {std::move(name), "", std::move(tag), std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::optional<std::string> EngineRun::ProbeResult(const std::string& name) const {
    // The closing tab keeps a probe named "sound" from matching a longer name. If a probe ran
    // several times, the first result counts.
    const std::string prefix = "probe\t" + name + "\t";
    for (const std::string& line : trace)
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    return std::nullopt;
}

bool EngineRun::Traced(const std::string& line) const {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
}

EngineRun RunUntilDone(const Projector& projector, LaunchOptions options,
                       const std::function<void(const RunningEngine&)>& whileRunning) {
    // Numbers the trace files, so a "done" left by an earlier run of the same projector is not
    // taken for this one's.
    static std::atomic<unsigned> runs{0};
    const std::filesystem::path trace =
        projector.Folder() / (L"run_trace_" + std::to_wstring(runs.fetch_add(1)) + L".txt");
    options.environment.emplace_back(L"STANDIN_FLASH_TRACE", trace.wstring());
    Process process = Process::Start(options);

    EngineRun run;
    const std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = kMainWindowClass, .visibleOnly = true}, kEngineTimeout);
    run.windowShown = window.has_value();
    if (window) {
        run.movieDone =
            WaitForLine(
                trace, [](const std::string& line) { return line.starts_with("fscommand\tdone"); },
                kEngineTimeout)
                .has_value();
        // Called even when the wait for "done" timed out, so tests check movieDone themselves.
        if (whileRunning) whileRunning({process, window->handle, trace});
        PostMessageW(window->handle, WM_CLOSE, 0, 0);
    }
    run.exitCode = process.WaitOrKill(kEngineTimeout);
    // Read after the process has ended, so the trace includes what was written while closing.
    run.trace = ReadLines(trace);
    return run;
}

EngineRun RunUntilDone(const Projector& projector) {
    return RunUntilDone(projector, projector.Options());
}

} // namespace vt::e2e
