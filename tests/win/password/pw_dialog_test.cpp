/*
 * Drives the password dialog with real window messages and checks what it hands back. The dialog
 * tests create it under a hidden owner window, put text, a posted message or a quit request in
 * place, and only then call Run, which pumps the queue until the dialog has ended. Result and Text
 * are read from the dialog object after that. The last test goes through the questioner instead,
 * with a dialog that cannot be created, and expects the same answer as a cancel.
 */
#include "engine/password/password_questioner_win.h"
#include "engine/password/pw_dialog_ids.h"
#include "engine/password/tfrm_pw_dialog.h"
#include "engine/password_hash.h"
#include "tests/win/support/box_answerer.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

// A hidden top-level window standing in for the main window that owns the dialog.
class OwnerWindow {
public:
    OwnerWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"Owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() { ::DestroyWindow(window_); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    HWND window_;
};

class PasswordDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Handle()); }
    void TearDown() override {
        // Nothing a test left behind may reach the next one.
        MSG msg;
        // A null window filter takes the messages of every window of this thread, and a pending
        // WM_QUIT too, which would otherwise end the next test's Run at once.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND Edit() const { return ::GetDlgItem(dialog.Handle(), VT_PW_EDIT); }

    // Declared before the dialog, so it is destroyed after the dialog it owns.
    OwnerWindow owner;
    TfrmPWDialog dialog{::GetModuleHandleW(nullptr)};
};

std::wstring WindowText(HWND window) {
    // One more than the length leaves room for the terminating null that GetWindowTextW writes.
    // The resize then drops it: "OK" gets 3 characters of room and ends as 2.
    std::wstring text(::GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST_F(PasswordDialogTest, IsSetUpAsTheProductAsks) {
    ASSERT_TRUE(dialog.Create(owner.Handle(), "Locked product", "Your key:"));
    const HWND window = dialog.Handle();
    EXPECT_EQ(WindowText(window), L"Locked product");
    EXPECT_EQ(::GetWindow(window, GW_OWNER), owner.Handle());
    const HWND prompt = ::GetDlgItem(window, VT_PW_PROMPT);
    EXPECT_EQ(WindowText(prompt), L"Your key:");
    EXPECT_TRUE(::GetWindowLongW(Edit(), GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(WindowText(::GetDlgItem(window, VT_PW_OK)), L"OK");
    EXPECT_EQ(WindowText(::GetDlgItem(window, VT_PW_CANCEL)), L"Cancel");

    LOGFONTW font{};
    const auto promptFont = reinterpret_cast<HFONT>(::SendMessageW(prompt, WM_GETFONT, 0, 0));
    ASSERT_TRUE(promptFont);
    ASSERT_TRUE(::GetObjectW(promptFont, sizeof font, &font));
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    // Positive heights in a LOGFONT give the cell height; a negative one would mean the character
    // height.
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");

    RECT work{}, bounds{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(window, &bounds);
    // Halving whole pixels can lose half a pixel on either side, hence the tolerance of 1.
    EXPECT_NEAR((bounds.left + bounds.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, (work.top + work.bottom) / 2, 1);

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // The close was posted and not sent, so nothing happens to it until Run pumps the queue and
    // ends the dialog.
    dialog.Run();
}

TEST_F(PasswordDialogTest, WaysToAnswer) {
    const std::string cancel(kPasswordCancelText);
    // Each answer only posts messages, since Run is not yet pumping when it is called. A confirmed
    // dialog gives 1 and the text with its outer spaces kept; a cancelled one gives 0 and the
    // cancel text, whatever was typed.
    const struct {
        const char* name;
        void (*answer)(HWND dialog, HWND edit);
        int result;
        std::string text;
    } cases[] = {
        {"OK button",
         [](HWND d, HWND) { ::PostMessageW(d, WM_COMMAND, MAKEWPARAM(VT_PW_OK, BN_CLICKED), 0); }, 1,
         " secret "},
        {"Return in the edit box",
         [](HWND, HWND e) {
             ::PostMessageW(e, WM_KEYDOWN, VK_RETURN, 0x001C0001);
             ::PostMessageW(e, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001u));
         },
         1, " secret "},
        {"Cancel button",
         [](HWND d, HWND) { ::PostMessageW(d, WM_COMMAND, MAKEWPARAM(VT_PW_CANCEL, BN_CLICKED), 0); }, 0,
         cancel},
        {"Esc", [](HWND, HWND e) { ::PostMessageW(e, WM_KEYDOWN, VK_ESCAPE, 0x00010001); }, 0, cancel},
        {"system menu's close", [](HWND d, HWND) { ::PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0,
         cancel},
    };
    for (const auto& c : cases) {
        TfrmPWDialog one(::GetModuleHandleW(nullptr));
        ASSERT_TRUE(one.Create(owner.Handle(), "Title", "Prompt")) << c.name;
        const HWND edit = ::GetDlgItem(one.Handle(), VT_PW_EDIT);
        ::SetWindowTextW(edit, L" secret ");
        ::SetFocus(edit);
        // The key messages go to the edit box, so those cases pass only if a key pressed there
        // reaches the dialog as an answer.
        c.answer(one.Handle(), edit);
        one.Run();
        EXPECT_EQ(one.Result(), c.result) << c.name;
        EXPECT_EQ(one.Text(), c.text) << c.name;
        // Result and Text must still be readable once the window is gone.
        EXPECT_FALSE(::IsWindow(one.Handle())) << c.name;
    }
}

TEST_F(PasswordDialogTest, TypedTextIsCutAtItsLimitAndKeepsTheCodePage) {
    ASSERT_TRUE(dialog.Create(owner.Handle(), "Title", "Prompt"));
    ::SetWindowTextW(Edit(), std::wstring(2000, L'x').c_str());
    ::PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(VT_PW_OK, BN_CLICKED), 0);
    dialog.Run();
    // The limit of an edit box holds for typing and not for text set by a program, so 2000
    // characters can get in and the cut has to happen when the text is read.
    EXPECT_EQ(dialog.Text(), std::string(TfrmPWDialog::kMaxText, 'x'));

    // In Windows-1252 the accented letter is the single byte E9. A conversion to UTF-8 would give
    // the two bytes C3 A9 and so another hash.
    TfrmPWDialog accented(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(accented.Create(owner.Handle(), "Title", "Prompt"));
    ::SetWindowTextW(::GetDlgItem(accented.Handle(), VT_PW_EDIT), L"\u00E9t\u00E9");
    ::PostMessageW(accented.Handle(), WM_COMMAND, MAKEWPARAM(VT_PW_OK, BN_CLICKED), 0);
    accented.Run();
    // The builder hashes the single-byte text, so the dialog must deliver the same bytes.
    EXPECT_EQ(PasswordHash(accented.Text()), PasswordHash("\xE9t\xE9"));
}

TEST_F(PasswordDialogTest, EndingApplicationEndsTheDialogAndKeepsTheQuitMessage) {
    ASSERT_TRUE(dialog.Create(owner.Handle(), "Title", "Prompt"));
    ::PostQuitMessage(7);
    // The quit request is already pending, so Run meets it while the dialog is still unanswered
    // and has to end as a cancel.
    dialog.Run();
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(dialog.Text(), std::string(kPasswordCancelText));
    MSG msg;
    // An outer message loop needs the quit message as well, so it must be in the queue again after
    // Run, with its exit code 7 unchanged.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(PasswordDialogTest, DialogThatCannotBeMadeIsReportedAndCountsAsCancelled) {
    // A module without the dialog resource.
    Win32PasswordQuestioner questioner(owner.Handle(), ::GetModuleHandleW(L"kernel32.dll"));
    PasswordEntry entry;
    const e2e::AnsweredBox box = e2e::AnswerBoxWhile(L"Error", IDOK, [&] {
        entry = questioner.Ask({.required = true, .promptText = "P", .dialogTitle = "T"});
    });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.texts, std::vector<std::wstring>{L"Error creating PW dialog"});
    // A failed creation looks to the caller just like Cancel, so no third outcome has to be
    // handled.
    EXPECT_FALSE(entry.confirmed);
    EXPECT_EQ(entry.text, std::string(kPasswordCancelText));
}

} // namespace
} // namespace vt
