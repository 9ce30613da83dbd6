#pragma once

#include "player/installer/installer_fallback_flow.h"
#include "win32/unique_handle.h"

#include <functional>
#include <windows.h>

namespace vt {

// The fallback's system on Win32: message boxes on the main window, the shell to run the installer and
// the browser, files in the system's temporary folder, the movie from the engine's resources. The
// player and the session's installer are the engine's, handed in as functions.
class Win32InstallerFallbackSystem : public InstallerFallbackSystem {
public:
    struct Engine {
        std::function<void()> freePlayer;
        std::function<bool()> createPlayer; // true when the version suffices
        std::function<bool()> hasPlayer;
        // The session's installer written into the temporary folder given: its path.
        std::function<std::optional<std::string>(const std::string& temporaryFolder)> extractInstaller;
    };

    // resources: the module holding "SUCCESSSWF"; browser: the program the page is opened with.
    Win32InstallerFallbackSystem(HWND owner, HINSTANCE resources, Engine engine,
                                 std::string browser = "iexplore.exe");

    bool Exists(const std::string& path) override;
    std::optional<std::string> Read(const std::string& path) override;
    bool Write(const std::string& path, const std::string& content) override;
    void FreePlayer() override { engine_.freePlayer(); }
    bool CreatePlayer() override { return engine_.createPlayer(); }
    bool HasPlayer() override { return engine_.hasPlayer(); }
    bool Confirm(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> ExtractInstaller() override {
        return engine_.extractInstaller(TemporaryFolder());
    }
    bool RunInstaller(const std::string& path) override;
    std::string TemporaryFolder() override;
    std::string SuccessMovie() override;
    bool StartBrowser(const std::string& parameter) override;
    bool BrowserEnded(std::chrono::milliseconds wait) override;
    void CloseBrowser() override { browserProcess_.Reset(); }
    void Sleep(std::chrono::milliseconds duration) override;
    void ProcessMessages() override;

private:
    HWND owner_;
    HINSTANCE resources_;
    Engine engine_;
    std::string browser_;
    win32::UniqueHandle browserProcess_;
};

// The shell's execution of a program with a handle to its process; an empty handle when it did not start.
win32::UniqueHandle StartProgram(const char* verb, const std::string& file, const std::string& parameters,
                                 int show);

} // namespace vt
