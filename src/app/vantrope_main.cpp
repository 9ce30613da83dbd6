// The engine's program body.

#include "engine/command_line.h"
#include "engine/engine_globals.h"
#include "engine/splash_window.h"
#include "engine/uninstall/uninstall_mode.h"
#include "engine/wendrix_id_window.h"
#include "main/tfrm_main.h"
#include "ui/message_loop.h"
#include "win32/text.h"

#include <memory>
#include <ole2.h>
#include <windows.h>

namespace {

// An unexpected failure that stopped the program body itself.
constexpr int kProgramFailedCode = 255;

// COM and OLE for the player, for the whole life of the main window.
class OleScope {
public:
    OleScope() : initialized_(SUCCEEDED(::OleInitialize(nullptr))) {}
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    ~OleScope() {
        if (initialized_) ::OleUninitialize();
    }

private:
    bool initialized_;
};

int RunEngine() {
    vt::InitializeEngineGlobals();
    vt::CommandLine commandLine = vt::ParseCommandLine(vt::CommandLineParameters(::GetCommandLineA()));
    vt::RegisterSplashWindowClass();
    if (commandLine.Uninstall) return vt::UninstallMode(commandLine.params).Run();

    OleScope ole;
    auto frmMain = std::make_unique<vt::TfrmMain>(std::move(commandLine));
    frmMain->CreateForm();
    vt::TfrmWendrixID frmWendrixID(frmMain->Handle());
    if (frmMain->StopStart) return 0;
    frmWendrixID.CreateSignalWindow(vt::win32::AnsiToWide(frmMain->Settings().InstanceName()));

    // A start in the tray (StartInTray with the tray preference on) keeps the window hidden; FormShow
    // sees to it.
    frmMain->FormShow();
    const int code = vt::ui::RunMessageLoop();
    frmMain->FormDestroy();
    return code;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return RunEngine();
    } catch (...) {
        return kProgramFailedCode;
    }
}
