#pragma once

#include "commands/command_state.h"
#include "commands/command_target.h"

#include <map>
#include <string>
#include <vector>

namespace vt::testing {

// The movie's UTF-16 texts as UTF-8 and back, so that tests read and write them as plain strings.
std::string Utf8(std::u16string_view text);
std::u16string Utf16(std::string_view utf8);

// Records every operation the dispatcher performs as one line of (UTF-8) text; queries answer from
// fields the test sets.
class RecordingTarget : public CommandTarget {
public:
    std::vector<std::string> log;

    std::uint32_t flashVersion = 0x000A0000;
    std::map<std::string, std::string> variables; // UTF-8
    bool pluginsHandle = false;
    std::string pluginReplacement; // when not empty, the plug-ins replace the text with it
    bool ddeForm = false;
    bool fullScreen = false;
    bool stayOnTop = false;
    Rect bounds{100, 50, 420, 290};
    Rect screen{0, 0, 1024, 768};
    Rect workArea{0, 40, 1024, 728};
    Point cursor{7, 9};
    bool leftDown = true;
    bool rightDown = false;
    std::optional<std::vector<Rect>> windows = std::vector<Rect>{{1, 2, 3, 4}, {-5, -6, 70, 80}};

    std::optional<std::u16string> GetVariable(std::u16string_view name) override;
    void SetVariable(std::u16string_view name, std::u16string_view value) override;
    std::uint32_t FlashVersion() override { return flashVersion; }
    void ReplyToSender(std::intptr_t result) override;
    bool RunPluginHooks(std::u16string& text) override;
    bool TryDdeCommand(std::u16string_view args) override;
    void RunProgram(std::u16string_view commandLine) override;
    void CloseMainForm() override { log.push_back("close"); }
    void OpenSetupDialog() override { log.push_back("setup"); }
    void PostWindowCommand(std::uint32_t id) override;
    void RestoreApplication() override { log.push_back("restore"); }
    void SetCaption(std::u16string_view caption) override;
    bool IsFullScreen() override { return fullScreen; }
    void SetFullScreen(bool on) override;
    void SetStayOnTop(bool on) override;
    bool StayOnTopState() override { return stayOnTop; }
    void AssignStayOnTopState(bool on) override;
    void SetWindowZOrder(ZOrder order) override;
    Rect WindowBounds() override { return bounds; }
    void SetWindowBounds(const Rect& bounds) override;
    void ShowMainWindow(bool visible) override { log.push_back(visible ? "show" : "hide"); }
    void RebuildCaptureBitmap() override { log.push_back("capture"); }
    void StartMoveRequest(Point target) override;
    void SetPlayerScale(std::u16string_view scale) override;
    void ShowBalloon(const BalloonRecord& balloon) override;
    Rect ScreenRect() override { return screen; }
    Rect WorkAreaRect() override { return workArea; }
    Point CursorPos() override { return cursor; }
    bool IsMouseButtonDown(MouseButton button) override {
        return button == MouseButton::Left ? leftDown : rightDown;
    }
    std::optional<std::vector<Rect>> VisibleTopLevelWindows() override { return windows; }
};

// One "Name=value" line per field of the state, for comparing before and after a command.
std::vector<std::string> DescribeState(const CommandState& state);

} // namespace vt::testing
