#pragma once

#include <optional>
#include <string>

namespace vt {

// The current user's desktop folder; nothing when the system has none.
std::optional<std::wstring> DesktopFolder();

// Saves a shell link at shortcutPath that starts target, with description as its comment, unless a
// file of that name exists already. COM must be initialised on this thread. False when the link
// could not be made.
bool CreateDesktopShortcut(const std::wstring& shortcutPath, const std::wstring& target,
                           const std::wstring& description);

// Deletes the shortcut file if it exists.
void DeleteDesktopShortcut(const std::wstring& shortcutPath);

} // namespace vt
