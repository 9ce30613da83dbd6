#include "engine/uninstall/uninstall_mode.h"

namespace vt {

int UninstallMode::Run() {
    // Not built yet: the uninstaller; the process just ends.
    return 0;
}

} // namespace vt
