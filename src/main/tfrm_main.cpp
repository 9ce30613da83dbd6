/*
 * Runs the engine's main window from start to clean-up. CreateForm reads the settings and the
 * movie in a first pass over the session, creates the window and its parts, then has FormCreate
 * set up the player, the runtime folder and the main extraction. FormShow sizes and shows the
 * window, after which HandleMessage and the timers drive the parts. FormClose saves the placement
 * and shows the credits, and FormDestroy lets go of the player before deleting the extracted
 * files. AbortRun, StopStart and setUpStopped_ tell the later steps that the start ended early.
 */
#include "main/tfrm_main.h"

#include "commands/channel/private_messages.h"
#include "config/placement.h"
#include "config/registry_store_win.h"
#include "engine/crash_guard_win.h"
#include "engine/engine_environment.h"
#include "engine/engine_globals.h"
#include "engine/initial_dir.h"
#include "engine/quit_code.h"
#include "engine/runtime_folder_win.h"
#include "engine/splash_text.h"
#include "engine/splash_window.h"
#include "engine/start_commands.h"
#include "engine/start_quality.h"
#include "engine/wendrix_id_window.h"
#include "main/main_window_style.h"
#include "player/intercept/import_interception_state.h"
#include "session/exe_appender_win.h"
#include "session/extract_progress.h"
#include "session/session_items_handler.h"
#include "ui/message_loop.h"
#include "win32/module_path.h"
#include "win32/monitors.h"
#include "win32/rect.h"
#include "win32/text.h"
#include "window/monitor_select.h"

#include <span>
#include <stdexcept>

namespace vt {
namespace {

// The runtime folder cannot be made: the set-up stops after the message and the engine ends.
constexpr int kRuntimeFolderFailedCode = 4;
// An engine file at least this large does not wait for its progress window to paint.
constexpr std::int64_t kProgressWaitLimit = 20'000'000;

// The first call, given no buffer, returns the length with the terminating null, and the second
// returns it without, so the substr drops the null. For "C:\Temp" the two calls give 8 and 7.
std::string CurrentDirectory() {
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, buffer.data());
    return win32::WideToAnsi(buffer.substr(0, written));
}

void ShowMessage(HWND owner, const std::string& text, const std::string& title) {
    ::MessageBoxW(owner, win32::AnsiToWide(text).c_str(), win32::AnsiToWide(title).c_str(), MB_OK);
}

// A folder that already exists counts as made in the single-level case. The function returns
// nothing, so a failure is reported by the exception.
void MakeFolder(const std::string& path, bool withParents) {
    const bool made = withParents ? CreateFolderWithParents(path)
                                  : (::CreateDirectoryW(win32::AnsiToWide(path).c_str(), nullptr) ||
                                     ::GetLastError() == ERROR_ALREADY_EXISTS);
    if (!made) throw std::runtime_error("Can't create dir " + path);
}

} // namespace

TfrmMain::TfrmMain(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

// FormDestroy still needs the parts and the window, so it runs before Destroy. Destroying the
// window here, while the object is still a TfrmMain, lets messages sent on the way reach this
// class's HandleMessage.
TfrmMain::~TfrmMain() {
    FormDestroy();
    Destroy();
}

void TfrmMain::CreateForm() {
    EngineFile = win32::WideToAnsi(win32::ModulePath());
    const std::size_t slash = EngineFile.find_last_of('\\');
    EngineFolder = slash == std::string::npos ? std::string() : EngineFile.substr(0, slash);

    // On failure CreateParams has already set AbortRun and posted the quit. No window and no parts
    // exist then, which is why FormDestroy tests its pointers.
    if (!CreateParams()) return;
    preferences_ = std::make_unique<PreferenceStore>(registry_, PreferencesKeyPath(EngineFile),
                                                     PreferenceRulesFrom(settings_));
    // This must follow CreateParams, which may have cleared LayeredAvailable according to the
    // settings.
    const MainWindowStyle style = MainWindowStyleFor(settings_, Globals().LayeredAvailable);
    class_ = std::make_unique<ui::WindowClass>(
        kClassName,
        ui::WindowClass::Options{.style = CS_DBLCLKS,
                                 .background = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH))});
    // The size of 320 by 240 is provisional: on a normal start SizeAndPlaceWindow replaces it.
    // WS_CLIPCHILDREN keeps the window's own painting out of its child windows.
    Create(*class_, L"", style.style | WS_CLIPCHILDREN, style.exStyle, {0, 0, 320, 240});
    windowTimer_ = std::make_unique<ui::Timer>(Handle(), kWindowTimerId);
    Timer1 = std::make_unique<ui::Timer>(Handle(), kTimer1Id);
    CreateParts();
    try {
        FormCreate();
    } catch (const RuntimeFolderError& error) {
        ShowMessage(Handle(), error.what(), settings_.Title());
        StopSetUp(kRuntimeFolderFailedCode);
    } catch (const std::exception& error) {
        // The reader's errors carry their own texts; the start-up cannot go on without its items.
        ShowMessage(Handle(), error.what(), settings_.Title());
        StopSetUp(static_cast<int>(QuitCode::SessionUnreadable));
    }
}

// Each part gets the window and the few things of the main window it works on, never the main window
// itself.
void TfrmMain::CreateParts() {
    HWND window = Handle();
    password_ = std::make_unique<PasswordPrompt>(window, settings_);
    installer_ = std::make_unique<InstallerFallback>(window, settings_, items_);
    // Made before the menu, which is handed a reference to *states_. PlayerControl_ itself is
    // passed and not the player in it, because the player is created only later, in FormCreate.
    states_ = std::make_unique<WindowStates>(window, settings_, CommandState_, *preferences_, PlayerControl_,
                                             WindowStateParts());
    skin_ = std::make_unique<WindowSkin>(*this, settings_, items_);
    CaptionButtons::Actions captionActions;
    captionActions.minimize = [this] { states_->Minimize(); };
    // Posted, so the button's own click handling has returned before the window changes its size.
    captionActions.maximize = [window] {
        ::PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(InternalCommand::Maximize), 0);
    };
    captionActions.isFullScreen = [this] { return states_->IsFullScreen(); };
    caption_ = std::make_unique<CaptionButtons>(*this, settings_, CommandState_, std::move(captionActions));
    menu_ = std::make_unique<ContextMenu>(window, settings_, CommandState_, *preferences_, *states_,
                                          PlayerControl_);
    tray_ = std::make_unique<TrayAndSound>(window, settings_, *preferences_, items_,
                                           [this] { UpdateSoundMute(); });
    setup_ = std::make_unique<SetupDialog>(window, settings_, *preferences_);
    // RuntimeDir and RuntimeMarkerName have no value yet at this point; CreateRuntimeDir assigns
    // them during FormCreate. A part that uses them must therefore read them late and not at its
    // construction.
    programs_ = std::make_unique<ExternalPrograms>(items_, RuntimeDir, RuntimeMarkerName);
    plugins_ = std::make_unique<PluginHost>(window, settings_, RuntimeDir, PlayerControl_, memoryFiles_,
                                            CommandState_, [this] { return states_->IsFullScreen(); });
    notifications_ = std::make_unique<MovieNotifications>(window, settings_, CommandState_, PlayerControl_);
    movement_ = std::make_unique<MovementModes>(window, CommandState_, PlayerControl_);
    MovieNotifications::Hooks notices;
    notices.playerArea = [this] {
        // Without a hosted player the area is an empty rectangle. Otherwise both corners, taken as
        // two points, are converted from client to screen coordinates.
        if (!host_) return Rect{};
        RECT area = win32::ToRECT(host_->Bounds());
        ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        return win32::FromRECT(area);
    };
    notices.screenRect = [this] { return win32::FromRECT(MonitorRect); };
    notices.destroying = [this] { return destroyed_; };
    notices.playerSize = [this] { return host_ ? host_->PlayerSize() : Size{}; };
    notices.dockingEdge = [this]() -> std::optional<std::int32_t> {
        // No value means that docking is switched off for all four edges; the application bar's
        // edge is asked for only when at least one is enabled.
        const DockSwitches docking = DockSwitchesFrom(settings_);
        if (!docking.left && !docking.top && !docking.right && !docking.bottom) return std::nullopt;
        return states_->AppBarPlacement().edgeInUse;
    };
    notifications_->SetHooks(std::move(notices));
    hookBridge_ = std::make_unique<HookBridge>(window, settings_, items_, RuntimeMarkerName, *preferences_,
                                               NtFamily(Globals().Os));

    menu_->SetHooks({.setupVisible = [this] { return setup_->Visible(); },
                     .iconClicked =
                         [this](POINT screen) {
                             // The click comes in screen coordinates but the icon's bounds are in
                             // client coordinates. A click beside the icon, or on a hidden one, is
                             // answered with false and does not reach IconClick.
                             POINT client = screen;
                             ::ScreenToClient(Handle(), &client);
                             const ui::GraphicImage& icon = caption_->Controls().imgIcon;
                             if (!icon.Visible() || !icon.Bounds().Contains({client.x, client.y}))
                                 return false;
                             caption_->IconClick();
                             return true;
                         },
                     .sendKey =
                         [this](std::int32_t key) {
                             // One key request is played as a whole press, down and then up, so
                             // the movie is not left with a key that seems held.
                             notifications_->SendEngineKey(KeyMessage::Down, key);
                             notifications_->SendEngineKey(KeyMessage::Up, key);
                         }});
    tray_->SetHooks({.releaseSetupDialog = [this] { setup_->Release(); },
                     .restored =
                         [this] {
                             caption_->ShowMaximizeButtonUp();
                             // FormShow leaves a full screen request pending when the window
                             // starts in the tray or minimized; it is carried out here once the
                             // window is back.
                             EnterPendingFullScreen();
                         }});
    setup_->SetEffects({.setRunAtStartup = [this](bool on) { tray_->SetRunAtStartup(on); },
                        .soundChanged = [this] { UpdateSoundMute(); },
                        .startAudio = [this] { tray_->StartAudio(); },
                        .stopAudio = [this] { tray_->StopMedia(); },
                        .showTrayIcon = [this] { tray_->MoveToTray(); },
                        .leaveTray = [this] { tray_->LeaveTray(); }});

    const MessageChannel::Options channelOptions{settings_.MessageOption() != 0,
                                                 !Globals().Os.Windows95 && !Globals().Os.Windows98 &&
                                                     !Globals().Os.WindowsME};
    channel_ = std::make_unique<MessageChannel>(window, memoryFiles_, channelOptions, ChannelActions());
}

void TfrmMain::StopSetUp(int code) {
    // Unlike AbortRun, this flag does not cut FormDestroy short: the files and the runtime folder
    // made so far are still removed. It does keep FormShow from showing the window and FormClose
    // from saving the placement or showing the credits.
    setUpStopped_ = true;
    ::PostQuitMessage(code);
}

// Shared by the first, scan and main passes. The context's mode tells the session items which pass
// is running, and what they gather ends up in items_. An exception from the reader goes through to
// the caller, and each caller decides what it means.
void TfrmMain::RunExtractionPass(ExtractContext context, bool withProgress) {
    TRVMExeAppender appender(std::make_shared<Win32SessionFiles>());
    appender.UseCurrentExeOnExtract = true;
    // Copied before the context is moved into AttachSessionItems below; after the move the path
    // could no longer be relied on.
    appender.ExtractPath = context.extractPath;
    AttachSessionItems(appender, items_, std::move(context), &MakeFolder);
    if (withProgress) {
        appender.OnProgress = [this](TRVMExeAppender&, const std::string&, int percentage, bool&) {
            if (progress_) progress_->ShowTotalPercent(percentage);
        };
        appender.OnProgressFile = [this](TRVMExeAppender& sender, const std::string&, int percentage, bool&) {
            if (progress_) progress_->ShowFilePercent(ShownFilePercent(sender.CurrentFileSize(), percentage));
        };
    }
    appender.Extract(std::string(kEngineSessionName));
}

// The first session pass: the settings and the movie into memory, before the window exists.
bool TfrmMain::CreateParams() {
    items_.BeginFirstPass();
    try {
        RunExtractionPass({.mode = ExtractMode::FirstPass}, false);
    } catch (const std::exception&) {
        // An unreadable session ends the run with a quit code and no message box. AbortRun keeps
        // the later steps from working on parts that were not made.
        AbortRun = true;
        ::PostQuitMessage(static_cast<int>(QuitCode::SessionUnreadable));
        return false;
    }
    // Settings shorter than kSize are padded with zeros, eight bytes at a time, so fields beyond
    // the stored data read as 0. With 10 bytes missing, two steps add 16; the surplus is cut off
    // when the first kSize bytes are taken below.
    std::vector<std::uint8_t>& bytes = items_.SettingsStream.Bytes();
    while (bytes.size() < EngineSettings::kSize) bytes.resize(bytes.size() + 8, 0);
    if (bytes.size() < EngineSettings::kSize) {
        AbortRun = true;
        ::PostQuitMessage(static_cast<int>(QuitCode::SettingsTooShort));
        return false;
    }
    settings_ = EngineSettings::FromBytes(std::span<const std::uint8_t>(bytes).first(EngineSettings::kSize));
    // Layered drawing needs a transparent window and a player that is not opaque. The global is
    // cleared before the window is made because the window style, the background colour and the
    // start quality all depend on it.
    if (settings_.TransparentWindow() == 0 || settings_.OpaquePlayer() == 1)
        Globals().LayeredAvailable = false;
    LoadCommandStateFromSettings(settings_, CommandState_);
    return true;
}

// Carries out the start-up in an order that matters: the runtime folder must exist before the main
// pass extracts into it, and the preferences must be loaded before their values are used. Every
// early return has StopStart, AbortRun or setUpStopped_ set, and FormShow does nothing when it
// finds one of them.
void TfrmMain::FormCreate() {
    // Lists and slots start empty.
    SubclassApplicationWindow();
    items_.AudioFilePath.clear();
    items_.CursorFilePath.clear();

    // Single instance.
    const std::string instanceName = settings_.InstanceName();
    if (settings_.SingleInstance() == 1) {
        // The mutex can be opened only if a running copy has created it. The same instance name is
        // the caption by which SignalRunningCopy finds that copy's window; this copy stops even if
        // no such window is found.
        win32::UniqueHandle existing(
            ::OpenMutexW(SYNCHRONIZE, FALSE, win32::AnsiToWide(instanceName).c_str()));
        if (existing) {
            StopStart = true;
            SignalRunningCopy(win32::AnsiToWide(instanceName));
            return;
        }
    }

    // Monitor, position, configuration start, the instance mutex.
    ChooseMonitor();
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CommandLineC = commandLine_.CommandLineC;
    const std::wstring mutexName = win32::AnsiToWide(instanceName);
    // Created whether or not single instance is asked for, and held until FormDestroy so that
    // later copies can find it. An empty name gives an unnamed mutex, which no other copy can open
    // by name.
    InstanceMutex.Reset(::CreateMutexW(nullptr, TRUE, mutexName.empty() ? nullptr : mutexName.c_str()));

    // Password.
    if (settings_.PasswordRequired() && !password_->AskPassword()) {
        // A refused password stops the start before the player is created and before the main pass
        // extracts its files.
        StopStart = true;
        return;
    }
    notifications_->ResetJoystickSwitches();

    // Pointer, caption, the desktop the movement modes keep within.
    if (settings_.HideCursor() == 1) ::ShowCursor(FALSE);
    SetCaption(win32::AnsiToWide(settings_.Title()));
    movement_->RecordDesktopBounds();

    // The movie header.
    {
        const std::vector<std::uint8_t>& movie = items_.MovieStream.Bytes();
        // The header reader gets what follows the first eight bytes. A movie of 100 bytes gives a
        // view of 92, while one of 5 bytes gives skip 5 and an empty view, not a pointer beyond
        // the buffer.
        const std::size_t skip = movie.size() > 8 ? 8 : movie.size();
        ByteViewStream view(movie.data() + skip, movie.size() - skip);
        MovieHeader_ = ReadMovieHeader(view);
        MovieFrameRate = vt::MovieFrameRate(MovieHeader_);
    }

    // The player and its version (the painter looks up the layered-window functions it needs itself).
    if (!CreatePlayer() && !installer_->Run(PlayerControl_, MovieHeader_.Version)) {
        // Both ways to a player have failed: creating it directly, and the installer's fallback,
        // which was given the version the movie asks for.
        PlayerControl_.reset();
        AbortRun = true;
        ::PostQuitMessage(static_cast<int>(QuitCode::NoUsablePlayer));
        return;
    }

    // The player's system calls and drawing.
    ConfigureInterception();
    // The interception is configured first and then installed, all before the player is hosted in
    // the window and given its movie. FormDestroy takes it down again before it releases anything
    // else.
    InterceptPlayerImports();
    InterceptUrlmonImports();
    InterceptShlwapiImports();
    InstallDrawingInterception();
    if (settings_.StayOnTop()) states_->SetStayOnTop(true);

    // Where the movie runs, and the runtime folder.
    ChooseInitialDir();

    // The player in the window, the window's colour.
    PlayerControl_->SetWMode(L"Transparent");
    HostPlayerInWindow();
    // The movie's colour is 0xRRGGBB while a COLORREF keeps red in the lowest byte, so the bytes
    // are taken apart and reordered: 0xFF8000 becomes RGB(255, 128, 0), which is 0x000080FF.
    std::uint32_t rgb = MovieHeader_.BackgroundRGB;
    if (Globals().LayeredAvailable && !settings_.OpaquePlayer()) rgb = 0;
    COLORREF color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // Any setting other than 0x1FFFFFFF is used as it stands, already in COLORREF order, and wins
    // over both the movie's colour and the black chosen for layered drawing.
    if (settings_.BackgroundColor() != 0x1FFFFFFF) color = settings_.BackgroundColor();
    WantedBackgroundColor = color;
    SetColor(color);
    if (!AbortRun) {
        MatchBackgroundToDisplay();
        HookPlayerMessages();
    }

    // The main extraction.
    if (!ExtractMainPass()) return;
    // The path was cleared at the start of the set-up and is filled in by extraction, so this has
    // to follow the main pass.
    Interception().SetCustomCursorPath(items_.CursorFilePath);

    // Satellites, preferences, plug-ins, the start-up entry, the sound and the hook library.
    programs_->DeployWToolsPrograms();
    LoadPreferences();
    if (!CommandLineC) {
        // A configuration start skips the plug-ins altogether. Setting the variable to null
        // removes it from the process environment, so the plug-ins do not see a value inherited
        // from a parent process.
        plugins_->ReadPluginList();
        ::SetEnvironmentVariableW(win32::AnsiToWide(std::string(kAppWindowVariable)).c_str(), nullptr);
        plugins_->LoadPlugins();
    }
    tray_->UpdateWindowsStartupEntry();
    if (preferences_->Values().AlwaysOnTop == 1) states_->SetStayOnTop(true);
    if (preferences_->Values().Mute == 1) tray_->RememberWaveOutVolume();
    hookBridge_->StartHookBridge();

    // The movie.
    if (StopStart) return;
    // A configuration start moves the window far off the screen and does not load the movie;
    // FormShow later starts the timer that opens the setup dialog.
    if (CommandLineC) {
        ::SetWindowPos(Handle(), nullptr, -32000, -32000, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        StartPlayer();
    }

    // Quality, transparency, loop and play.
    const PlayerQualitySetting quality =
        StartQuality(settings_.Quality(0), settings_.Quality(1), Globals().LayeredAvailable);
    // Each quality value is optional, and one that is absent leaves the player's own setting
    // untouched.
    if (quality.Quality) PlayerControl_->SetQuality(*quality.Quality);
    if (quality.Quality2) PlayerControl_->SetQuality2(win32::AnsiToWide(*quality.Quality2));
    ApplyTransparency();
    if (settings_.LoopMovie()) PlayerControl_->SetLoop(true);
    if (settings_.PlayAtStart()) PlayerControl_->Play();

    // The command before the show, the environment, docking, the plug-ins' step after the start-up.
    BeforeShowCommand = vt::BeforeShowCommand(settings_.StartCommands());
    if (!BeforeShowCommand.empty()) plugins_->RunAddOn(Handle(), BeforeShowCommand);
    SetEngineEnvironment();
    states_->SetUpDocking();
    startupDone_ = true;
    plugins_->AfterSetUp();
}

// Settles MonitorRect and WorkAreaRect, from which the progress window, sizes in percent and the
// centring are worked out later. It therefore has to run before the main extraction and FormShow.
void TfrmMain::ChooseMonitor() {
    const Rect primary{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // On these systems the monitors are not listed: the primary screen and the system's work area
    // are used, and a monitor number from the command line or the settings has no effect.
    if (UsesWholeScreen(Globals().Os)) {
        MonitorRect = win32::ToRECT(primary);
        WorkAreaRect = work;
        return;
    }
    const std::vector<MonitorInfo> monitors = win32::ListMonitors();
    const StartupMonitorChoice choice = ChooseStartupMonitor(
        monitors, commandLine_.MonitorNumber,
        SettingsMonitorNumber(settings_.MonitorMode(), settings_.UseFirstMonitor(), settings_.MonitorIndex()),
        primary, win32::FromRECT(work));
    for (const std::string& message : choice.messages) ShowMessage(nullptr, message, settings_.Title());
    MonitorNumber = choice.MonitorNumber;
    MonitorRect = win32::ToRECT(choice.screen);
    WorkAreaRect = win32::ToRECT(choice.work);
    if (settings_.MonitorMode() == 2) OpenMirrorWindows();
}

// Decides in which folder the movie runs. Only the modes that depend on extra files pay for a scan
// pass, which reports its finding through items_.HasExtraFiles.
void TfrmMain::ChooseInitialDir() {
    bool hasExtraFiles = false;
    if (InitialDirNeedsScan(settings_.InitialDirMode())) {
        ::SetCurrentDirectoryW(win32::AnsiToWide(EngineFolder).c_str());
        items_.HasExtraFiles = false;
        RunExtractionPass({.mode = ExtractMode::ScanPass}, false);
        hasExtraFiles = items_.HasExtraFiles;
    }
    const InitialDirSource source = vt::ChooseInitialDir(settings_.InitialDirMode(), hasExtraFiles);
    // Made whatever the choice was, because the main pass extracts into it; only the current
    // directory depends on the source.
    CreateRuntimeDir();
    if (source == InitialDirSource::RuntimeFolder) {
        ::SetCurrentDirectoryW(win32::AnsiToWide(RuntimeDir).c_str());
        // RuntimeDir ends in a backslash so that file names can be appended directly, while
        // InitialDir goes without: "C:\Temp\run\" becomes "C:\Temp\run".
        InitialDir = RuntimeDir.substr(0, RuntimeDir.size() - 1);
    } else {
        InitialDir = CurrentDirectory();
    }
}

void TfrmMain::CreateRuntimeDir() {
    Win32RuntimeFolderSystem system;
    const RuntimeFolder folder = CreateRuntimeFolder(system, SystemTempFolder());
    // The folder's mutex was claimed before the folder was looked at; it marks the folder as taken
    // from then on, so a copy starting meanwhile neither deletes nor reuses it.
    RuntimeMutex = system.TakeMutex(folder.MutexName());
    RuntimeDir = folder.Dir();
    RuntimeMarkerName = folder.MarkerName();
    // Reached only when the folder was created without an exception, so the clean-up does not try
    // to remove a folder this copy never made.
    runtimeFolderMade_ = true;
    SetCrashCleanupFolder(win32::AnsiToWide(folder.path));
    macroFolders_.SetRuntimeFolder(RuntimeDir);
}

bool TfrmMain::ExtractMainPass() {
    items_.ClearLists();
    std::int64_t engineSize = 0;
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // The size comes as two 32-bit halves, and the high one is widened before the shift so
        // that files of 4 GB and more are counted correctly. If the query fails the size stays 0
        // and the file is treated as a small one.
        if (::GetFileAttributesExW(win32::AnsiToWide(EngineFile).c_str(), GetFileExInfoStandard, &data))
            engineSize = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    const bool showProgress = settings_.ShowProgress() == 1;
    // A progress window that is never shown would only cost its creation, so there is one only to show.
    if (showProgress) {
        progress_ = std::make_unique<TfrmProgress>(win32::AnsiToWide(settings_.Title()),
                                                   win32::AnsiToWide(settings_.ProgressText()),
                                                   POINT{MonitorRect.left, MonitorRect.top}, MonitorRect);
        progress_->FormShow();
        // Handles messages for one second (10 times 100 milliseconds) so that the window gets
        // painted, since the extraction then runs on this same thread.
        if (engineSize < kProgressWaitLimit) ui::PumpMessagesFor(std::chrono::milliseconds(10 * 100));
    }
    ExtractContext context;
    context.mode = ExtractMode::MainPass;
    context.extractPath = RuntimeDir;
    context.hookLibraryUsed = settings_.BlockTaskSwitch() != 0 || settings_.BlockScreenSaver() != 0;
    try {
        RunExtractionPass(std::move(context), showProgress);
    } catch (...) {
        // The progress window has to go before the exception reaches CreateForm, which reports it
        // in a message box.
        progress_.reset();
        throw;
    }
    // Read before the reset below destroys the window that knows the answer.
    const bool closed = progress_ && progress_->Closed();
    progress_.reset();
    if (closed) {
        // The user closed the progress window: nothing more is set up and the engine ends, cleaning up.
        StopSetUp(0);
        return false;
    }
    return true;
}

void TfrmMain::StartPlayer() {
    // The dispatcher is connected and the variables are set before the movie is loaded, so a
    // command sent from its first frame finds a handler and its scripts find their start values.
    ConnectCommandDispatcher();
    ShowSplashScreen();
    for (const auto& [name, value] : StartMovieVariables(commandLine_.params))
        PlayerControl_->SetVariable(win32::AnsiToWide(name), win32::AnsiToWide(value));

    // The movie is handed over once, read in place; its buffer goes with it.
    LoadMovieFromMemory(*PlayerControl_, items_.MovieStream.Bytes());

    const std::uint32_t version = PlayerControl_->FlashVersion();
    // The major version stands in the upper 16 bits, so version 6 begins at 0x60000 and version 8
    // at 0x80000. The tests thus mean at least 6 and at least 8; 0x7FFFF still counts as 7.
    playerVersion6_ = version > 0x5FFFF;
    playerVersion8_ = version > 0x7FFFF;
    ProbeBackgroundColor();
    HandOverToWindowlessDrawing();
    PlayerControl_->SetMenu(true);
    // FormCreate set the transparent mode for hosting the player; now that the movie is loaded,
    // the setting decides between opaque and transparent.
    PlayerControl_->SetWMode(settings_.OpaquePlayer() ? L"Opaque" : L"Transparent");
    if (!OpaqueWay()) PlayerControl_->SetBackgroundColor(static_cast<std::int32_t>(StageColor));
}

void TfrmMain::ShowSplashScreen() {
    const std::string text = settings_.SplashImage();
    if (text.empty()) return;
    const std::string path = RuntimeDir + SplashImageFileName(text);
    // The callback refers to the local text, so it must not be kept beyond this function.
    PictureScreen screen{win32::AnsiToWide(path), ScreenWaitSteps(settings_.SplashSeconds()),
                         [this, &text](HWND window) { plugins_->RunAddOn(window, text); }, Handle()};
    // The movie stays silent while the splash screen shows.
    struct SplashMute {
        TfrmMain& form;
        // Tied to the scope, so the flag is taken back on every way out, an exception included.
        // The message box for a missing picture still falls within it.
        explicit SplashMute(TfrmMain& f) : form(f) {
            form.splashShowing_ = true;
            form.UpdateSoundMute();
        }
        ~SplashMute() {
            form.splashShowing_ = false;
            form.UpdateSoundMute();
        }
        SplashMute(const SplashMute&) = delete;
        SplashMute& operator=(const SplashMute&) = delete;
    };
    const SplashMute mute(*this);
    if (!ShowPictureScreen(screen))
        ShowMessage(Handle(), SplashImageMissingMessage(path), std::string(kSplashErrorTitle));
}

// Called from FormClose, while the plug-ins and the runtime folder still exist, because the
// picture is read from that folder. The main window is hidden only if the settings name a credits
// picture.
void TfrmMain::ShowCreditsScreen() {
    const std::string text = settings_.CreditsImage();
    if (text.empty()) return;
    Hide();
    const std::string path = RuntimeDir + SplashImageFileName(text);
    PictureScreen screen{win32::AnsiToWide(path), ScreenWaitSteps(settings_.CreditsSeconds()),
                         [this, &text](HWND window) { plugins_->RunAddOn(window, text); }, Handle()};
    if (!ShowPictureScreen(screen))
        ShowMessage(Handle(), CreditsImageMissingMessage(path), std::string(kCreditsErrorTitle));
}

// Runs near the end of FormCreate, when the initial folder, the runtime folder and the movie's
// file name are settled. The variables belong to this process, and programs it starts later
// inherit them by default.
void TfrmMain::SetEngineEnvironment() {
    EngineEnvironmentInputs inputs;
    inputs.enginePath = EngineFile;
    inputs.processId = ::GetCurrentProcessId();
    inputs.mainWindow = reinterpret_cast<std::uintptr_t>(Handle());
    inputs.initialDir = InitialDir;
    inputs.movieFileName = items_.MovieFileName;
    inputs.runtimeDir = RuntimeDir;
    for (const auto& [name, value] : EngineEnvironmentVariables(inputs))
        ::SetEnvironmentVariableW(win32::AnsiToWide(name).c_str(), win32::AnsiToWide(value).c_str());
}

// Runs in FormCreate and again in FormShow, so the window is shown from the values stored at that
// moment, and the mute is worked out anew each time.
void TfrmMain::LoadPreferences() {
    preferences_->Load();
    UpdateSoundMute();
}

void TfrmMain::SaveWindowPlacement() {
    PlacementToSave placement;
    placement.maximized = ::IsZoomed(Handle()) != FALSE;
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    // The RECT holds edges and the placement holds a width and height: 100, 50, 500, 350 is saved
    // as 400 by 300 at 100, 50. For a maximized window these are its maximized bounds.
    placement.bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    const WindowStates::AppBar bar = states_->AppBarPlacement();
    placement.edgeInUse = bar.edgeInUse;
    placement.wantedEdge = bar.wantedEdge;
    placement.floating = bar.floating;
    try {
        SavePlacement(registry_, preferences_->KeyPath(), placement);
    } catch (const std::exception&) {
        // A refused write loses the placement, not the close.
    }
}

void TfrmMain::RestoreWindowPlacement() {
    // The application bar floats where the window first shows until a placement says otherwise.
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    states_->RestoreAppBar(win32::FromRECT(r), std::nullopt);
    if (!settings_.RememberPosition()) return;
    try {
        const LoadedPlacement loaded = LoadPlacement(registry_, preferences_->KeyPath(), win32::FromRECT(r),
                                                     DockSwitchesFrom(settings_));
        if (loaded.restored) {
            SetBounds(loaded.bounds.left, loaded.bounds.top, loaded.bounds.width, loaded.bounds.height);
            states_->RestoreAppBar(loaded.floating, loaded.edge);
        }
        // Maximized after SetBounds, so the restored bounds are the ones the window returns to. A
        // missing value counts as not maximized.
        if (loaded.startMaximized.value_or(false)) Show(SW_MAXIMIZE);
    } catch (const std::exception&) {
        // A value of another type: the window keeps its computed place.
    }
}

void TfrmMain::FormShow() {
    if (AbortRun || StopStart || setUpStopped_ || shown_) return;
    shown_ = true;
    if (settings_.HideTaskbarButton() == 1) tray_->HideTaskbarButton();
    LoadPreferences();
    InstallCustomCursor();
    StoreInMemoryItems();
    memoryFiles_.StoreMemoryFile("EngineVars.txt", "EnginePresent=1");
    if (CommandLineC) {
        // No window is shown on this path: the first tick opens the setup dialog once the message
        // loop is running.
        Timer1->Start(kTimer1Period);
        tray_->WindowShown();
        return;
    }
    tray_->StopMedia();
    if (preferences_->Values().AudioMute != 1) tray_->StartAudio();
    tray_->ShowTrayAndDesktopIcons();
    SizeAndPlaceWindow();
    SizePlayerToWindow();
    // FormCreate has already called this once; it is repeated now that the window has its size and
    // its saved placement.
    states_->SetUpDocking();
    notifications_->MapJoystick();
    // A start in the tray keeps the window hidden, reachable through the icon; without the icon it
    // shows as usual, since a hidden window could not be reached at all.
    const bool startInTray =
        settings_.StartInTray() == 1 && preferences_->Values().SystemTray_Icon == 1 && tray_->TrayIconAdded();
    if (!startInTray) {
        Show(SW_SHOW);
        ::SetForegroundWindow(Handle());
    }
    windowTimer_->Start(kWindowTimerPeriod);
    // Permanent full screen is turned into an ordinary pending request, so both take the same way.
    // For a window in the tray or minimized it waits until the tray reports the window restored.
    if (CommandState_.AlwaysFullScreen) settings_.SetFullScreenPending(1);
    if (!startInTray && !::IsIconic(Handle())) EnterPendingFullScreen();
    notifications_->SendStartNotifications();
    tray_->WindowShown();
}

void TfrmMain::InstallCustomCursor() {
    const std::string& path = items_.CursorFilePath;
    if (path.empty()) return;
    const std::wstring wide = win32::AnsiToWide(path);
    if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    // Without LR_DEFAULTSIZE the zero sizes load the cursor at its own size. The window class only
    // refers to the handle, so customCursor_ must keep it as long as the window uses it. The file
    // is no longer needed after the load and is deleted whether or not that worked.
    customCursor_.Reset(
        static_cast<HCURSOR>(::LoadImageW(nullptr, wide.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)));
    if (customCursor_) {
        ::SetClassLongPtrW(Handle(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(customCursor_.Get()));
        ::SetCursor(customCursor_.Get());
    }
    ::DeleteFileW(wide.c_str());
}

void TfrmMain::StoreInMemoryItems() {
    // The two lists run in parallel, stream i belonging to name i; should their lengths differ,
    // the loop ends with the shorter one.
    for (std::size_t i = 0; i < items_.InMemoryFileStreams.size() && i < items_.InMemoryFileNames.size();
         ++i) {
        const std::vector<std::uint8_t>& bytes = items_.InMemoryFileStreams[i]->Bytes();
        memoryFiles_.StoreMemoryFile(
            items_.InMemoryFileNames[i],
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    items_.InMemoryFileStreams.clear();
    items_.InMemoryFileNames.clear();
}

// The window at the movie's size, or the size the settings give, in the middle of the monitor's work
// area, until the border, the caption buttons and the saved placement take over.
void TfrmMain::SizeAndPlaceWindow() {
    Size size = MovieFrameSize(MovieHeader_);
    const bool customSize =
        settings_.UseCustomSize() == 1 && settings_.WindowWidth() > 0 && settings_.WindowHeight() > 0;
    if (customSize) {
        size = {settings_.WindowWidth(), settings_.WindowHeight()};
        if (settings_.SizeInPercent() == 1) {
            // The product is formed in 64 bits so that a large setting cannot overflow before the
            // division. On a monitor 1920 wide, 50 gives 960; fractions are cut off, so 33 percent
            // of 1366 is 450.
            const auto percent = [](std::int64_t whole, std::int32_t part) {
                return static_cast<std::int32_t>(whole * part / 100);
            };
            size = {percent(MonitorRect.right - MonitorRect.left, size.width),
                    percent(MonitorRect.bottom - MonitorRect.top, size.height)};
        }
    }
    // One unusable side replaces both, so a header giving 0 by 300 ends up as 550 by 400.
    if (size.width <= 0 || size.height <= 0) size = {550, 400};
    skin_->ApplySkin(*caption_);
    // The movie's own size is the content's: the border goes round it.
    if (!customSize) size = skin_->ClientSizeAround(size);
    // A custom size is the client size as it stands, with no border added. The centring comes
    // before the saved placement, which overrides it if there is one.
    SetClientSize(size.width, size.height);
    CenterOn(WorkAreaRect);
    RestoreWindowPlacement();
}

void TfrmMain::FormClose() {
    // Closing can show the credits or a message box, during which another WM_CLOSE may arrive; the
    // flag keeps the placement and the notice to the player from being repeated.
    if (closing_) return;
    closing_ = true;
    if (AbortRun || StopStart) return;
    // Full screen is left first so that the normal window's placement is the one saved. The player
    // is told of the close next, while it still exists.
    states_->LeaveFullScreen();
    if (!setUpStopped_) SaveWindowPlacement();
    NotifyPlayerOfClose();
    if (!setUpStopped_) ShowCreditsScreen();
}

void TfrmMain::FormDestroy() {
    if (destroyed_) return;
    // Set before any clean-up, because the notifications ask for this flag through their hook.
    destroyed_ = true;
    // Nothing the player calls may reach this window's state once it starts going.
    ReleaseInterception();
    // From here on a newly started copy no longer finds this one through the mutex and starts
    // normally.
    InstanceMutex.Reset();
    // Without a window (the first session pass failed) no part was made.
    if (plugins_) plugins_->UnloadPlugins();
    // The steps below use the parts without testing them, so they are skipped when CreateParts
    // never ran or the start was aborted.
    if (AbortRun || !states_) return;

    states_->WindowGoing();
    if (settings_.BlockTaskSwitch() == 1) hookBridge_->RemoveTaskSwitchHook();
    tray_->ReleaseMedia();
    ClearMutedMark();
    FreePlayerBuffers();
    tray_->RemoveTrayIcon();
    // The player lets go of what it has open before its files are deleted.
    ReleasePlayerHost();
    PlayerControl_.reset();

    RemoveExtractedFiles();
    hookBridge_->StopHookBridge();

    // A folder cannot be removed while it is a process's current directory, and ChooseInitialDir
    // may have made the runtime folder just that, so the process steps out of it first.
    if (!EngineFolder.empty()) ::SetCurrentDirectoryW(win32::AnsiToWide(EngineFolder).c_str());
    // Only an empty folder can be removed this way, so RemoveExtractedFiles must have run before.
    if (runtimeFolderMade_)
        ::RemoveDirectoryW(win32::AnsiToWide(RuntimeDir.substr(0, RuntimeDir.size() - 1)).c_str());
    // Once the folder is let go, another copy may take it: a crash from now on leaves it alone.
    SetCrashCleanupFolder({});
    RuntimeMutex.Reset();
    items_.FrameSchemeStream.reset();
}

void TfrmMain::RemoveExtractedFiles() {
    for (const std::string& path : items_.ExtractedFiles) {
        // Messages are handled between deletions so that a long list does not leave the thread's
        // windows unresponsive.
        ui::ProcessPendingMessages();
        ::DeleteFileW(win32::AnsiToWide(path).c_str());
    }
    programs_->RemoveWToolsFiles();
    if (runtimeFolderMade_) {
        // A subfolder has to be empty before it can be removed, so the order matters: nested
        // folders must go before the ones that hold them.
        for (const std::string& folder : TagFolderRemovalOrder(RuntimeDir, items_.CreatedSubfolders))
            ::RemoveDirectoryW(win32::AnsiToWide(folder).c_str());
    }
    items_.ClearLists();
}

// Offers each message to the parts in turn and stops at the first that takes it; the player's host
// follows, then this window's own table and the form's handling. The pointers are tested because
// the system already sends messages while the window is being created, before CreateParts has run.
bool TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr ui::MessageEntry<TfrmMain> kMessages[] = {
        {WM_CLOSE, &TfrmMain::OnClose},
        {WM_DESTROY, &TfrmMain::OnDestroy},
        {WM_TIMER, &TfrmMain::OnTimer},
        {WM_WINDOWPOSCHANGING, &TfrmMain::OnWindowPosChanging},
        {PluginHost::kAfterShowMessage, &TfrmMain::OnAfterShow},
    };
    // Reported ahead of the chain, since a part further down may take the paint message and end
    // the function.
    if (message == WM_PAINT && plugins_) plugins_->WindowPainted();
    // The vocabulary and the states come before the player: it never sees what they take.
    if (channel_ && channel_->HandleMessage(message, wParam, lParam, result)) return true;
    if (states_ && states_->HandleMessage(message, wParam, lParam, result)) return true;
    if (hookBridge_ && hookBridge_->HandleMessage(message, wParam, lParam, result)) return true;
    if (tray_ && tray_->HandleMessage(message, wParam, lParam, result)) return true;
    if (caption_ && caption_->HandleMessage(message, wParam, lParam, result)) return true;
    if (message == MovieNotifications::kRepeatKeyMessage && notifications_) {
        notifications_->RepeatEngineKey(wParam);
        result = 0;
        return true;
    }
    // Read before the player sees the press, because handling the press may itself take the mouse
    // capture.
    const bool mouseWasCaptured = ::GetCapture() != nullptr;
    bool handled = HandleHostMessage(message, wParam, lParam, result);
    if (!handled) {
        // Keys are recorded only when the host did not take them.
        if (message == WM_KEYDOWN || message == WM_KEYUP) RecordKey(message, wParam);
        handled = ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result) ||
                  Form::HandleMessage(message, wParam, lParam, result);
    }
    // A left press may start dragging the window once the player and the window's controls have had it.
    if (states_ && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
        states_->MouseButtonHandled(message, lParam, mouseWasCaptured);
    return handled;
}

// FormClose finishes while the window still exists, as the placement and the credits need it.
// DestroyWindow then sends WM_DESTROY, and OnDestroy ends the message loop.
LRESULT TfrmMain::OnClose(UINT, WPARAM, LPARAM) {
    FormClose();
    ::DestroyWindow(Handle());
    return 0;
}

LRESULT TfrmMain::OnAfterShow(UINT, WPARAM, LPARAM) {
    if (plugins_) plugins_->AfterShow();
    return 0;
}

// Stops the timers and ends the message loop; the main clean-up is left to FormDestroy, which the
// destructor calls.
LRESULT TfrmMain::OnDestroy(UINT, WPARAM, LPARAM) {
    if (windowTimer_) windowTimer_->Stop();
    if (Timer1) Timer1->Stop();
    ::PostQuitMessage(0);
    return 0;
}

LRESULT TfrmMain::OnWindowPosChanging(UINT message, WPARAM wParam, LPARAM lParam) {
    // The states get the structure itself, so a position they change is in place before the
    // default procedure sees it.
    if (auto* position = reinterpret_cast<WINDOWPOS*>(lParam); position && states_)
        states_->PositionChanging(*position);
    return DefaultProcedure(message, wParam, lParam);
}

// Any process can post WM_TIMER: only the timers this window runs act, so a forged tick neither opens
// the setup dialog (and with it the close of a configuration start) nor steps the window.
LRESULT TfrmMain::OnTimer(UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == kWindowTimerId && windowTimer_ && windowTimer_->Running()) {
        WindowTimerTimer();
    } else if (wParam == kTimer1Id && Timer1 && Timer1->Running()) {
        Timer1Timer();
    } else if (notifications_ && notifications_->IsPollingTimer(wParam)) {
        notifications_->PollingTimerTimer();
    } else {
        return DefaultProcedure(message, wParam, lParam);
    }
    return 0;
}

// Driven by the timer FormShow starts after placing the window; a configuration start returns
// before that and gets none of these steps.
void TfrmMain::WindowTimerTimer() {
    states_->FullScreenPointerTick();
    movement_->MovementStep();
    states_->WindowTimerTick();
}

// Configuration start: the setup dialog opens in place of the window, and closing it ends the engine.
void TfrmMain::Timer1Timer() {
    // Stopped before the dialog opens, so that no further tick can open it again while messages
    // are being handled.
    Timer1->Stop();
    setup_->OpenForConfiguration();
}

void TfrmMain::EnterPendingFullScreen() {
    if (settings_.FullScreenPending() != 1) return;
    // Cleared before posting, so the calls from FormShow and from the tray's restore cannot both
    // act on one request. The posted message lets the current show or restore finish first.
    settings_.SetFullScreenPending(0);
    ::PostMessageW(Handle(), private_message::kFullScreen, 1, 0);
}

} // namespace vt
