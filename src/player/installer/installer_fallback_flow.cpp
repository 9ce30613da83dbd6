/*
 * Runs the fallback as one pass over the InstallerFallbackSystem interface: drop the player, make
 * one offer, report whether a player exists. The installer takes precedence over the download
 * page, and a plain message appears when neither is offered. Both offers end early on a refusal or
 * a failed step, leaving the final HasPlayer() to tell the outcome.
 */
#include "player/installer/installer_fallback_flow.h"

#include "player/installer/installer_texts.h"

namespace vt {

namespace {

void OfferInstaller(const InstallerFallbackSettings& settings, InstallerFallbackSystem& system) {
    if (!system.Confirm(FormatVersionPrompt(settings.installPrompt, settings.movieVersion))) return;
    const std::optional<std::string> installer = system.ExtractInstaller();
    if (!installer || !system.RunInstaller(*installer)) return;
    system.Sleep(kAfterInstallerPause);
    // The result is not needed here, since the caller asks HasPlayer().
    system.CreatePlayer();
}

void OfferDownload(const InstallerFallbackSettings& settings, InstallerFallbackSystem& system) {
    if (!system.Confirm(FormatVersionPrompt(settings.downloadPrompt, settings.movieVersion))) return;
    const std::optional<std::string> page = WriteDownloadPage(settings, system);
    if (!page || !system.StartBrowser(QuotedIfSpaced(*page))) return;
    // Each round sleeps 2000 ms, handles window messages and waits up to 50 ms for the browser's
    // end. The loop ends when the browser has ended or a sufficient player could be made.
    for (;;) {
        system.Sleep(kBrowserPoll);
        system.ProcessMessages();
        if (system.BrowserEnded(kBrowserEndWait)) {
            // The player may have been installed just before the browser was closed.
            system.CreatePlayer();
            break;
        }
        if (system.CreatePlayer()) break;
    }
    system.CloseBrowser();
}

// "C:\Temp\a.swf" gives "a.swf"; a path without a backslash is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<std::string> WriteDownloadPage(const InstallerFallbackSettings& settings,
                                             InstallerFallbackSystem& system) {
    const std::string folder = system.TemporaryFolder();
    // The movie is written first because the page has to name it, and its numbered name is known
    // just after that. The bare file name is enough, as both files go to the same folder.
    const std::optional<std::string> movie =
        NumberedTemporaryFile(system, folder, kSuccessMoviePattern, system.SuccessMovie());
    if (!movie) return std::nullopt;
    return NumberedTemporaryFile(system, folder, kDownloadPagePattern,
                                 DownloadPageText(settings.downloadAddress, FileNameOf(*movie)));
}

bool RunInstallerFallback(const InstallerFallbackSettings& settings, InstallerFallbackSystem& system) {
    // Since the player is dropped before the offer, a refusal gives false even if a too old player
    // existed before.
    system.FreePlayer();
    if (settings.offerInstall)
        OfferInstaller(settings, system);
    else if (settings.offerDownload)
        OfferDownload(settings, system);
    else
        system.ShowMessage(NoPlayerMessage(settings.movieVersion));
    return system.HasPlayer();
}

} // namespace vt
