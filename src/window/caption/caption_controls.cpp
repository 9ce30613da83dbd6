/*
 * Keeps the skinned window's caption controls, their pictures and their places in step with the
 * window. Place records where each control belongs at design size; Replace, and SetCaption for the
 * label, work out the actual position from that record through the rules in caption_rules. Mouse
 * events and the border's drag query both end in ShowState, which reads the window's state afresh,
 * picks a slot and puts its picture into the button. hovered_ links successive drag queries, so
 * that a button left by the pointer gets its normal picture back. Slots are to be filled before
 * Place, which takes the buttons' first pictures from them.
 */
#include "window/caption/caption_controls.h"

#include "ui/message_loop.h"
#include "ui/picture.h"
#include "win32/text.h"
#include "window/skin/form_edge.h"

#include <vector>

namespace vt {
// Each function in the given CaptionWindow may be left empty: it is tested before every call, and
// an empty one counts as no action, a false answer or the normal window state.
CaptionControls::CaptionControls(ui::Form& form, CaptionWindow window)
    : form_(form), window_(std::move(window)) {
    // The controls are hidden before they join the form, so none shows before Place has given it a
    // position.
    for (ui::GraphicControl* control :
         std::vector<ui::GraphicControl*>{&imgIcon, &CaptionLabel, &imgMin, &imgMax, &imgClose}) {
        control->SetVisible(false);
        form_.Controls().Add(*control);
    }
    imgIcon.SetStretch(true);
    imgIcon.SetBounds({0, 0, 48, 48});
    Wire(imgMin, CaptionButton::Minimize);
    Wire(imgMax, CaptionButton::Maximize);
    Wire(imgClose, CaptionButton::Close);
    imgMin.OnClick = [this] {
        if (window_.minimize) window_.minimize();
    };
    imgMax.OnClick = [this] {
        // With docking enabled a click on the maximize button does nothing, which matches the
        // greyed Maximize item of IconMenuEnabling.
        if (window_.dockingEnabled && window_.dockingEnabled()) return;
        if (window_.maximize) window_.maximize();
        ui::ProcessPendingMessages();
    };
    imgClose.OnClick = [this] {
        if (window_.close) window_.close();
    };
    CaptionLabel.OnDblClick = [this] {
        if (window_.maximize) window_.maximize();
    };
    imgIcon.OnClick = [this] { IconClick(); };
}

// The handlers capture this, so the object must stay at one address as long as the controls can
// raise events; the deleted copy operations keep to that.
void CaptionControls::Wire(ui::GraphicImage& button, CaptionButton which) {
    button.OnMouseDown = [this, which](ui::MouseButton, Point) { ShowState(which, ButtonEvent::MouseDown); };
    button.OnMouseUp = [this, which](ui::MouseButton, Point) { ShowState(which, ButtonEvent::MouseUp); };
    button.OnMouseMove = [this, which](Point) {
        // While a press holds the mouse capture, moves are ignored; otherwise the first move after
        // a press would replace the pressed picture with the hover one.
        if (!::GetCapture()) ShowState(which, ButtonEvent::MouseMove);
    };
}

CaptionWindowState CaptionControls::State() const {
    return window_.state ? window_.state() : CaptionWindowState{};
}

ui::GraphicImage* CaptionControls::ButtonControl(CaptionButton which) {
    switch (which) {
    case CaptionButton::Minimize:
        return &imgMin;
    case CaptionButton::Maximize:
        return &imgMax;
    case CaptionButton::Close:
        return &imgClose;
    }
    return nullptr;
}

// Leaves which untouched when it returns false. A null control matches no button, so callers may
// pass hovered_ without testing it.
bool CaptionControls::ButtonOf(const ui::GraphicControl* control, CaptionButton& which) const {
    if (control == &imgMin)
        which = CaptionButton::Minimize;
    else if (control == &imgMax)
        which = CaptionButton::Maximize;
    else if (control == &imgClose)
        which = CaptionButton::Close;
    else
        return false;
    return true;
}

void CaptionControls::ShowState(CaptionButton which, ButtonEvent event) {
    SetButtonPicture(SlotForButtonEvent(which, event, State()), *ButtonControl(which));
}

void CaptionControls::SetButtonPicture(std::size_t slotNumber, ui::GraphicImage& target) {
    target.SetPicture(slots_.Serve(slotNumber, builtIn_));
}

// Runs before Replace or SetShown can have any effect, since both go by the Placed records filled
// here.
void CaptionControls::Place(const CaptionSettings& settings, const std::wstring& title, HICON programIcon) {
    design_ = settings.design;
    struct Button {
        const CaptionButtonSettings& settings;
        ui::GraphicImage& control;
        Placed& placed;
        std::size_t normal;
    };
    const Button buttons[] = {{settings.minimize, imgMin, min_, slot::kMinNormal},
                              {settings.maximize, imgMax, max_, slot::kMaxNormal},
                              {settings.close, imgClose, close_, slot::kCloseNormal}};
    for (const Button& b : buttons) {
        // Recorded for a hidden button too: its visible flag keeps SetShown(true) from revealing
        // it and makes ReplaceOne skip it.
        b.placed = {b.settings.place, b.settings.anchors, b.settings.visible, true};
        if (b.settings.visible) {
            b.control.SetTransparentColor(b.settings.transparentColor);
            b.control.SetPosition(b.settings.place.x, b.settings.place.y);
            // The picture goes in before ReplaceOne, which takes the control's size from its
            // bounds at that moment.
            SetButtonPicture(b.normal, b.control);
            ReplaceOne(b.control, b.placed);
        }
        b.control.SetVisible(b.settings.visible);
    }

    if (settings.iconSize > 0) {
        // A setting of 2 gives a 32 by 32 pixel icon, 3 gives 48 by 48.
        const int size = settings.iconSize * 16;
        imgIcon.SetBounds({settings.iconPlace.x, settings.iconPlace.y, settings.iconPlace.x + size,
                           settings.iconPlace.y + size});
        imgIcon.SetPicture(ui::PixelsFromIcon(programIcon));
        // Left and top anchors mean the icon never moves with the window size, which is why
        // Replace leaves it out. SetShown still needs the visible flag.
        icon_ = {settings.iconPlace, anchor::kLeft | anchor::kTop, true, true};
        imgIcon.SetVisible(true);
    }

    label_ = {settings.labelPlace, settings.labelAnchors, settings.showLabel, true};
    if (settings.showLabel) {
        ui::FontDescription font;
        font.face = win32::AnsiToWide(settings.fontName);
        font.height = settings.fontHeight;
        font.charset = settings.fontCharset;
        font.color = ui::ColorToRgb(settings.fontColor);
        // The style is a set of bits that combine: 5 (1 + 4) is bold and underlined.
        font.bold = settings.fontStyle & 1;
        font.italic = settings.fontStyle & 2;
        font.underline = settings.fontStyle & 4;
        font.strikeOut = settings.fontStyle & 8;
        CaptionLabel.SetFont(font);
        CaptionLabel.SetPosition(settings.labelPlace.x, settings.labelPlace.y);
        CaptionLabel.SetText(title);
        ReplaceOne(CaptionLabel, label_);
    }
    CaptionLabel.SetVisible(settings.showLabel);
}

// Starts from the design place, not from the control's present position, so rounding does not add
// up over many resizes. Only the position changes; width and height are kept.
void CaptionControls::ReplaceOne(ui::GraphicControl& control, const Placed& placed) {
    if (!placed.placed || !placed.visible) return;
    const SIZE client = form_.ClientSize();
    const Rect bounds = control.Bounds();
    const Point at = ReplaceControl(placed.design, {bounds.Width(), bounds.Height()}, placed.anchors,
                                    {client.cx, client.cy}, design_);
    control.SetBounds({at.x, at.y, at.x + bounds.Width(), at.y + bounds.Height()});
}

void CaptionControls::Replace() {
    ReplaceOne(imgMin, min_);
    ReplaceOne(imgMax, max_);
    ReplaceOne(imgClose, close_);
    ReplaceOne(CaptionLabel, label_);
}

void CaptionControls::SetShown(bool shown) {
    imgMin.SetVisible(shown && min_.visible);
    imgMax.SetVisible(shown && max_.visible);
    imgClose.SetVisible(shown && close_.visible);
    CaptionLabel.SetVisible(shown && label_.visible);
    imgIcon.SetVisible(shown && icon_.visible);
    // With the hovered control forgotten, the next drag query treats whatever lies under the
    // pointer as newly entered.
    if (!shown) hovered_ = nullptr;
}

void CaptionControls::SetCaption(const std::wstring& title) {
    CaptionLabel.SetText(title);
    // A label anchored to neither side is placed by its centre, so a new width moves it. With
    // design width 400, window width 800 and place 100, a 40 pixel label lands at 220 and a 60
    // pixel one at 230.
    ReplaceOne(CaptionLabel, label_);
}

void CaptionControls::DragQuery(TRVMFormEdge& edge, ui::GraphicControl* control, bool& allowDragging) {
    // Acts only when the pointer changes control with no capture held. Going from imgMin to
    // imgClose, imgMin first gets its normal picture, then imgClose its hover one; going to the
    // label or the bare window only the first step happens.
    if (!::GetCapture() && control != hovered_) {
        CaptionButton which{};
        if (ButtonOf(hovered_, which)) ShowState(which, ButtonEvent::HoverEnd);
        hovered_ = control;
        if (ButtonOf(hovered_, which)) ShowState(which, ButtonEvent::MouseMove);
    }

    const CaptionWindowState state = State();
    DragQueryInput in;
    in.target = control == nullptr         ? DragTarget::Window
                : control == &CaptionLabel ? DragTarget::CaptionLabel
                                           : DragTarget::Other;
    in.fullScreen = state.fullScreen;
    in.maximized = state.maximized;
    in.dragWhenMaximized = window_.dragWhenMaximized && window_.dragWhenMaximized();
    in.clickToMove = window_.clickToMove && window_.clickToMove();
    const Point cursor = edge.HitTestPoint();
    in.cursor = cursor;
    // The rules need the point twice: in screen coordinates against the window's top edge, and in
    // client coordinates against the inner rectangle.
    POINT client{cursor.x, cursor.y};
    ::ScreenToClient(form_.Handle(), &client);
    in.cursorClient = {client.x, client.y};
    RECT window{};
    ::GetWindowRect(form_.Handle(), &window);
    in.windowTopLeft = {window.left, window.top};
    in.edgeTopHeight = edge.EdgeTop().height;
    in.innerRect = edge.InnerRect();
    allowDragging = AllowDragging(in);
}

// A second call does nothing, because hovered_ is already null by then.
void CaptionControls::EndHover() {
    CaptionButton which{};
    if (ButtonOf(hovered_, which)) ShowState(which, ButtonEvent::HoverEnd);
    hovered_ = nullptr;
}

void CaptionControls::ShowMaximizeButtonUp() {
    ShowState(CaptionButton::Maximize, ButtonEvent::MouseUp);
}

void CaptionControls::IconClick() {
    if (window_.iconMenu) window_.iconMenu();
}

} // namespace vt
