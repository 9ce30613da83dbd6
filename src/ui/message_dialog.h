#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace vt::ui {

// A button of a message box and the caption it shows instead of the system's.
struct ButtonCaption {
    int id; // IDOK, IDYES, IDNO, ...
    std::wstring caption;
};

// A modal message box of the given type (MB_YESNO | MB_ICONINFORMATION, say) whose buttons show the
// captions given; returns the id of the button pressed, as MessageBoxW does.
int ShowMessageDialog(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                      const std::vector<ButtonCaption>& buttons);

} // namespace vt::ui
