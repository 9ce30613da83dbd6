/*
 * Reads the player's settings from environment variables and turns them into a version number, an
 * installed flag and a trace path. A version file that is named and can be opened takes precedence
 * over the version variable. Nothing is cached, so a changed variable or file counts at the next
 * call.
 */
#include "standin/player/player_settings.h"

#include <optional>
#include <windows.h>

namespace standin {

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD n = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
    // On success n excludes the terminator; for a longer value it is the size needed. A value of
    // 1024 characters or more therefore reads as empty, like an unset one.
    if (n == 0 || n >= std::size(buffer)) return {};
    return std::wstring(buffer, n);
}

} // namespace

std::uint32_t ParseFlashVersion(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    unsigned base = 10;
    // "0x0A" gives 10. A bare "0x" fails the length test, stays decimal and yields the default at
    // the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return kDefaultFlashVersion;
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return kDefaultFlashVersion;
        value = value * base + digit;
        // Checking after each digit keeps the 64-bit value from wrapping on long input.
        if (value > 0xFFFFFFFFu) return kDefaultFlashVersion;
    }
    return static_cast<std::uint32_t>(value);
}

namespace {

std::string Ascii(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

// The text of the version file, or nothing when no such file is named or it does not exist.
std::optional<std::string> VersionFileText() {
    const std::wstring path = Environment(L"STANDIN_FLASH_VERSION_FILE");
    if (path.empty()) return std::nullopt;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    char buffer[64] = {};
    DWORD read = 0;
    const BOOL ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    // A failed read gives empty text, not nullopt: FlashVersionSetting then returns the default,
    // and PlayerInstalledSetting still answers true.
    std::string text = ok ? std::string(buffer, read) : std::string();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

} // namespace

std::uint32_t FlashVersionSetting() {
    if (std::optional<std::string> text = VersionFileText()) return ParseFlashVersion(*text);
    return ParseFlashVersion(Ascii(Environment(L"STANDIN_FLASH_VERSION")));
}

bool PlayerInstalledSetting() {
    return Environment(L"STANDIN_FLASH_VERSION_FILE").empty() || VersionFileText().has_value();
}

std::wstring TracePathSetting() {
    return Environment(L"STANDIN_FLASH_TRACE");
}

} // namespace standin
