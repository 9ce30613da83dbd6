/*
 * Ties the plug-in table, the host callback and the add-ons to the window, player and settings.
 * Private adapters stand behind it: one answers plug-in calls, one shows loading errors, one
 * carries out add-on commands. The order is ReadPluginList, LoadPlugins, AfterSetUp, then the
 * first paint, which leads through a posted message to AfterShow. UnloadPlugins ends the session,
 * and the destructor calls it as well.
 */
#include "commands/plugins/plugin_host.h"

#include "commands/plugins/add_on.h"
#include "commands/plugins/add_on_library_win.h"
#include "commands/programs/program_launcher_win.h"
#include "win32/text.h"

namespace vt {

// The engine as the host callback shows it to the plug-ins.
class PluginHost::Services : public PluginHostServices, private PluginVariables {
public:
    // The constructing thread is taken as the UI thread, so the plug-in host has to be created
    // there or the variable codes will be refused. The player is kept as a reference to its slot,
    // so one created later is seen.
    Services(HWND window, const PlayerSlot& player, MemoryFileTable& memoryFiles,
             std::function<bool()> isFullScreen)
        : window_(window), player_(player), memoryFiles_(memoryFiles), isFullScreen_(std::move(isFullScreen)),
          uiThread_(::GetCurrentThreadId()) {}

    // The engine has no window of its own besides the main window, which owns the taskbar button.
    std::uintptr_t ApplicationWindow() override {
        return reinterpret_cast<std::uintptr_t>(::GetAncestor(window_, GA_ROOTOWNER));
    }
    std::uintptr_t MainWindow() override { return reinterpret_cast<std::uintptr_t>(window_); }
    bool IsFullScreen() override { return isFullScreen_ && isFullScreen_(); }
    std::uintptr_t PlayerInterface() override {
        return player_ ? reinterpret_cast<std::uintptr_t>(player_->Dispatch()) : 0;
    }
    PluginVariables& Variables() override { return *this; }
    MemoryFileTable& MemoryFiles() override { return memoryFiles_; }
    bool OnUiThread() override { return ::GetCurrentThreadId() == uiThread_; }

private:
    std::optional<std::string> GetVariable(std::string_view name) override {
        if (!player_) return std::nullopt;
        return win32::WideToAnsi(player_->GetVariable(win32::AnsiToWide(name)));
    }
    void SetVariable(std::string_view name, std::string_view value) override {
        if (player_) player_->SetVariable(win32::AnsiToWide(name), win32::AnsiToWide(value));
    }

    HWND window_;
    const PlayerSlot& player_;
    MemoryFileTable& memoryFiles_;
    std::function<bool()> isFullScreen_;
    DWORD uiThread_;
};

// The loading errors, as plain message boxes with the product's title.
class PluginHost::Messages : public PluginMessages {
public:
    Messages(HWND window, const EngineSettings& settings) : window_(window), settings_(settings) {}
    void Show(const std::string& text) override {
        ::MessageBoxW(window_, win32::AnsiToWide(text).c_str(), win32::AnsiToWide(settings_.Title()).c_str(),
                      MB_OK);
    }

private:
    HWND window_;
    const EngineSettings& settings_;
};

// What an add-on needs: the custom menu items it clears, libraries and programs.
class PluginHost::AddOns : public AddOnHost {
public:
    explicit AddOns(CommandState& commands) : commands_(commands) {}
    void ClearCustomMenuItems() override { commands_.CustomItems.Clear(); }
    void RunLibrary(const std::string& path, std::uintptr_t window, const std::string& parameters) override {
        RunAddOnLibrary(path, reinterpret_cast<HWND>(window), parameters);
    }
    void StartProgram(const std::string& commandLine) override { launcher_.Start(commandLine); }

private:
    CommandState& commands_;
    Win32ProgramLauncher launcher_;
};

// Members are built in the header's order: the services exist before the binding publishes them,
// and the system and messages before the table that uses them.
PluginHost::PluginHost(HWND window, const EngineSettings& settings, const std::string& runtimeDir,
                       const PlayerSlot& player, MemoryFileTable& memoryFiles, CommandState& commands,
                       std::function<bool()> isFullScreen)
    : window_(window), settings_(settings), runtimeDir_(runtimeDir), commands_(commands),
      services_(std::make_unique<Services>(window, player, memoryFiles, std::move(isFullScreen))),
      messages_(std::make_unique<Messages>(window, settings)), binding_(*services_),
      system_(HostCallbackBinding::Function()), table_(system_, *messages_) {}

// Unloads in the body, before the members are destroyed, so a library that calls back while it is
// being freed still finds the engine bound.
PluginHost::~PluginHost() {
    UnloadPlugins();
}

// LoadPlugins works from the list filled here, so calling that one first would hand the table an
// empty list.
void PluginHost::ReadPluginList() {
    list_ = ParseCommandPrefixTable(settings_);
}

void PluginHost::LoadPlugins() {
    table_.LoadPlugins(list_, runtimeDir_);
}

void PluginHost::AfterSetUp() {
    // Set before the plug-ins run, so a paint that comes while their export is busy already counts
    // as the first.
    setUpDone_ = true;
    table_.CallPluginEvent(kPluginBeforeShowExport);
}

void PluginHost::WindowPainted() {
    // Paints before AfterSetUp are ignored, and the second flag lets a single message out. Posting
    // lets the current paint finish before AfterShow runs.
    if (!setUpDone_ || afterShowPosted_) return;
    afterShowPosted_ = true;
    ::PostMessageW(window_, kAfterShowMessage, 0, 0);
}

void PluginHost::AfterShow() {
    table_.CallPluginEvent(kPluginAfterShowExport);
}

// Also runs from the destructor, where an escaping exception would end the program.
void PluginHost::UnloadPlugins() {
    try {
        table_.UnloadPlugins();
    } catch (...) {
        // A message that could not be shown; the libraries are freed all the same.
    }
}

bool PluginHost::RunPluginHooks(std::string& text) {
    return table_.RunPluginHooks(text);
}

void PluginHost::RunAddOn(HWND window, std::string_view commandLine) {
    AddOns host(commands_);
    // The qualifier is needed: inside the class the plain name would find this member, which hides
    // the free function.
    vt::RunAddOn(reinterpret_cast<std::uintptr_t>(window), commandLine, runtimeDir_, host);
}

} // namespace vt
