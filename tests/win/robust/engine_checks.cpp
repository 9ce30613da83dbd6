/*
 * Questions a running engine through window messages and looks for what it left on disk and in the
 * registry. ListBelow and FindKeys do the searching by recursion, each adding to one list that its
 * public caller sorts or converts. Registry paths carry their root as a text prefix, which
 * DeleteRegistryKeys reads back, so it must be given paths in the form RegistryKeysNamed returns.
 */
#include "tests/win/robust/engine_checks.h"

#include "commands/channel/private_messages.h"
#include "commands/channel/query_message.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vt::e2e {

// An unset or empty variable gives fallback, but text without a leading number gives 0; "12x"
// gives 12.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Both questions must succeed: a wrong or late first answer skips the second. Each may wait 20
// seconds, though a window the system already considers hung fails sooner.
bool EngineAnswers(HWND window) {
    DWORD_PTR alive = 0;
    if (!::SendMessageTimeoutW(window, private_message::kAlive, 0, 0, SMTO_ABORTIFHUNG, 20000, &alive) ||
        alive != 1)
        return false;
    const UINT query = ::RegisterWindowMessageA(kQueryMessageName);
    // Compared as 32 bits, so the upper half of a 64-bit result plays no part.
    DWORD_PTR signature = 0;
    return ::SendMessageTimeoutW(window, query, 0, 0, SMTO_ABORTIFHUNG, 20000, &signature) &&
           static_cast<std::int32_t>(signature) == kEngineSignature;
}

bool WindowOnAMonitor(HWND window) {
    return ::IsWindowVisible(window) && !::IsIconic(window) &&
           ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL) != nullptr;
}

namespace {

// Adds each entry before what lies below it, as "sub" and then "sub/a.txt". The recursion passes
// no skip, so skip is asked about the first level only.
void ListBelow(const std::wstring& folder, const std::wstring& relative, std::vector<std::string>& found,
               bool (*skip)(const std::wstring&)) {
    WIN32_FIND_DATAW data;
    win32::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!search) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && skip && skip(name)) continue;
        const std::wstring path = relative.empty() ? name : relative + L"/" + name;
        found.push_back(win32::WideToUtf8(path));
        // A junction or folder link is listed but not entered, because it could lead out of the
        // folder or back into it without end.
        if (isFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            ListBelow(folder + L"\\" + name, path, found, nullptr);
    } while (::FindNextFileW(search.Get(), &data));
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

// The classes trees hold most of the registry; only the place a classes-root write lands in is looked at.
bool IsClassesTree(const std::wstring& path) {
    // The first tail fits HKLM\Software\Classes, the second a user's classes hive, which is loaded
    // under HKU with a name ending in _Classes.
    return EndsWithNoCase(path, L"\\Software\\Classes") || EndsWithNoCase(path, L"_Classes");
}

void FindKeys(HKEY parent, const std::wstring& path, const std::wstring& marker,
              std::vector<std::wstring>& found, int depth) {
    if (depth > 40) return;
    if (IsClassesTree(path)) {
        win32::UniqueHKey software;
        // Starting at depth 40 limits this search to one level: the children of Software are
        // compared with marker, but the calls for them get 41 and return at once.
        if (::RegOpenKeyExW(parent, L"Software", 0, KEY_ENUMERATE_SUB_KEYS, software.Put()) == ERROR_SUCCESS)
            FindKeys(software.Get(), path + L"\\Software", marker, found, 40);
        win32::UniqueHKey direct;
        if (::RegOpenKeyExW(parent, marker.c_str(), 0, KEY_READ, direct.Put()) == ERROR_SUCCESS)
            found.push_back(path + L"\\" + marker);
        return;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG status = ::RegEnumKeyExW(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // A name too long for the buffer is passed over, so the keys after it are still seen.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) break;
        const std::wstring child(name, length);
        const std::wstring childPath = path + L"\\" + child;
        // A match is not entered: deleting it takes everything below it too.
        if (EqualNoCase(child, marker)) {
            found.push_back(childPath);
            continue;
        }
        win32::UniqueHKey key;
        if (::RegOpenKeyExW(parent, child.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, key.Put()) == ERROR_SUCCESS)
            FindKeys(key.Get(), childPath, marker, found, depth + 1);
    }
}

std::vector<std::wstring> FindMarkerKeys(const std::wstring& marker) {
    std::vector<std::wstring> found;
    FindKeys(HKEY_LOCAL_MACHINE, L"HKLM", marker, found, 0);
    // The current user's hive is loaded below HKEY_USERS, so keys written through
    // HKEY_CURRENT_USER turn up here.
    FindKeys(HKEY_USERS, L"HKU", marker, found, 0);
    return found;
}

} // namespace

std::vector<std::string> EverythingBelow(const std::filesystem::path& folder,
                                         bool (*skip)(const std::wstring&)) {
    std::vector<std::string> found;
    ListBelow(folder.wstring(), L"", found, skip);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> RegistryKeysNamed(const std::wstring& marker) {
    std::vector<std::string> paths;
    for (const std::wstring& path : FindMarkerKeys(marker)) paths.push_back(win32::WideToUtf8(path));
    return paths;
}

void DeleteRegistryKeys(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Cuts off the root and its backslash, five characters for HKLM and four for HKU:
        // "HKLM\Software\m" leaves "Software\m".
        const bool machine = path.starts_with("HKLM\\");
        const std::wstring below = win32::Utf8ToWide(path.substr(machine ? 5 : 4));
        ::RegDeleteTreeW(machine ? HKEY_LOCAL_MACHINE : HKEY_USERS, below.c_str());
        ::RegDeleteKeyW(machine ? HKEY_LOCAL_MACHINE : HKEY_USERS, below.c_str());
    }
}

} // namespace vt::e2e
