#pragma once

#include "commands/ansi_code_page_win.h"
#include "commands/command_state.h"
#include "commands/macro_folders_win.h"
#include "commands/memory_file_table.h"
#include "commands/path_macros.h"
#include "config/engine_settings.h"
#include "config/preferences.h"
#include "engine/command_line.h"
#include "engine/progress_window.h"
#include "main/main_commands.h"
#include "swf/movie_header.h"
#include "player/player_bounds_call.h"
#include "player/player_control.h"
#include "player/player_host.h"
#include "player/player_menu.h"
#include "player/player_renderer.h"
#include "player/stage_colour_probe.h"
#include "session/exe_appender.h"
#include "session/session_items.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/timer.h"
#include "ui/unique_handle.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

// The main window: it hosts the player and owns the settings, the session's items, the in-memory
// files, the runtime folder and the timers for the whole run.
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
    const UserPreferences& Preferences() const { return preferences_; }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnHandlerException() noexcept override {}

private:
    // Creation and the form's events.
    bool CreateParams();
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
    void WindowTimerTimer();
    void Timer1Timer();

    // The steps of parts of the engine that are not built yet. Each is called where the start-up or
    // shutdown order needs it and does nothing (or the least that keeps the run sound) until filled in.
    void SubclassApplicationWindow();
    bool RunPasswordPrompt();
    void ResetJoystickSwitches();
    void RecordDesktopBounds();
    void LookUpLayeredWindowFunctions();
    void OpenMirrorWindows();
    bool RunPlayerInstallerFallback();
    void InterceptPlayerImports();
    void InterceptUrlmonImports();
    void InterceptShlwapiImports();
    void InstallDrawingInterception();
    void HostPlayerInWindow();
    void MatchBackgroundToDisplay();
    void ProbeBackgroundColor();
    void HookPlayerMessages();
    void LoadSatelliteList();
    void ParseCommandPrefixTable();
    void LoadPlugIns();
    void UpdateWindowsStartupEntry();
    void RememberWaveOutVolume();
    void StartHookLibrary();
    void ConnectCommandDispatcher();
    void RunBeforeShowCommand(const std::string& command, HWND window);
    void HandOverToWindowlessDrawing();
    void ApplyTransparency();
    void SetUpDocking();
    void RunPlugInsAfterSetUp();
    void HideTaskbarButton();
    void StartBackgroundAudio();
    void ShowTrayAndDesktopIcons();
    void ApplySkin();
    void MapJoystick();
    void SendStartNotifications();
    void LeaveFullScreen();
    void NotifyPlayerOfClose();
    void OpenSetupDialog();
    void UnloadPlugIns();
    void ReleaseDirectDraw();
    void RemoveTaskSwitchHook();
    void StopMedia();
    void ClearMutedMark();
    void FreePlayerBuffers();
    void RemoveTrayIcon();
    void RemoveWToolsFiles();
    void StopHookLibrary();
    void RunMovementStep();
    bool IsFullScreen() const;
    // Tells the movie the player's new size in twips (the width and height notifications).
    void NotifyMovieOfSize(Size twips);
    void RunCustomItemAction(const std::string& caption);

    // The state the replacements of the player's system calls read (tfrm_main_intercept.cpp).
    void ConfigureInterception();
    void ReleaseInterception();
    void UpdateSoundMute();
    EngineMenuState EngineMenuStateNow() const;
    void RunExtraLine(std::uint32_t id);
    void RecordKey(UINT message, WPARAM key);

    CommandLine commandLine_;
    EngineSettings settings_;
    SessionItems items_;
    MemoryFileTable memoryFiles_;
    Win32MacroFolders macroFolders_;
    Win32AnsiCodePage codePage_;
    PathMacros pathMacros_{macroFolders_, codePage_};
    UserPreferences preferences_;
    // The commands' state, read by the parts they steer (tfrm_main_commands.cpp); the channel is
    // declared before the player so that it outlives the player's events.
    CommandState CommandState_;
    std::unique_ptr<MainCommands> Commands_;
    std::unique_ptr<PlayerControl> PlayerControl_;
    // The player's container and its painter use the player, so they are declared after it and go
    // first (tfrm_main_host.cpp).
    std::unique_ptr<PlayerHost> host_;
    std::unique_ptr<PlayerRenderer> renderer_;
    std::unique_ptr<StageColourProbe> stageProbe_;
    std::vector<Rect> mirrorMonitors_;
    std::unique_ptr<TfrmProgress> progress_;
    std::unique_ptr<ui::WindowClass> class_;
    ui::UniqueHandle InstanceMutex;
    ui::UniqueHandle RuntimeMutex;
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
    std::string preferencesKey_;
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
    bool OpaqueWay() const;
    Rect ContentArea() const;
    PlayerInputConditions InputConditions() const;
    RenderFrameState FrameState() const;
    BoundsFunctionCall BoundsFunction() const;
    std::optional<Rect> RunFullScreenBoundsFunction();
    void StartClickDrag();
    void SizePlayerToWindow();
    void ReleasePlayerHost();

    COLORREF WantedBackgroundColor = 0;
    std::uint32_t StageColor = 0; // red in the high byte, as the player gives it
    COLORREF KeyColor = 0;
    bool FramePainting = false;
    bool messagesHooked_ = false;
    bool inBaseProcedure_ = false;
};

} // namespace vt
