#pragma once

namespace vt {

// The exit codes of a start-up that fails after the main window exists (posted with the quit message).
enum class QuitCode : int {
    SettingsTooShort = 1,
    SessionUnreadable = 2,
    NoUsablePlayer = 3,
};

} // namespace vt
