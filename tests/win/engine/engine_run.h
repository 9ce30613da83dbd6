#pragma once

#include "swf/action_writer.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/window_finder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// Under Wine on a loaded machine a start can take many seconds.
inline constexpr std::chrono::seconds kEngineTimeout{60};
inline constexpr const wchar_t* kMainWindowClass = L"W_Vantrope main";

// A request with a title and a movie whose settings leave every preference to the user (a zeroed
// record would force them all).
PackRequest FreeRequest(const std::string& title, std::vector<std::uint8_t> movie);

// A 320 x 200 movie of the given SWF version with one frame and nothing on it.
std::vector<std::uint8_t> StillMovie(int version);

// A 320 x 200 movie that runs actions on its first frame, then stops and raises the FSCommand "done".
std::vector<std::uint8_t> MovieRunning(swf::ActionWriter actions);

// Appends the loading of variables from url, then a trace of "name=" followed by the variable.
void LoadVariablesAndTrace(swf::ActionWriter& actions, const std::string& url, const std::string& name);
// Appends a probe of the stand-in player ("standin:" + what).
void Probe(swf::ActionWriter& actions, const std::string& what);

// Waits for the engine's visible main window with the given caption.
std::optional<WindowInfo> WaitForMain(const Process& process, const std::string& title);
// Waits for a visible dialog or message box of the engine with the caption.
std::optional<WindowInfo> WaitForDialog(const Process& process, const std::wstring& caption);
// Asks the engine to close as the user would and waits for it to end (killing it if it hangs).
std::optional<DWORD> CloseAndWait(Process& process, HWND window);

// A session item held in text.
SessionItem TextItem(std::string name, std::string tag, std::string text);

// One run of a projector whose movie ends with "done": start with options, wait for the main window
// and the movie's "done", close the window and wait for the end. The trace of this run only.
struct EngineRun {
    bool windowShown = false;
    bool movieDone = false;
    std::optional<DWORD> exitCode;
    std::vector<std::string> trace;

    // The result traced for a probe ("probe\t" + name + "\t" + result), if the movie ran it.
    std::optional<std::string> ProbeResult(const std::string& name) const;
    bool Traced(const std::string& line) const;
};

// The engine while it runs: its process, its main window and the trace it writes.
struct RunningEngine {
    const Process& process;
    HWND window;
    const std::filesystem::path& trace;
};

// Runs the projector; while the window shows and the movie is done, whileRunning is called (to look
// at the engine, or to act on it, before it closes).
EngineRun RunUntilDone(const Projector& projector, LaunchOptions options,
                       const std::function<void(const RunningEngine&)>& whileRunning = {});
EngineRun RunUntilDone(const Projector& projector);

} // namespace vt::e2e
