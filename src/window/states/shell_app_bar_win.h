#pragma once

#include "window/states/app_bar_docking.h"

#include <windows.h>

namespace vt {

// The shell's application-bar messages for one window, with the window's callback message.
class ShellAppBar final : public AppBarShell {
public:
    ShellAppBar(HWND window, UINT callbackMessage) : window_(window), callback_(callbackMessage) {}

    void Register() override;
    void Remove() override;
    Rect QueryPos(std::int32_t edge, const Rect& proposed) override;
    Rect SetPos(std::int32_t edge, const Rect& proposed) override;

private:
    // Fills the shell's record (window, callback message, edge, rectangle, extra value) and sends it.
    UINT_PTR Send(DWORD message, std::int32_t edge, Rect& rect, LPARAM extra = 0);

    HWND window_;
    UINT callback_;
};

} // namespace vt
