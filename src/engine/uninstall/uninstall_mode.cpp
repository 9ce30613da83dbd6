/*
 * Runs the uninstaller against the real Win32 system, with the command line's parameters and the
 * executable's own path.
 */
#include "engine/uninstall/uninstall_mode.h"

#include "engine/uninstall/uninstall_run.h"
#include "engine/uninstall/uninstall_system_win.h"
#include "win32/module_path.h"
#include "win32/text.h"

namespace vt {

int UninstallMode::Run() {
    Win32UninstallSystem system;
    return RunUninstall({params_, win32::WideToAnsi(win32::ModulePath())}, system);
}

} // namespace vt
