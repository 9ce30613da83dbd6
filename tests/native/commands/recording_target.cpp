#include "recording_target.h"

#include <sstream>

namespace vt::testing {

namespace {

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

std::string Describe(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

std::optional<std::string> RecordingTarget::GetVariable(std::string_view name) {
    log.push_back("get " + std::string(name));
    auto found = variables.find(std::string(name));
    if (found == variables.end()) return std::nullopt;
    return found->second;
}

void RecordingTarget::SetVariable(std::string_view name, std::string_view value) {
    log.push_back("set " + std::string(name) + "=" + std::string(value));
    variables[std::string(name)] = value;
}

void RecordingTarget::ReplyToSender(std::intptr_t result) {
    log.push_back("reply " + std::to_string(result));
}

bool RecordingTarget::RunPluginHooks(std::string& text) {
    log.push_back("plugins " + text);
    if (!pluginReplacement.empty()) text = pluginReplacement;
    return pluginsHandle;
}

bool RecordingTarget::TryDdeCommand(std::string_view args) {
    log.push_back("dde " + std::string(args));
    return ddeForm;
}

void RecordingTarget::RunProgram(std::string_view commandLine) {
    log.push_back("run " + std::string(commandLine));
}
void RecordingTarget::PostWindowCommand(std::uint32_t id) {
    log.push_back("post " + std::to_string(id));
}
void RecordingTarget::SetCaption(std::string_view caption) {
    log.push_back("caption " + std::string(caption));
}

void RecordingTarget::SetFullScreen(bool on) {
    log.push_back("fullscreen " + OnOff(on));
    fullScreen = on;
}

void RecordingTarget::SetStayOnTop(bool on) {
    log.push_back("stayontop " + OnOff(on));
    stayOnTop = on;
}

void RecordingTarget::AssignStayOnTopState(bool on) {
    log.push_back("stayontopstate " + OnOff(on));
    stayOnTop = on;
}

void RecordingTarget::SetWindowZOrder(ZOrder order) {
    log.push_back(order == ZOrder::TopMost     ? "zorder topmost"
                  : order == ZOrder::NoTopMost ? "zorder notopmost"
                                               : "zorder bottom");
}

void RecordingTarget::SetWindowBounds(const Rect& newBounds) {
    log.push_back("bounds " + Describe(newBounds));
    bounds = newBounds;
}

void RecordingTarget::StartMoveRequest(Point target) {
    log.push_back("move " + std::to_string(target.x) + "," + std::to_string(target.y));
}

void RecordingTarget::SetPlayerScale(std::string_view scale) {
    log.push_back("scale " + std::string(scale));
}

void RecordingTarget::ShowBalloon(const BalloonRecord& b) {
    log.push_back("balloon flags=" + std::to_string(b.flags) + " timeout=" + std::to_string(b.timeoutMs) +
                  " info=" + std::to_string(b.infoFlags) + " text=" + b.text + " title=" + b.title);
}

std::vector<std::string> DescribeState(const CommandState& s) {
    std::vector<std::string> lines;
    auto add = [&](const char* name, const auto& value) {
        std::ostringstream out;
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
    for (const auto& item : s.CustomItems.Items()) {
        if (!menu.empty()) menu += "|";
        menu += (item.checked ? "[x]" : "") + item.caption;
    }
    add("CustomItems", menu);
    return lines;
}

} // namespace vt::testing
