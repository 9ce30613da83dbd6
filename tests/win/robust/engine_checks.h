#pragma once

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// The number in the environment variable name (how long runs are made longer), or fallback.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback);

// Whether the engine's main window still answers: the alive check (WM_USER + 119 answered 1) and the
// registered query message's signature, each sent with a time limit.
bool EngineAnswers(HWND window);

// Whether the window is visible, not minimised, and at least partly on a monitor.
bool WindowOnAMonitor(HWND window);

// Every file and folder below folder (at any depth, the system's own search, so long paths are seen),
// relative to it with "/" between levels, sorted; folders for which skip holds are left out with all
// they hold.
std::vector<std::string> EverythingBelow(const std::filesystem::path& folder,
                                         bool (*skip)(const std::wstring& name) = nullptr);

// The registry keys named marker anywhere below the local machine's and the users' roots, as full
// paths ("HKLM\..." and "HKU\..."); the search does not enter them. The classes trees, which hold most
// of the registry, are looked at only where a write may land: their own level and their Software key.
std::vector<std::string> RegistryKeysNamed(const std::wstring& marker);
// Removes keys found so with all they hold.
void DeleteRegistryKeys(const std::vector<std::string>& paths);

} // namespace vt::e2e
