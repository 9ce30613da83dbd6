/*
 * Switches the main window in and out of full screen through two interfaces, one for the window
 * and one for the display mode. Set ignores a request for the current state and ends the player's
 * activation around the change. Enter saves what Leave later restores, so the saved fields mean
 * something only while active_ is true.
 */
#include "window/states/full_screen.h"

#include <exception>

namespace vt {

std::optional<DisplayMode> FullScreen::Set(bool on, bool alwaysFullScreen,
                                           const FullScreenModeRequest& request) {
    if (alwaysFullScreen) on = true;
    if (on == active_) return std::nullopt;
    window_.EndPlayerActivation();
    std::optional<DisplayMode> used;
    if (on)
        used = Enter(request);
    else
        Leave();
    window_.StartPlayerActivation();
    return used;
}

std::optional<DisplayMode> FullScreen::Enter(const FullScreenModeRequest& request) {
    active_ = true;
    // These are read before the border, style and display mode change below, or Leave would
    // restore full-screen values.
    savedBounds_ = window_.Bounds();
    savedStyle_ = window_.Style();
    savedState_ = window_.ShowState();
    window_.EnsureWindowTimer();
    savedBorderActive_ = window_.BorderActive();
    window_.SetBorderActive(false);
    window_.ShowCaptionItems(false);
    window_.SetStyle(FullScreenStyle(savedStyle_));

    std::optional<DisplayMode> used;
    if (FullScreenChangesMode(request.fullScreenMode)) {
        try {
            used = modes_.Enter(request.fullScreenMode, request.custom);
        } catch (const std::exception&) {
            // The display could not be prepared (the user has been told): full screen goes on at the
            // resolution there is, as for a mode the display refuses.
            used.reset();
        }
    }
    // Asked for after the mode switch, because the screen rectangle can change with the
    // resolution.
    const Rect screen = window_.SelectMonitorAgain();
    if (used) {
        window_.SetBounds({0, 0, used->width, used->height});
    } else {
        window_.SetBounds(screen);
        window_.FitPlayer({screen.Width(), screen.Height()});
        // Set again so the window ends at the full screen rectangle even if fitting the player
        // resized it.
        window_.SetBounds(screen);
    }
    window_.SynchronisePlayer();
    return used;
}

void FullScreen::Leave() {
    active_ = false;
    window_.EnsureWindowTimer();
    // The display mode goes back before the bounds, which were measured under the earlier mode.
    modes_.Leave();
    window_.SetStyle(savedStyle_);
    window_.SetBounds(savedBounds_);
    window_.SetBorderActive(savedBorderActive_);
    // Reads the border state just restored, so the caption items stay hidden if the border was off
    // before full screen.
    window_.ShowCaptionItems(window_.BorderActive());
    window_.RestoreShowState(savedState_);
    window_.FitPlayerToBorder();
    window_.SynchronisePlayer();
}

} // namespace vt
