/*
 * Connects the caption's controls to the window they act on. The constructor gives controls_
 * callbacks for reading the window's state and starting its actions; Place then hooks up the
 * border and lays the caption out from the settings. After that, HandleMessage passes on the
 * window messages that affect hovering, layout and the maximize button, while painting and hit
 * tests go to the window's own control list.
 */
#include "window/caption/caption_buttons.h"

#include "ui/picture.h"
#include "win32/text.h"
#include "window/caption/icon_menu_win.h"
#include "window/skin/form_edge.h"

namespace vt {
namespace {

// The program icon at the icon's size, from the resource "MAINICON" in VGA colours, or the
// application's icon when there is none.
HICON ProgramIcon(int size) {
    // LR_SHARED leaves the icon owned by the system, as LoadIconW does for the fallback, so
    // neither handle may be destroyed.
    auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size,
                                                size, LR_VGACOLOR | LR_SHARED));
    return icon ? icon : ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

} // namespace

// The callbacks capture this, so the object must stay at one address while controls_ can call
// them. Minimize and maximize may be left unset in actions; their buttons then do nothing.
CaptionButtons::CaptionButtons(ui::Form& window, const EngineSettings& settings, const CommandState& commands,
                               Actions actions)
    : window_(window), settings_(settings), commands_(commands), actions_(std::move(actions)),
      controls_(window, [this] {
          CaptionWindow w;
          w.state = [this] { return WindowState(); };
          w.minimize = [this] {
              if (actions_.minimize) actions_.minimize();
          };
          w.maximize = [this] {
              if (actions_.maximize) actions_.maximize();
          };
          // Posted rather than sent, so the control's mouse handling can return before the window
          // handles a close that may destroy it.
          w.close = [this] { ::PostMessageW(window_.Handle(), WM_CLOSE, 0, 0); };
          w.iconMenu = [this] { ShowIconMenu(); };
          w.clickToMove = [this] { return commands_.ClickToMove; };
          w.dragWhenMaximized = [this] { return settings_.DragWhenMaximized() != 0; };
          w.dockingEnabled = [this] { return DockingEnabled(); };
          return w;
      }()) {}

// The border may answer hit tests a little longer than the caption lives.
CaptionButtons::~CaptionButtons() {
    if (border_) border_->OnDragQuery = nullptr;
}

CaptionWindowState CaptionButtons::WindowState() const {
    CaptionWindowState state;
    state.maximized = ::IsZoomed(window_.Handle()) != FALSE;
    state.minimized = ::IsIconic(window_.Handle()) != FALSE;
    // Without an isFullScreen action the window counts as not full screen.
    state.fullScreen = actions_.isFullScreen && actions_.isFullScreen();
    return state;
}

bool CaptionButtons::DockingEnabled() const {
    // One edge set to exactly 1 is enough; other values count as off.
    return settings_.DockLeft() == 1 || settings_.DockTop() == 1 || settings_.DockRight() == 1 ||
           settings_.DockBottom() == 1;
}

void CaptionButtons::Place(TRVMFormEdge& border) {
    // Not owned: the destructor writes to the border again, so it must outlive this object.
    border_ = &border;
    border.OnDragQuery = [this](TRVMFormEdge& edge, ui::GraphicControl* control, bool& allow) {
        controls_.DragQuery(edge, control, allow);
    };
    const CaptionSettings caption = CaptionSettingsFrom(settings_);
    // The icon size is set in steps of 16 pixels: a setting of 2 asks for a 32-pixel icon.
    controls_.Place(caption, win32::AnsiToWide(settings_.Title()), ProgramIcon(caption.iconSize * 16));
}

void CaptionButtons::CaptionChanged(std::u16string_view caption) {
    controls_.SetCaption(win32::ToWide(caption));
}

bool CaptionButtons::ControlUnder(Point client) const {
    return window_.Controls().ControlAt(client, false) != nullptr;
}

bool CaptionButtons::HoldsMouse() const {
    return window_.Controls().Captured() != nullptr;
}

void CaptionButtons::PaintControls(HDC dc) const {
    window_.Controls().Paint(dc);
}

// True means the message is finished and result holds the answer; on false, result is untouched
// and the window goes on handling the message.
bool CaptionButtons::HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_NCMOUSEMOVE:
        // Over the non-client area no ordinary mouse moves arrive, so a button left that way would
        // keep its hover picture.
        controls_.EndHover();
        return false;
    case WM_SIZE:
        controls_.Replace();
        return false;
    case kMaximizeButtonUpMessage:
        controls_.ShowMaximizeButtonUp();
        result = 0;
        return true;
    default:
        return false;
    }
}

// The window menu opens at the window's left edge, just below the top border.
void CaptionButtons::ShowIconMenu() {
    RECT window{};
    ::GetWindowRect(window_.Handle(), &window);
    // Before Place there is no border and the menu opens at the window's top. With the window at
    // (100, 50) and an inner top of 4, it opens at (100, 54).
    const int top = border_ ? border_->InnerRect().top : 0;
    const CaptionWindowState state = WindowState();
    IconMenuInput in;
    in.maximized = state.maximized;
    in.fullScreen = state.fullScreen;
    in.dockingEnabled = DockingEnabled();
    in.sizeableBorder = settings_.SizeableBorder() == 1;
    ShowIconWindowMenu(window_.Handle(), {window.left, window.top + top}, IconMenuEnabling(in));
}

} // namespace vt
