// A player installer for the end-to-end tests, carried in a session as the "Flash ActiveX Installer"
// item. The engine starts it without parameters, so it takes its orders from the environment it
// inherits: it "installs" the stand-in player by writing FAKE_PLAYER_VERSION (default 0x000A0000)
// into the file STANDIN_FLASH_VERSION_FILE names ("none" installs nothing), and notes that it ran in
// FAKE_PLAYER_RAN_FILE.

#include <string>
#include <windows.h>

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
    ::CloseHandle(file);
    return ok;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::wstring ran = Environment(L"FAKE_PLAYER_RAN_FILE");
    if (!ran.empty()) WriteText(ran, "ran");
    const std::wstring target = Environment(L"STANDIN_FLASH_VERSION_FILE");
    if (target.empty()) return 1;
    std::string version;
    for (wchar_t c : Environment(L"FAKE_PLAYER_VERSION")) version += static_cast<char>(c);
    if (version == "none") return 0;
    return WriteText(target, version.empty() ? "0x000A0000" : version) ? 0 : 2;
}
