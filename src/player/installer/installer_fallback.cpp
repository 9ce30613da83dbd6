/*
 * Connects the fallback flow to the running engine. Run() gathers the offers and prompts from the
 * engine settings and the download address from the registry, then wraps the player slot and the
 * installer extraction in callbacks. RunInstallerFallback() decides which callbacks are used and
 * when, so the session is read again just when an installer is really wanted.
 */
#include "player/installer/installer_fallback.h"

#include "commands/registry_roots_win.h"
#include "config/preferences.h"
#include "player/host/player_host.h"
#include "player/installer/installer_fallback_flow.h"
#include "player/installer/installer_fallback_system_win.h"
#include "player/installer/installer_texts.h"
#include "session/exe_appender.h"
#include "session/exe_appender_win.h"
#include "session/session_items_handler.h"
#include "win32/module_path.h"
#include "win32/text.h"

namespace vt {

namespace {

// The address the product keeps under its preferences key, if any.
std::optional<std::string> StoredDownloadAddress() {
    Win32RegistryRoots roots;
    // The key path is derived from the path of the running module.
    const std::string key = PreferencesKeyPath(win32::WideToAnsi(win32::ModulePath()));
    std::unique_ptr<RegValueKey> opened =
        roots.OpenKey(RegRoot::CurrentUser, key, RegistryRoots::Access::Read);
    // A missing key is no error; the empty result goes to PlayerDownloadAddress() like a stored
    // one.
    if (!opened) return std::nullopt;
    return opened->ReadText(kPlayerDownloadAddressValue);
}

} // namespace

InstallerFallback::InstallerFallback(HWND window, const EngineSettings& settings, SessionItems& items)
    : window_(window), settings_(settings), items_(items) {}

std::optional<std::string> InstallerFallback::ExtractInstaller(const std::string& temporaryFolder) {
    // The extraction reports its result through items_.InstallerPath. Clearing it first keeps a
    // path from an earlier run from passing as the result of this one.
    items_.InstallerPath.clear();
    try {
        TRVMExeAppender appender(std::make_shared<Win32SessionFiles>());
        appender.UseCurrentExeOnExtract = true;
        appender.ExtractPath = temporaryFolder;
        // The installer pass writes one file into the temporary folder itself and makes no folders.
        AttachSessionItems(appender, items_, {.mode = ExtractMode::InstallerPass, .tempDir = temporaryFolder},
                           [](const std::string&, bool) {});
        appender.Extract(std::string(kEngineSessionName));
    } catch (const std::exception&) {
        // A session that can't be read counts as having no installer, and the flow then ends its
        // offer without running anything.
        return std::nullopt;
    }
    if (items_.InstallerPath.empty()) return std::nullopt;
    return items_.InstallerPath;
}

bool InstallerFallback::Run(PlayerSlot& player, std::uint8_t movieVersion) {
    InstallerFallbackSettings settings;
    settings.offerInstall = settings_.OfferPlayerInstall() != 0;
    settings.offerDownload = settings_.OfferPlayerDownload() != 0;
    settings.installPrompt = settings_.InstallPlayerPrompt();
    settings.downloadPrompt = settings_.DownloadPlayerPrompt();
    settings.downloadAddress = PlayerDownloadAddress(StoredDownloadAddress());
    settings.movieVersion = movieVersion;

    // The callbacks hold player by reference and this, so they must not outlive the call; they are
    // moved into system, which is local to it.
    Win32InstallerFallbackSystem::Engine engine;
    engine.freePlayer = [&player] { player.reset(); };
    engine.createPlayer = [&player, movieVersion] { return CreatePlayer(player, movieVersion); };
    // Looks at the slot alone and not at the version, unlike the result of createPlayer.
    engine.hasPlayer = [&player] { return player != nullptr; };
    engine.extractInstaller = [this](const std::string& folder) { return ExtractInstaller(folder); };
    Win32InstallerFallbackSystem system(window_, ::GetModuleHandleW(nullptr), std::move(engine));
    return RunInstallerFallback(settings, system);
}

} // namespace vt
