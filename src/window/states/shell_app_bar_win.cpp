/*
 * Carries the docking requests of one window to the Windows shell. The four public methods go
 * through Send, which builds a fresh APPBARDATA for the call and converts the rectangle both ways.
 * Callers should use the rectangle returned, since the shell may adjust the proposal.
 */
#include "window/states/shell_app_bar_win.h"

#include "win32/late_shell.h"
#include "win32/rect.h"

#include <shellapi.h>

namespace vt {

UINT_PTR ShellAppBar::Send(DWORD message, std::int32_t edge, Rect& rect, LPARAM extra) {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uCallbackMessage = callback_;
    data.uEdge = static_cast<UINT>(edge);
    data.rc = win32::ToRECT(rect);
    data.lParam = extra;
    const UINT_PTR result = late::SHAppBarMessage(message, &data);
    // Copied back even when the result is zero, which is why QueryPos and SetPos work on a copy
    // and can still return the proposal.
    rect = win32::FromRECT(data.rc);
    return result;
}

void ShellAppBar::Register() {
    Rect none;
    Send(ABM_NEW, 0, none);
}

void ShellAppBar::Remove() {
    Rect none;
    Send(ABM_REMOVE, 0, none);
}

// A shell that refuses the query leaves the proposal as it was.
Rect ShellAppBar::QueryPos(std::int32_t edge, const Rect& proposed) {
    Rect rect = proposed;
    if (!Send(ABM_QUERYPOS, edge, rect)) return proposed;
    return rect;
}

Rect ShellAppBar::SetPos(std::int32_t edge, const Rect& proposed) {
    Rect rect = proposed;
    if (!Send(ABM_SETPOS, edge, rect)) return proposed;
    return rect;
}

} // namespace vt
