#include "engine/password/pw_dialog_ids.h"
#include "engine/password_hash.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/window_finder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

PackRequest LockedRequest(const std::string& title) {
    PackRequest request = FreeRequest(title, MovieRunning({}));
    request.settings.SetByName("PasswordRequired", 1);
    request.settings.SetByName("PasswordCheck", PasswordHash("secret"));
    request.settings.SetByName("DialogTitle", "Locked product");
    request.settings.SetByName("PasswordPrompt", "Key:");
    request.settings.SetByName("WrongPasswordText", "Wrong key");
    return request;
}

// Types text into the engine's password dialog and confirms it.
void Answer(HWND dialog, const std::wstring& text) {
    ::SendMessageW(::GetDlgItem(dialog, VT_PW_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_TRUE(PressDialogButton(dialog, VT_PW_OK));
}

// The wrong password's message: waited for, checked and dismissed.
void DismissWrongKey(const Process& engine) {
    std::optional<WindowInfo> error = WaitForDialog(engine, L"Error");
    ASSERT_TRUE(error) << "no message after a wrong key";
    EXPECT_EQ(DialogTexts(error->handle).back(), L"Wrong key");
    ASSERT_TRUE(PressDialogButton(error->handle, IDOK));
}

TEST(PasswordEndToEnd, RightKeyWithBlanksOpensTheProduct) {
    Projector projector(LockedRequest("Password right"));
    Process engine = projector.Start();
    std::optional<WindowInfo> dialog = WaitForDialog(engine, L"Locked product");
    ASSERT_TRUE(dialog) << "no password dialog";
    EXPECT_FALSE(FindTopLevelWindow(engine.Id(), {.className = kMainWindowClass, .visibleOnly = true}))
        << "the window shows before the password";
    EXPECT_EQ(DialogTexts(dialog->handle).front(), L"Key:");
    Answer(dialog->handle, L"  secret  ");
    std::optional<WindowInfo> main = WaitForMain(engine, "Password right");
    ASSERT_TRUE(main) << "the product did not open";
    EXPECT_EQ(CloseAndWait(engine, main->handle), 0u);
}

TEST(PasswordEndToEnd, ThreeWrongKeysEndTheEngineAfterTheThirdMessage) {
    Projector projector(LockedRequest("Password wrong"));
    Process engine = projector.Start();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::optional<WindowInfo> dialog = WaitForDialog(engine, L"Locked product");
        ASSERT_TRUE(dialog) << "no dialog for try " << attempt;
        Answer(dialog->handle, L"guess" + std::to_wstring(attempt));
        DismissWrongKey(engine);
    }
    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(PasswordEndToEnd, CancelEndsTheEngineWithoutAMessage) {
    Projector projector(LockedRequest("Password cancel"));
    Process engine = projector.Start();
    std::optional<WindowInfo> dialog = WaitForDialog(engine, L"Locked product");
    ASSERT_TRUE(dialog);
    Answer(dialog->handle, L"guess");
    DismissWrongKey(engine);
    dialog = WaitForDialog(engine, L"Locked product");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(PressDialogButton(dialog->handle, VT_PW_CANCEL));
    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

} // namespace
} // namespace vt::e2e
