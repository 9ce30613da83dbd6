/*
 * Runs a real engine process in its uninstall mode and answers its dialogs from outside. The
 * fixture lays out a small product beside the engine copy, with files, an INI key and registry
 * values, and writes a list naming what is to go. The tests start the engine with the switch and a
 * list path, find each dialog by its title and press a button by its id. They then compare the
 * disk, the registry and the exit code with what the answer should have caused. The product and
 * any replacement captions must be in place before the process starts.
 */
#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// An engine copy of its own (uninstall mode reads no session, but the copy is what gets deleted).
PackRequest MinimalRequest() {
    PackRequest request;
    request.movie = swf::MovieWriter(6, 100 * 20, 100 * 20, 12).ShowFrame().Finish();
    return request;
}

// The name must have at least four characters, since the last four are cut as the extension:
// "marks.exe" gives "marks".
std::wstring ProductOf(const Projector& projector) {
    std::wstring name = projector.ExeName();
    return name.substr(0, name.size() - 4);
}

// The engine takes replacements for its dialog texts from this key under HKEY_CURRENT_USER. It
// follows the name of the executable, so for "marks.exe" it ends in "\marks".
std::wstring TextsKey(const Projector& projector) {
    return L"Software\\Corvane\\" + ProductOf(projector);
}

// Captions come in the order ChildWindows gives them and keep their ampersands, which is why the
// tests expect "&No" and not "No". The exact class comparison leaves the text and icon children
// out.
std::vector<std::wstring> ButtonCaptions(HWND dialog) {
    std::vector<std::wstring> captions;
    for (const WindowInfo& child : ChildWindows(dialog)) {
        if (child.className == L"Button") captions.push_back(child.caption);
    }
    return captions;
}

// Looks at the folder itself, not below it. Searching backwards from position 0 can match only at
// the start of the name, so "WSS1.bat" counts and "aWSS.bat" does not. The extension is not looked
// at here; the first test checks it separately.
std::vector<std::filesystem::path> BatchFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.rfind(L"WSS", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class UninstallModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        products = folder / L"product";
        std::filesystem::create_directories(products / L"data");
        WriteFileBytes(products / L"data" / L"a.txt", "a");
        WriteFileBytes(products / L"readme.txt", "r");
        // The second key shows that emptying Key leaves the rest of the section as it was.
        WriteFileBytes(ini, "[Main]\r\nKey=value\r\nOther=kept\r\n");
        // Size is on the list by name and Kept is not, so the two together show that a single
        // value goes while its key stays. Whole is listed without a value name and must go with
        // its subkey Below.
        WriteRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\X\\Y", L"Size", L"1");
        WriteRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\X\\Y", L"Kept", L"1");
        WriteRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\Whole\\Below", L"V", L"1");
        // The list is plain ANSI text. In it a bar separates a file or key from the entry inside
        // it, and registry paths are written with forward slashes; valuesKey keeps its
        // backslashes, so both kinds occur in one path.
        const std::string p = win32::WideToAnsi(products.wstring());
        const std::string k = win32::WideToAnsi(valuesKey);
        // Folders before their files, as an installer lists what it made in order.
        WriteFileBytes(list, "D:" + p + "\r\n" + "D:" + p + "\\data\r\n" + "F:" + p + "\\data\\a.txt\r\n" +
                                 "F:" + p + "\\readme.txt\r\n" + "I:" + win32::WideToAnsi(ini.wstring()) +
                                 "|Main|Key\r\n" + "R:HKEY_CURRENT_USER/" + k + "/X/Y|Size\r\n" +
                                 "R:HKEY_CURRENT_USER/" + k + "/Whole\r\n");
    }
    // The registry outlives the engine's folder, so both trees are deleted here, also after a
    // failed assertion. The second one is written only by the first test.
    void TearDown() override {
        DeleteRegistryTree(HKEY_CURRENT_USER, valuesKey);
        DeleteRegistryTree(HKEY_CURRENT_USER, TextsKey(projector));
    }

    // Must stay the first member: folder, list and ini are initialised from it, and members are
    // built in the order of their declaration.
    Projector projector{MinimalRequest()};
    std::filesystem::path folder = projector.Folder();
    std::filesystem::path products;
    std::filesystem::path list = projector.Folder() / L"uninstall.txt";
    std::filesystem::path ini = projector.Folder() / L"settings.ini";
    // The process id keeps runs going on at the same time apart: process 4120 works under
    // Product4120.
    std::wstring valuesKey = L"Software\\VantropeTests\\Product" + std::to_wstring(::GetCurrentProcessId());
};

TEST_F(UninstallModeTest, RemovesTheListInOrderAndTheEngineFileAfterwards) {
    // Only the Yes caption and the completion title are replaced; the other texts checked below
    // must come out as the defaults.
    WriteRegistryString(HKEY_CURRENT_USER, TextsKey(projector), L"lblUninstallConfirmationYes", L"Remove");
    WriteRegistryString(HKEY_CURRENT_USER, TextsKey(projector), L"lblUninstallSuccessTitle", L"All gone");
    Process engine = projector.Start({L"/uninstall", list.wstring()});

    std::optional<WindowInfo> confirm = WaitForDialog(engine, L"Uninstall Confirmation");
    ASSERT_TRUE(confirm) << "no confirmation";
    EXPECT_EQ(DialogTexts(confirm->handle).back(), L"Are you sure you want to remove %2 from your machine?");
    EXPECT_EQ(ButtonCaptions(confirm->handle), (std::vector<std::wstring>{L"Remove", L"&No"}));
    // Buttons are pressed by id, so the changed caption does not matter.
    ASSERT_TRUE(PressDialogButton(confirm->handle, IDYES));

    // Waiting for the stored title also proves that it was used: under another title this wait
    // finds nothing.
    std::optional<WindowInfo> done = WaitForDialog(engine, L"All gone");
    ASSERT_TRUE(done) << "no completion";
    EXPECT_EQ(DialogTexts(done->handle).back(), L"Uninstall completed successfully");
    EXPECT_EQ(ButtonCaptions(done->handle), std::vector<std::wstring>{L"&OK"});
    // Everything on the list is gone before the completion shows: files, then their emptied folders.
    EXPECT_FALSE(std::filesystem::exists(products));
    EXPECT_EQ(ReadFileBytes(ini), "[Main]\r\nKey=\r\nOther=kept\r\n");
    EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\X\\Y", L"Size"));
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\X\\Y", L"Kept"), L"1");
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, valuesKey + L"\\Whole"));
    // Counted while the completion dialog still keeps the engine running, because the batch file
    // deletes itself later. The size is asserted first so that batches[0] exists.
    const std::vector<std::filesystem::path> batches = BatchFiles(folder);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].extension(), L".bat");
    ASSERT_TRUE(PressDialogButton(done->handle, IDOK));

    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 0u);
    // The batch file runs on after the engine: the engine file goes, then the batch file itself.
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(projector.Exe()); }, kEngineTimeout));
    EXPECT_TRUE(WaitUntil([&] { return BatchFiles(folder).empty(); }, kEngineTimeout));
}

// The switch is in capitals here and in small letters in the first test, so both spellings must
// work. Declining is a normal end with exit code 0, unlike the missing list below, which ends with
// 1.
TEST_F(UninstallModeTest, AnsweringNoRemovesNothingAndWritesNoBatchFile) {
    Process engine = projector.Start({L"/UNINSTALL", list.wstring()});
    std::optional<WindowInfo> confirm = WaitForDialog(engine, L"Uninstall Confirmation");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(PressDialogButton(confirm->handle, IDNO));
    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(std::filesystem::exists(products / L"data" / L"a.txt"));
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, valuesKey + L"\\X\\Y", L"Size"), L"1");
    EXPECT_TRUE(BatchFiles(folder).empty());
    EXPECT_TRUE(std::filesystem::exists(projector.Exe()));
}

// The question still comes first, and the missing list is reported only after Yes. No batch file
// may appear on this path, since it would delete the engine file although nothing was uninstalled.
TEST_F(UninstallModeTest, MissingListIsReportedAndRemovesNothing) {
    Process engine = projector.Start({L"/UNINSTALL", (folder / L"none.txt").wstring()});
    std::optional<WindowInfo> confirm = WaitForDialog(engine, L"Uninstall Confirmation");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(PressDialogButton(confirm->handle, IDYES));
    std::optional<WindowInfo> error = WaitForDialog(engine, L"Error");
    ASSERT_TRUE(error) << "no error report";
    // Looks for the file name alone, which leaves the wording of the message free.
    EXPECT_NE(DialogTexts(error->handle).back().find(L"none.txt"), std::wstring::npos);
    ASSERT_TRUE(PressDialogButton(error->handle, IDOK));
    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 1u);
    EXPECT_TRUE(BatchFiles(folder).empty());
    EXPECT_TRUE(std::filesystem::exists(projector.Exe()));
}

} // namespace
} // namespace vt::e2e
