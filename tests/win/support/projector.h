#pragma once

#include "tests/win/support/process.h"
#include "tests/win/support/temp_folder.h"
#include "tools/pack/pack_builder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vt::e2e {

// vantrope.exe in the folder of the running test program, where the build puts the engine.
std::filesystem::path DefaultEnginePath();

// A name no other test process uses at the same time: prefix + process id + counter + ".exe".
// The engine keys its registry preferences by its file name, so tests that run side by side need
// different names.
std::wstring UniqueExeName(const std::wstring& prefix = L"vt");

// A projector packed for one test in a fresh folder of its own. A typical test:
//
//   PackRequest request;                       // engine: vantrope.exe beside the test program
//   request.movie = movieBytes;
//   request.settings.SetByName("Title", "Demo");
//   Projector projector(request);
//   Process engine = projector.Start({L"/m:1"});
//   auto window = WaitForWindow(engine, {.className = L"W_Vantrope main", .visibleOnly = true}, 30s);
//   auto trace = ReadLines(projector.TracePath());
//   auto mouse = ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"MouseInteraction");
//   PostMessageW(window->handle, WM_CLOSE, 0, 0);
//   EXPECT_EQ(engine.Wait(30s), 0u); // killed anyway when the test stops early
//
// In detail:
//   Folder()/ExeName()   the engine with the session appended
//   TempRoot()           the temporary folder the engine gets (TEMP and TMP), so its runtime
//                        folders stay apart from every other test's
//   TracePath()          where the stand-in player writes its trace (STANDIN_FLASH_TRACE)
// Going away, it removes the engine's registry key (HKCU\Software\Corvane\W2\ + ExeName()), the
// runtime folders and the whole folder. Processes started from it should be gone by then: declare
// the Projector before them.
class Projector {
public:
    // Packs request (an empty request.engine means DefaultEnginePath()); throws what the builder throws.
    explicit Projector(PackRequest request, const std::wstring& exeName = UniqueExeName());
    ~Projector();
    Projector(const Projector&) = delete;
    Projector& operator=(const Projector&) = delete;

    const std::filesystem::path& Exe() const { return exe_; }
    std::filesystem::path Folder() const { return folder_.Path(); }
    std::filesystem::path TempRoot() const { return folder_.Path() / L"temp"; }
    std::filesystem::path TracePath() const { return folder_.Path() / L"player_trace.txt"; }
    std::wstring ExeName() const { return exe_.filename().wstring(); }
    std::wstring PreferencesKey() const;

    // Launch options for this projector: program, arguments, TEMP and TMP set to TempRoot(),
    // STANDIN_FLASH_TRACE to TracePath(), the working directory the projector's folder. Adjust and pass to
    // Process::Start for more control.
    LaunchOptions Options(std::vector<std::wstring> arguments = {}) const;
    Process Start(std::vector<std::wstring> arguments = {}) const;

    std::vector<std::filesystem::path> RuntimeFolders() const;

private:
    TempFolder folder_;
    std::filesystem::path exe_;
};

} // namespace vt::e2e
