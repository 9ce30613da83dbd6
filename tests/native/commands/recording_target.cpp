/*
 * Stands in for the command target in tests by writing each call as one line of text to a log. A
 * few calls also update plain fields such as bounds or stayOnTop, and preset fields decide what
 * the plugin and DDE calls answer. Variables and log lines are held as UTF-8, so text is converted
 * by Utf8 and Utf16 on its way in and out. DescribeState turns a whole CommandState into
 * name=value lines, which makes states comparable as text.
 */
#include "recording_target.h"

#include <sstream>
#include <type_traits>

namespace vt::testing {

namespace {

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// The four numbers are the edges left, top, right, bottom, not a width and height.
std::string Describe(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600, and ++i consumes the second unit. The size test must come before text[i
        // + 1] is read. A lone surrogate falls through to the three-byte form, and Utf16 turns it
        // back into the same unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 + 6 bits: 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Expects well-formed UTF-8, because the sequence length is taken from the size of the lead byte
// alone and continuation bytes are masked without a check.
std::u16string Utf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1   ? lead
                          : length == 2 ? lead & 0x1F
                          : length == 3 ? lead & 0x0F
                                        : lead & 0x07;
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
        // The index may then step beyond the size, which simply ends the outer loop.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            // Reverses the pairing in Utf8: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D give
            // D83D and whose low ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::optional<std::u16string> RecordingTarget::GetVariable(std::u16string_view name) {
    // Logged before the lookup, so a request for a missing variable leaves a line as well.
    log.push_back("get " + Utf8(name));
    auto found = variables.find(Utf8(name));
    if (found == variables.end()) return std::nullopt;
    return Utf16(found->second);
}

void RecordingTarget::SetVariable(std::u16string_view name, std::u16string_view value) {
    log.push_back("set " + Utf8(name) + "=" + Utf8(value));
    // The value is kept, so a later GetVariable in the same test returns what a command has set.
    variables[Utf8(name)] = Utf8(value);
}

void RecordingTarget::ReplyToSender(std::intptr_t result) {
    log.push_back("reply " + std::to_string(result));
}

bool RecordingTarget::RunPluginHooks(std::u16string& text) {
    // The log gets the text as it arrived, before any replacement. An empty pluginReplacement
    // means the text is left alone, and the returned flag is independent of whether it was
    // replaced.
    log.push_back("plugins " + Utf8(text));
    if (!pluginReplacement.empty()) text = Utf16(pluginReplacement);
    return pluginsHandle;
}

bool RecordingTarget::TryDdeCommand(std::u16string_view args) {
    log.push_back("dde " + Utf8(args));
    // The arguments are not examined; the test chooses the answer beforehand through ddeForm.
    return ddeForm;
}

void RecordingTarget::RunProgram(std::u16string_view commandLine) {
    log.push_back("run " + Utf8(commandLine));
}
void RecordingTarget::PostWindowCommand(std::uint32_t id) {
    log.push_back("post " + std::to_string(id));
}
void RecordingTarget::SetCaption(std::u16string_view caption) {
    log.push_back("caption " + Utf8(caption));
}

void RecordingTarget::SetFullScreen(bool on) {
    log.push_back("fullscreen " + OnOff(on));
    fullScreen = on;
}

void RecordingTarget::SetStayOnTop(bool on) {
    log.push_back("stayontop " + OnOff(on));
    stayOnTop = on;
}

// Changes the same field as SetStayOnTop but logs a different word, so a test can tell which of
// the two was called.
void RecordingTarget::AssignStayOnTopState(bool on) {
    log.push_back("stayontopstate " + OnOff(on));
    stayOnTop = on;
}

void RecordingTarget::SetWindowZOrder(ZOrder order) {
    // The last arm takes every order that is neither TopMost nor NoTopMost.
    log.push_back(order == ZOrder::TopMost     ? "zorder topmost"
                  : order == ZOrder::NoTopMost ? "zorder notopmost"
                                               : "zorder bottom");
}

void RecordingTarget::SetWindowBounds(const Rect& newBounds) {
    log.push_back("bounds " + Describe(newBounds));
    bounds = newBounds;
}

// Only records the request: bounds stays as it was, so a test that needs the moved position has to
// set it.
void RecordingTarget::StartMoveRequest(Point target) {
    log.push_back("move " + std::to_string(target.x) + "," + std::to_string(target.y));
}

void RecordingTarget::SetPlayerScale(std::u16string_view scale) {
    log.push_back("scale " + Utf8(scale));
}

void RecordingTarget::ShowBalloon(const BalloonRecord& b) {
    log.push_back("balloon flags=" + std::to_string(b.flags) + " timeout=" + std::to_string(b.timeoutMs) +
                  " info=" + std::to_string(b.infoFlags) + " text=" + Utf8(b.text) +
                  " title=" + Utf8(b.title));
}

// The fields are listed by hand, so a field added to CommandState stays invisible in these lines
// until it gets its own add call. Keep names and order steady, since comparisons of the lines
// depend on both.
std::vector<std::string> DescribeState(const CommandState& s) {
    std::vector<std::string> lines;
    // A u16string has no usable stream output, so it is converted first. if constexpr discards the
    // branch that does not fit the type, which lets one lambda serve numbers, flags and both
    // string kinds. Flags print as 0 or 1.
    auto add = [&](const char* name, const auto& value) {
        std::ostringstream out;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>)
            out << name << "=" << Utf8(value);
        else
            out << name << "=" << value;
        lines.push_back(out.str());
    };
    add("MovementMode", s.MovementMode);
    add("OnTopValue", s.OnTopValue);
    add("BounceValue", s.BounceValue);
    add("FollowMouseValue", s.FollowMouseValue);
    add("BounceStepX", s.BounceStepX);
    add("BounceStepY", s.BounceStepY);
    add("PredefinedMovementDisabled", s.PredefinedMovementDisabled);
    add("ClickToMove", s.ClickToMove);
    add("MoveTargetX", s.MoveTargetX);
    add("MoveTargetY", s.MoveTargetY);
    add("AlwaysFullScreen", s.AlwaysFullScreen);
    add("FullScreenMode", s.FullScreenMode);
    add("FullScreenWidth", s.FullScreenWidth);
    add("FullScreenHeight", s.FullScreenHeight);
    add("FullScreenDepth", s.FullScreenDepth);
    add("AlwaysAtBottom", s.AlwaysAtBottom);
    add("SavedStayOnTop", s.SavedStayOnTop);
    add("SavedAlwaysAtBottom", s.SavedAlwaysAtBottom);
    add("BehaviourSaved", s.BehaviourSaved);
    add("BoundsFunctionTarget", s.BoundsFunctionTarget);
    add("BoundsFunctionName", s.BoundsFunctionName);
    add("BoundsFunctionArgument", s.BoundsFunctionArgument);
    add("Joystick1Disabled", s.Joystick1Disabled);
    add("Joystick2Disabled", s.Joystick2Disabled);
    add("DragNotificationVar", s.DragNotificationVar);
    add("DragNotificationKey", s.DragNotificationKey);
    add("WidthNotificationVar", s.WidthNotificationVar);
    add("HeightNotificationVar", s.HeightNotificationVar);
    add("ResizeNotificationKey", s.ResizeNotificationKey);
    add("DockNotificationVar", s.DockNotificationVar);
    add("DockNotificationKey", s.DockNotificationKey);
    add("MoveNotificationHorizontalVar", s.MoveNotificationHorizontalVar);
    add("MoveNotificationVerticalVar", s.MoveNotificationVerticalVar);
    add("MoveNotificationKey", s.MoveNotificationKey);
    add("MenuNotificationKey", s.MenuNotificationKey);
    add("MenuNotificationVar", s.MenuNotificationVar);
    std::string menu;
    // Flattens the menu into one line: a checked item "A" followed by an unchecked "B" becomes
    // "[x]A|B". The bar is added only once the text is no longer empty, so none leads the line.
    for (const auto& item : s.CustomItems.Items()) {
        if (!menu.empty()) menu += "|";
        menu += (item.checked ? "[x]" : "") + Utf8(item.caption);
    }
    add("CustomItems", menu);
    return lines;
}

} // namespace vt::testing
