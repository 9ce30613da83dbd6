/*
 * Creates, places and destroys one system control behind a handle that is null while no control
 * exists. CreateControl can run again only after Destroy has cleared the handle; without one the
 * other calls do nothing, and Bounds gives a zero rectangle.
 */
#include "ui/child_control.h"

#include <stdexcept>

namespace vt::ui {

void ChildControl::CreateControl(const wchar_t* className, HWND parent, const std::wstring& text, DWORD style,
                                 const RECT& bounds, int id) {
    if (hwnd_) throw std::runtime_error("the control exists already");
    // Edges become sizes, so left 10 and right 110 make a width of 100. For a child window the
    // menu argument carries the control's id.
    hwnd_ = ::CreateWindowExW(0, className, text.c_str(), WS_CHILD | style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                              nullptr);
    if (!hwnd_)
        throw std::runtime_error("cannot create a control: error " + std::to_string(::GetLastError()));
}

void ChildControl::Destroy() {
    // The parent may have destroyed it already together with itself.
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void ChildControl::SetBounds(int x, int y, int width, int height) {
    if (hwnd_) ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ChildControl::Bounds() const {
    RECT r{};
    if (!hwnd_) return r;
    ::GetWindowRect(hwnd_, &r);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ChildControl::Show(bool visible) {
    if (hwnd_) ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

} // namespace vt::ui
