#pragma once

#include <cstdint>

namespace vt {

// The mouse messages the tray icon's callback carries in lParam.
inline constexpr std::uint32_t kTrayLeftButtonUp = 0x0202;    // WM_LBUTTONUP
inline constexpr std::uint32_t kTrayLeftDoubleClick = 0x0203; // WM_LBUTTONDBLCLK
inline constexpr std::uint32_t kTrayRightButtonUp = 0x0205;   // WM_RBUTTONUP

// What the tray icon's mouse messages do. The menu opens on the release of the menu button, but only
// after a delay (half the double-click time) that a double click cancels, so a double click never
// shows it; the release that ends a double click is dropped.
class TrayMouseRule {
public:
    struct Reaction {
        bool startMenuTimer = false;
        bool stopMenuTimer = false;
        // A double click: the visible window comes to the top, a hidden one is restored.
        bool bringToTop = false;
        bool restore = false;
        friend bool operator==(const Reaction&, const Reaction&) = default;
    };

    // leftButtonOpensMenu: the settings make the left button the menu button instead of the right.
    Reaction OnMouseMessage(std::uint32_t message, bool leftButtonOpensMenu, bool windowVisible);

private:
    bool doubleClicked_ = false;
};

// The delay of the tray menu for a system double-click time.
constexpr std::uint32_t TrayMenuDelay(std::uint32_t doubleClickTimeMs) {
    return doubleClickTimeMs / 2;
}

} // namespace vt
