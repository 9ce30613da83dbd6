/*
 * Runs the fallback for a missing or too old player against a scripted system and compares the
 * exact order of its calls. RunInstallerFallback frees the old player first, then offers the
 * installer or the download page, or just shows a message. The installer path tries to make the
 * player once after a pause; the download path tries again at each poll of the browser. The result
 * tells whether a player exists at the end.
 */
#include "player/installer/installer_fallback_flow.h"
#include "player/installer/installer_texts.h"

#include <gtest/gtest.h>
#include <map>

namespace vt {
namespace {

// Answers from its fields and records every call in order.
class ScriptedSystem : public InstallerFallbackSystem {
public:
    // Exists, Read, HasPlayer, TemporaryFolder and SuccessMovie leave no entry in calls, so the
    // expected lists below do not show them.
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
    // Throws for an unknown path, so the code under test has to ask Exists first.
    std::optional<std::string> Read(const std::string& path) override { return files.at(path); }
    // The content is kept as well as recorded, so a later Exists or Read on the same path finds
    // it.
    bool Write(const std::string& path, const std::string& content) override {
        calls.push_back("write " + path);
        files[path] = content;
        return true;
    }
    void FreePlayer() override {
        calls.push_back("free");
        player = false;
    }
    // Takes the next prepared result, or fails when none is left. A player that is made but does
    // not suffice returns false and yet leaves HasPlayer true; that difference is what the test of
    // a retried old player rests on.
    bool CreatePlayer() override {
        calls.push_back("create");
        const bool made = createResults.empty() ? false : createResults.front().made;
        const bool suffices = createResults.empty() ? false : createResults.front().suffices;
        if (!createResults.empty()) createResults.erase(createResults.begin());
        player = made;
        return made && suffices;
    }
    bool HasPlayer() override { return player; }
    bool Confirm(const std::string& text) override {
        calls.push_back("confirm " + text);
        return yes;
    }
    void ShowMessage(const std::string& text) override { calls.push_back("message " + text); }
    std::optional<std::string> ExtractInstaller() override {
        calls.push_back("extract");
        return installer;
    }
    bool RunInstaller(const std::string& path) override {
        calls.push_back("run " + path);
        return installerStarts;
    }
    // The space in this folder name is what makes the browser parameter appear in quotes in the
    // expected calls.
    std::string TemporaryFolder() override { return "C:\\My Temp\\"; }
    std::string SuccessMovie() override { return "FWS movie"; }
    bool StartBrowser(const std::string& parameter) override {
        calls.push_back("browser " + parameter);
        return browserStarts;
    }
    // Answers "still open" as often as browserPollsLeft says and "ended" from then on. With the
    // default of 0 the first question already finds the browser closed.
    bool BrowserEnded(std::chrono::milliseconds wait) override {
        calls.push_back("ended? " + std::to_string(wait.count()));
        if (browserPollsLeft == 0) return true;
        --browserPollsLeft;
        return false;
    }
    void CloseBrowser() override { calls.push_back("close browser"); }
    void Sleep(std::chrono::milliseconds duration) override {
        calls.push_back("sleep " + std::to_string(duration.count()));
    }
    void ProcessMessages() override { calls.push_back("messages"); }

    struct Create {
        bool made, suffices;
    };
    std::vector<Create> createResults;
    bool player = true; // the control that was too old, until freed
    bool yes = true;
    std::optional<std::string> installer = std::string("C:\\My Temp\\setup.exe");
    bool installerStarts = true;
    bool browserStarts = true;
    int browserPollsLeft = 0;
    std::map<std::string, std::string> files;
    std::vector<std::string> calls;
};

// The prompts contain %d, which is filled with the movie version; the expected texts therefore end
// in "player 9?".
InstallerFallbackSettings Settings(bool install, bool download) {
    InstallerFallbackSettings settings;
    settings.offerInstall = install;
    settings.offerDownload = download;
    settings.installPrompt = "Install player %d?";
    settings.downloadPrompt = "Download player %d?";
    settings.downloadAddress = "http://example.invalid/p.cab";
    settings.movieVersion = 9;
    return settings;
}

using Calls = std::vector<std::string>;

TEST(InstallerFallback, InstallerRunsAndThePlayerIsMadeAgain) {
    ScriptedSystem system;
    // The one prepared result is used after the installer has run. The pause of 1111 ms has to
    // come between starting the installer and that attempt.
    system.createResults = {{true, true}};
    EXPECT_TRUE(RunInstallerFallback(Settings(true, true), system)); // both on: only the installer is offered
    EXPECT_EQ(system.calls, (Calls{"free", "confirm Install player 9?", "extract",
                                   "run C:\\My Temp\\setup.exe", "sleep 1111", "create"}));
}

// CreatePlayer returns false here but leaves a player behind. The fallback reports success, so it
// goes by the existence of a player and not only by the result of the call.
TEST(InstallerFallback, RetriedPlayerStillTooOldIsKept) {
    ScriptedSystem system;
    system.createResults = {{true, false}};
    EXPECT_TRUE(RunInstallerFallback(Settings(true, false), system));
}

// Each row breaks the flow at a different step, and its list ends there, which proves that nothing
// further is called. The old player is freed in each case, even when the user then cancels.
TEST(InstallerFallback, WaysToEndWithoutAPlayer) {
    const struct {
        const char* name;
        // A plain function pointer is enough, because the lambdas capture nothing and get the
        // system to change as their argument.
        void (*arrange)(ScriptedSystem&);
        InstallerFallbackSettings settings;
        Calls calls;
    } cases[] = {
        {"cancel",
         [](ScriptedSystem& s) { s.yes = false; },
         Settings(true, false),
         {"free", "confirm Install player 9?"}},
        {"no installer in the session",
         [](ScriptedSystem& s) { s.installer.reset(); },
         Settings(true, false),
         {"free", "confirm Install player 9?", "extract"}},
        {"installer does not start",
         [](ScriptedSystem& s) { s.installerStarts = false; },
         Settings(true, false),
         {"free", "confirm Install player 9?", "extract", "run C:\\My Temp\\setup.exe"}},
        {"installer ran but installed nothing",
         [](ScriptedSystem&) {},
         Settings(true, false),
         {"free", "confirm Install player 9?", "extract", "run C:\\My Temp\\setup.exe", "sleep 1111",
          "create"}},
        {"no offer",
         [](ScriptedSystem&) {},
         Settings(false, false),
         {"free", "message " + NoPlayerMessage(9)}},
        {"download cancelled",
         [](ScriptedSystem& s) { s.yes = false; },
         Settings(false, true),
         {"free", "confirm Download player 9?"}},
    };
    for (const auto& c : cases) {
        ScriptedSystem system;
        c.arrange(system);
        EXPECT_FALSE(RunInstallerFallback(c.settings, system)) << c.name;
        EXPECT_EQ(system.calls, c.calls) << c.name;
    }
}

// The calls shared by the download tests up to the start of the browser. The movie is written
// before the page because the page contains the movie's numbered file name.
const Calls kPageWritten{"free", "confirm Download player 9?", "write C:\\My Temp\\Success1.swf",
                         "write C:\\My Temp\\InstTheLatestFlashActiveX1.htm",
                         "browser \"C:\\My Temp\\InstTheLatestFlashActiveX1.htm\""};

// Takes the first list by value, so the shared constant is not changed by the append.
Calls Then(Calls calls, const Calls& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

TEST(InstallerFallback, DownloadPageWaitsForThePlayerAtEveryPoll) {
    ScriptedSystem system;
    // More polls than needed: the browser is still open when the second attempt succeeds, and the
    // wait ends because of the player. One round is a sleep of 2000 ms, the message processing, a
    // question with a wait of 50 ms and an attempt. The browser is closed afterwards.
    system.browserPollsLeft = 5;
    system.createResults = {{false, false}, {true, true}};
    EXPECT_TRUE(RunInstallerFallback(Settings(false, true), system));
    EXPECT_EQ(system.calls, Then(kPageWritten, {"sleep 2000", "messages", "ended? 50", "create", "sleep 2000",
                                                "messages", "ended? 50", "create", "close browser"}));
    EXPECT_EQ(system.files["C:\\My Temp\\Success1.swf"], "FWS movie");
    EXPECT_EQ(system.files["C:\\My Temp\\InstTheLatestFlashActiveX1.htm"],
              DownloadPageText("http://example.invalid/p.cab", "Success1.swf"));
}

TEST(InstallerFallback, ClosedBrowserEndsTheWaitAfterALastTry) {
    ScriptedSystem closedEarly;
    // The first question gets "still open" and the second "ended". An attempt still follows the
    // second answer, and closing is called even though the browser has already ended.
    closedEarly.browserPollsLeft = 1;
    EXPECT_FALSE(RunInstallerFallback(Settings(false, true), closedEarly));
    EXPECT_EQ(closedEarly.calls,
              Then(kPageWritten, {"sleep 2000", "messages", "ended? 50", "create", "sleep 2000", "messages",
                                  "ended? 50", "create", "close browser"}));

    // Installed just before the browser was closed: the last try finds the player.
    ScriptedSystem installedThenClosed;
    installedThenClosed.browserPollsLeft = 0;
    installedThenClosed.createResults = {{true, true}};
    EXPECT_TRUE(RunInstallerFallback(Settings(false, true), installedThenClosed));
}

TEST(InstallerFallback, BrowserThatDoesNotStartEndsAtOnce) {
    ScriptedSystem system;
    system.browserStarts = false;
    EXPECT_FALSE(RunInstallerFallback(Settings(false, true), system));
    // Nothing may follow the failed start: no sleep, no attempt to make a player and no closing of
    // the browser.
    EXPECT_EQ(system.calls, kPageWritten);
}

// The second system starts with the files the first one wrote. Their contents are equal, so number
// 1 is used again for both and no write appears. The page matches only because the movie name
// inside it is the same again. A browser that does not start keeps both runs short.
TEST(InstallerFallback, SecondRunReusesTheNumberedFiles) {
    ScriptedSystem first;
    first.yes = true;
    first.browserStarts = false;
    RunInstallerFallback(Settings(false, true), first);
    ScriptedSystem second;
    second.files = first.files;
    second.browserStarts = false;
    RunInstallerFallback(Settings(false, true), second);
    EXPECT_EQ(second.calls, (Calls{"free", "confirm Download player 9?",
                                   "browser \"C:\\My Temp\\InstTheLatestFlashActiveX1.htm\""}));
}

} // namespace
} // namespace vt
