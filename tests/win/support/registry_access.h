#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// "Software\Corvane\W2\" + the executable's file name: where the engine keeps its preferences and
// window placement under HKEY_CURRENT_USER.
std::wstring PreferencesKeyPath(const std::wstring& exeFileName);

bool RegistryKeyExists(HKEY root, const std::wstring& key);
// Empty when the key or value is missing or has another type.
std::optional<DWORD> ReadRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name);
std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& name);
std::vector<std::wstring> RegistryValueNames(HKEY root, const std::wstring& key);

// Create the key when needed; throw std::runtime_error on failure.
void WriteRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value);
void WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& value);
// Whether the system was asked to delete the file at the next restart (MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT and no new name); names compare without regard to case.
bool DeletedAtRestart(const std::filesystem::path& file);

// Removes the key with everything below it; a missing key is no error.
void DeleteRegistryTree(HKEY root, const std::wstring& key);
// Removes one value; a missing key or value is no error.
void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);

} // namespace vt::e2e
