#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "ui/form.h"
#include "window/caption/button_slots.h"
#include "window/caption/caption_controls.h"

#include <functional>
#include <string_view>
#include <windows.h>

namespace vt {

class TRVMFormEdge;

// The caption bar drawn on the skinned border: the three caption buttons with the pictures of the
// session's twelve button slots, the caption label with the title, the program icon and its window
// menu, and the border's drag query. Handed the window, the settings, the commands' state (the drag
// switch) and the window actions the buttons run.
class CaptionButtons {
public:
    struct Actions {
        std::function<void()> minimize;
        std::function<void()> maximize;
        std::function<bool()> isFullScreen;
    };

    CaptionButtons(ui::Form& window, const EngineSettings& settings, const CommandState& commands,
                   Actions actions);
    CaptionButtons(const CaptionButtons&) = delete;
    CaptionButtons& operator=(const CaptionButtons&) = delete;
    ~CaptionButtons();

    // The picture slots the skin fills.
    ButtonSlots& Slots() { return controls_.Slots(); }
    // Places the buttons, the icon and the label for the window's size, once the skin is loaded and
    // before the border turns on; the border's drag query is the caption's from then on.
    void Place(TRVMFormEdge& border);
    // The title changed (the movie's "setcaption:"); the label shows it.
    void CaptionChanged(std::u16string_view caption);
    // Full screen hides the controls; leaving it shows again those the settings show, when the border
    // is active again.
    void SetShown(bool shown) { controls_.SetShown(shown); }
    // The icon's click, also reached by a right click over it.
    void IconClick() { controls_.IconClick(); }
    // The maximize button shows its released picture (after a maximize or restore, and when the
    // application is restored).
    void ShowMaximizeButtonUp() { controls_.ShowMaximizeButtonUp(); }

    // Whether one of the caption's controls lies at a client point, or holds the mouse since a press:
    // the player is not given such input.
    bool ControlUnder(Point client) const;
    bool HoldsMouse() const;
    // Paints the controls into the window's paint context (the opaque way paints them itself).
    void PaintControls(HDC dc) const;

    // A message of the main window: the hover ends when the pointer leaves the client area, the
    // controls follow the window's size, and WM_USER+101 puts the maximize button's picture back.
    // True, with result set, when the message needs nothing else.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // WM_USER+101: the maximize button shows its released picture after a maximize or restore.
    static constexpr UINT kMaximizeButtonUpMessage = WM_USER + 101;

    CaptionControls& Controls() { return controls_; }

private:
    CaptionWindowState WindowState() const;
    bool DockingEnabled() const;
    void ShowIconMenu();

    ui::Form& window_;
    const EngineSettings& settings_;
    const CommandState& commands_;
    Actions actions_;
    CaptionControls controls_;
    TRVMFormEdge* border_ = nullptr;
};

} // namespace vt
