/*
 * Checks that notices about dragging, resizing, docking, moving and menu choices reach the movie
 * as variable writes and key messages in a fixed order around the action they announce. A case
 * fills in the subscriptions, fires notices through a Notifier and compares the log. Parts without
 * a subscription are left out, but the action itself still runs. The tests at the end cover the
 * mark that is set while the engine sends a key, which RepeatEngineKey depends on.
 */
#include "commands/command_state.h"
#include "commands/notify/engine_key.h"
#include "commands/notify/notifier.h"
#include "tests/native/notify/recording_notices.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

using testing::NoticeLog;

// subscribe runs before the notifier is built and happen then drives it; happen also gets the log
// so that an action can add its own line.
struct NoticeCase {
    const char* name;
    std::function<void(CommandState&)> subscribe;
    std::function<void(Notifier&, NoticeLog&)> happen;
    std::vector<std::string> expected;
};

class Notices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(Notices, ReachTheMovieInTheirOrder) {
    const NoticeCase& c = GetParam();
    CommandState subscriptions;
    c.subscribe(subscriptions);
    NoticeLog log;
    // One log serves both for variables and for keys, since two separate ones would lose the order
    // between a write and a key.
    Notifier notifier(subscriptions, log, log);
    c.happen(notifier, log);
    EXPECT_EQ(log.lines, c.expected);
}

// The action a notice brackets, as it shows in the log.
std::function<void()> Action(NoticeLog& log, const char* what) {
    // The line is added when the notifier runs the action, not when Action is called, so its place
    // in the log shows what came before and after. The log is held by reference and must outlive
    // the returned function.
    return [&log, what] { log.lines.push_back(what); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Notices,
    ::testing::Values(NoticeCase{"DragStep",
                                 [](CommandState& s) {
                                     // The variable is written before the key goes down, so the
                                     // movie can read the new value when the key arrives.
                                     s.DragNotificationVar = u"drag";
                                     s.DragNotificationKey = 68;
                                 },
                                 [](Notifier& n, NoticeLog&) { n.DragStep(); },
                                 {"var drag 1", "down 68"}},
                      NoticeCase{"DragEnded",
                                 [](CommandState& s) {
                                     s.DragNotificationVar = u"drag";
                                     s.DragNotificationKey = 68;
                                 },
                                 [](Notifier& n, NoticeLog&) { n.DragEnded(); },
                                 {"var drag 0", "up 68"}},
                      // A drag key of 0 sends no keys; the variable is still written.
                      NoticeCase{"DragWithoutKey",
                                 [](CommandState& s) { s.DragNotificationVar = u"drag"; },
                                 [](Notifier& n, NoticeLog&) {
                                     n.DragStep();
                                     n.DragEnded();
                                 },
                                 {"var drag 1", "var drag 0"}},
                      NoticeCase{"DragKeyOnly",
                                 [](CommandState& s) { s.DragNotificationKey = 16; },
                                 [](Notifier& n, NoticeLog&) {
                                     // Without a variable name the write is skipped, and the key
                                     // by itself marks the drag: down on a step, up at the end.
                                     n.DragStep();
                                     n.DragEnded();
                                 },
                                 {"down 16", "up 16"}},
                      // 400 x 300 pixels are 8000 x 6000 twips.
                      NoticeCase{"Resize",
                                 [](CommandState& s) {
                                     // Both sizes are written before the key, which then stays
                                     // down until the resize is done. The size comes in twips and
                                     // is written as it comes, without conversion to pixels.
                                     s.WidthNotificationVar = u"w";
                                     s.HeightNotificationVar = u"h";
                                     s.ResizeNotificationKey = 82;
                                 },
                                 [](Notifier& n, NoticeLog& log) {
                                     n.Resize({8000, 6000}, Action(log, "resize"));
                                 },
                                 {"var w 8000", "var h 6000", "down 82", "resize", "up 82"}},
                      NoticeCase{"ResizeWidthOnly",
                                 [](CommandState& s) { s.WidthNotificationVar = u"w"; },
                                 [](Notifier& n, NoticeLog& log) {
                                     // The height name and the key are unset, and each is skipped
                                     // separately, so a missing part does not hold back the rest.
                                     n.Resize({8000, 6000}, Action(log, "resize"));
                                 },
                                 {"var w 8000", "resize"}},
                      // Docking presses the key before it writes the variable.
                      NoticeCase{"Dock",
                                 [](CommandState& s) {
                                     // A movie that reacts to this key going down therefore does
                                     // so before the edge is written; the release still waits for
                                     // the docking to finish.
                                     s.DockNotificationVar = u"edge";
                                     s.DockNotificationKey = 75;
                                 },
                                 [](Notifier& n, NoticeLog& log) { n.Dock(1, Action(log, "dock")); },
                                 {"down 75", "var edge 1", "dock", "up 75"}},
                      NoticeCase{"Move",
                                 [](CommandState& s) {
                                     // Offsets are written with their sign, horizontal first, so
                                     // -3 stays -3.
                                     s.MoveNotificationHorizontalVar = u"mx";
                                     s.MoveNotificationVerticalVar = u"my";
                                     s.MoveNotificationKey = 77;
                                 },
                                 [](Notifier& n, NoticeLog& log) { n.Move(-3, 12, Action(log, "move")); },
                                 {"var mx -3", "var my 12", "down 77", "move", "up 77"}},
                      NoticeCase{"NothingSubscribed",
                                 [](CommandState&) {},
                                 [](Notifier& n, NoticeLog& log) {
                                     // The window's own work must not depend on a subscription:
                                     // the three actions still run, and the false answer lets the
                                     // menu open.
                                     n.DragStep();
                                     n.DragEnded();
                                     n.Resize({20, 20}, Action(log, "resize"));
                                     n.Dock(5, Action(log, "dock"));
                                     n.Move(1, 1, Action(log, "move"));
                                     n.MenuChoice(u"Next");
                                     EXPECT_FALSE(n.MenuOpenTakenByKey());
                                 },
                                 {"resize", "dock", "move"}},
                      NoticeCase{"MenuChoice",
                                 [](CommandState& s) {
                                     s.MenuNotificationKey = 13;
                                     s.MenuNotificationVar = u"item";
                                 },
                                 [](Notifier& n, NoticeLog&) {
                                     // The item is written before the key reports the choice. No
                                     // action lies between down and up, so they follow each other
                                     // directly.
                                     n.MenuChoice(u"Next");
                                     EXPECT_FALSE(n.MenuOpenTakenByKey()) << "with a variable the menu opens";
                                 },
                                 {"var item Next", "down 13", "up 13"}},
                      // Without a menu key a choice tells the movie nothing, not even the variable.
                      NoticeCase{"MenuChoiceWithoutKey",
                                 [](CommandState& s) { s.MenuNotificationVar = u"item"; },
                                 [](Notifier& n, NoticeLog&) { n.MenuChoice(u"Next"); },
                                 {}},
                      // With a key and no variable a right click opens no menu: the key is pressed instead.
                      NoticeCase{"MenuOpenTakenByKey",
                                 [](CommandState& s) { s.MenuNotificationKey = 16; },
                                 [](Notifier& n, NoticeLog&) { EXPECT_TRUE(n.MenuOpenTakenByKey()); },
                                 {"down 16", "up 16"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Notices, APlayerThatRefusesTheVariableDoesNotStopTheAction) {
    CommandState subscriptions;
    subscriptions.MoveNotificationHorizontalVar = u"mx";
    subscriptions.MoveNotificationKey = 77;
    NoticeLog log;
    // A refused write adds no line, so the absence of "var mx 4" shows that the write failed while
    // the key and the move went ahead.
    log.failWrites = true;
    Notifier notifier(subscriptions, log, log);
    notifier.Move(4, 0, Action(log, "move"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down 77", "move", "up 77"}));
}

// Adds " engine" when the mark is set at the moment of sending, so a test sees the state during
// the send and not just afterwards.
class KeyRepeater : public EngineKeys {
public:
    std::vector<std::string> sent;
    void SendEngineKey(KeyMessage message, std::int32_t key) override {
        sent.push_back((message == KeyMessage::Down ? "down " : "up ") + std::to_string(key) +
                       (EngineKeyBeingSent() ? " engine" : ""));
    }
};

TEST(EngineKeys, TheMarkIsRestoredAsItWasSoNestedSendsKeepIt) {
    EXPECT_FALSE(EngineKeyBeingSent());
    {
        // The scope sets the mark when it is built and puts back the earlier value when its block
        // ends.
        const EngineKeyScope outer;
        EXPECT_TRUE(EngineKeyBeingSent());
        {
            const EngineKeyScope inner;
            EXPECT_TRUE(EngineKeyBeingSent());
        }
        EXPECT_TRUE(EngineKeyBeingSent()) << "the inner send must not clear the outer one's mark";
    }
    EXPECT_FALSE(EngineKeyBeingSent());
}

TEST(EngineKeys, TheRepeatMessageActsOnlyDuringAnEngineKey) {
    KeyRepeater keys;
    // No scope is open here, so the message is ignored.
    RepeatEngineKey(keys, 44);
    EXPECT_TRUE(keys.sent.empty());
    {
        // Inside a scope one repeat gives a whole press, down and up, and both messages still
        // carry the mark.
        const EngineKeyScope sending;
        RepeatEngineKey(keys, 44);
    }
    EXPECT_EQ(keys.sent, (std::vector<std::string>{"down 44 engine", "up 44 engine"}));
}

} // namespace
} // namespace vt
