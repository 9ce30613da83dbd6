/*
 * Checks the caption drawn inside a borderless form: minimize, maximize and close buttons, title
 * label and icon. Place positions the controls from CaptionSettings, scaling from the design size
 * to the window's real size, and mouse messages sent to the form then reach the callbacks of a
 * CaptionWindow. Hover is driven through DragQuery, which also answers whether the window may be
 * dragged from a control. The last test opens the real window menu and inspects it from a timer
 * while it is shown.
 */
#include "ui/form.h"
#include "window/caption/caption_controls.h"
#include "window/caption/icon_menu_win.h"
#include "window/skin/form_edge.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

using ui::PixelImage;

// A real window, since the controls take their mouse input from window messages. Being a plain
// popup it has no frame, so its client area is as large as the size asked for, and the expected
// positions can be worked out from that width.
class CaptionForm : public ui::Form {
public:
    explicit CaptionForm(int width = 400, int height = 200) {
        // Static, so the window class is registered once and shared by the forms of all tests.
        static ui::WindowClass windowClass(L"VtCaptionTestForm",
                                           ui::WindowClass::Options{.style = CS_DBLCLKS});
        Create(windowClass, L"caption test", WS_POPUP, WS_EX_TOOLWINDOW, {60, 60, width, height});
    }
    ~CaptionForm() override { Destroy(); }
};

// Stands in for the main window: it logs the actions asked for and supplies the state. The
// callbacks capture this object's address, so it must stay in place and outlive the
// CaptionControls; the tests declare it before them for that reason.
struct Actions {
    std::vector<std::string> done;
    CaptionWindowState state;
    bool docked = false;
    bool clickToMove = false;

    CaptionWindow Window() {
        CaptionWindow w;
        // Read afresh at each call, so a test can change the state between two messages without
        // placing the controls again.
        w.state = [this] { return state; };
        w.minimize = [this] { done.push_back("minimize"); };
        w.maximize = [this] { done.push_back("maximize"); };
        w.close = [this] { done.push_back("close"); };
        w.iconMenu = [this] { done.push_back("icon menu"); };
        w.clickToMove = [this] { return clickToMove; };
        w.dragWhenMaximized = [] { return false; };
        w.dockingEnabled = [this] { return docked; };
        return w;
    }
};

// Minimize has no anchors and shifts with the window's width; maximize and close keep their
// distance of 40 and 20 pixels from the right edge.
CaptionSettings ThreeButtons(Size design) {
    CaptionSettings s;
    s.design = design;
    s.minimize = {true, {92, 4}, 0, std::nullopt};
    s.maximize = {true, {design.width - 40, 4}, anchor::kTop | anchor::kRight, std::nullopt};
    s.close = {true, {design.width - 20, 4}, anchor::kTop | anchor::kRight, std::nullopt};
    return s;
}

// Presses and releases one pixel inside the control's top-left corner. SendMessageW returns after
// the window has handled the message, so the result can be checked at once. Passing
// WM_LBUTTONDBLCLK as the first message makes it a double click.
void Click(HWND window, const ui::GraphicControl& control, UINT down = WM_LBUTTONDOWN,
           UINT up = WM_LBUTTONUP) {
    const Rect b = control.Bounds();
    const LPARAM at = MAKELPARAM(b.left + 1, b.top + 1);
    ::SendMessageW(window, down, 0, at);
    ::SendMessageW(window, up, 0, at);
}

// A right anchor adds the extra width: 280 + (500 - 300) = 480. Without anchors the button's
// centre is scaled: (92 + 8) x 400 / 200 = 200, less half the width is 192. A left anchor keeps
// 92.
TEST(CaptionControls, PlacesButtonsByTheirAnchorsAgainstTheDesignSize) {
    struct Case {
        const char* what;
        Size design;
        int window;
        CaptionButtonSettings close;
        int left;
    };
    const Case cases[] = {
        {"anchored right, design width 300, left 280, window 500",
         {300, 100},
         500,
         {true, {280, 4}, anchor::kTop | anchor::kRight, std::nullopt},
         480},
        {"no anchors, 16 wide, left 92, design width 200, window 400",
         {200, 100},
         400,
         {true, {92, 4}, 0, std::nullopt},
         192},
        {"anchored left", {200, 100}, 400, {true, {92, 4}, anchor::kLeft | anchor::kTop, std::nullopt}, 92},
    };
    for (const Case& c : cases) {
        CaptionForm form(c.window, 100);
        Actions actions;
        CaptionControls caption(form, actions.Window());
        CaptionSettings settings;
        settings.design = c.design;
        settings.close = c.close;
        caption.Place(settings, L"", nullptr);
        EXPECT_TRUE(caption.imgClose.Visible()) << c.what;
        EXPECT_EQ(caption.imgClose.Bounds(), (Rect{c.left, 4, c.left + 16, 18})) << c.what;
        // The settings left at their defaults keep the remaining controls hidden.
        EXPECT_FALSE(caption.imgMin.Visible()) << c.what;
        EXPECT_FALSE(caption.CaptionLabel.Visible()) << c.what;
        EXPECT_FALSE(caption.imgIcon.Visible()) << c.what;
    }
}

TEST(CaptionControls, FollowTheirAnchorsWhenTheWindowIsResized) {
    CaptionForm form(300, 100);
    Actions actions;
    CaptionControls caption(form, actions.Window());
    caption.Place(ThreeButtons({300, 100}), L"", nullptr);
    EXPECT_EQ(caption.imgClose.Bounds().left, 280);
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, 500, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Takes no settings: it reuses those of the last Place with the window's new width.
    caption.Replace();
    EXPECT_EQ(caption.imgClose.Bounds().left, 480);
    EXPECT_EQ(caption.imgMax.Bounds().left, 460);
    EXPECT_EQ(caption.imgMin.Bounds().left, 159); // round(100 x 500 / 300) - 8
}

TEST(CaptionControls, PlaceTheTitleAndTheIcon) {
    CaptionForm form(400, 100);
    Actions actions;
    CaptionControls caption(form, actions.Window());
    CaptionSettings settings;
    settings.design = {200, 100};
    settings.showLabel = true;
    settings.labelPlace = {30, 5};
    settings.labelAnchors = anchor::kLeft | anchor::kTop;
    settings.fontName = "Arial";
    settings.fontHeight = -12;
    // The high bit marks a system colour and the low byte is its index; 8 is COLOR_WINDOWTEXT, so
    // the label must end up with the colour GetSysColor returns for it.
    settings.fontColor = 0x80000008; // a system colour
    // Size 2 is a 32 x 32 icon: from (3, 2) it reaches (35, 34).
    settings.iconSize = 2;
    settings.iconPlace = {3, 2};
    caption.Place(settings, L"Demo title", ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION)));
    EXPECT_TRUE(caption.CaptionLabel.Visible());
    EXPECT_EQ(caption.CaptionLabel.Text(), L"Demo title");
    EXPECT_EQ(caption.CaptionLabel.Bounds().left, 30);
    EXPECT_EQ(caption.CaptionLabel.Font().color, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(caption.imgIcon.Visible());
    EXPECT_EQ(caption.imgIcon.Bounds(), (Rect{3, 2, 35, 34}));
    EXPECT_FALSE(caption.imgIcon.Picture().Empty());
    // Changes the text without placing the controls again.
    caption.SetCaption(L"Another");
    EXPECT_EQ(caption.CaptionLabel.Text(), L"Another");
}

// With no hover picture in the slots, hovering falls back to the button's normal picture. In the
// built-in list 6 is close and 2 is maximize.
TEST(CaptionControls, ShowTheBuiltInPicturesAndTheirHoverIsTheNormalOne) {
    CaptionForm form;
    Actions actions;
    CaptionControls caption(form, actions.Window());
    caption.Place(ThreeButtons({400, 200}), L"", nullptr);
    const ButtonsImageList builtIn;
    EXPECT_EQ(caption.imgClose.Picture(), builtIn.Image(6));
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(2));
    TRVMFormEdge edge(&form);
    // Starts as true, so the false below proves that DragQuery wrote it: a window is not dragged
    // by its buttons.
    bool allow = true;
    caption.DragQuery(edge, &caption.imgClose, allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(caption.imgClose.Picture(), builtIn.Image(6));
}

TEST(CaptionControls, HoverMovesFromButtonToButton) {
    CaptionForm form;
    Actions actions;
    CaptionControls caption(form, actions.Window());
    // Two different colours, so the test can tell which button's hover picture is showing.
    const PixelImage hot(16, 14, 0xFF00FF00);
    const PixelImage maxHot(16, 14, 0xFF0000FF);
    caption.Slots()[slot::kCloseHover] = {"TBitmap", hot};
    caption.Slots()[slot::kMaxHover] = {"TBitmap", maxHot};
    caption.Place(ThreeButtons({400, 200}), L"", nullptr);
    TRVMFormEdge edge(&form);
    bool allow = false;
    caption.DragQuery(edge, &caption.imgClose, allow);
    EXPECT_EQ(caption.imgClose.Picture(), hot);
    // Moving on to another button must also put back the normal picture of the one left behind.
    caption.DragQuery(edge, &caption.imgMax, allow);
    EXPECT_EQ(caption.imgClose.Picture(), ButtonsImageList().Image(6));
    EXPECT_EQ(caption.imgMax.Picture(), maxHot);
    caption.EndHover();
    EXPECT_EQ(caption.imgMax.Picture(), ButtonsImageList().Image(2));

    // While maximized the maximize button hovers and rests with the restore pictures.
    actions.state.maximized = true;
    // Filled after Place, so the slot has to be looked up at the moment of hovering.
    caption.Slots()[slot::kRestoreHover] = {"TBitmap", hot};
    caption.DragQuery(edge, &caption.imgMax, allow);
    EXPECT_EQ(caption.imgMax.Picture(), hot);
    // A null control means that the pointer is over none of them, which ends the hover. Picture 4
    // is the resting restore picture, chosen because the window is now maximized.
    caption.DragQuery(edge, nullptr, allow);
    EXPECT_EQ(caption.imgMax.Picture(), ButtonsImageList().Image(4));
}

// The maximize button has two pairs of built-in pictures: 2 up and 3 down normally, 4 up and 5
// down while maximized. The logged action does not change the state, so the test switches it by
// hand.
TEST(CaptionControls, PressAndReleaseShowTheirPicturesAndAct) {
    CaptionForm form;
    Actions actions;
    CaptionControls caption(form, actions.Window());
    caption.Place(ThreeButtons({400, 200}), L"", nullptr);
    const ButtonsImageList builtIn;
    const Rect b = caption.imgMax.Bounds();
    ::SendMessageW(form.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(b.left + 1, b.top + 1));
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(3));
    ::SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(b.left + 1, b.top + 1));
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(2));
    actions.state.maximized = true;
    ::SendMessageW(form.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(b.left + 1, b.top + 1));
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(5));
    ::SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(b.left + 1, b.top + 1));
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(4));
    actions.state.maximized = false;
    // Changing the state does not repaint the button by itself; this call picks the resting
    // picture again from the current state.
    caption.ShowMaximizeButtonUp();
    EXPECT_EQ(caption.imgMax.Picture(), builtIn.Image(2));

    Click(form.Handle(), caption.imgMin);
    Click(form.Handle(), caption.imgClose);
    // With docking enabled the click on maximize is dropped, so it adds nothing to the list.
    actions.docked = true;
    Click(form.Handle(), caption.imgMax);
    actions.docked = false;
    Click(form.Handle(), caption.imgMax);
    // The first two entries come from the two releases sent directly above, the last from the
    // click after docking was switched off.
    const std::vector<std::string> expected = {"maximize", "maximize", "minimize", "close", "maximize"};
    EXPECT_EQ(actions.done, expected);
}

// The title acts as a drag handle except in full screen. Its double click asks for maximize even
// then, as the state is still full screen when it is sent.
TEST(CaptionControls, TheLabelDragsAndItsDoubleClickMaximizes) {
    CaptionForm form;
    Actions actions;
    CaptionControls caption(form, actions.Window());
    CaptionSettings settings = ThreeButtons({400, 200});
    settings.showLabel = true;
    settings.labelPlace = {30, 4};
    settings.labelAnchors = anchor::kLeft;
    // The icon control is placed and takes clicks although Place gets no icon handle.
    settings.iconSize = 1;
    caption.Place(settings, L"Title", nullptr);
    TRVMFormEdge edge(&form);
    bool allow = false;
    caption.DragQuery(edge, &caption.CaptionLabel, allow);
    EXPECT_TRUE(allow);
    actions.state.fullScreen = true;
    caption.DragQuery(edge, &caption.CaptionLabel, allow);
    EXPECT_FALSE(allow);
    Click(form.Handle(), caption.CaptionLabel, WM_LBUTTONDBLCLK);
    Click(form.Handle(), caption.imgIcon);
    const std::vector<std::string> expected = {"maximize", "icon menu"};
    EXPECT_EQ(actions.done, expected);
}

TEST(CaptionControls, FullScreenHidesThemAndLeavingShowsThePlacedOnes) {
    CaptionForm form;
    Actions actions;
    CaptionControls caption(form, actions.Window());
    CaptionSettings settings = ThreeButtons({400, 200});
    // Leaving full screen must not reveal a button that the settings hide.
    settings.minimize.visible = false;
    caption.Place(settings, L"", nullptr);
    caption.SetShown(false);
    EXPECT_FALSE(caption.imgClose.Visible());
    caption.SetShown(true);
    EXPECT_TRUE(caption.imgClose.Visible());
    EXPECT_FALSE(caption.imgMin.Visible());
}

// Runs inside the menu's own loop: notes the items' states and closes the menu.
struct MenuProbe {
    // Static, because a timer callback has no parameter through which the test could pass its own
    // data.
    static inline HWND window = nullptr;
    static inline UINT restore = 0, maximize = 0, size = 0, move = 0;
    static inline LONG_PTR style = 0;
    static inline bool found = false;
    // Called when the menu's loop dispatches the timer message. The timer is killed first so that
    // it fires once, and EndMenu comes last because it lets ShowIconWindowMenu return to the test.
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        // The menu being shown, from the system's menu window.
        HWND shown = ::FindWindowW(L"#32768", nullptr);
        auto menu = reinterpret_cast<HMENU>(::SendMessageW(shown, 0x01E1 /* MN_GETHMENU */, 0, 0));
        found = menu != nullptr;
        // GetMenuState returns all bits set for an item that does not exist, so a menu lacking
        // Restore fails the test's check that it is not grayed.
        restore = ::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND);
        maximize = ::GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        size = ::GetMenuState(menu, SC_SIZE, MF_BYCOMMAND);
        move = ::GetMenuState(menu, SC_MOVE, MF_BYCOMMAND);
        // Read while the menu is still open, to catch a style that is set just for that time.
        style = ::GetWindowLongPtrW(window, GWL_STYLE);
        ::EndMenu();
    }
};

// The item states follow the flags passed in: the form itself is never maximized here.
TEST(IconWindowMenu, WhileMaximizedOffersRestoreButNotMaximizeSizeOrMove) {
    CaptionForm form;
    ::ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    // Must be set before the timer starts, as the callback reads this window's style.
    MenuProbe::window = form.Handle();
    const LONG_PTR before = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    ::SetTimer(nullptr, 0, 50, &MenuProbe::Look);
    // Blocks until the menu closes, so the timer that closes it has to be running already.
    ShowIconWindowMenu(form.Handle(), {70, 80},
                       IconMenuEnabling({.maximized = true, .sizeableBorder = true}));
    // Stops here if no menu was found, since the recorded states would then mean nothing.
    ASSERT_TRUE(MenuProbe::found);
    EXPECT_FALSE(MenuProbe::restore & MF_GRAYED);
    EXPECT_TRUE(MenuProbe::maximize & MF_GRAYED);
    EXPECT_TRUE(MenuProbe::size & MF_GRAYED);
    EXPECT_TRUE(MenuProbe::move & MF_GRAYED);
    // The form is created without WS_SYSMENU, so the style is added for the menu and gone again
    // afterwards.
    EXPECT_TRUE(MenuProbe::style & WS_SYSMENU);
    EXPECT_EQ(::GetWindowLongPtrW(form.Handle(), GWL_STYLE), before);
    MSG message;
    // The menu was closed without a choice, so no system command may be waiting for the form.
    EXPECT_FALSE(::PeekMessageW(&message, form.Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
}

} // namespace
} // namespace vt
