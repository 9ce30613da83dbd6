#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/window_finder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// Reads the installer from the folder that holds the engine, so both must be built into the same
// place. A fatal gtest assertion cannot be used in a function that returns a value, so a missing
// program is reported by an exception, which gtest turns into a failure of the calling test.
SessionItem FakeInstaller() {
    const std::optional<std::string> bytes =
        ReadFileBytes(DefaultEnginePath().parent_path() / L"fake_player_installer.exe");
    if (!bytes) throw std::runtime_error("fake_player_installer.exe is missing");
    return {"setup.exe", "", "Flash ActiveX Installer",
            std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

// A projector whose stand-in player counts as installed only once its version file exists.
struct Machine {
    explicit Machine(PackRequest request) : projector(std::move(request)) {}
    // Each call builds a fresh copy on top of the projector's own options, so a test can append
    // further variables to the result. Both paths lie in this projector's folder, which keeps the
    // runs of different tests apart.
    LaunchOptions Options() const {
        LaunchOptions options = projector.Options();
        options.environment.emplace_back(L"STANDIN_FLASH_VERSION_FILE", versionFile().wstring());
        options.environment.emplace_back(L"FAKE_PLAYER_RAN_FILE", ranFile().wstring());
        return options;
    }
    std::filesystem::path versionFile() const { return projector.Folder() / L"player_version.txt"; }
    std::filesystem::path ranFile() const { return projector.Folder() / L"installer_ran.txt"; }
    Projector projector;
};

TEST(InstallerEndToEnd, SessionsInstallerInstallsThePlayerAndStartUpGoesOn) {
    PackRequest request = FreeRequest("Installed here", StillMovie(9));
    request.settings.SetByName("OfferPlayerInstall", 1);
    request.settings.SetByName("OfferPlayerDownload", 1);
    request.settings.SetByName("InstallPlayerPrompt", "Install player %d now?");
    request.items.push_back(FakeInstaller());
    Machine machine(std::move(request));
    Process engine = Process::Start(machine.Options());

    std::optional<WindowInfo> offer = WaitForDialog(engine, L"Confirm");
    ASSERT_TRUE(offer) << "no offer";
    // The %d of the prompt becomes 9, the version given to StillMovie; the prompt is the last of
    // the dialog's texts.
    EXPECT_EQ(DialogTexts(offer->handle).back(), L"Install player 9 now?");
    ASSERT_TRUE(PressDialogButton(offer->handle, IDOK));

    std::optional<WindowInfo> main = WaitForMain(engine, "Installed here");
    ASSERT_TRUE(main) << "start-up did not go on after the installer";
    // The installer writes this file before the version file, so it must exist once the player
    // counts as installed.
    EXPECT_TRUE(std::filesystem::exists(machine.ranFile()));
    EXPECT_TRUE(std::filesystem::exists(machine.projector.TempRoot() / L"setup.exe"));
    EXPECT_EQ(CloseAndWait(engine, main->handle), 0u);
}

TEST(InstallerEndToEnd, OfferForATooOldPlayerNamesTheMoviesVersion) {
    const struct {
        const char* name;
        const char* setting;
        const char* promptField;
        int button;
    } cases[] = {
        {"install", "OfferPlayerInstall", "InstallPlayerPrompt", IDCANCEL},
        {"download", "OfferPlayerDownload", "DownloadPlayerPrompt", IDCANCEL},
    };
    for (const auto& c : cases) {
        PackRequest request = FreeRequest("Too old", StillMovie(9));
        request.settings.SetByName(c.setting, 1);
        request.settings.SetByName(c.promptField, "This needs player %d; yours is older.");
        Projector projector(std::move(request));
        LaunchOptions options = projector.Options();
        // The high word is 5, below the 9 the movie needs, so a player is present but too old.
        options.environment.emplace_back(L"STANDIN_FLASH_VERSION", L"0x00050000");
        Process engine = Process::Start(options);
        std::optional<WindowInfo> offer = WaitForDialog(engine, L"Confirm");
        ASSERT_TRUE(offer) << c.name;
        EXPECT_EQ(DialogTexts(offer->handle).back(), L"This needs player 9; yours is older.") << c.name;
        ASSERT_TRUE(PressDialogButton(offer->handle, c.button));
        // Refusing either offer ends the engine with code 3 and leaves no runtime folder behind.
        EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 3u) << c.name;
        EXPECT_TRUE(projector.RuntimeFolders().empty()) << c.name;
    }
}

TEST(InstallerEndToEnd, InstallerThatInstallsNothingEndsWithCodeThree) {
    PackRequest request = FreeRequest("Nothing installed", StillMovie(9));
    request.settings.SetByName("OfferPlayerInstall", 1);
    request.settings.SetByName("InstallPlayerPrompt", "Install %d?");
    request.items.push_back(FakeInstaller());
    Machine machine(std::move(request));
    LaunchOptions options = machine.Options();
    // With "none" the installer notes its run and returns 0 without writing a version file. Code 3
    // below thus shows that the installer's own success is not enough for start-up to go on.
    options.environment.emplace_back(L"FAKE_PLAYER_VERSION", L"none");
    Process engine = Process::Start(options);
    std::optional<WindowInfo> offer = WaitForDialog(engine, L"Confirm");
    ASSERT_TRUE(offer);
    ASSERT_TRUE(PressDialogButton(offer->handle, IDOK));
    EXPECT_EQ(engine.WaitOrKill(kEngineTimeout), 3u);
    EXPECT_TRUE(std::filesystem::exists(machine.ranFile()));
    EXPECT_TRUE(machine.projector.RuntimeFolders().empty());
}

} // namespace
} // namespace vt::e2e
