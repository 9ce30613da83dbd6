#pragma once

#include "base/geometry.h"
#include "commands/ansi_code_page.h"
#include "commands/command_state.h"
#include "commands/command_target.h"
#include "commands/memory_file_table.h"
#include "commands/registry_roots.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The handler of the player's FSCommand event: the movie's vocabulary of commands.
//
// Text: the command name is converted to the ANSI code page, lower-cased (ASCII) and trimmed. The
// arguments stay UTF-16, as they came, through matching, item splitting, the movie's variables, menu
// captions and balloons; they are converted to the ANSI code page only where a narrow call takes them
// (the registry commands, key codes, the escapes of newer players), or by the target (plug-ins,
// programs). The arguments keep their case unless a command says otherwise.
//
// "exec" and "do" with a "wcommand:" (or "w:") prefix are external commands; the waiting forms
// "wcommandw:" and "ww:" keep the sender blocked until the command has finished. Any other "exec" is a
// DDE command or a program to start. Everything else is looked up in the main table in its order;
// "morpheus" re-dispatches its argument to the entries below it. Unknown commands are ignored.
class CommandDispatcher {
public:
    CommandDispatcher(CommandTarget& target, CommandState& state, MemoryFileTable& memoryFiles,
                      RegistryRoots& registry, const AnsiCodePage& codePage)
        : target_(target), state_(state), memoryFiles_(memoryFiles), registry_(registry),
          codePage_(codePage) {}

    // Never throws: a failing command is dropped and the window stays usable.
    void PlayerFSCommand(std::u16string_view command, std::u16string_view args) noexcept;

    // The rectangles found by the last "getnrwindows".
    const std::vector<Rect>& WindowRectList() const { return windowRects_; }

    // Length of an external-command prefix at the start of args (case-insensitive): "wcommandw:" 10,
    // "ww:" 3, "wcommand:" 9, "w:" 2, otherwise 0.
    static std::size_t ExternalPrefixLength(std::u16string_view args);

    // Every command name of the main table (aliases included), in table order.
    static std::vector<std::string_view> MainTableNames();
    // Every text of the external command table (after the prefix), in the order it is tried; those
    // ending in ":" and "fullscreen" are matched as the start of the text.
    static std::vector<std::string_view> ExternalTableNames();

private:
    enum class Reads { Received, Working, Nothing };
    // An entry runs a handler, or stores its argument text or key code in a field, or sets a flag.
    struct Entry {
        std::string_view name;
        std::string_view alias;
        Reads reads;
        void (CommandDispatcher::*run)(std::u16string_view args);
        std::u16string CommandState::*text = nullptr;
        std::int32_t CommandState::*key = nullptr;
        bool CommandState::*flag = nullptr;
        bool flagValue = false;
        bool redispatches = false; // morpheus
    };
    static const Entry kMainTable[];

    void Dispatch(std::string command, std::u16string args);
    void RunExternal(std::u16string text, bool waiting);
    void RunMainTable(std::string command, const std::u16string& received);
    void ApplyResolution(std::u16string_view args);
    void EnterFullScreenIfInactive();
    void SetKeyCode(std::int32_t& field, std::u16string_view text);
    void WriteRect(std::u16string_view args, const Rect& rect);
    void PlaceWindow(const Rect& bounds);

    // Main table entries.
    void SetMovement(std::u16string_view args);
    void GetMovement(std::u16string_view args);
    void AddMenuItems(std::u16string_view args);
    void DelMenuItems(std::u16string_view args);
    void CheckMenuItems(std::u16string_view args);
    void UncheckMenuItems(std::u16string_view args);
    void RenMenuItem(std::u16string_view args);
    void ClickToMove(std::u16string_view args);
    void SetRect(std::u16string_view args);
    void SetSize(std::u16string_view args);
    void SetPos(std::u16string_view args);
    void Hide(std::u16string_view args);
    void Show(std::u16string_view args);
    void StayOnTop(std::u16string_view args);
    void SetPlayerBehavior(std::u16string_view args);
    void WindowPos(std::u16string_view args);
    void GetRect(std::u16string_view args);
    void GetPos(std::u16string_view args);
    void GetCursorPos(std::u16string_view args);
    void GetMouseButtons(std::u16string_view args);
    void GetSize(std::u16string_view args);
    void SetBoundsFunction(std::u16string_view args);
    void FullScreen(std::u16string_view args);
    void AllowScale(std::u16string_view args);
    void ToggleFullScreen(std::u16string_view args);
    void Quit(std::u16string_view args);
    void Balloon(std::u16string_view args);
    void GetDesktopRectangle(std::u16string_view args);
    void GetWorkArea(std::u16string_view args);
    void GetPlayerRectangle(std::u16string_view args);
    void GetNrWindows(std::u16string_view args);
    void GetWindowRectangle(std::u16string_view args);
    void MovePlayerTo(std::u16string_view args);
    void MovePlayerBy(std::u16string_view args);
    void Trace(std::u16string_view args);
    void Setup(std::u16string_view args);
    void Minimize(std::u16string_view args);
    void Restore(std::u16string_view args);
    void SetMenuNotification(std::u16string_view args);

    CommandTarget& target_;
    CommandState& state_;
    MemoryFileTable& memoryFiles_;
    RegistryRoots& registry_;
    const AnsiCodePage& codePage_;
    std::vector<Rect> windowRects_;
};

// The wParam of the WM_COMMAND that the window-message channel turns into the Minimize action.
inline constexpr std::uint32_t kMinimizeCommandId = 142;

} // namespace vt
