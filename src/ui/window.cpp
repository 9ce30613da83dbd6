/*
 * Ties system windows to the C++ objects that answer for them. Create passes the object's address
 * to CreateWindowExW, and the shared window procedure stores it in the window's user data on
 * WM_NCCREATE. After that, messages are offered to HandleMessage first and go to DefWindowProcW
 * when it declines. WM_NCDESTROY cuts the link on both sides, which leaves the object free to
 * create another window.
 */
#include "ui/window.h"

#include "ui/forged_messages.h"

#include <stdexcept>
#include <utility>

namespace vt::ui {
namespace {

std::string ErrorCode(DWORD error) {
    return "error " + std::to_string(error);
}

} // namespace

WindowClass::WindowClass(std::wstring name, const Options& options) : name_(std::move(name)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = options.style;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hIcon = options.icon;
    wc.hCursor = options.cursor;
    wc.hbrBackground = options.background;
    wc.lpszClassName = name_.c_str();
    if (!::RegisterClassExW(&wc))
        throw std::runtime_error("cannot register a window class: " + ErrorCode(GetLastError()));
}

WindowClass::~WindowClass() {
    ::UnregisterClassW(name_.c_str(), ::GetModuleHandleW(nullptr));
}

Window::~Window() {
    Destroy();
}

void Window::Create(const WindowClass& windowClass, const std::wstring& caption, DWORD style, DWORD exStyle,
                    const WindowPlacement& placement, HWND parent, HMENU menu) {
    if (hwnd_) throw std::runtime_error("the window exists already");
    // hwnd_ is set by Procedure during this call, not from the result, so handlers that run while
    // the window is being created can already use Handle().
    HWND created = ::CreateWindowExW(exStyle, windowClass.Name().c_str(), caption.c_str(), style, placement.x,
                                     placement.y, placement.width, placement.height, parent, menu,
                                     ::GetModuleHandleW(nullptr), this);
    if (!created) throw std::runtime_error("cannot create a window: " + ErrorCode(GetLastError()));
}

void Window::Destroy() {
    // WM_NCDESTROY arrives inside DestroyWindow and clears hwnd_, so calling Destroy again does
    // nothing.
    if (hwnd_) ::DestroyWindow(hwnd_);
}

Window* Window::FromHandle(HWND window) {
    // Windows with another procedure may keep anything in their user data, so it is read as a
    // Window pointer only when the procedure matches.
    if (!window ||
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) != &Window::Procedure) {
        return nullptr;
    }
    return reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool Window::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT Window::DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Tested before anything else, so a message refused here neither links, reaches nor unlinks
    // the object.
    if (IsForgedLifetimeMessage(window, message)) return 0;
    if (message == WM_NCCREATE) {
        // The first message that carries the object given to CreateWindowExW; a few messages
        // (WM_GETMINMAXINFO) come before it and get the default answer.
        auto* creating = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // The link is made once; a window that already has an object keeps it.
        if (creating && !::GetWindowLongPtrW(window, GWLP_USERDATA)) {
            creating->hwnd_ = window;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
        }
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    // An exception must not unwind through the system code that called this procedure. Marking the
    // message handled also keeps DefWindowProcW from running after a handler that stopped halfway.
    try {
        handled = self->HandleMessage(message, wParam, lParam, result);
    } catch (...) {
        self->OnHandlerException();
        handled = true;
        result = 0;
    }
    if (!handled) result = ::DefWindowProcW(window, message, wParam, lParam);
    // Done last, so that the handler and the default processing still see a valid Handle(). The
    // object is written to here, so a WM_NCDESTROY handler must not delete it.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

} // namespace vt::ui
