/*
 * Drives the setup dialog through real window messages and checks what its controls show and what
 * it reports on closing. The fixture fills an EngineSettings, Open builds and shows a TSetupFrm on
 * it, and Box and Label find the child windows by ID. When the form closes, its callback stores
 * the changed flag and the box states in the fixture's closed, which stays empty until then. The
 * form gets pointers to the fixture's members, so it must not outlive the fixture; the tests keep
 * it in a local variable.
 */
#include "ui/message_loop.h"
#include "window/setup/setup_layout.h"
#include "window/setup/tsetup_frm.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    // Text beyond 511 characters is cut. The zeroed buffer makes a failed call yield an empty
    // string.
    GetWindowTextW(window, text, 512);
    return text;
}

RECT ClientBounds(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // Treats the RECT as two points, its top-left and bottom-right corners, and moves both from
    // screen to parent client coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class SetupDialogTest : public ::testing::Test {
protected:
    SetupDialogTest() {
        settings.SetByName("SetupCaption", "Game Setup");
        settings.SetByName("AboutText", "Game 1.0 by the makers");
        // The position in this list decides which box gets the caption: the layout test expects
        // entry 2 on MidiMute, 4 on KeyboardInteraction and 7 on AlwaysOnTop. The loop bound must
        // match the number of entries.
        const char* labels[] = {"Mouse",   "Menu",   "Music off",         "Tray", "Keys", "Sound off",
                                "Desktop", "On top", "Start with Windows"};
        for (int i = 0; i < 9; ++i) settings.SetByName("SetupLabels[" + std::to_string(i) + "]", labels[i]);
        settings.SetByName("SetupWindow[0]", 0x000000FF);
        // TheDialogPaintsTheSettingsColour expects this value back from the painted background, so
        // the two must change together.
        settings.SetByName("SetupWindow[1]", 0x00C0FFEE & 0xFFFFFF);
        settings.SetByName("SetupWindow[2]", 300);
        settings.SetByName("SetupWindow[3]", 200);
    }

    std::unique_ptr<TSetupFrm> Open(const SetupBoxStates& boxes) {
        auto form = std::make_unique<TSetupFrm>(TSetupFrm::Inputs{&settings, boxes, nullptr, false});
        // Set before the form is shown, so that no close can go unreported. Pumping the pending
        // messages afterwards lets the window settle before a test measures it.
        form->OnClose = [this](bool changed, const SetupBoxStates& states) { closed = {changed, states}; };
        form->FormShow();
        ui::ProcessPendingMessages();
        return form;
    }
    HWND Box(const TSetupFrm& form, SetupBox box) {
        // The IDs run consecutively from kFirstBoxId in Index order; the labels follow the same
        // scheme from their own base.
        return GetDlgItem(form.Handle(), TSetupFrm::kFirstBoxId + static_cast<int>(Index(box)));
    }
    HWND Label(const TSetupFrm& form, SetupBox box) {
        return GetDlgItem(form.Handle(), TSetupFrm::kFirstLabelId + static_cast<int>(Index(box)));
    }
    bool PumpUntilClosed() {
        // The deadline turns a dialog that never closes into a failed check instead of a hanging
        // test run.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!closed && std::chrono::steady_clock::now() < end) ui::PumpMessagesFor(10ms);
        return closed.has_value();
    }

    EngineSettings settings;
    std::optional<std::pair<bool, SetupBoxStates>> closed;
};

SetupBoxStates Only(std::initializer_list<SetupBox> visible) {
    SetupBoxStates boxes;
    // Hides every box first, so an empty list gives a dialog without boxes. The checked flags keep
    // their defaults.
    for (auto& box : boxes) box.visible = false;
    for (SetupBox box : visible) boxes[Index(box)].visible = true;
    return boxes;
}

TEST_F(SetupDialogTest, ThreeVisibleBoxesTwoInTheFirstRowOneBelowOnTheLeft) {
    auto form = Open(Only({SetupBox::KeyboardInteraction, SetupBox::MidiMute, SetupBox::AlwaysOnTop}));
    EXPECT_EQ(TextOf(form->Handle()), L"Game Setup");
    const SIZE client = form->ClientSize();
    EXPECT_GE(client.cx, kSetupMinClientWidth);

    const RECT keys = ClientBounds(Box(*form, SetupBox::KeyboardInteraction));
    const RECT music = ClientBounds(Box(*form, SetupBox::MidiMute));
    const RECT onTop = ClientBounds(Box(*form, SetupBox::AlwaysOnTop));
    EXPECT_EQ(keys.left, 10);
    EXPECT_EQ(music.top, keys.top);
    // The right column starts at the client width halved, halves rounded to even.
    const int half = client.cx / 2 + (client.cx % 2 == 1 && (client.cx / 2) % 2 == 1 ? 1 : 0);
    // For example, a width of 301 halves to 150.5 and gives 150, while 303 halves to 151.5 and
    // gives 152.
    EXPECT_EQ(music.left, half);
    EXPECT_EQ(onTop.left, 10);
    EXPECT_GT(onTop.top, keys.bottom);
    EXPECT_EQ(keys.right - keys.left, kSetupBoxWidth);
    EXPECT_EQ(keys.bottom - keys.top, kSetupBoxHeight);

    // Labels sit beside their boxes and carry the settings' captions in their own order.
    const RECT keysLabel = ClientBounds(Label(*form, SetupBox::KeyboardInteraction));
    EXPECT_EQ(keysLabel.left, keys.left + 16);
    EXPECT_EQ(keysLabel.top, keys.top + 2);
    EXPECT_EQ(TextOf(Label(*form, SetupBox::KeyboardInteraction)), L"Keys");
    EXPECT_EQ(TextOf(Label(*form, SetupBox::MidiMute)), L"Music off");
    EXPECT_EQ(TextOf(Label(*form, SetupBox::AlwaysOnTop)), L"On top");
    EXPECT_EQ(TextOf(GetDlgItem(form->Handle(), TSetupFrm::kAboutTextId)), L"Game 1.0 by the makers");

    // Hidden boxes have hidden labels.
    EXPECT_TRUE(IsWindowVisible(Label(*form, SetupBox::AlwaysOnTop)));
    EXPECT_FALSE(IsWindowVisible(Box(*form, SetupBox::Mute)));
    EXPECT_FALSE(IsWindowVisible(Label(*form, SetupBox::Mute)));
    // The rows fill the dialog: the last one ends 30 pixels or less above its bottom.
    const RECT onTopLabel = ClientBounds(Label(*form, SetupBox::AlwaysOnTop));
    EXPECT_LE(client.cy - onTopLabel.bottom, 30 + 1);
}

TEST_F(SetupDialogTest, WithoutBoxesOnlyTheHeaderShows) {
    auto form = Open(Only({}));
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
        EXPECT_FALSE(IsWindowVisible(Box(*form, static_cast<SetupBox>(i))));
        EXPECT_FALSE(IsWindowVisible(Label(*form, static_cast<SetupBox>(i))));
    }
    // IsWindowVisible also requires visible parents, so this proves the form itself is shown.
    // Without it, the checks in the loop would pass on a hidden form too.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(form->Handle(), TSetupFrm::kAboutTextId)));
}

TEST_F(SetupDialogTest, TheDialogPaintsTheSettingsColour) {
    auto form = Open(Only({}));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colour.
    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    // The message carries the DC to paint in, so the background lands in the bitmap, where nothing
    // else on the screen can disturb it.
    SendMessageW(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 3, 3), static_cast<COLORREF>(0x00C0FFEE & 0xFFFFFF));
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
}

TEST_F(SetupDialogTest, ClosingUntouchedReportsNoChange) {
    SetupBoxStates boxes = Only({SetupBox::MouseInteraction, SetupBox::Mute});
    boxes[Index(SetupBox::Mute)].checked = true;
    auto form = Open(boxes);
    EXPECT_EQ(SendMessageW(Box(*form, SetupBox::Mute), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Posted rather than sent, so the key passes through the message loop that PumpUntilClosed
    // runs.
    PostMessageW(form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Has to stop the test on failure, since the next lines dereference closed.
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_FALSE(closed->first);
    EXPECT_EQ(closed->second, boxes);
    // The window is gone after closing, although the form object still exists.
    EXPECT_EQ(form->Handle(), nullptr);
}

TEST_F(SetupDialogTest, ALabelClickedTwiceLeavesTheBoxButCountsAsAChange) {
    auto form = Open(Only({SetupBox::MouseInteraction, SetupBox::SystemTray_Icon}));
    HWND label = Label(*form, SetupBox::SystemTray_Icon);
    SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(SendMessageW(Box(*form, SetupBox::SystemTray_Icon), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(SendMessageW(Box(*form, SetupBox::SystemTray_Icon), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The flag records that something was clicked; it doesn't compare the states with those at
    // opening.
    EXPECT_TRUE(form->Changed());
    // SendMessageW returns after the message has been handled, so closed is already set and no
    // pumping is needed.
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->first);
    EXPECT_FALSE(closed->second[Index(SetupBox::SystemTray_Icon)].checked);
}

TEST_F(SetupDialogTest, ABoxClickIsAChangeAndShowingAgainClearsIt) {
    auto form = Open(Only({SetupBox::DisplayRight}));
    SendMessageW(Box(*form, SetupBox::DisplayRight), BM_CLICK, 0, 0);
    EXPECT_TRUE(form->Changed());
    EXPECT_TRUE(form->Boxes()[Index(SetupBox::DisplayRight)].checked);
    // Showing again resets only the changed flag. The box keeps its tick, so closing reports no
    // change together with a checked box.
    form->FormShow();
    EXPECT_FALSE(form->Changed());
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->first);
    EXPECT_TRUE(closed->second[Index(SetupBox::DisplayRight)].checked);
}

} // namespace
} // namespace vt
