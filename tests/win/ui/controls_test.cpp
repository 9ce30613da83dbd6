/*
 * Each fixture test creates real child windows inside one hidden top-level form and drives them
 * through their methods or through messages sent straight to their handles. State is read back
 * from the objects and from Win32 calls such as GetParent and GetPixel. Messages are sent rather
 * than posted, so their effects are complete when SendMessageW returns and no message loop is
 * needed. The popup menu test stands apart and needs no form.
 */
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/image_control.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/popup_menu.h"
#include "ui/progress_bar.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::ui {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { form.Create(formClass, L"Form", WS_OVERLAPPEDWINDOW, 0, {20, 20, 300, 200}); }

    WindowClass formClass{L"VtControlsTestForm"};
    Form form;
};

TEST_F(ControlsTest, FormCaptionClientSizeAndCentring) {
    form.SetCaption(L"Caption \u00e9");
    EXPECT_EQ(form.Caption(), L"Caption \u00e9");
    form.SetClientSize(123, 45);
    EXPECT_EQ(form.ClientSize().cx, 123);
    EXPECT_EQ(form.ClientSize().cy, 45);

    // The rectangle's centre is (400, 300). The sum of two opposite edges is twice their midpoint,
    // so the checks below compare against 800 and 600 without halving.
    form.CenterOn({100, 100, 700, 500});
    RECT outer{};
    GetWindowRect(form.Handle(), &outer);
    // An odd size leaves the extra pixel on one side.
    EXPECT_NEAR(outer.left + outer.right, 100 + 700, 1);
    EXPECT_NEAR(outer.top + outer.bottom, 100 + 500, 1);
}

TEST_F(ControlsTest, FormPaintsItsColour) {
    form.SetColor(RGB(0x12, 0x34, 0x56));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    // WM_ERASEBKGND carries its device context in wParam, so the form fills this 8 x 8 bitmap and
    // the check doesn't depend on what is on screen.
    SendMessageW(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0x12, 0x34, 0x56));
    // The bitmap has to leave the device context before DeleteObject, which can't delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
}

TEST_F(ControlsTest, LabelFitsItsText) {
    Label label;
    label.Create(form.Handle(), 5, 6, L"ab");
    const int narrow = label.Width();
    EXPECT_GT(narrow, 0);
    EXPECT_GT(label.Height(), 0);
    label.SetText(L"abababababab");
    EXPECT_GT(label.Width(), narrow);
    const int small = label.Height();
    label.SetFontHeight(40);
    EXPECT_GT(label.Height(), small);
    RECT bounds = label.Bounds();
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.top, 6);
    EXPECT_EQ(bounds.right - bounds.left, label.Width());
    // Empty text collapses the width to exactly 0, with no margin left over.
    label.SetText(L"");
    EXPECT_EQ(label.Width(), 0);
}

TEST_F(ControlsTest, PanelClipsWhatItHolds) {
    Panel panel;
    panel.CreateChild(form.Handle(), {0, 0, 10, 20});
    Label inside;
    inside.Create(panel.Handle(), 0, 0, L"a long text that is wider than its panel");
    EXPECT_EQ(GetParent(inside.Handle()), panel.Handle());
    EXPECT_NE(GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
    panel.SetBounds(0, 0, 3, 20);
    RECT bounds = panel.Bounds();
    EXPECT_EQ(bounds.right, 3);
}

TEST_F(ControlsTest, CheckBoxAndProgressBar) {
    CheckBox box;
    box.Create(form.Handle(), L"Check", {5, 5, 100, 25}, 7);
    EXPECT_FALSE(box.Checked());
    // BM_CLICK makes the button act out a press and a release, so the tick changes as it would for
    // a user.
    SendMessageW(box.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(box.Checked());
    box.SetChecked(false);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(GetDlgCtrlID(box.Handle()), 7);

    ProgressBar bar;
    bar.Create(form.Handle(), {5, 30, 200, 45});
    bar.SetPosition(40);
    EXPECT_EQ(bar.Position(), 40);
    bar.SetPosition(400);
    EXPECT_EQ(bar.Position(), 100) << "kept within its range";
}

TEST_F(ControlsTest, ControlsGoWithTheirParent) {
    CheckBox box;
    box.Create(form.Handle(), L"Check", {5, 5, 100, 25}, 1);
    HWND handle = box.Handle();
    // Windows destroys child windows along with their parent. The box object outlives its window
    // here, so its own Destroy must cope with that.
    form.Destroy();
    EXPECT_FALSE(IsWindow(handle));
    box.Destroy(); // nothing left to destroy
    EXPECT_EQ(box.Handle(), nullptr);
}

TEST_F(ControlsTest, ImageReportsClicks) {
    ImageControl image;
    image.CreateChild(form.Handle(), {0, 0, 16, 16});
    int clicks = 0;
    image.OnClick = [&] { ++clicks; };
    // One click needs both halves: the press and a release over the image. The pair must count
    // once, not twice.
    SendMessageW(image.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(image.Handle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST(PopupMenuTest, ItemsAndChecks) {
    PopupMenu menu;
    menu.AddItem(10, L"One");
    menu.AddSeparator();
    menu.AddItem(11, L"Two", true);
    // The separator counts as an item, hence 3 and not 2.
    EXPECT_EQ(menu.ItemCount(), 3);
    EXPECT_FALSE(menu.Checked(10));
    EXPECT_TRUE(menu.Checked(11));
    menu.SetChecked(10, true);
    menu.SetChecked(11, false);
    EXPECT_TRUE(menu.Checked(10));
    EXPECT_FALSE(menu.Checked(11));
    // An id that was never added reads as unchecked.
    EXPECT_FALSE(menu.Checked(99));
    menu.Clear();
    EXPECT_EQ(menu.ItemCount(), 0);
}

} // namespace
} // namespace vt::ui
