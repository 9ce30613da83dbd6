#pragma once

#include <cstddef>
#include <string>
#include <windows.h>

namespace vt::ui {

// A window class registered with the procedure that hands messages to Window objects; unregistered
// when it goes, so it must outlive every window created from it.
class WindowClass {
public:
    struct Options {
        UINT style = 0;
        HICON icon = nullptr;
        HCURSOR cursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        HBRUSH background = nullptr;
    };

    // Throws std::runtime_error when the class cannot be registered.
    WindowClass(std::wstring name, const Options& options);
    explicit WindowClass(std::wstring name) : WindowClass(std::move(name), Options{}) {}
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass();

    const std::wstring& Name() const { return name_; }

private:
    std::wstring name_;
};

struct WindowPlacement {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
};

// One system window and the object that answers its messages. A derived class answers messages in
// HandleMessage, usually through one table (see DispatchMessageTable):
//
//   bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
//       static constexpr ui::MessageEntry<MyWindow> kMessages[] = {
//           {WM_PAINT, &MyWindow::OnPaint},
//           {WM_TIMER, &MyWindow::OnTimer},
//       };
//       return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
//   }
//
// Messages no handler takes go to DefWindowProcW. An exception thrown by a handler stops at the
// window procedure: OnHandlerException is told and the message gets the result 0.
// The object must not move while it has a window; destroying it destroys the window. A derived class
// that handles WM_DESTROY or WM_NCDESTROY should call Destroy() in its own destructor, since by the
// time the base destructor runs its handlers are gone.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // Creates the system window; throws std::runtime_error when it cannot be created (also when it
    // already has one).
    void Create(const WindowClass& windowClass, const std::wstring& caption, DWORD style, DWORD exStyle = 0,
                const WindowPlacement& placement = {}, HWND parent = nullptr, HMENU menu = nullptr);
    void Destroy();

    HWND Handle() const { return hwnd_; }

    // The window of this object, or nullptr for a window no Window object answers.
    static Window* FromHandle(HWND window);

protected:
    // Answers one message: true with result set when handled.
    virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // What the system does with a message; handlers may call it to add to the default behaviour.
    LRESULT DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnHandlerException() noexcept {}

private:
    friend class WindowClass;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};

template <class T> struct MessageEntry {
    UINT message;
    LRESULT (T::*handler)(UINT message, WPARAM wParam, LPARAM lParam);
};

// Calls the handler the table gives for message (the first entry that names it).
template <class T, std::size_t N>
bool DispatchMessageTable(T& window, const MessageEntry<T> (&table)[N], UINT message, WPARAM wParam,
                          LPARAM lParam, LRESULT& result) {
    for (const MessageEntry<T>& entry : table) {
        if (entry.message == message) {
            result = (window.*entry.handler)(message, wParam, lParam);
            return true;
        }
    }
    return false;
}

} // namespace vt::ui
