#pragma once

#include "commands/ansi_code_page_win.h"
#include "commands/channel/message_channel.h"
#include "commands/command_state.h"
#include "commands/macro_folders_win.h"
#include "commands/memory_file_table.h"
#include "commands/notify/movie_notifications.h"
#include "commands/path_macros.h"
#include "commands/plugins/plugin_host.h"
#include "commands/programs/external_programs.h"
#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "config/registry_store_win.h"
#include "engine/command_line.h"
#include "engine/password/password_prompt.h"
#include "engine/progress_window.h"
#include "main/main_commands.h"
#include "player/hookbridge/hook_bridge.h"
#include "player/host/player_host.h"
#include "player/host/stage_colour_probe.h"
#include "player/installer/installer_fallback.h"
#include "player/movement/movement_modes.h"
#include "player/player_control.h"
#include "player/render/player_bounds_call.h"
#include "player/render/player_renderer.h"
#include "session/exe_appender.h"
#include "session/session_items.h"
#include "swf/movie_header.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/timer.h"
#include "win32/unique_handle.h"
#include "window/caption/caption_buttons.h"
#include "window/menu/context_menu.h"
#include "window/setup/setup_dialog.h"
#include "window/skin/window_skin.h"
#include "window/states/window_states.h"
#include "window/tray/tray_and_sound.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

// The main window: it hosts the player and owns the settings, the session's items, the in-memory
// files, the runtime folder and the timers for the whole run. It keeps the order of the start-up
// and the shutdown and hands the window's messages on; what each part of the engine does lives in
// that part's own object (the window states, the skin, the menus, the tray, the plug-ins, ...),
// which it creates once the window exists and which reach the window only through what they are
// given.
class TfrmMain : public ui::Form {
public:
    static constexpr const wchar_t* kClassName = L"W_Vantrope main";
    static constexpr UINT_PTR kWindowTimerId = 1231;
    static constexpr UINT kWindowTimerPeriod = 40;
    static constexpr UINT_PTR kTimer1Id = 1;
    static constexpr UINT kTimer1Period = 333;

    explicit TfrmMain(CommandLine commandLine);
    ~TfrmMain() override;

    // Prepares the window (CreateParams), creates it and runs FormCreate. Start-up failures set the
    // flags below and post the quit message with their code; nothing is thrown.
    void CreateForm();

    void FormShow();
    void FormClose();
    void FormDestroy();

    bool StopStart = false;
    bool AbortRun = false;
    bool CommandLineC = false;

    const EngineSettings& Settings() const { return settings_; }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnHandlerException() noexcept override {}

private:
    // Creation and the form's events.
    bool CreateParams();
    void CreateParts();
    void FormCreate();
    void ChooseMonitor();
    bool CreatePlayer();
    void ChooseInitialDir();
    void CreateRuntimeDir();
    bool ExtractMainPass();
    void StartPlayer();
    void ShowSplashScreen();
    void ShowCreditsScreen();
    void SetEngineEnvironment();
    void InstallCustomCursor();
    void StoreInMemoryItems();
    void SizeAndPlaceWindow();
    void RemoveExtractedFiles();
    void RunExtractionPass(ExtractContext context, bool withProgress);
    void LoadPreferences();
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    // Ends a start-up that cannot go on although the window exists: FormShow does nothing, FormDestroy
    // still cleans up, and the message loop ends with code.
    void StopSetUp(int code);

    // Message handlers.
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanging(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnAfterShow(UINT message, WPARAM wParam, LPARAM lParam);
    void WindowTimerTimer();
    void Timer1Timer();
    // A full screen the settings want right after the window shows, once it shows.
    void EnterPendingFullScreen();

    // The player's system calls are redirected to the engine's replacements, which read what the
    // main window hands them (tfrm_main_intercept.cpp).
    void ConfigureInterception();
    void ReleaseInterception();
    void InterceptPlayerImports();
    void InterceptUrlmonImports();
    void InterceptShlwapiImports();
    void InstallDrawingInterception();
    void UpdateSoundMute();
    void ClearMutedMark();
    void RecordKey(UINT message, WPARAM key);

    // The movie's command channel (tfrm_main_commands.cpp).
    void ConnectCommandDispatcher();

    // What the window states and the message vocabulary are handed (tfrm_main_states.cpp).
    WindowStates::Parts WindowStateParts();
    MessageChannel::Actions ChannelActions();

    CommandLine commandLine_;
    EngineSettings settings_;
    SessionItems items_;
    MemoryFileTable memoryFiles_;
    Win32MacroFolders macroFolders_;
    Win32AnsiCodePage codePage_;
    PathMacros pathMacros_{macroFolders_, codePage_};
    Win32RegistryStore registry_;
    std::unique_ptr<PreferenceStore> preferences_;
    // The commands' state, the one copy of what the movie's commands change (tfrm_main_commands.cpp);
    // the channel is declared before the player so that it outlives the player's events.
    CommandState CommandState_;
    std::unique_ptr<MainCommands> Commands_;
    PlayerSlot PlayerControl_;
    // The player's container and its painter use the player, so they are declared after it and go
    // first (tfrm_main_host.cpp).
    std::unique_ptr<PlayerHost> host_;
    std::unique_ptr<PlayerRenderer> renderer_;
    std::unique_ptr<StageColourProbe> stageProbe_;
    std::vector<Rect> mirrorMonitors_;
    std::unique_ptr<TfrmProgress> progress_;
    std::unique_ptr<ui::WindowClass> class_;
    win32::UniqueHandle InstanceMutex;
    win32::UniqueHandle RuntimeMutex;
    ui::UniqueCursor customCursor_;
    std::unique_ptr<ui::Timer> windowTimer_;
    std::unique_ptr<ui::Timer> Timer1;

    MovieHeader MovieHeader_;
    float MovieFrameRate = 12.0f;
    int MonitorNumber = -1;
    RECT MonitorRect{};
    RECT WorkAreaRect{};
    std::string EngineFile;
    std::string EngineFolder;
    std::string RuntimeDir; // with a trailing "\"
    std::string RuntimeMarkerName;
    std::string InitialDir;
    std::string BeforeShowCommand;
    bool playerVersion6_ = false;
    bool playerVersion8_ = false;
    bool setUpStopped_ = false;
    bool runtimeFolderMade_ = false;
    bool startupDone_ = false;
    bool closing_ = false;
    bool destroyed_ = false;
    bool shown_ = false;
    bool splashShowing_ = false;

    // The player's side of the window (tfrm_main_host.cpp).
    bool HandleHostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT BaseProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    void SubclassApplicationWindow();
    void OpenMirrorWindows();
    void HostPlayerInWindow();
    void MatchBackgroundToDisplay();
    void ProbeBackgroundColor();
    void HookPlayerMessages();
    void HandOverToWindowlessDrawing();
    void ApplyTransparency();
    void NotifyPlayerOfClose();
    void FreePlayerBuffers();
    bool OpaqueWay() const;
    Rect ContentArea() const;
    PlayerInputConditions InputConditions(std::optional<Point> pointer) const;
    RenderFrameState FrameState() const;
    BoundsFunctionCall BoundsFunction() const;
    std::optional<Rect> RunFullScreenBoundsFunction();
    void SizePlayerToWindow();
    void ReleasePlayerHost();

    COLORREF WantedBackgroundColor = 0;
    std::uint32_t StageColor = 0; // red in the high byte, as the player gives it
    COLORREF KeyColor = 0;
    bool FramePainting = false;
    bool messagesHooked_ = false;
    bool inBaseProcedure_ = false;

    // The parts of the engine around the window, created once the window exists (CreateParts) and
    // declared last, so that they go before everything they were handed.
    std::unique_ptr<PasswordPrompt> password_;
    std::unique_ptr<InstallerFallback> installer_;
    std::unique_ptr<WindowStates> states_;
    std::unique_ptr<WindowSkin> skin_;
    std::unique_ptr<CaptionButtons> caption_;
    std::unique_ptr<ContextMenu> menu_;
    std::unique_ptr<TrayAndSound> tray_;
    std::unique_ptr<SetupDialog> setup_;
    std::unique_ptr<MessageChannel> channel_;
    std::unique_ptr<ExternalPrograms> programs_;
    std::unique_ptr<PluginHost> plugins_;
    std::unique_ptr<MovieNotifications> notifications_;
    std::unique_ptr<MovementModes> movement_;
    std::unique_ptr<HookBridge> hookBridge_;
};

} // namespace vt
