#include "window/tray/tray_mouse_rule.h"

namespace vt {

TrayMouseRule::Reaction TrayMouseRule::OnMouseMessage(std::uint32_t message, bool leftButtonOpensMenu,
                                                      bool windowVisible) {
    Reaction reaction;
    const std::uint32_t menuButtonUp = leftButtonOpensMenu ? kTrayLeftButtonUp : kTrayRightButtonUp;
    if (message == kTrayLeftDoubleClick) {
        doubleClicked_ = true;
        reaction.stopMenuTimer = true;
        if (windowVisible)
            reaction.bringToTop = true;
        else
            reaction.restore = true;
    } else if (message == menuButtonUp || message == kTrayLeftButtonUp) {
        // The left release that ends a double click is dropped whichever button opens the menu;
        // otherwise the right-button menu would lose its next click to it.
        if (doubleClicked_)
            doubleClicked_ = false;
        else if (message == menuButtonUp)
            reaction.startMenuTimer = true;
    }
    return reaction;
}

} // namespace vt
