#include "window/setup/setup_dialog.h"

namespace vt {

SetupDialog::SetupDialog(HWND owner, const EngineSettings& settings, PreferenceStore& preferences,
                         std::function<void(bool changesKept)> closed)
    : owner_(owner), settings_(settings), preferences_(preferences), closed_(std::move(closed)) {}

void SetupDialog::Open() {
    // Not built yet: the dialog. Until it exists it is gone as soon as it is asked for.
    if (closed_) closed_(false);
}

} // namespace vt
