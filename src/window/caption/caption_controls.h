#pragma once

#include "ui/form.h"
#include "ui/graphic_image.h"
#include "ui/graphic_label.h"
#include "window/caption/button_slots.h"
#include "window/caption/buttons_image_list.h"
#include "window/caption/caption_rules.h"
#include "window/caption/caption_settings.h"

#include <functional>
#include <string>
#include <windows.h>

namespace vt {

class TRVMFormEdge;

// What the caption controls ask of their window and what they make it do.
struct CaptionWindow {
    std::function<CaptionWindowState()> state;
    std::function<void()> minimize;
    // The maximize action: maximize, or restore when maximized.
    std::function<void()> maximize;
    std::function<void()> close;
    std::function<void()> iconMenu;
    std::function<bool()> clickToMove;
    std::function<bool()> dragWhenMaximized;
    std::function<bool()> dockingEnabled;
};

// The caption of a skinned window drawn on the window itself: the minimize, maximize and close
// buttons (imgMin, imgMax, imgClose), the title (CaptionLabel) and the program icon (imgIcon). They
// are hidden until placed; once placed they follow their anchors as the window's size changes.
// The buttons show the slots' pictures (or the built-in ones) by the picture states table, and the
// border's drag query, which runs on every hit test, drives their hover pictures.
class CaptionControls {
public:
    CaptionControls(ui::Form& form, CaptionWindow window);
    CaptionControls(const CaptionControls&) = delete;
    CaptionControls& operator=(const CaptionControls&) = delete;

    ButtonSlots& Slots() { return slots_; }

    // Show-time placement: each button as its switch says, the icon when it has a size, the title
    // label as its switch says, each at its place for the window's current size.
    void Place(const CaptionSettings& settings, const std::wstring& title, HICON programIcon);
    // Puts the placed controls where their anchors take them for the window's current client size.
    void Replace();
    // Hides every control (full screen) or shows again the ones that were placed visible.
    void SetShown(bool shown);

    void SetCaption(const std::wstring& title);

    // The border's drag query; also moves the hover picture from button to button.
    void DragQuery(TRVMFormEdge& edge, ui::GraphicControl* control, bool& allowDragging);
    // The pointer left the client area: the hovered button shows its normal picture again.
    void EndHover();
    // The maximize button shows the picture of a release for the window's state now.
    void ShowMaximizeButtonUp();
    // The icon's click, also reached by a right click over it.
    void IconClick();

    // Copies the slot's picture (its own or the built-in one) into the button.
    void SetButtonPicture(std::size_t slotNumber, ui::GraphicImage& target);

    ui::GraphicImage imgMin;
    ui::GraphicImage imgMax;
    ui::GraphicImage imgClose;
    ui::GraphicLabel CaptionLabel;
    ui::GraphicImage imgIcon;

private:
    struct Placed {
        Point design;
        std::uint8_t anchors = 0;
        bool visible = false;
        bool placed = false;
    };
    void Wire(ui::GraphicImage& button, CaptionButton which);
    void ShowState(CaptionButton which, ButtonEvent event);
    ui::GraphicImage* ButtonControl(CaptionButton which);
    bool ButtonOf(const ui::GraphicControl* control, CaptionButton& which) const;
    void ReplaceOne(ui::GraphicControl& control, const Placed& placed);
    CaptionWindowState State() const;

    ui::Form& form_;
    CaptionWindow window_;
    ButtonSlots slots_;
    ButtonsImageList builtIn_;
    Size design_;
    Placed min_, max_, close_, label_, icon_;
    ui::GraphicControl* hovered_ = nullptr;
};

} // namespace vt
