/*
 * Packs an engine into a throwaway folder and hands out launch settings that point its run at that
 * folder. The constructor fixes exe_ before anything else, because the registry key is named after
 * it. Options() turns the folder's paths into a child environment, and the destructor clears the
 * registry key and the runtime folders before folder_ itself goes.
 */
#include "tests/win/support/projector.h"

#include "tests/win/support/registry_access.h"
#include "tests/win/support/runtime_folders.h"
#include "win32/module_path.h"

#include <atomic>
#include <stdexcept>
#include <windows.h>

namespace vt::e2e {

std::filesystem::path DefaultEnginePath() {
    return std::filesystem::path(win32::ModulePath()).parent_path() / L"vantrope.exe";
}

std::wstring UniqueExeName(const std::wstring& prefix) {
    // One counter serves all threads of the process. In process 812 the first call with prefix
    // "vt" gives "vt_812_0.exe".
    static std::atomic<unsigned> counter{0};
    return prefix + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(counter.fetch_add(1)) + L".exe";
}

Projector::Projector(PackRequest request, const std::wstring& exeName) : folder_(L"vt_projector") {
    if (request.engine.empty()) request.engine = DefaultEnginePath();
    exe_ = folder_.Path() / exeName;
    // Options() names this folder as TEMP and TMP, and no later step here creates it.
    std::filesystem::create_directories(TempRoot());
    // A key left by an earlier, crashed run of the same name must not leak into this one.
    DeleteRegistryTree(HKEY_CURRENT_USER, PreferencesKey());
    BuildProjector(request, exe_);
}

Projector::~Projector() {
    // An exception that left a destructor would end the whole test program.
    try {
        DeleteRegistryTree(HKEY_CURRENT_USER, PreferencesKey());
        RemoveRuntimeFolders(TempRoot());
    } catch (...) {
        // Clean-up is best effort; the folder goes with folder_ in any case.
    }
}

std::wstring Projector::PreferencesKey() const {
    return PreferencesKeyPath(ExeName());
}

LaunchOptions Projector::Options(std::vector<std::wstring> arguments) const {
    LaunchOptions options;
    options.program = exe_;
    options.arguments = std::move(arguments);
    std::wstring temp = TempRoot().wstring();
    options.environment = {{L"TEMP", temp}, {L"TMP", temp}, {L"STANDIN_FLASH_TRACE", TracePath().wstring()}};
    options.workingDirectory = folder_.Path();
    return options;
}

Process Projector::Start(std::vector<std::wstring> arguments) const {
    return Process::Start(Options(std::move(arguments)));
}

std::vector<std::filesystem::path> Projector::RuntimeFolders() const {
    return e2e::RuntimeFolders(TempRoot());
}

} // namespace vt::e2e
