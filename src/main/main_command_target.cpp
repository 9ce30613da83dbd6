#include "main/main_command_target.h"

#include "win32/late_com.h"
#include "win32/rect.h"
#include "win32/text.h"
#include "win32/unique_bstr.h"

#include <algorithm>
#include <limits>

namespace vt {
namespace {

std::wstring Wide(std::u16string_view text) {
    return win32::ToWide(text);
}

// A rectangle's extent as a window size: never negative, never beyond what SetWindowPos takes.
int Extent(std::int32_t from, std::int32_t to) {
    const std::int64_t extent = std::int64_t{to} - from;
    return static_cast<int>(std::clamp<std::int64_t>(extent, 0, std::numeric_limits<int>::max()));
}

// A failure to grow the list ends the enumeration as a failed one; nothing is thrown through it.
BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM data) noexcept {
    if (!::IsWindowVisible(window)) return TRUE;
    RECT r{};
    if (!::GetWindowRect(window, &r)) return TRUE;
    try {
        reinterpret_cast<std::vector<Rect>*>(data)->push_back(win32::FromRECT(r));
    } catch (...) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The player's GetVariable is called directly so that a call the player refuses can be told from an
// empty value.
std::optional<std::u16string> MainCommandTarget::GetVariable(std::u16string_view name) {
    if (!parts_.player) return std::nullopt;
    const UniqueBstr nameText(Wide(name));
    VARIANT args[1];
    late::VariantInit(&args[0]);
    args[0].vt = VT_BSTR;
    args[0].bstrVal = nameText.Get();
    UniqueVariant result;
    if (FAILED(parts_.player->CallMethod(L"GetVariable", args, result.Put()))) return std::nullopt;
    if (!result.ChangeType(VT_BSTR)) return std::nullopt;
    const BSTR text = (*result).bstrVal;
    return text ? win32::ToUtf16(std::wstring_view(text, late::SysStringLen(text))) : std::u16string();
}

void MainCommandTarget::SetVariable(std::u16string_view name, std::u16string_view value) {
    if (parts_.player) parts_.player->SetVariable(Wide(name), Wide(value));
}

std::uint32_t MainCommandTarget::FlashVersion() {
    return parts_.player ? parts_.player->FlashVersion() : 0;
}

void MainCommandTarget::ReplyToSender(std::intptr_t result) {
    // Does nothing when the message being handled was posted rather than sent.
    ::ReplyMessage(static_cast<LRESULT>(result));
}

// The plug-ins see the ANSI text; only a text they changed replaces the movie's own.
bool MainCommandTarget::RunPluginHooks(std::u16string& text) {
    if (!hooks_.runPluginHooks) return false;
    const std::string original = win32::Utf16ToAnsi(text);
    std::string ansi = original;
    const bool handled = hooks_.runPluginHooks(ansi);
    if (ansi != original) text = win32::AnsiToUtf16(ansi);
    return handled;
}

bool MainCommandTarget::TryDdeCommand(std::u16string_view args) {
    return hooks_.tryDdeCommand && hooks_.tryDdeCommand(win32::Utf16ToAnsi(args));
}

void MainCommandTarget::RunProgram(std::u16string_view commandLine) {
    if (hooks_.runProgram) hooks_.runProgram(win32::Utf16ToAnsi(commandLine));
}

// Posted, not run in place: the command arrives inside the player's own event, and closing the
// window destroys the player whose call is still on the stack.
void MainCommandTarget::CloseMainForm() {
    ::PostMessageW(parts_.window, WM_CLOSE, 0, 0);
}

void MainCommandTarget::OpenSetupDialog() {
    if (hooks_.openSetupDialog) hooks_.openSetupDialog();
}

void MainCommandTarget::PostWindowCommand(std::uint32_t id) {
    ::PostMessageW(parts_.window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void MainCommandTarget::RestoreApplication() {
    if (hooks_.restoreApplication) hooks_.restoreApplication();
}

void MainCommandTarget::SetCaption(std::u16string_view caption) {
    ::SetWindowTextW(parts_.window, Wide(caption).c_str());
    if (hooks_.captionChanged) hooks_.captionChanged(caption);
}

bool MainCommandTarget::IsFullScreen() {
    return hooks_.isFullScreen && hooks_.isFullScreen();
}

void MainCommandTarget::SetFullScreen(bool on) {
    if (hooks_.setFullScreen) hooks_.setFullScreen(on);
}

void MainCommandTarget::SetStayOnTop(bool on) {
    if (hooks_.setStayOnTop) hooks_.setStayOnTop(on);
}

bool MainCommandTarget::StayOnTopState() {
    return parts_.preferences && parts_.preferences->AlwaysOnTop == 1;
}

void MainCommandTarget::AssignStayOnTopState(bool on) {
    if (parts_.preferences) parts_.preferences->AlwaysOnTop = on ? 1 : 0;
}

void MainCommandTarget::SetWindowZOrder(ZOrder order) {
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND after = HWND_NOTOPMOST;
    switch (order) {
    case ZOrder::TopMost:
        after = HWND_TOPMOST;
        break;
    case ZOrder::NoTopMost:
        after = HWND_NOTOPMOST;
        break;
    case ZOrder::Bottom:
        after = HWND_BOTTOM;
        flags |= SWP_NOSENDCHANGING;
        break;
    }
    ::SetWindowPos(parts_.window, after, 0, 0, 0, 0, flags);
}

Rect MainCommandTarget::WindowBounds() {
    RECT r{};
    if (!::GetWindowRect(parts_.window, &r)) return {};
    return win32::FromRECT(r);
}

void MainCommandTarget::SetWindowBounds(const Rect& bounds) {
    if (hooks_.windowPlaced) hooks_.windowPlaced();
    ::SetWindowPos(parts_.window, nullptr, bounds.left, bounds.top, Extent(bounds.left, bounds.right),
                   Extent(bounds.top, bounds.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainCommandTarget::ShowMainWindow(bool visible) {
    ::ShowWindow(parts_.window, visible ? SW_SHOW : SW_HIDE);
}

void MainCommandTarget::RebuildCaptureBitmap() {
    if (hooks_.rebuildCaptureBitmap) hooks_.rebuildCaptureBitmap();
}

// Without the renderer that carries a move out with the next frame, the window moves at once.
void MainCommandTarget::StartMoveRequest(Point target) {
    if (hooks_.startMoveRequest) {
        hooks_.startMoveRequest(target);
        return;
    }
    ::SetWindowPos(parts_.window, nullptr, target.x, target.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainCommandTarget::SetPlayerScale(std::u16string_view scale) {
    if (parts_.player) parts_.player->SetScale(Wide(scale));
}

void MainCommandTarget::ShowBalloon(const BalloonRecord& balloon) {
    if (hooks_.showBalloon) hooks_.showBalloon(balloon);
}

Rect MainCommandTarget::ScreenRect() {
    if (parts_.screenRect) return parts_.screenRect();
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

Rect MainCommandTarget::WorkAreaRect() {
    if (parts_.workAreaRect) return parts_.workAreaRect();
    RECT work{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return ScreenRect();
    return win32::FromRECT(work);
}

Point MainCommandTarget::CursorPos() {
    POINT p{};
    if (!::GetCursorPos(&p)) return {};
    return {p.x, p.y};
}

bool MainCommandTarget::IsMouseButtonDown(MouseButton button) {
    const int key = button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON;
    return (::GetKeyState(key) & 0x8000) != 0;
}

std::optional<std::vector<Rect>> MainCommandTarget::VisibleTopLevelWindows() {
    std::vector<Rect> windows;
    // The callback never stops the walk except on failure, so a false answer is always one.
    if (!::EnumWindows(&CollectVisibleWindow, reinterpret_cast<LPARAM>(&windows))) return std::nullopt;
    return windows;
}

} // namespace vt
