/*
 * Exercises the Windows side of the installer fallback against real files, processes and message
 * boxes. The fixture points TMP at a folder of its own, replaces the engine by callbacks on a
 * plain flag and uses a small child program as the browser, so no real player or browser is
 * involved. Tests call the system object directly, or through WriteDownloadPage, and check what
 * reaches the disk or the screen.
 */
#include "player/installer/installer_fallback_system_win.h"
#include "player/installer/installer_texts.h"
#include "player/installer/success_movie.h"
#include "tests/win/support/box_answerer.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/temp_folder.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

std::string ChildProgram() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "e2e_child.exe";
}

// The system with the test program's resources and a player the test switches by hand.
class InstallerSystemTest : public ::testing::Test {
protected:
    // Windows looks at TMP first when asked for the temporary folder. The system member is
    // constructed before SetUp runs, so the folder has to be looked up at the time of the call for
    // the tests to see this one.
    void SetUp() override {
        previousTemp_ = Environment(L"TMP");
        ::SetEnvironmentVariableW(L"TMP", folder.Path().wstring().c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"TMP", previousTemp_.c_str()); }

    static std::wstring Environment(const wchar_t* name) {
        wchar_t value[MAX_PATH] = {};
        const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
        // On a value that does not fit, the call returns the size it needs rather than a length,
        // so such a value is read as empty.
        return std::wstring(value, length < MAX_PATH ? length : 0);
    }

    // The callbacks capture the fixture and read the flag when called, so a change made by a test
    // is seen at once. A system built from them must not outlive the fixture.
    Win32InstallerFallbackSystem::Engine Engine() {
        return {[this] { player = false; }, [this] { return player; }, [this] { return player; },
                [](const std::string&) { return std::optional<std::string>(); }};
    }

    e2e::TempFolder folder{L"vt_installer"};
    bool player = false;
    Win32InstallerFallbackSystem system{nullptr, ::GetModuleHandleW(nullptr), Engine(), ChildProgram()};

private:
    std::wstring previousTemp_;
};

TEST_F(InstallerSystemTest, CarriesTheMovieWrittenAtBuildTime) {
    const std::string movie = system.SuccessMovie();
    const std::vector<std::uint8_t> expected = SuccessMovie();
    // The comparison goes by iterators because a movie is binary and may hold zero bytes, at which
    // a C string would stop.
    EXPECT_EQ(movie, std::string(expected.begin(), expected.end()));
}

TEST_F(InstallerSystemTest, PageAndMovieGoToTheTemporaryFolderOnceForEveryRun) {
    const std::string temp = win32::WideToAnsi(folder.Path().wstring()) + "\\";
    EXPECT_EQ(system.TemporaryFolder(), temp);
    InstallerFallbackSettings settings;
    settings.downloadAddress = "http://example.invalid/p.cab";
    const std::optional<std::string> page = WriteDownloadPage(settings, system);
    ASSERT_EQ(page, temp + "InstTheLatestFlashActiveX1.htm");
    EXPECT_EQ(e2e::ReadFileBytes(folder.Path() / L"InstTheLatestFlashActiveX1.htm"),
              DownloadPageText("http://example.invalid/p.cab", "Success1.swf"));
    EXPECT_EQ(e2e::ReadFileBytes(folder.Path() / L"Success1.swf"), system.SuccessMovie());
    // A second run, as a second start of the engine would, reuses both; another version's page does not.
    EXPECT_EQ(WriteDownloadPage(settings, system), page);
    settings.downloadAddress = "http://example.invalid/other.cab";
    // The number in the name rises only when the existing page has different text: the first
    // address keeps page 1, the other one gets page 2, and both name the same Success1.swf.
    EXPECT_EQ(WriteDownloadPage(settings, system), temp + "InstTheLatestFlashActiveX2.htm");
    EXPECT_EQ(e2e::ReadFileBytes(folder.Path() / L"InstTheLatestFlashActiveX1.htm"),
              DownloadPageText("http://example.invalid/p.cab", "Success1.swf"));
    // Write refuses a name that is already taken, so files from an earlier run keep their
    // contents.
    EXPECT_FALSE(system.Write(temp + "Success1.swf", "overwritten"));
}

TEST_F(InstallerSystemTest, RunsTheInstallerToItsEnd) {
    // The installer is started with empty parameters, so the test program's file stands in: it ends at once.
    EXPECT_TRUE(system.RunInstaller(ChildProgram()));
    EXPECT_FALSE(system.RunInstaller(win32::WideToAnsi((folder.Path() / L"missing.exe").wstring())));
}

TEST_F(InstallerSystemTest, BrowserIsStartedWithThePageAndItsEndIsSeen) {
    // The child receives "sleep 300" where a browser would get the page. It has to be still
    // running at the first poll, which does not wait, and gone within the 30 seconds allowed after
    // it.
    ASSERT_TRUE(system.StartBrowser("sleep 300"));
    EXPECT_FALSE(system.BrowserEnded(0ms));
    EXPECT_TRUE(e2e::WaitUntil([&] { return system.BrowserEnded(50ms); }, 30s));
    system.CloseBrowser();
    Win32InstallerFallbackSystem noBrowser{nullptr, nullptr, Engine(), "no-such-browser.exe"};
    EXPECT_FALSE(noBrowser.StartBrowser("page.htm"));
}

TEST_F(InstallerSystemTest, OfferIsAYesOrCancelQuestion) {
    const struct {
        int button;
        bool yes;
    } cases[] = {{IDOK, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if Confirm does not
        // deliver a result.
        bool answer = !c.yes;
        const e2e::AnsweredBox box =
            e2e::AnswerBoxWhile(L"Confirm", c.button, [&] { answer = system.Confirm("Install player 9?"); });
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.texts.back(), L"Install player 9?");
        // The button labelled Yes carries the id IDOK, which is why the cases press IDOK and not
        // IDYES.
        EXPECT_EQ(box.buttons, (std::vector<std::wstring>{L"&Yes", L"Cancel"}));
        EXPECT_EQ(answer, c.yes);
    }
    const e2e::AnsweredBox plain = e2e::AnswerBoxWhile(L"", IDOK, [&] { system.ShowMessage("No player."); });
    ASSERT_TRUE(plain.found);
    EXPECT_EQ(plain.buttons, std::vector<std::wstring>{L"OK"});
}

} // namespace
} // namespace vt
