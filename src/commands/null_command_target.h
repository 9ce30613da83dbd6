#pragma once

#include "commands/command_target.h"

namespace vt {

// A target that does nothing and answers every query with an empty value: no variables, version 0,
// no full screen, an empty window, no windows to enumerate. A base for targets that care about a few
// operations only.
class NullCommandTarget : public CommandTarget {
public:
    std::optional<std::u16string> GetVariable(std::u16string_view) override { return std::nullopt; }
    void SetVariable(std::u16string_view, std::u16string_view) override {}
    std::uint32_t FlashVersion() override { return 0; }
    void ReplyToSender(std::intptr_t) override {}
    bool RunPluginHooks(std::u16string&) override { return false; }
    bool TryDdeCommand(std::u16string_view) override { return false; }
    void RunProgram(std::u16string_view) override {}
    void CloseMainForm() override {}
    void OpenSetupDialog() override {}
    void PostWindowCommand(std::uint32_t) override {}
    void RestoreApplication() override {}
    void SetCaption(std::u16string_view) override {}
    bool IsFullScreen() override { return false; }
    void SetFullScreen(bool) override {}
    void SetStayOnTop(bool) override {}
    bool StayOnTopState() override { return false; }
    void AssignStayOnTopState(bool) override {}
    void SetWindowZOrder(ZOrder) override {}
    Rect WindowBounds() override { return {}; }
    void SetWindowBounds(const Rect&) override {}
    void ShowMainWindow(bool) override {}
    void RebuildCaptureBitmap() override {}
    void StartMoveRequest(Point) override {}
    void SetPlayerScale(std::u16string_view) override {}
    void ShowBalloon(const BalloonRecord&) override {}
    Rect ScreenRect() override { return {}; }
    Rect WorkAreaRect() override { return {}; }
    Point CursorPos() override { return {}; }
    bool IsMouseButtonDown(MouseButton) override { return false; }
    std::optional<std::vector<Rect>> VisibleTopLevelWindows() override { return std::nullopt; }
};

} // namespace vt
