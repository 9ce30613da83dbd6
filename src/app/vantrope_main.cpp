// The engine's program body.

#include "engine/command_line.h"
#include "engine/crash_guard_win.h"
#include "engine/engine_globals.h"
#include "engine/splash_window.h"
#include "engine/uninstall/uninstall_mode.h"
#include "engine/wendrix_id_window.h"
#include "main/tfrm_main.h"
#include "ui/forged_messages.h"
#include "ui/message_loop.h"
#include "win32/late_com.h"
#include "win32/late_library.h"
#include "win32/text.h"

#ifdef VT_CRASH_PROBE
#include "app/crash_probe.h"
#endif

#include <memory>
#include <ole2.h>
#include <windows.h>

namespace {

// An unexpected failure that stopped the program body itself.
constexpr int kProgramFailedCode = 255;

// COM and OLE for the player, for the whole life of the main window.
class OleScope {
public:
    OleScope() : initialized_(SUCCEEDED(vt::late::OleInitialize(nullptr))) {}
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    ~OleScope() {
        if (initialized_) vt::late::OleUninitialize();
    }

private:
    bool initialized_;
};

int RunEngine() {
    // COM, the shell, the URL and the multimedia libraries load beside the window's set-up.
    const vt::win32::LateLibraryPreload preload;
    vt::InitializeEngineGlobals();
    vt::CommandLine commandLine = vt::ParseCommandLine(vt::CommandLineParameters(::GetCommandLineA()));
    vt::RegisterSplashWindowClass();
    if (commandLine.Uninstall) return vt::UninstallMode(commandLine.params).Run();

    OleScope ole;
    // Lifetime messages another program posts to the engine's windows are dropped before any loop sees them.
    const vt::ui::ForgedMessageFilter forgedMessages;
    auto frmMain = std::make_unique<vt::TfrmMain>(std::move(commandLine));
    frmMain->CreateForm();
    vt::TfrmWendrixID frmWendrixID(frmMain->Handle());
    if (frmMain->StopStart) return 0;
    frmWendrixID.CreateSignalWindow(vt::win32::AnsiToWide(frmMain->Settings().InstanceName()));

    // A start in the tray (StartInTray with the tray preference on) keeps the window hidden; FormShow
    // sees to it.
    frmMain->FormShow();
#ifdef VT_CRASH_PROBE
    vt::CrashProbe crashProbe;
#endif
    const int code = vt::ui::RunMessageLoop();
    frmMain->FormDestroy();
    return code;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vt::InstallCrashGuard();
    try {
        return RunEngine();
    } catch (...) {
        return kProgramFailedCode;
    }
}
