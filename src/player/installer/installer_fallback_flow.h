#pragma once

// The second chance for a missing or too old player: run the session's installer, or open a page
// that makes the browser install one, and try the player again.

#include "player/installer/numbered_temp_file.h"

#include <chrono>
#include <optional>
#include <string>

namespace vt {

struct InstallerFallbackSettings {
    bool offerInstall = false;
    bool offerDownload = false;
    std::string installPrompt;  // with one "%d" for the version
    std::string downloadPrompt; // the same
    std::string downloadAddress;
    int movieVersion = 0;
};

// What the fallback needs of the engine and the system. The temporary files are the system's
// temporary folder.
class InstallerFallbackSystem : public TemporaryFiles {
public:
    // The player control: drop what was made; make it again (true when its version suffices); whether
    // one exists, whatever its version.
    virtual void FreePlayer() = 0;
    virtual bool CreatePlayer() = 0;
    virtual bool HasPlayer() = 0;

    // The offer: true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;

    // The session's installer written to the temporary folder: its path, or nullopt.
    virtual std::optional<std::string> ExtractInstaller() = 0;
    // Runs it and waits for its end while the window's messages are processed; false when it does not start.
    virtual bool RunInstaller(const std::string& path) = 0;

    virtual std::string TemporaryFolder() = 0; // with a trailing "\"
    virtual std::string SuccessMovie() = 0;    // the movie the page shows once the player works
    // The browser with the page: false when it does not start.
    virtual bool StartBrowser(const std::string& parameter) = 0;
    // Whether it has ended, waiting at most the given time.
    virtual bool BrowserEnded(std::chrono::milliseconds wait) = 0;
    virtual void CloseBrowser() = 0;

    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    virtual void ProcessMessages() = 0;
};

inline constexpr std::chrono::milliseconds kAfterInstallerPause{1111};
inline constexpr std::chrono::milliseconds kBrowserPoll{2000};
inline constexpr std::chrono::milliseconds kBrowserEndWait{50};

// Runs the fallback once; true when start-up may go on (there is a player, even one still too old).
bool RunInstallerFallback(const InstallerFallbackSettings& settings, InstallerFallbackSystem& system);

// Writes the movie and the page into the temporary folder; the page's path, or nullopt.
std::optional<std::string> WriteDownloadPage(const InstallerFallbackSettings& settings,
                                             InstallerFallbackSystem& system);

} // namespace vt
