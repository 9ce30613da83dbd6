/*
 * Ties a window to its place on the desktop and to the session's audio file. Window messages come
 * in through HandleMessage and the tray icon's mouse messages through TrayNotification, which asks
 * a rule for the reaction and carries it out; the menu itself opens only when Timer2 ticks. A
 * finished play posts a message instead of starting the next one directly. The toggles change the
 * shared preferences, save and reload them, then act on what the reload left.
 * RememberWaveOutVolume starts a reading thread that WindowShown lets go on.
 */
#include "window/tray/tray_and_sound.h"

#include "commands/channel/private_messages.h"
#include "ui/message_loop.h"
#include "win32/module_path.h"
#include "win32/text.h"
#include "window/tray/application_icon_win.h"
#include "window/tray/desktop_shortcut_win.h"
#include "window/tray/executable_names.h"
#include "window/tray/run_at_startup_win.h"
#include "window/tray/taskbar_button_win.h"
#include "window/tray/tray_menu_win.h"
#include "window/tray/tray_window_win.h"
#include "window/tray/wave_out_volume_win.h"

#include <system_error>

namespace vt {
namespace {

// How long the volume waits for the window at most, should it never be told.
constexpr DWORD kVolumeReadWaitMs = 10'000;

std::u16string BaseName() {
    return ExecutableBaseName(win32::AsUtf16(win32::ModulePath()));
}

} // namespace

// The event is manual-reset, so once set it stays set, even if the window shows before the reading
// thread begins to wait. audio_ keeps a reference to MediaPlayer1, which therefore has to be
// declared before it.
TrayAndSound::TrayAndSound(HWND window, const EngineSettings& settings, PreferenceStore& preferences,
                           const SessionItems& items, std::function<void()> soundChanged)
    : window_(window), settings_(settings), preferences_(preferences), items_(items),
      soundChanged_(std::move(soundChanged)), Timer2(window, kTimer2Id), MediaPlayer1(window),
      audio_(MediaPlayer1), windowShown_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// The future is declared last and so destroyed first, and it waits for the reading thread while
// the event handle is still open. Without the signal that wait could take up to kVolumeReadWaitMs.
TrayAndSound::~TrayAndSound() {
    // A reading thread still waiting for the window goes on at once.
    WindowShown();
}

bool TrayAndSound::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_TIMER:
        // Another program may post a tick of this id: only the running timer opens the menu.
        if (wParam != kTimer2Id || !Timer2.Running()) return false;
        Timer2Timer();
        result = 0;
        return true;
    case MM_MCINOTIFY:
        // The step is posted, so it runs from the message queue after this notice has been dealt
        // with.
        if (MediaPlayer1.IsFinishedPlay(wParam, lParam) &&
            AudioPlayback::WantsLoopStep(settings_.LoopAudioFile(), preferences_.Values().AudioMute))
            ::PostMessageW(window_, private_message::kMediaLoop, 0, 0);
        result = 0;
        return true;
    case WM_SIZE:
        // Others see the size change too.
        if (wParam == SIZE_MINIMIZED) ApplicationMinimized();
        return false;
    default:
        return false;
    }
}

// Any value other than 1 deletes the entry.
void TrayAndSound::UpdateWindowsStartupEntry() {
    SetRunAtStartup(preferences_.Values().WindowsStartup == 1);
}

void TrayAndSound::SetRunAtStartup(bool on) {
    vt::SetRunAtStartup(on, win32::ModulePath());
}

void TrayAndSound::RememberWaveOutVolume() {
    // The thread gets a copy of the handle and never touches this object. If the event could not
    // be created the handle is null, and the volume is read without waiting.
    const HANDLE shown = windowShown_.Get();
    try {
        waveOutVolume_ = std::async(std::launch::async, [shown] {
                             if (shown) ::WaitForSingleObject(shown, kVolumeReadWaitMs);
                             return CurrentWaveOutVolume();
                         }).share();
    } catch (const std::system_error&) {
        // No thread to spare: asked here instead.
        std::promise<std::uint32_t> now;
        now.set_value(CurrentWaveOutVolume());
        // The future is ready already, so the getter works the same on both paths.
        waveOutVolume_ = now.get_future().share();
    }
}

void TrayAndSound::WindowShown() {
    if (windowShown_) ::SetEvent(windowShown_.Get());
}

void TrayAndSound::HideTaskbarButton() {
    ShowTaskbarButton(window_, false);
}

void TrayAndSound::StartAudio() {
    const std::wstring file = win32::AnsiToWide(items_.AudioFilePath);
    // An empty or missing file is still passed on: Start then sets the remaining plays but opens
    // nothing.
    const bool exists = !file.empty() && ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
    audio_.Start(win32::AsUtf16(file), exists, settings_.AudioOption());
}

void TrayAndSound::StopMedia() {
    audio_.StopIfPlaying();
}

void TrayAndSound::ReleaseMedia() {
    if (MediaPlayer1.CurrentMode() == MediaPlayer::Mode::Playing) {
        MediaPlayer1.Stop();
        // Pending messages run between the stop and the close, so a media notice already in the
        // queue is handled while the device id is still valid.
        ui::ProcessPendingMessages();
    }
    audio_.Close();
}

void TrayAndSound::ShowTrayAndDesktopIcons() {
    if (preferences_.Values().SystemTray_Icon == 1) MoveToTray();
    const std::optional<std::wstring> desktop = DesktopFolder();
    // Without a desktop folder only the shortcut is left out; the tray icon has been added by now.
    if (!desktop) return;
    const std::u16string base = BaseName();
    const std::wstring shortcut = win32::ToWide(DesktopShortcutPath(win32::AsUtf16(*desktop), base));
    if (preferences_.Values().Desktop_Icon == 1)
        CreateDesktopShortcut(shortcut, win32::ModulePath(), win32::ToWide(base));
    else
        DeleteDesktopShortcut(shortcut);
}

bool TrayAndSound::MoveToTray() {
    // The whole record is replaced, so what an earlier balloon put into it is gone.
    TrayIconData = TrayIconRecordFor(BaseName());
    return icon_.Add(window_, ApplicationIcon(), TrayIconData);
}

void TrayAndSound::RemoveTrayIcon() {
    icon_.Remove();
}

void TrayAndSound::LeaveTray() {
    RemoveTrayIcon();
    ShowTaskbarButton(window_, true);
    RestoreApplication();
}

void TrayAndSound::ShowBalloon(const BalloonRecord& balloon) {
    // The balloon goes into the kept record, which is then sent to the icon as a whole.
    ApplyBalloon(TrayIconData, balloon);
    icon_.Modify(TrayIconData);
}

void TrayAndSound::RestoreApplication() {
    RestoreFromTray(window_, settings_.HideTaskbarButton() == 1);
    // The hook runs after the window is restored, so it sees the window's new state.
    if (hooks_.restored) hooks_.restored();
}

// Minimising the application leaves it as the tray icon, when the tray preference says so.
void TrayAndSound::ApplicationMinimized() {
    // This hook runs on each minimising, whether or not the window then goes to the tray.
    if (hooks_.releaseSetupDialog) hooks_.releaseSetupDialog();
    if (preferences_.Values().SystemTray_Icon == 1) HideToTray(window_);
}

void TrayAndSound::TrayNotification(WPARAM, LPARAM lParam) {
    const auto mouseMessage = static_cast<std::uint32_t>(lParam);
    const bool visible = ::IsWindowVisible(window_) != FALSE;
    const TrayMouseRule::Reaction reaction =
        trayMouse_.OnMouseMessage(mouseMessage, settings_.MenuItems().TrayLeftButton() != 0, visible);
    // The delay is derived from the system's double-click time, so a second click can arrive
    // before the menu opens.
    if (reaction.startMenuTimer) Timer2.Start(TrayMenuDelay(::GetDoubleClickTime()));
    if (reaction.stopMenuTimer) Timer2.Stop();
    if (reaction.bringToTop) {
        ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Going topmost and back lifts the window above the others without pinning it there; with
        // the preference at 1 it stays topmost.
        if (preferences_.Values().AlwaysOnTop != 1)
            ::SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (reaction.restore) RestoreApplication();
}

void TrayAndSound::Timer2Timer() {
    // A window timer repeats until it is stopped, so stopping it first gives one menu for each
    // start.
    Timer2.Stop();
    const TrayWindowState window{::IsWindowVisible(window_) != FALSE, ::IsZoomed(window_) != FALSE};
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Visibility, zoom and cursor position are taken now, not at the click, so the menu matches
    // the window as it is when it opens.
    ShowTrayMenu(BuildTrayMenu(settings_, MenuMarksOf(preferences_.Values(), window.maximized), window),
                 window_, cursor);
}

// The toggled value is saved and the preferences read again, so a value the settings force wins at
// once; the movie's sound then follows the preference.
void TrayAndSound::ToggleSound() {
    UserPreferences& values = preferences_.Values();
    values.Mute = values.Mute == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    // Called even when a forced value undid the switch.
    if (soundChanged_) soundChanged_();
}

void TrayAndSound::ToggleAudio() {
    UserPreferences& values = preferences_.Values();
    values.AudioMute = values.AudioMute == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    // The value is read again because the reload may have forced it back. Stop leaves the device
    // open, so a later StartAudio with the same file plays on from where it stood and keeps the
    // remaining plays.
    if (preferences_.Values().AudioMute == 1)
        audio_.Stop();
    else
        StartAudio();
}

void TrayAndSound::ToggleRunAtStartup() {
    UserPreferences& values = preferences_.Values();
    values.WindowsStartup = values.WindowsStartup == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    // Comes after the reload, so the registry entry follows a forced value and not the one just
    // switched.
    UpdateWindowsStartupEntry();
}

} // namespace vt
