#pragma once

#include "window/tray/tray_icon_record.h"

#include <windows.h>

namespace vt {

// The main window's icon in the notification area. It knows whether it is there: adding can fail
// (no notification area), and then removing does nothing.
class TrayIcon {
public:
    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { Remove(); }

    // Removes the icon if it is there, then adds it for window with the record's message, tip and
    // this icon. True when the shell took it.
    bool Add(HWND window, HICON icon, const TrayIconRecord& record);
    void Remove();
    // Changes the members the record's flags name (a balloon, for one). False when there is no icon.
    bool Modify(const TrayIconRecord& record);
    bool Added() const { return added_; }

private:
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    bool added_ = false;
};

} // namespace vt
