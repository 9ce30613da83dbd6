/*
 * Checks the player from the outside, as a script host and the registry see it. The script test
 * writes a JScript and a VBScript file, runs each in a child cscript process and looks for the
 * expected text in the captured output. The child inherits this process's environment, which is
 * how the version and the trace path reach the player. The registration test reads the class
 * entries under HKEY_CLASSES_ROOT and follows them from class to ProgID and back.
 */
#include "tests/win/player/player_test_support.h"
#include "win32/unique_handle.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vt::test {
namespace {

std::filesystem::path TempDirectory() {
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    return directory;
}

// Runs a script with the system's console script host and returns what it printed.
std::string RunScript(const std::filesystem::path& script) {
    // The output name is fixed, so two runs at the same time would share one file.
    const std::filesystem::path output = TempDirectory() / L"vt_player_script_output.txt";
    // The TRUE makes the file handle inheritable. Together with the TRUE passed to CreateProcessW
    // it lets the child write to the file as its standard output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    win32::UniqueHandle out(CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return "cannot create output file";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out.Get();
    startup.hStdError = out.Get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The quotes keep a script path with spaces as one argument. CreateProcessW may write to its
    // command line, so the string is a modifiable local.
    std::wstring command = L"cscript.exe //nologo \"" + script.wstring() + L"\"";
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return "cannot start cscript";
    win32::UniqueHandle processHandle(process.hProcess), threadHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        return "cscript did not finish";
    }
    // The file was opened without delete sharing, so DeleteFileW below would fail while this
    // handle were open. The reading stream is closed first for the same reason.
    out.Reset();
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    DeleteFileW(output.c_str());
    return text.str();
}

TEST(ScriptHost, CreatesThePlayerByProgIdAndCallsItByName) {
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    // 0x00090000 is 9 * 65536 = 589824, the decimal number both scripts must print.
    ScopedEnvironment version(L"STANDIN_FLASH_VERSION", L"0x00090000");
    TraceFile trace;
    const struct {
        const wchar_t* file;
        const char* text;
    } scripts[] = {
        {L"vt_player_test.js", "var p = new ActiveXObject(\"ShockwaveFlash.ShockwaveFlash\");\r\n"
                               "WScript.Echo(\"version \" + p.FlashVersion());\r\n"
                               "p.SetVariable(\"greeting\", \"hello\");\r\n"
                               "WScript.Echo(\"greeting \" + p.GetVariable(\"greeting\"));\r\n"},
        {L"vt_player_test.vbs", "Set p = CreateObject(\"ShockwaveFlash.ShockwaveFlash\")\r\n"
                                "WScript.Echo \"version \" & p.FlashVersion\r\n"
                                "p.SetVariable \"greeting\", \"hello\"\r\n"
                                "WScript.Echo \"greeting \" & p.GetVariable(\"greeting\")\r\n"},
    };
    for (const auto& s : scripts) {
        const std::filesystem::path script = TempDirectory() / s.file;
        {
            // The inner block closes the stream, so the whole script is on disk before the child
            // opens it.
            std::ofstream out(script, std::ios::binary);
            out << s.text;
        }
        const std::string printed = RunScript(script);
        DeleteFileW(script.c_str());
        EXPECT_NE(printed.find("version 589824"), std::string::npos) << printed;
        EXPECT_NE(printed.find("greeting hello"), std::string::npos) << printed;
    }
    // One matching line is enough here, and both scripts set the same variable, so this does not
    // tell which of them wrote it.
    EXPECT_TRUE(trace.Has("setvar\tgreeting\thello"));
}

// Reads one string value; a null name means the key's default value. The size is in bytes, and a
// value that is absent, of another type or too long gives "(missing)", which then shows up in the
// failed comparison.
std::wstring ClassesValue(const std::wstring& key, const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return L"(missing)";
    return value;
}

TEST(Registration, NamesTheClassItsServerAndItsProgId) {
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    const std::wstring clsid = L"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
    const std::wstring server = ClassesValue(L"CLSID\\" + clsid + L"\\InprocServer32", nullptr);
    // The folder depends on where the library was registered, so only the file name is looked for.
    EXPECT_NE(server.find(L"Flash.ocx"), std::wstring::npos) << server;
    EXPECT_EQ(ClassesValue(L"CLSID\\" + clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(ClassesValue(L"CLSID\\" + clsid + L"\\ProgID", nullptr), L"ShockwaveFlash.ShockwaveFlash");
    EXPECT_EQ(ClassesValue(L"ShockwaveFlash.ShockwaveFlash\\CLSID", nullptr), clsid);
}

} // namespace
} // namespace vt::test
