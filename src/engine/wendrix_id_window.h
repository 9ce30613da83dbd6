#pragma once

#include "ui/form.h"

#include <string>

namespace vt {

// The hidden signal window a later copy of the engine finds by its class "TfrmWendrixID" and its
// caption (the settings' `InstanceName`) and posts WM_USER to, so that this copy comes forward.
class TfrmWendrixID : public ui::Form {
public:
    static constexpr const wchar_t* kClassName = L"TfrmWendrixID";

    // mainWindow: the window restored or brought to the front on the signal.
    explicit TfrmWendrixID(HWND mainWindow);
    ~TfrmWendrixID() override { Destroy(); }

    // Forces the system window to exist, with InstanceName as its caption.
    void CreateSignalWindow(const std::wstring& instanceName);

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnUser(UINT message, WPARAM wParam, LPARAM lParam);

    ui::WindowClass class_;
    HWND mainWindow_;
};

// Signals the first copy: finds its window, lets that process take the foreground, posts WM_USER.
// False when no such window exists.
bool SignalRunningCopy(const std::wstring& instanceName);

} // namespace vt
