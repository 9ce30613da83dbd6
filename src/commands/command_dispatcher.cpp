/*
 * Runs the text commands a Flash movie sends: a command word and its arguments enter through
 * PlayerFSCommand, and Dispatch chooses the route. Prefixed text goes to RunExternal, other exec
 * text to DDE or a program launch, and the rest is looked up in kMainTable. Handlers act on
 * target_, keep settings in state_ and answer the movie by writing to variables named in its
 * arguments, whose items count from 1. One pair depends on order: GetWindowRectangle reads the
 * list that the last GetNrWindows left in windowRects_.
 */
#include "commands/command_dispatcher.h"

#include "commands/arg_items.h"
#include "commands/command_text.h"
#include "commands/registry_commands.h"
#include "commands/underscore_escapes.h"

#include <array>

namespace vt {

namespace {

// Checked in this order; the first two are the waiting forms.
constexpr std::array<std::pair<std::u16string_view, std::size_t>, 4> kPrefixes = {
    {{u"wcommandw:", 10}, {u"ww:", 3}, {u"wcommand:", 9}, {u"w:", 2}}};

// Length alone tells the forms apart, since the four prefixes have the different lengths 10, 3, 9
// and 2. A new prefix needs a length of its own, or this test must change.
bool IsWaitingPrefix(std::size_t length) {
    return length == 10 || length == 3;
}

std::u16string Decimal(std::int64_t value) {
    return DecimalText(value);
}

} // namespace

// clang-format off
const CommandDispatcher::Entry CommandDispatcher::kMainTable[] = {
    {"setmovement", "", Reads::Received, &CommandDispatcher::SetMovement},
    {"getmovement", "", Reads::Received, &CommandDispatcher::GetMovement},
    {"addmenuitems", "", Reads::Received, &CommandDispatcher::AddMenuItems},
    {"delmenuitems", "", Reads::Received, &CommandDispatcher::DelMenuItems},
    {"checkmenuitems", "", Reads::Received, &CommandDispatcher::CheckMenuItems},
    {"uncheckmenuitems", "", Reads::Received, &CommandDispatcher::UncheckMenuItems},
    {"renmenuitem", "", Reads::Received, &CommandDispatcher::RenMenuItem},
    {"morpheus", "", Reads::Received, nullptr, {}, {}, {}, false, true},
    {"fas.win.clicktomove", "quorlith.dragwindow", Reads::Working, &CommandDispatcher::ClickToMove},
    {"fas.win.setrect", "quorlith.setrect", Reads::Working, &CommandDispatcher::SetRect},
    {"fas.win.setwh", "quorlith.setsize", Reads::Working, &CommandDispatcher::SetSize},
    {"fas.win.setxy", "quorlith.setpos", Reads::Working, &CommandDispatcher::SetPos},
    {"fas.win.hide", "quorlith.hide", Reads::Nothing, &CommandDispatcher::Hide},
    {"fas.win.show", "quorlith.show", Reads::Nothing, &CommandDispatcher::Show},
    {"fas.win.ontop", "quorlith.stayontop", Reads::Working, &CommandDispatcher::StayOnTop},
    {"setplayerbehavior", "", Reads::Working, &CommandDispatcher::SetPlayerBehavior},
    {"fas.win.pos", "quorlith.windowpos", Reads::Working, &CommandDispatcher::WindowPos},
    {"fas.win.getrect", "quorlith.getrect", Reads::Working, &CommandDispatcher::GetRect},
    {"fas.win.getxy", "quorlith.getpos", Reads::Working, &CommandDispatcher::GetPos},
    {"quorlith.getcursorpos", "", Reads::Working, &CommandDispatcher::GetCursorPos},
    {"quorlith.getmousebuttons", "", Reads::Working, &CommandDispatcher::GetMouseButtons},
    {"fas.win.getwh", "quorlith.getsize", Reads::Working, &CommandDispatcher::GetSize},
    {"fas.event.spritebound", "quorlith.setboundsfunction", Reads::Working, &CommandDispatcher::SetBoundsFunction},
    {"fullscreen", "", Reads::Received, &CommandDispatcher::FullScreen},
    {"allowscale", "", Reads::Received, &CommandDispatcher::AllowScale},
    {"togglefullscreen", "", Reads::Nothing, &CommandDispatcher::ToggleFullScreen},
    {"quit", "", Reads::Nothing, &CommandDispatcher::Quit},
    {"joystick1disabled", "", Reads::Nothing, nullptr, {}, {}, &CommandState::Joystick1Disabled, true},
    {"joystick2disabled", "", Reads::Nothing, nullptr, {}, {}, &CommandState::Joystick2Disabled, true},
    {"joystick1enabled", "", Reads::Nothing, nullptr, {}, {}, &CommandState::Joystick1Disabled, false},
    {"joystick2enabled", "", Reads::Nothing, nullptr, {}, {}, &CommandState::Joystick2Disabled, false},
    {"balloon", "", Reads::Working, &CommandDispatcher::Balloon},
    {"getdesktoprectangle", "", Reads::Working, &CommandDispatcher::GetDesktopRectangle},
    {"getworkarea", "", Reads::Working, &CommandDispatcher::GetWorkArea},
    {"getplayerrectangle", "", Reads::Working, &CommandDispatcher::GetPlayerRectangle},
    {"getnrwindows", "", Reads::Working, &CommandDispatcher::GetNrWindows},
    {"getwindowrectangle", "", Reads::Working, &CommandDispatcher::GetWindowRectangle},
    {"moveplayerto", "", Reads::Working, &CommandDispatcher::MovePlayerTo},
    {"moveplayerby", "", Reads::Working, &CommandDispatcher::MovePlayerBy},
    {"trace", "", Reads::Nothing, &CommandDispatcher::Trace},
    {"setup", "", Reads::Nothing, &CommandDispatcher::Setup},
    {"minimize", "", Reads::Nothing, &CommandDispatcher::Minimize},
    {"restore", "", Reads::Nothing, &CommandDispatcher::Restore},
    {"setdragnotification", "", Reads::Working, nullptr, &CommandState::DragNotificationVar},
    {"setdragnotificationkey", "", Reads::Working, nullptr, {}, &CommandState::DragNotificationKey},
    {"setwidthnotification", "", Reads::Working, nullptr, &CommandState::WidthNotificationVar},
    {"setheightnotification", "", Reads::Working, nullptr, &CommandState::HeightNotificationVar},
    {"setresizenotificationkey", "", Reads::Working, nullptr, {}, &CommandState::ResizeNotificationKey},
    {"setdocknotification", "", Reads::Working, nullptr, &CommandState::DockNotificationVar},
    {"setdocknotificationkey", "", Reads::Working, nullptr, {}, &CommandState::DockNotificationKey},
    {"setmovenotificationhorizontal", "", Reads::Working, nullptr, &CommandState::MoveNotificationHorizontalVar},
    {"setmovenotificationvertical", "", Reads::Working, nullptr, &CommandState::MoveNotificationVerticalVar},
    {"setmovenotificationkey", "", Reads::Working, nullptr, {}, &CommandState::MoveNotificationKey},
    {"setmenunotification", "", Reads::Working, &CommandDispatcher::SetMenuNotification},
};
// clang-format on

std::size_t CommandDispatcher::ExternalPrefixLength(std::u16string_view args) {
    // At most one prefix can match, as each ends in its only colon. "WW:setup" gives 3, which
    // leaves "setup" to run; 0 tells the caller that there is no prefix.
    for (const auto& [prefix, length] : kPrefixes)
        if (StartsWithIgnoreCase(args, prefix)) return length;
    return 0;
}

// Follows the order of the table, with an alias straight after its name. Entries without an alias
// add one string, so no empty name gets into the list.
std::vector<std::string_view> CommandDispatcher::MainTableNames() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kMainTable) {
        names.push_back(entry.name);
        if (!entry.alias.empty()) names.push_back(entry.alias);
    }
    return names;
}

// Kept by hand beside the if chain of RunExternal, so a word added there has to be added here as
// well. The names with a colon, and "fullscreen", are matched there as prefixes; the others must
// match the whole text.
std::vector<std::string_view> CommandDispatcher::ExternalTableNames() {
    return {"quit",
            "setup",
            "minimize",
            "fullscreen",
            "nofullscreen",
            "writereg:",
            "readreg:",
            "writevars:",
            "readvars:",
            "setcaption:",
            "disablepredefinedmovement",
            "enablepredefinedmovement"};
}

// Only the command word is trimmed and lowered, because the main table compares its lower-case
// names exactly; the arguments keep their case and spaces. The conversions stand inside the try
// too, since an exception leaving a noexcept function would end the process.
void CommandDispatcher::PlayerFSCommand(std::u16string_view command, std::u16string_view args) noexcept {
    try {
        Dispatch(std::string(TrimText(AsciiLower(codePage_.FromUtf16(command)))), std::u16string(args));
    } catch (...) {
        // A command that fails is dropped; the movie gets no reply and the window stays usable.
    }
}

// An "exec" or "do" whose text has a prefix runs an external command. An "exec" without one is
// offered to DDE and then run as a program, while a "do" without one is looked up in the main
// table like any other word.
void CommandDispatcher::Dispatch(std::string command, std::u16string args) {
    const bool exec = command == "exec";
    std::size_t prefix = 0;
    if (exec) {
        prefix = ExternalPrefixLength(args);
        // Decoding is tried only when the raw text shows no prefix, so a text that already has one
        // keeps its underscores as they are.
        if (prefix == 0 && target_.FlashVersion() >= kEscapingPlayerVersion) {
            // The escapes are undone on the ANSI text; a text without escapes keeps its UTF-16 form.
            const std::string ansi = codePage_.FromUtf16(args);
            const std::string decoded = DecodeUnderscoreEscapes(ansi, 1, codePage_);
            if (decoded != ansi) args = codePage_.ToUtf16(decoded);
            // Searched again because decoding can bring a prefix to light. The decoded text also
            // stays in args for the DDE and program route below.
            prefix = ExternalPrefixLength(args);
        }
    }
    // This is where "do" gets its prefix search, without any underscore decoding.
    if (prefix == 0 && (exec || command == "do")) prefix = ExternalPrefixLength(args);
    if (prefix >= 1) {
        const bool waiting = IsWaitingPrefix(prefix);
        // The short forms reply before the command runs, the waiting forms skip this reply:
        // "w:setup" replies 1 and then runs "setup", "ww:setup" just runs it.
        if (!waiting) target_.ReplyToSender(1);
        RunExternal(args.substr(prefix), waiting);
        return;
    }
    if (exec) {
        if (!target_.TryDdeCommand(args)) target_.RunProgram(args);
        return;
    }
    // The command is handed over by value because the morpheus entry rewrites it during the
    // lookup.
    RunMainTable(std::move(command), args);
}

// Plug-in hooks see the text first, and a true from them ends the command. After that the words
// are matched on the lowered copy while the arguments are cut from the original, so captions and
// registry values keep their case. This relies on both texts having the same length. A text that
// matches no branch is dropped.
void CommandDispatcher::RunExternal(std::u16string text, bool waiting) {
    if (target_.RunPluginHooks(text)) return;
    const std::u16string lower = AsciiLower(text);
    const std::u16string_view view = text;
    if (lower == u"quit") {
        target_.CloseMainForm();
    } else if (lower == u"setup") {
        target_.OpenSetupDialog();
    } else if (lower == u"minimize") {
        target_.PostWindowCommand(kMinimizeCommandId);
    } else if (lower.starts_with(u"fullscreen")) {
        // 10 is the length of "fullscreen". For "fullscreen,800,600" the rest is ",800,600" and
        // ApplyResolution gets "800,600"; a rest that does not begin with a comma is ignored, and
        // full screen is entered all the same.
        std::u16string_view rest = view.substr(10);
        if (rest.starts_with(u',')) ApplyResolution(rest.substr(1));
        EnterFullScreenIfInactive();
    } else if (lower == u"nofullscreen") {
        target_.SetFullScreen(false);
    } else if (lower.starts_with(u"writereg:")) {
        WriteRegCommand(registry_, codePage_.FromUtf16(view.substr(9)), !waiting);
    } else if (lower.starts_with(u"readreg:")) {
        std::string reply = ReadRegCommand(registry_, codePage_.FromUtf16(view.substr(8)));
        // An empty reply stores nothing, so whatever the table holds under this name is left as it
        // was.
        if (!reply.empty()) memoryFiles_.StoreMemoryFile(kReadRegReplyName, reply);
    } else if (lower.starts_with(u"writevars:") || lower.starts_with(u"readvars:")) {
        // Recognised; the engine keeps no variables files.
    } else if (lower.starts_with(u"setcaption:")) {
        target_.SetCaption(view.substr(11));
    } else if (lower == u"disablepredefinedmovement") {
        state_.PredefinedMovementDisabled = true;
    } else if (lower == u"enablepredefinedmovement") {
        state_.PredefinedMovementDisabled = false;
    }
}

// Walks the table once from the top and stops after the first entry that matches. Both received
// and working start as the same text; they differ only after a morpheus entry, when working holds
// the part behind the command word and received still holds all of it.
void CommandDispatcher::RunMainTable(std::string command, const std::u16string& received) {
    std::u16string working = received;
    for (const Entry& entry : kMainTable) {
        // An empty alias has to be passed over, or an empty command would match the first entry
        // that has none.
        if (command != entry.name && (entry.alias.empty() || command != entry.alias)) continue;
        if (entry.redispatches) {
            // morpheus: "command arguments" becomes the command for the entries below this one.
            const std::size_t space = received.find(u' ');
            if (space == std::u16string::npos) {
                // An emptied command matches none of the entries below, so a text without a space
                // ends the lookup with nothing run.
                command.clear();
                working = received;
            } else {
                // From "fas.win.setxy 10,20" the command becomes "fas.win.setxy" and working
                // becomes "10,20". Only the first space splits, so later ones stay in the
                // arguments.
                command = AsciiLower(codePage_.FromUtf16(std::u16string_view(received).substr(0, space)));
                working = received.substr(space + 1);
            }
            // The loop goes on rather than starting over, so a second morpheus inside the text
            // finds no entry and cannot loop.
            continue;
        }
        // Stays empty for an entry that reads nothing. Otherwise it is a view into received or
        // working, and both outlive the calls below.
        std::u16string_view args;
        if (entry.reads == Reads::Received) args = received;
        if (entry.reads == Reads::Working) args = working;
        // An entry uses whichever of these four members it fills and leaves the others null. Plain
        // settings therefore need no handler: a text entry stores its arguments whole, and a flag
        // entry stores the value given in the table.
        if (entry.run) (this->*entry.run)(args);
        if (entry.text) state_.*entry.text = args;
        if (entry.key) SetKeyCode(state_.*entry.key, args);
        if (entry.flag) state_.*entry.flag = entry.flagValue;
        return;
    }
}

// Takes width, height and an optional depth, and changes state only for a new, non-zero size. With
// 800 by 600 at depth 16 in force, the items 800 and 600 give depth 0, which does not count as a
// difference, so nothing happens; 1024 and 768 are accepted and stored with depth 0.
void CommandDispatcher::ApplyResolution(std::u16string_view args) {
    const std::int32_t width = ArgNumberOrVariable(args, 1, target_);
    const std::int32_t height = ArgNumberOrVariable(args, 2, target_);
    const std::int32_t depth = ArgItemCount(args) >= 3 ? ArgNumberOrVariable(args, 3, target_) : 0;
    const bool differs = width != state_.FullScreenWidth || height != state_.FullScreenHeight ||
                         (depth != state_.FullScreenDepth && depth != 0);
    if (!differs || width == 0 || height == 0) return;
    state_.FullScreenMode = -1;
    // Full screen is left while the old size is still stored. Both callers then call
    // EnterFullScreenIfInactive, which enters it again with the new values in place.
    if (target_.IsFullScreen()) target_.SetFullScreen(false);
    state_.FullScreenWidth = width;
    state_.FullScreenHeight = height;
    state_.FullScreenDepth = depth;
}

void CommandDispatcher::EnterFullScreenIfInactive() {
    if (!target_.IsFullScreen()) target_.SetFullScreen(true);
}

// The key is read from the ANSI form of the text, as the movie's single-character keys are meant.
void CommandDispatcher::SetKeyCode(std::int32_t& field, std::u16string_view text) {
    // A text that gives no key code leaves the earlier key in force.
    if (auto code = KeyCodeFromText(codePage_.FromUtf16(text))) field = *code;
}

// Rectangle queries: done flag first, then left, top, right, bottom; written as left, right, top,
// bottom and the flag last.
void CommandDispatcher::WriteRect(std::u16string_view args, const Rect& rect) {
    target_.SetVariable(ArgItem(args, 2), Decimal(rect.left));
    target_.SetVariable(ArgItem(args, 4), Decimal(rect.right));
    target_.SetVariable(ArgItem(args, 3), Decimal(rect.top));
    target_.SetVariable(ArgItem(args, 5), Decimal(rect.bottom));
    // Because the flag comes last, a movie that waits for 1 here finds the four coordinates
    // already written.
    target_.SetVariable(ArgItem(args, 1), u"1");
}

// Shared by SetSize, SetPos and WindowPos. The bounds are set first, so that the capture bitmap is
// rebuilt with the window already in its new place.
void CommandDispatcher::PlaceWindow(const Rect& bounds) {
    target_.SetWindowBounds(bounds);
    target_.RebuildCaptureBitmap();
}

// Case, spaces and underscores in the mode do not matter: "Follow_The Mouse Cursor" is read as
// "followthemousecursor". An unknown mode changes nothing, and the values of modes other than the
// chosen one are kept.
void CommandDispatcher::SetMovement(std::u16string_view args) {
    const std::u16string mode = AsciiLower(RemoveChars(ArgItem(args, 1), u" _"));
    // Evaluated only by the three modes that take a value; a second item that is missing or no
    // whole number gives 5.
    auto value = [&] { return ParseWholeNumber(ArgItem(args, 2)).value_or(5); };
    if (mode == u"none") {
        state_.MovementMode = CommandState::MoveNone;
    } else if (mode == u"random") {
        state_.MovementMode = CommandState::MoveRandom;
    } else if (mode == u"ontopofotherwindows") {
        state_.MovementMode = CommandState::MoveOnTop;
        state_.OnTopValue = value();
    } else if (mode == u"bouncing") {
        state_.MovementMode = CommandState::MoveBouncing;
        state_.BounceValue = value();
        // Both steps start out equal to the value, so "bouncing" with 8 sets BounceValue,
        // BounceStepX and BounceStepY to 8.
        state_.BounceStepX = state_.BounceValue;
        state_.BounceStepY = state_.BounceValue;
    } else if (mode == u"followthemousecursor") {
        state_.MovementMode = CommandState::MoveFollowMouse;
        state_.FollowMouseValue = value();
    } else if (mode == u"throwing") {
        state_.MovementMode = CommandState::MoveThrowing;
    }
}

// The reverse of SetMovement: the variable named by item 1 gets the mode, the one named by item 2
// its value, or 0 for a mode without one. The names are indexed by the mode number, so their order
// must follow the mode constants of CommandState.
void CommandDispatcher::GetMovement(std::u16string_view args) {
    static constexpr std::array<std::u16string_view, 6> kNames = {
        u"none", u"random", u"ontopofotherwindows", u"bouncing", u"followthemousecursor", u"throwing"};
    const std::int32_t mode = state_.MovementMode;
    // Keeps the index within 0 to 5; a mode outside that range is reported as "none".
    const bool known = mode >= 0 && mode < static_cast<std::int32_t>(kNames.size());
    target_.SetVariable(ArgItem(args, 1), known ? kNames[static_cast<std::size_t>(mode)] : kNames[0]);
    std::int32_t value = 0;
    if (mode == CommandState::MoveOnTop) value = state_.OnTopValue;
    if (mode == CommandState::MoveBouncing) value = state_.BounceValue;
    if (mode == CommandState::MoveFollowMouse) value = state_.FollowMouseValue;
    target_.SetVariable(ArgItem(args, 2), Decimal(value));
}

void CommandDispatcher::AddMenuItems(std::u16string_view args) {
    // Items count from 1, so the loop includes ArgItemCount itself, and a text without items adds
    // nothing. The trim lets a list be written with spaces around its items.
    for (std::size_t i = 1; i <= ArgItemCount(args); ++i) state_.CustomItems.Add(TrimText(ArgItem(args, i)));
}

void CommandDispatcher::DelMenuItems(std::u16string_view args) {
    for (std::size_t i = 1; i <= ArgItemCount(args); ++i)
        state_.CustomItems.Remove(TrimText(ArgItem(args, i)));
}

void CommandDispatcher::CheckMenuItems(std::u16string_view args) {
    for (std::size_t i = 1; i <= ArgItemCount(args); ++i)
        state_.CustomItems.SetChecked(TrimText(ArgItem(args, i)), true);
}

void CommandDispatcher::UncheckMenuItems(std::u16string_view args) {
    for (std::size_t i = 1; i <= ArgItemCount(args); ++i)
        state_.CustomItems.SetChecked(TrimText(ArgItem(args, i)), false);
}

void CommandDispatcher::RenMenuItem(std::u16string_view args) {
    // Handles one pair for each command, unlike the list commands above; further items are
    // ignored.
    state_.CustomItems.Rename(TrimText(ArgItem(args, 1)), TrimText(ArgItem(args, 2)));
}

// The whole trimmed text must be "true" or "false" in either case; anything else leaves the
// setting as it is. StayOnTop and AllowScale follow the same rule.
void CommandDispatcher::ClickToMove(std::u16string_view args) {
    const std::u16string word = AsciiLower(TrimText(args));
    if (word == u"true") state_.ClickToMove = true;
    if (word == u"false") state_.ClickToMove = false;
}

// The items are edges, not a size: 10, 20, 110 and 220 make a window 100 wide and 200 high. Each
// may be a number or the name of a movie variable.
void CommandDispatcher::SetRect(std::u16string_view args) {
    Rect bounds;
    bounds.left = ArgNumberOrVariable(args, 1, target_);
    bounds.top = ArgNumberOrVariable(args, 2, target_);
    bounds.right = ArgNumberOrVariable(args, 3, target_);
    bounds.bottom = ArgNumberOrVariable(args, 4, target_);
    target_.SetWindowBounds(bounds);
}

void CommandDispatcher::SetSize(std::u16string_view args) {
    const std::int32_t width = ArgNumberOrVariable(args, 1, target_);
    const std::int32_t height = ArgNumberOrVariable(args, 2, target_);
    const Rect now = target_.WindowBounds();
    // The top-left corner stays put: with left at 100, a width of 300 puts the right edge at 400.
    PlaceWindow({now.left, now.top, ClampedAdd(now.left, width), ClampedAdd(now.top, height)});
}

void CommandDispatcher::SetPos(std::u16string_view args) {
    const std::int32_t x = ArgNumberOrVariable(args, 1, target_);
    const std::int32_t y = ArgNumberOrVariable(args, 2, target_);
    const Rect now = target_.WindowBounds();
    // Widened before subtracting, because edges at -2000000000 and 2000000000 lie 4000000000
    // apart, more than 32 bits hold. A window from 10 to 110 moved to x 50 ends at 150.
    const std::int64_t width = std::int64_t{now.right} - now.left;
    const std::int64_t height = std::int64_t{now.bottom} - now.top;
    PlaceWindow({x, y, ClampedAdd(x, width), ClampedAdd(y, height)});
}

void CommandDispatcher::Hide(std::u16string_view) {
    target_.ShowMainWindow(false);
}
void CommandDispatcher::Show(std::u16string_view) {
    target_.ShowMainWindow(true);
}

void CommandDispatcher::StayOnTop(std::u16string_view args) {
    const std::u16string word = AsciiLower(TrimText(args));
    if (word == u"true") target_.SetStayOnTop(true);
    if (word == u"false") target_.SetStayOnTop(false);
}

// Accepts a name or its digit, and an unknown one does nothing. The first switch to top or bottom
// records the state found, and "standardbehavior" brings it back however many switches lie
// between.
void CommandDispatcher::SetPlayerBehavior(std::u16string_view args) {
    const std::u16string behaviour = AsciiLower(RemoveChars(ArgItem(args, 1), u" _"));
    auto saveOnce = [&] {
        // A second switch must not save again, or the state set by the first would replace the
        // original one.
        if (state_.BehaviourSaved) return;
        state_.BehaviourSaved = true;
        state_.SavedStayOnTop = target_.StayOnTopState();
        state_.SavedAlwaysAtBottom = state_.AlwaysAtBottom;
    };
    if (behaviour == u"alwaysontop" || behaviour == u"1") {
        saveOnce();
        target_.AssignStayOnTopState(true);
        state_.AlwaysAtBottom = 0;
        target_.SetWindowZOrder(CommandTarget::ZOrder::TopMost);
    } else if (behaviour == u"alwaysatbottom" || behaviour == u"2") {
        saveOnce();
        target_.AssignStayOnTopState(false);
        target_.SetWindowZOrder(CommandTarget::ZOrder::Bottom);
        state_.AlwaysAtBottom = 1;
        target_.SetWindowZOrder(CommandTarget::ZOrder::Bottom);
    } else if (behaviour == u"standardbehavior" || behaviour == u"3") {
        // Clearing the flag lets the next switch record afresh. With nothing saved, the current
        // state is kept and only the window order below is applied again.
        if (state_.BehaviourSaved) {
            state_.BehaviourSaved = false;
            target_.AssignStayOnTopState(state_.SavedStayOnTop);
            state_.AlwaysAtBottom = state_.SavedAlwaysAtBottom;
        }
        target_.SetWindowZOrder(target_.StayOnTopState() ? CommandTarget::ZOrder::TopMost
                                                         : CommandTarget::ZOrder::NoTopMost);
    }
}

void CommandDispatcher::WindowPos(std::u16string_view args) {
    // Needs a name of its own, because the two views taken below point into this string.
    const std::u16string words = AsciiLower(TrimText(args));
    const std::u16string_view horizontal = ArgItem(words, 1);
    const std::u16string_view vertical = ArgItem(words, 2);
    const Rect screen = target_.ScreenRect();
    const Rect now = target_.WindowBounds();
    const std::int64_t width = std::int64_t{now.right} - now.left;
    const std::int64_t height = std::int64_t{now.bottom} - now.top;
    // Starting from the present position means that an unknown or missing word leaves its axis
    // where it is.
    std::int32_t x = now.left;
    std::int32_t y = now.top;
    if (horizontal == u"left") x = screen.left;
    // On a screen from 0 to 1920 a window 800 wide gets x = (1920 + 0 - 800) / 2 = 560, and
    // "right" would give 1120. The sum is formed in 64 bits, and adding 0 through ClampedAdd
    // brings it back to 32.
    if (horizontal == u"middle") x = ClampedAdd((std::int64_t{screen.right} + screen.left - width) / 2, 0);
    if (horizontal == u"right") x = ClampedAdd(screen.right, -width);
    if (vertical == u"top") y = screen.top;
    if (vertical == u"middle") y = ClampedAdd((std::int64_t{screen.bottom} + screen.top - height) / 2, 0);
    if (vertical == u"bottom") y = ClampedAdd(screen.bottom, -height);
    PlaceWindow({x, y, ClampedAdd(x, width), ClampedAdd(y, height)});
}

// Writes left, top, right and bottom to items 1 to 4 with no done flag, so its item numbers are
// one lower than those of the WriteRect queries.
void CommandDispatcher::GetRect(std::u16string_view args) {
    const Rect bounds = target_.WindowBounds();
    target_.SetVariable(ArgItem(args, 1), Decimal(bounds.left));
    target_.SetVariable(ArgItem(args, 2), Decimal(bounds.top));
    target_.SetVariable(ArgItem(args, 3), Decimal(bounds.right));
    target_.SetVariable(ArgItem(args, 4), Decimal(bounds.bottom));
}

void CommandDispatcher::GetPos(std::u16string_view args) {
    const Rect bounds = target_.WindowBounds();
    target_.SetVariable(ArgItem(args, 1), Decimal(bounds.left));
    target_.SetVariable(ArgItem(args, 2), Decimal(bounds.top));
}

void CommandDispatcher::GetCursorPos(std::u16string_view args) {
    const Point cursor = target_.CursorPos();
    target_.SetVariable(ArgItem(args, 1), Decimal(cursor.x));
    target_.SetVariable(ArgItem(args, 2), Decimal(cursor.y));
}

void CommandDispatcher::GetMouseButtons(std::u16string_view args) {
    auto state = [&](CommandTarget::MouseButton button) {
        return target_.IsMouseButtonDown(button) ? u"down" : u"up";
    };
    target_.SetVariable(ArgItem(args, 1), state(CommandTarget::MouseButton::Left));
    target_.SetVariable(ArgItem(args, 2), state(CommandTarget::MouseButton::Right));
}

void CommandDispatcher::GetSize(std::u16string_view args) {
    const Rect bounds = target_.WindowBounds();
    // The difference is taken in 64 bits and written as such, so edges far apart do not overflow.
    target_.SetVariable(ArgItem(args, 1), Decimal(std::int64_t{bounds.right} - bounds.left));
    target_.SetVariable(ArgItem(args, 2), Decimal(std::int64_t{bounds.bottom} - bounds.top));
}

void CommandDispatcher::SetBoundsFunction(std::u16string_view args) {
    const std::u16string_view function = ArgItem(args, 1);
    // Split at the last dot, so that a nested path stays whole: "_root.game.hit" gives the target
    // "_root.game" and the name "hit". A name without a dot clears the target, so that none is
    // left from an earlier command.
    const std::size_t dot = function.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        state_.BoundsFunctionTarget.clear();
        state_.BoundsFunctionName = function;
    } else {
        state_.BoundsFunctionTarget = function.substr(0, dot);
        state_.BoundsFunctionName = function.substr(dot + 1);
    }
    state_.BoundsFunctionArgument = ArgItem(args, 2);
}

// "false" leaves full screen and "true" enters it, which AlwaysFullScreen suppresses. Any other
// text is tried as a resolution, and full screen is entered even if that resolution is refused or
// the text is empty.
void CommandDispatcher::FullScreen(std::u16string_view args) {
    const std::u16string word = AsciiLower(TrimText(args));
    if (word == u"false") {
        target_.SetFullScreen(false);
    } else if (word == u"true") {
        if (!state_.AlwaysFullScreen) target_.SetFullScreen(true);
    } else {
        if (!word.empty()) ApplyResolution(word);
        EnterFullScreenIfInactive();
    }
}

void CommandDispatcher::AllowScale(std::u16string_view args) {
    const std::u16string word = AsciiLower(TrimText(args));
    // These are Flash's own scale modes: noScale keeps the movie at its size, showAll fits all of
    // it into the window.
    if (word == u"false") target_.SetPlayerScale(u"noScale");
    if (word == u"true") target_.SetPlayerScale(u"showAll");
}

void CommandDispatcher::ToggleFullScreen(std::u16string_view) {
    if (target_.IsFullScreen())
        target_.SetFullScreen(false);
    else if (!state_.AlwaysFullScreen)
        target_.SetFullScreen(true);
}

void CommandDispatcher::Quit(std::u16string_view) {
    target_.CloseMainForm();
}
void CommandDispatcher::Balloon(std::u16string_view args) {
    target_.ShowBalloon(MakeBalloonRecord(args));
}

void CommandDispatcher::GetDesktopRectangle(std::u16string_view args) {
    WriteRect(args, target_.ScreenRect());
}
void CommandDispatcher::GetWorkArea(std::u16string_view args) {
    WriteRect(args, target_.WorkAreaRect());
}
void CommandDispatcher::GetPlayerRectangle(std::u16string_view args) {
    WriteRect(args, target_.WindowBounds());
}

void CommandDispatcher::GetNrWindows(std::u16string_view args) {
    // Emptied before the query, so that after a failure GetWindowRectangle finds no list instead
    // of an old one. In that case neither variable is written, and the movie sees no done flag.
    windowRects_.clear();
    auto windows = target_.VisibleTopLevelWindows();
    if (!windows) return;
    windowRects_ = std::move(*windows);
    target_.SetVariable(ArgItem(args, 2), Decimal(static_cast<std::int64_t>(windowRects_.size())));
    target_.SetVariable(ArgItem(args, 1), u"1");
}

// Item 2 is an index from 1 into the list of the last GetNrWindows, so 3 reads element 2. The
// rectangle is the one stored at that time, even if the window has moved since. An index outside
// the list writes nothing, not even the flag in item 1.
void CommandDispatcher::GetWindowRectangle(std::u16string_view args) {
    const std::int32_t index = ArgNumberOrVariable(args, 2, target_);
    // The test for less than 1 comes first, so a negative index never reaches the unsigned cast.
    if (index < 1 || static_cast<std::size_t>(index) > windowRects_.size()) return;
    const Rect rect = windowRects_[static_cast<std::size_t>(index) - 1];
    target_.SetVariable(ArgItem(args, 3), Decimal(rect.left));
    target_.SetVariable(ArgItem(args, 5), Decimal(rect.right));
    target_.SetVariable(ArgItem(args, 4), Decimal(rect.top));
    target_.SetVariable(ArgItem(args, 6), Decimal(rect.bottom));
    target_.SetVariable(ArgItem(args, 1), u"1");
}

void CommandDispatcher::MovePlayerTo(std::u16string_view args) {
    state_.MoveTargetX = ArgNumberOrVariable(args, 1, target_);
    state_.MoveTargetY = ArgNumberOrVariable(args, 2, target_);
    target_.StartMoveRequest({state_.MoveTargetX, state_.MoveTargetY});
}

void CommandDispatcher::MovePlayerBy(std::u16string_view args) {
    const std::int32_t dx = ArgNumberOrVariable(args, 1, target_);
    const std::int32_t dy = ArgNumberOrVariable(args, 2, target_);
    // The step counts from where the window is now, not from an earlier target: at left 100, a dx
    // of 50 gives 150, and repeating it before the window has moved gives 150 again.
    const Rect now = target_.WindowBounds();
    state_.MoveTargetX = ClampedAdd(now.left, dx);
    state_.MoveTargetY = ClampedAdd(now.top, dy);
    target_.StartMoveRequest({state_.MoveTargetX, state_.MoveTargetY});
}

// "trace" is a command movies send that the engine knows and deliberately ignores.
void CommandDispatcher::Trace(std::u16string_view) {}

void CommandDispatcher::Setup(std::u16string_view) {
    target_.OpenSetupDialog();
}
void CommandDispatcher::Minimize(std::u16string_view) {
    target_.PostWindowCommand(kMinimizeCommandId);
}
void CommandDispatcher::Restore(std::u16string_view) {
    target_.RestoreApplication();
}

// Sets key and variable together, where the other notifications use separate commands. The key is
// read as a number or a variable here, not through SetKeyCode, so it is always overwritten.
void CommandDispatcher::SetMenuNotification(std::u16string_view args) {
    state_.MenuNotificationKey = ArgNumberOrVariable(args, 1, target_);
    state_.MenuNotificationVar = ArgItem(args, 2);
}

} // namespace vt
