// Movie clips: their own timelines, the order their frames, events and scripts run in, and the
// methods that make, move and remove them.
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::ActionCode;
using vt::swf::ActionWriter;
using vt::swf::MovieWriter;
using vt::swf::PlaceObject;
using vt::swf::ShapeWriter;

constexpr std::uint32_t kLoad = 1u << 0, kEnterFrame = 1u << 1, kUnload = 1u << 2;

ActionWriter Trace(const std::string& text) {
    ActionWriter a;
    a.TraceString(text);
    return a;
}

// A sprite whose frames trace "<name><frame>", frame numbers from 1.
MovieWriter CountingSprite(const std::string& name, int frames) {
    MovieWriter s(8, 0, 0, 12);
    for (int f = 1; f <= frames; ++f) s.DoAction(Trace(name + std::to_string(f))).ShowFrame();
    return s;
}

PlaceObject Named(std::uint16_t depth, std::uint16_t character, const std::string& name) {
    PlaceObject p{depth, character};
    p.name = name;
    return p;
}

std::vector<std::string> Play(const std::vector<std::uint8_t>& movie, int ticks, RecordingHost& host) {
    standin::Runtime runtime(host);
    EXPECT_TRUE(runtime.Load(movie));
    for (int i = 0; i < ticks; ++i) runtime.Tick();
    return host.traces;
}

TEST(Clips, SpritesPlayTheirOwnTimelinesAfterTheFrameThatPlacedThem) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("a", 3));
    w.PlaceObject2(Named(1, 1, "a")).DoAction(Trace("root1")).ShowFrame();
    w.DoAction(Trace("root2")).ShowFrame();
    RecordingHost host;
    // The sprite's first frame runs when it is placed, before the root's own script of that frame
    // (it comes first in the frame); later frames: the newest clip first, the root last.
    EXPECT_EQ(Play(w.Finish(), 3, host),
              (std::vector<std::string>{"a1", "root1", "a2", "root2", "a3", "root1"}));
}

TEST(Clips, NewerClipsRunBeforeOlderOnesAndEnterFrameComesBeforeTheFrame) {
    MovieWriter inner = CountingSprite("in", 2);
    MovieWriter outer(8, 0, 0, 12);
    PlaceObject child = Named(1, 1, "child");
    child.actions.push_back({kEnterFrame, Trace("in enterFrame").Finish()});
    outer.PlaceObject2(child).DoAction(Trace("out1")).ShowFrame().DoAction(Trace("out2")).ShowFrame();
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, inner).DefineSprite(2, outer);
    PlaceObject parent = Named(1, 2, "parent");
    parent.actions.push_back({kEnterFrame, Trace("out enterFrame").Finish()});
    w.PlaceObject2(parent).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 2, host),
              (std::vector<std::string>{"in1", "out1", "in enterFrame", "in2", "out enterFrame", "out2"}));
}

TEST(Clips, LoadAndUnloadEventsFollowThePlacement) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("s", 1));
    PlaceObject p = Named(1, 1, "s");
    p.actions.push_back({kLoad, Trace("load").Finish()});
    p.actions.push_back({kUnload, Trace("unload").Finish()});
    w.PlaceObject2(p).DoAction(Trace("placed")).ShowFrame();
    w.RemoveObject2(1).DoAction(Trace("removed")).ShowFrame();
    RecordingHost host;
    // The load event is queued with the clip's first frame, so it comes before the scripts of the
    // placing frame that follow the placement.
    EXPECT_EQ(Play(w.Finish(), 2, host),
              (std::vector<std::string>{"s1", "load", "placed", "unload", "removed"}));
}

TEST(Clips, GotoBackKeepsWhatStaysAndRemakesWhatWent) {
    // Frame 1 places "keep"; frame 2 places "late"; frame 3 goes back to 1. "keep" is the same clip
    // after the goto (a mark set on it survives), "late" is gone.
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("k", 1)).DefineSprite(2, CountingSprite("l", 1));
    ActionWriter mark;
    mark.PushString("keep").GetVariable().PushString("mark").PushString("set").Op(ActionCode::SetMember);
    w.PlaceObject2(Named(1, 1, "keep")).DoAction(mark).ShowFrame();
    w.PlaceObject2(Named(2, 2, "late")).ShowFrame();
    ActionWriter back;
    back.PushString("keep.mark")
        .GetVariable()
        .Trace()
        .PushString("late")
        .GetVariable()
        .Op(ActionCode::TypeOf)
        .Trace();
    back.GotoFrame(0).Stop();
    back.PushString("keep.mark").GetVariable().Trace();
    w.DoAction(back).ShowFrame();
    ActionWriter after;
    after.PushString("late").GetVariable().Op(ActionCode::TypeOf).Trace();
    w.DoAction(after);
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(w.Finish()));
    for (int i = 0; i < 3; ++i) runtime.Tick();
    EXPECT_EQ(host.traces, (std::vector<std::string>{"k1", "l1", "set", "movieclip", "set"}));
    EXPECT_EQ(runtime.CurrentFrame(), 0);
    EXPECT_EQ(runtime.GetVariable("late"), "");
}

TEST(Clips, ScriptsMakeMoveAndRemoveClips) {
    MovieWriter w(8, 2000, 2000, 12);
    ShapeWriter box;
    box.Rectangle(0, 0, 400, 200, box.AddSolidFill({255, 0, 0}));
    MovieWriter symbol(8, 0, 0, 12);
    symbol.Place(1, 1).DoAction(Trace("symbol frame")).ShowFrame();
    w.DefineShape(1, box).DefineSprite(2, symbol).ExportAssets(2, "Box");
    ActionWriter a;
    // attachMovie("Box", "b", 5, {_x: 30}); trace(b._x, b.getDepth(), b._width);
    a.PushString("_x").PushNumber(30).PushNumber(1).Op(ActionCode::InitObject);
    a.PushNumber(5)
        .PushString("b")
        .PushString("Box")
        .PushNumber(4)
        .PushString("attachMovie")
        .Op(ActionCode::CallFunction)
        .Pop();
    a.PushString("b._x").GetVariable().Trace();
    a.PushNumber(0).PushString("b").GetVariable().PushString("getDepth").Op(ActionCode::CallMethod).Trace();
    a.PushString("b._width").GetVariable().Trace();
    // createEmptyMovieClip("e", 7); e.swapDepths(5); trace(e.getDepth(), b.getDepth());
    a.PushNumber(7)
        .PushString("e")
        .PushNumber(2)
        .PushString("createEmptyMovieClip")
        .Op(ActionCode::CallFunction)
        .Pop();
    a.PushNumber(5)
        .PushNumber(1)
        .PushString("e")
        .GetVariable()
        .PushString("swapDepths")
        .Op(ActionCode::CallMethod)
        .Pop();
    a.PushNumber(0).PushString("e").GetVariable().PushString("getDepth").Op(ActionCode::CallMethod).Trace();
    a.PushNumber(0).PushString("b").GetVariable().PushString("getDepth").Op(ActionCode::CallMethod).Trace();
    // b.duplicateMovieClip("c", 9); trace(c._x); c.removeMovieClip(); trace(typeof c);
    a.PushNumber(9).PushString("c").PushNumber(2).PushString("b").GetVariable().PushString(
        "duplicateMovieClip");
    a.Op(ActionCode::CallMethod).Pop();
    a.PushString("c._x").GetVariable().Trace();
    a.PushNumber(0)
        .PushString("c")
        .GetVariable()
        .PushString("removeMovieClip")
        .Op(ActionCode::CallMethod)
        .Pop();
    a.PushString("c").GetVariable().Op(ActionCode::TypeOf).Trace();
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    // The clips' first frames run after the script; the copy, removed by then, runs none.
    EXPECT_EQ(Play(w.Finish(), 1, host),
              (std::vector<std::string>{"30", "5", "20", "5", "7", "30", "undefined", "symbol frame"}));
}

// A removed clip that has an unload handler, or holds one that has, stays until the handler has
// run, at -32769 - its depth; of what it holds, clips with handlers stay and unload first, the rest
// go at once. A clip with no handler anywhere goes at once.
TEST(Clips, ClipsWithUnloadHandlersStayUntilTheHandlersRan) {
    auto make = [](ActionWriter& a, const std::string& in, const std::string& name, int depth) {
        a.PushNumber(depth).PushString(name).PushNumber(2);
        Get(a, in).PushString("createEmptyMovieClip").Op(ActionCode::CallMethod).Pop();
    };
    auto handler = [](ActionWriter& a, const std::string& clip, const ActionWriter& body) {
        Get(a, clip).PushString("onUnload").DefineFunction("", {}, body).Op(ActionCode::SetMember);
    };
    auto depthOf = [](ActionWriter& a, const std::string& clip) -> ActionWriter& {
        return a.PushNumber(0)
            .PushString(clip)
            .GetVariable()
            .PushString("getDepth")
            .Op(ActionCode::CallMethod);
    };
    ActionWriter a;
    make(a, "_root", "a", 40);
    make(a, "a", "kept", 1);
    make(a, "a", "gone", 2);
    make(a, "_root", "plain", 41);
    ActionWriter own;
    own.TraceString("a unloads");
    depthOf(own, "this").Trace();
    Member(own, "this", "kept").Op(ActionCode::TypeOf).Trace();
    Member(own, "this", "gone").Op(ActionCode::TypeOf).Trace();
    handler(a, "a", own);
    ActionWriter inner;
    inner.TraceString("kept unloads");
    depthOf(inner, "this").Trace();
    handler(a, "a.kept", inner);
    for (const char* clip : {"a", "plain"})
        a.PushNumber(0)
            .PushString(clip)
            .GetVariable()
            .PushString("removeMovieClip")
            .Op(ActionCode::CallMethod)
            .Pop();
    Get(a, "a").Op(ActionCode::TypeOf).Trace();
    depthOf(a, "a").Trace();
    Get(a, "plain").Op(ActionCode::TypeOf).Trace();
    ActionWriter later;
    Get(later, "a").Op(ActionCode::TypeOf).Trace();
    MovieWriter w(8, 2000, 2000, 12);
    w.DoAction(a).ShowFrame().DoAction(later).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 2, host),
              (std::vector<std::string>{"movieclip", "-32809", "undefined", "kept unloads", "1", "a unloads",
                                        "-32809", "movieclip", "undefined", "undefined"}));
}

TEST(Clips, AClipKeptForItsUnloadHandlerLeavesWhenTheFrameRunsOutOfActions) {
    // The frame removes "a", whose handler is queued, then loops until its budget is spent: what
    // was queued is dropped, and "a" goes all the same.
    ActionWriter a;
    a.PushNumber(40)
        .PushString("a")
        .PushNumber(2)
        .PushString("createEmptyMovieClip")
        .Op(ActionCode::CallFunction)
        .Pop();
    ActionWriter handler;
    handler.TraceString("unloaded");
    Get(a, "a").PushString("onUnload").DefineFunction("", {}, handler).Op(ActionCode::SetMember);
    a.PushNumber(0)
        .PushString("a")
        .GetVariable()
        .PushString("removeMovieClip")
        .Op(ActionCode::CallMethod)
        .Pop();
    a.Label("spin").Jump("spin");
    ActionWriter later;
    Get(later, "a").Op(ActionCode::TypeOf).Trace();
    MovieWriter w(8, 2000, 2000, 12);
    w.DoAction(a).ShowFrame().DoAction(later).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 2, host), (std::vector<std::string>{"undefined"}));
}

// attachMovie's initial properties: from version 7 the clip's first frame is there when they are
// set, so _width scales what it holds; before, they find it empty, and a width given to nothing
// flattens what comes.
TEST(Clips, InitialPropertiesOfAttachedClipsSeeTheirFirstFrameFromVersionSeven) {
    for (const auto& [version, traces] : {std::pair{6, std::vector<std::string>{"0", "20"}},
                                          std::pair{7, std::vector<std::string>{"10", "20"}}}) {
        SCOPED_TRACE(version);
        MovieWriter w(version, 2000, 2000, 12);
        ShapeWriter box;
        box.Rectangle(0, 0, 400, 400, box.AddSolidFill({255, 0, 0}));
        MovieWriter symbol(version, 0, 0, 12);
        symbol.Place(1, 1).ShowFrame();
        w.DefineShape(1, box).DefineSprite(2, symbol).ExportAssets(2, "Box");
        // attachMovie("Box", "b", 5, {_width: 10}); trace(b._width); trace(b._height);
        ActionWriter a;
        a.PushString("_width").PushNumber(10).PushNumber(1).Op(ActionCode::InitObject);
        a.PushNumber(5).PushString("b").PushString("Box").PushNumber(4).PushString("attachMovie");
        a.Op(ActionCode::CallFunction).Pop();
        Member(a, "b", "_width").Trace();
        Member(a, "b", "_height").Trace();
        w.DoAction(a).ShowFrame();
        RecordingHost host;
        EXPECT_EQ(Play(w.Finish(), 1, host), traces);
    }
}

TEST(Clips, PropertiesReadBackAsTheyAreStored) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("s", 1)).PlaceObject2(Named(1, 1, "s"));
    ActionWriter a;
    for (const auto& [name, value] :
         {std::pair{"_x", 12.34}, {"_alpha", 33}, {"_rotation", 270}, {"_xscale", 50}}) {
        a.PushString(std::string("s.") + name).PushNumber(value).SetVariable();
        a.PushString(std::string("s.") + name).GetVariable().Trace();
    }
    a.PushString("s._visible").PushBool(false).SetVariable().PushString("s._visible").GetVariable().Trace();
    a.PushString("s._name").GetVariable().Trace().PushString("s._target").GetVariable().Trace();
    a.PushString("s").GetVariable().Op(ActionCode::TargetPath).Trace();
    a.PushString("s._parent").GetVariable().Trace();
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    // Positions keep whole twips, alpha 1/256ths, rotation lies within (-180, 180].
    EXPECT_EQ(Play(w.Finish(), 1, host),
              (std::vector<std::string>{"s1", "12.35", "32.8125", "-90", "50", "false", "s", "/s",
                                        "_level0.s", "_level0"}));
}

// Positions are 32-bit numbers of twips and scale factors 32-bit 16.16 fixed-point numbers: both
// wrap. A 100 x 30 px box shows it in its size.
TEST(Clips, PositionsAndScalesWrapAsTheyAreStored) {
    MovieWriter w(8, 2000, 2000, 12);
    ShapeWriter box;
    box.Rectangle(0, 0, 2000, 600, box.AddSolidFill({255, 0, 0}));
    MovieWriter symbol(8, 0, 0, 12);
    symbol.Place(1, 1).ShowFrame();
    w.DefineShape(1, box).DefineSprite(2, symbol).PlaceObject2(Named(1, 2, "s"));
    ActionWriter a;
    for (const auto& [name, value, read] : {std::tuple{"_x", 1073741823.0, "_x"},
                                            {"_y", 1073741568.0, "_y"},
                                            {"_yscale", 6553600.0, "_height"},
                                            {"_yscale", 6554200.0, "_height"},
                                            {"_xscale", 4294967295.0, "_xscale"}}) {
        a.PushString(std::string("s.") + name).PushNumber(value).SetVariable();
        a.PushString(std::string("s.") + read).GetVariable().Trace();
    }
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    // 1073741823 px is 2^32 - 20 twips: -1 px. A factor of 65536 wraps to 0; 65542 to 6.
    EXPECT_EQ(Play(w.Finish(), 1, host), (std::vector<std::string>{"-1", "-256", "0", "180", "4294967295"}));
}

// Sprites are all there once defined: their declared frames count as loaded even without a
// ShowFrame, and one that declares none stays at frame 0. A placement whose clip actions list no
// events at all, and so has no end record, still places.
TEST(Clips, SpritesCountTheFramesTheyDeclare) {
    MovieWriter w(6, 2000, 2000, 12);
    for (std::uint8_t id : {1, 2}) w.RawTag(39, {id, 0, static_cast<std::uint8_t>(id == 1 ? 0 : 3), 0, 0, 0});
    w.PlaceObject2(Named(1, 1, "none")).PlaceObject2(Named(2, 2, "three"));
    // PlaceObject2 of sprite 2 as "bare" at depth 3 with clip actions that list no events.
    std::vector<std::uint8_t> place{0xA2, 3, 0, 2, 0, 'b', 'a', 'r', 'e', 0, 0, 0, 0, 0, 0, 0};
    w.RawTag(26, place);
    ActionWriter a;
    for (const char* clip : {"none", "three"})
        for (const char* property : {"_framesloaded", "_totalframes", "_currentframe"})
            a.PushString(std::string(clip) + "." + property).GetVariable().Trace();
    a.PushString("bare").GetVariable().Op(ActionCode::TypeOf).Trace();
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 1, host),
              (std::vector<std::string>{"0", "0", "0", "3", "3", "1", "movieclip"}));
    for (const auto& s : host.skipped) ADD_FAILURE() << "skipped: " << s;
}

TEST(Clips, TellTargetAndGotoDriveAnotherTimeline) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("s", 4)).PlaceObject2(Named(1, 1, "s"));
    ActionWriter a;
    a.SetTarget("s").GotoFrame(2).SetTarget(""); // gotoAndStop(3) inside s
    a.PushString("s._currentframe").GetVariable().Trace();
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 3, host), (std::vector<std::string>{"s1", "3", "s3"}));
}

TEST(Clips, InitActionsRunOnceBeforeTheirSpriteIsFirstPlaced) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(1, CountingSprite("s", 1));
    std::vector<std::uint8_t> init{1, 0};
    const auto code = Trace("init").Finish();
    init.insert(init.end(), code.begin(), code.end());
    w.RawTag(59, init).PlaceObject2(Named(1, 1, "a")).PlaceObject2(Named(2, 1, "b")).ShowFrame();
    RecordingHost host;
    EXPECT_EQ(Play(w.Finish(), 1, host), (std::vector<std::string>{"init", "s1", "s1"}));
}

} // namespace
