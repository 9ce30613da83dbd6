/*
 * Tests what happens once an item of the context menu is chosen. A recording target stands in for
 * the player and the engine and writes each call into one text, so a case checks the calls, their
 * arguments and their order in a single comparison. Zoom items also change a ZoomState that the
 * caller keeps and feeds back into the next menu, where it decides whether Zoom Out is enabled.
 */
#include "tests/native/menu/menu_text.h"
#include "window/menu/context_menu_actions.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vt {
namespace {

using test::MenuText;
using test::Narrow;

// Writes down every call as one line.
class RecordingTarget : public ContextMenuTarget, public MenuNotificationSink {
public:
    void Zoom(std::int32_t percent) override { Log("zoom " + std::to_string(percent)); }
    void SetQuality2(std::u16string_view quality) override { Log("quality2 " + Narrow(quality)); }
    void Play() override { Log("play"); }
    void ToggleLoop() override { Log("loop"); }
    void Rewind() override { Log("rewind"); }
    void Forward() override { Log("forward"); }
    void Back() override { Log("back"); }
    void RunCustomItemAction(std::u16string_view caption) override { Log("custom " + Narrow(caption)); }
    // Logs the enum's number, so the expected texts also pin Setup to 0 and Close to 7.
    void RunBuiltIn(BuiltInMenuItem item) override {
        Log("builtin " + std::to_string(static_cast<int>(item)));
    }
    void SetVariable(std::u16string_view name, std::u16string_view value) override {
        // Logs before it throws, so a failed call still appears in the log.
        Log("setvar " + Narrow(name) + "=" + Narrow(value));
        if (failVariables) throw std::runtime_error("player gone");
    }
    void SendKey(std::int32_t key) override { Log("key " + std::to_string(key)); }

    void Log(const std::string& line) { log += (log.empty() ? "" : ";") + line; }
    std::string log;
    bool failVariables = false;
};

// The built-in item matters for BuiltIn entries; for the others the default is just a filler.
ContextMenuEntry Entry(ContextMenuAction action, std::u16string caption = {},
                       BuiltInMenuItem item = BuiltInMenuItem::Close) {
    ContextMenuEntry entry;
    entry.action = action;
    entry.caption = std::move(caption);
    entry.builtIn = item;
    return entry;
}

TEST(ContextMenuActions, EachItemReachesItsOperation) {
    using A = ContextMenuAction;
    const struct {
        ContextMenuEntry entry;
        const char* expected;
    } cases[] = {
        {Entry(A::None), ""},
        {Entry(A::QualityLow), "quality2 Low"},
        {Entry(A::QualityMedium), "quality2 Medium"},
        {Entry(A::QualityHigh), "quality2 High"},
        {Entry(A::Play), "play"},
        {Entry(A::Loop), "loop"},
        {Entry(A::Rewind), "rewind"},
        {Entry(A::Forward), "forward"},
        {Entry(A::Back), "back"},
        {Entry(A::CustomItem, u"Next"), "custom Next"},
        {Entry(A::BuiltIn, u"Setup", BuiltInMenuItem::Setup), "builtin 0"},
        {Entry(A::BuiltIn, u"Close", BuiltInMenuItem::Close), "builtin 7"},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        // Starts with 3 steps and the 100% flag set, so a changed count or a cleared flag would
        // show. Items that do not zoom must leave both alone.
        ZoomState zoom{3, true};
        RunContextMenuAction(c.entry, zoom, target);
        EXPECT_EQ(target.log, c.expected) << c.expected;
        EXPECT_EQ(zoom.steps, 3);
        EXPECT_TRUE(zoom.at100);
    }
}

// Zoom Out is offered only after a step in; 100% resets the count.
TEST(ContextMenuActions, ZoomItemsKeepTheStepCountThatEnablesZoomOut) {
    RecordingTarget target;
    ZoomState zoom;
    // Captures by reference, so each call builds a menu from the zoom state of that moment. rfind
    // with position 0 tests whether the text starts with the given items.
    const auto zoomOutEnabled = [&] {
        ContextMenuInputs inputs;
        inputs.showPlayerItems = true;
        inputs.zoom = zoom;
        return MenuText(BuildContextMenu(inputs).items).rfind("Zoom In|Zoom Out|", 0) == 0;
    };
    EXPECT_FALSE(zoomOutEnabled());
    RunContextMenuAction(Entry(ContextMenuAction::ZoomIn), zoom, target);
    EXPECT_TRUE(zoomOutEnabled());
    EXPECT_FALSE(zoom.at100);
    // The count goes 1, 2, then back to 1. A step in sends 50, a step out sends 200, and 100%
    // sends 0 and sets the count to 0, which disables Zoom Out again.
    RunContextMenuAction(Entry(ContextMenuAction::ZoomIn), zoom, target);
    RunContextMenuAction(Entry(ContextMenuAction::ZoomOut), zoom, target);
    EXPECT_EQ(zoom.steps, 1);
    RunContextMenuAction(Entry(ContextMenuAction::Zoom100), zoom, target);
    EXPECT_EQ(zoom.steps, 0);
    EXPECT_TRUE(zoom.at100);
    EXPECT_FALSE(zoomOutEnabled());
    EXPECT_EQ(target.log, "zoom 50;zoom 50;zoom 200;zoom 0");
}

// Key 0 turns the whole action off, including the variable. A failure while setting the variable
// must not keep the key from being sent, and an empty variable name is passed on as it is.
TEST(ContextMenuActions, CustomItemActionSetsTheVariableThenSendsTheKey) {
    const struct {
        std::int32_t key;
        std::u16string var;
        bool failing;
        const char* expected;
    } cases[] = {
        {13, u"item", false, "setvar item=Next;key 13"},
        {0, u"item", false, ""},
        {13, u"item", true, "setvar item=Next;key 13"},
        {65, u"", false, "setvar =Next;key 65"},
    };
    for (const auto& c : cases) {
        RecordingTarget sink;
        sink.failVariables = c.failing;
        RunCustomItemAction(c.key, c.var, u"Next", sink);
        EXPECT_EQ(sink.log, c.expected) << c.key;
    }
}

} // namespace
} // namespace vt
