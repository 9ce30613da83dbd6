#pragma once

#include <string>
#include <windows.h>

namespace vt::ui {

// A child window of one of the system's control classes (button, progress bar). It answers its own
// messages through the system's procedure; the object only owns it and destroys it when it goes.
class ChildControl {
public:
    ChildControl() = default;
    ChildControl(const ChildControl&) = delete;
    ChildControl& operator=(const ChildControl&) = delete;
    ~ChildControl() { Destroy(); }

    HWND Handle() const { return hwnd_; }
    void Destroy();
    void SetBounds(int x, int y, int width, int height);
    RECT Bounds() const; // in the parent's client coordinates
    void Show(bool visible);

protected:
    // Throws std::runtime_error when the control cannot be made (also when it exists already).
    void CreateControl(const wchar_t* className, HWND parent, const std::wstring& text, DWORD style,
                       const RECT& bounds, int id);

private:
    HWND hwnd_ = nullptr;
};

} // namespace vt::ui
