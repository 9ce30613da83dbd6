// The pointer and the keys: buttons and their states, clips that act as buttons, key listeners.
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::ActionCode;
using vt::swf::ActionWriter;
using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

// Each button handler and key handler in these tests leaves its own word in host.traces, so one
// list compared at the end proves both which handlers ran and in what order.
std::vector<std::uint8_t> TraceCode(const std::string& text) {
    ActionWriter a;
    a.TraceString(text);
    return a.Finish();
}

// Renders afresh on each call, so the result reflects the button state at that moment. The 2000
// twip stage fills 100 pixels, so pixel 40 is twip 800, the same spot that MouseMove(800, 800)
// points at. Both x and y must stay within 0..99, as the index is not checked.
std::uint32_t Pixel(standin::Runtime& runtime, int x, int y) {
    std::vector<std::uint32_t> pixels(100 * 100);
    standin::Surface surface{pixels.data(), 100, 100, 100};
    runtime.Render(surface, {{0, 0, 100, 100}});
    return pixels[static_cast<std::size_t>(y * 100 + x)];
}

// A 100 x 100 px stage with a button over (20..60, 20..60): red up, green over, blue down.
std::vector<std::uint8_t> ButtonMovie() {
    MovieWriter w(8, 2000, 2000, 12);
    const std::pair<std::uint16_t, vt::swf::Rgba> colours[] = {
        {1, {255, 0, 0}}, {2, {0, 255, 0}}, {3, {0, 0, 255}}};
    for (const auto& [id, colour] : colours) {
        ShapeWriter s;
        // Position and size in twips, 20 to the pixel: 400 is 20 px and 400 + 800 is 60 px.
        s.Rectangle(400, 400, 800, 800, s.AddSolidFill(colour));
        w.DefineShape(id, s);
    }
    // The first number of each record is a set of states. 0x09 joins up (1) and hit area (8), so
    // shape 1 also decides where the pointer counts as inside, whichever colour is showing.
    w.DefineButton2(10, {{0x09, 1, 1}, {0x02, 2, 1}, {0x04, 3, 1}},
                    {{1, TraceCode("over")},
                     {2, TraceCode("out")},
                     {4, TraceCode("press")},
                     {8, TraceCode("release")},
                     {0x10, TraceCode("drag out")},
                     {0x40, TraceCode("release outside")},
                     {static_cast<std::uint16_t>(65 << 9), TraceCode("key A")}});
    w.Place(1, 10).ShowFrame();
    return w.Finish();
}

// Pointer positions are in twips. The traces are compared once at the end, so the order of the
// moves and clicks is part of the expectation.
TEST(Input, ButtonsAnswerThePointerAndShowTheirStates) {
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ButtonMovie()));
    runtime.Tick();
    EXPECT_EQ(Pixel(runtime, 40, 40), 0xFFFF0000u);
    runtime.MouseMove(200, 200); // outside
    EXPECT_TRUE(host.traces.empty());
    runtime.MouseMove(800, 800);
    EXPECT_EQ(Pixel(runtime, 40, 40), 0xFF00FF00u);
    EXPECT_TRUE(runtime.HandCursor());
    runtime.MouseButton(true);
    EXPECT_EQ(Pixel(runtime, 40, 40), 0xFF0000FFu);
    runtime.MouseButton(false);
    // The button was let go while the pointer was still inside, so "release" comes first and
    // leaving then gives a plain "out".
    runtime.MouseMove(1900, 1900);
    EXPECT_EQ(Pixel(runtime, 40, 40), 0xFFFF0000u);
    EXPECT_FALSE(runtime.HandCursor());
    // Pressed inside, let go outside.
    runtime.MouseMove(800, 800);
    runtime.MouseButton(true);
    // Leaving with the button held gives "drag out" instead of "out", and letting go there gives
    // "release outside" instead of "release".
    runtime.MouseMove(1900, 1900);
    runtime.MouseButton(false);
    // The pointer is off the button by now, yet the key handler must run. Two calls but a single
    // "key A" expected: only the press counts.
    runtime.Key(true, 65, 'A');
    runtime.Key(false, 65, 'A');
    EXPECT_EQ(host.traces, (std::vector<std::string>{"over", "press", "release", "out", "over", "press",
                                                     "drag out", "release outside", "key A"}));
}

// Unnamed clips are numbered as they are created, so the outer sprite is instance1 and the one it
// holds instance2. Their scripts run in the other order, the inner one first.
TEST(Input, ClipsInAButtonStateNameTheButtonInTheirPaths) {
    // Button "b" shows sprite 5 in its up state; sprite 5 holds sprite 4. Both trace `this`.
    ActionWriter self;
    self.PushString("this").GetVariable().Trace();
    MovieWriter inner(8, 0, 0, 12);
    inner.DoAction(self).ShowFrame();
    MovieWriter outer(8, 0, 0, 12);
    outer.Place(1, 4).DoAction(self).ShowFrame();
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineSprite(4, inner).DefineSprite(5, outer).DefineButton2(10, {{0x01, 5, 1}}, {});
    vt::swf::PlaceObject button{1, 10};
    // The name is what puts "b" in the expected paths.
    button.name = "b";
    w.PlaceObject2(button).ShowFrame();
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(w.Finish()));
    runtime.Tick();
    EXPECT_EQ(host.traces,
              (std::vector<std::string>{"_level0.b.instance1.instance2", "_level0.b.instance1"}));
}

TEST(Input, ClipsWithButtonMethodsActLikeButtonsAndListenersHearKeys) {
    MovieWriter w(8, 2000, 2000, 12);
    ShapeWriter s;
    s.Rectangle(0, 0, 400, 400, s.AddSolidFill({0, 0, 0}));
    MovieWriter symbol(8, 0, 0, 12);
    symbol.Place(1, 1).ShowFrame();
    w.DefineShape(1, s).DefineSprite(2, symbol);
    vt::swf::PlaceObject p{1, std::uint16_t{2}};
    p.name = "pad";
    w.PlaceObject2(p);
    ActionWriter a;
    // pad.onRelease = function () { trace("released " + this._name); };
    ActionWriter released;
    // Add2 joins the two topmost values, so the text is pushed first and the member lookup then
    // leaves the clip's name above it.
    released.PushString("released ")
        .PushString("this")
        .GetVariable()
        .PushString("_name")
        .Op(ActionCode::GetMember)
        .Add2()
        .Trace();
    // SetMember takes object, member name and value in that push order. A function defined with an
    // empty name stays on the stack as the value.
    a.PushString("pad")
        .GetVariable()
        .PushString("onRelease")
        .DefineFunction("", {}, released)
        .Op(ActionCode::SetMember);
    // l = {onKeyDown: function () { trace("down " + Key.getCode() + " " + Key.isDown(Key.getCode())); }};
    ActionWriter down;
    down.PushString("down ");
    // CallMethod wants the arguments deepest, then their count, the object and the method name on
    // top; 0 means no arguments.
    down.PushNumber(0)
        .PushString("Key")
        .GetVariable()
        .PushString("getCode")
        .Op(ActionCode::CallMethod)
        .Add2();
    down.PushString(" ").Add2();
    // The key code this call leaves on the stack becomes the single argument of isDown, which is
    // why only the count of 1 is pushed next.
    down.PushNumber(0).PushString("Key").GetVariable().PushString("getCode").Op(ActionCode::CallMethod);
    down.PushNumber(1)
        .PushString("Key")
        .GetVariable()
        .PushString("isDown")
        .Op(ActionCode::CallMethod)
        .Add2()
        .Trace();
    // InitObject uses up the count and one name and value pair, leaving "l" and the new object for
    // SetVariable.
    a.PushString("l")
        .PushString("onKeyDown")
        .DefineFunction("", {}, down)
        .PushNumber(1)
        .Op(ActionCode::InitObject)
        .SetVariable();
    a.PushString("l").GetVariable().PushNumber(1).PushString("Key").GetVariable().PushString("addListener");
    // Drops the value addListener returns, which would otherwise stay on the stack.
    a.Op(ActionCode::CallMethod).Pop();
    w.DoAction(a).ShowFrame();
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(w.Finish()));
    runtime.Tick();
    // The pad covers 0..400 twips each way, so 100 is on it and 1000 is off it.
    runtime.MouseMove(100, 100);
    runtime.MouseButton(true);
    runtime.MouseButton(false);
    runtime.MouseMove(1000, 1000);
    runtime.MouseButton(true); // not on the pad
    runtime.MouseButton(false);
    // The key is never let go, and isDown must already be true while the listener runs.
    runtime.Key(true, 37, 0);
    EXPECT_EQ(host.traces, (std::vector<std::string>{"released pad", "down 37 true"}));
}

TEST(Input, StagePointsFollowTheDrawing) {
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ButtonMovie())); // 100 x 100 px stage
    standin::RenderOptions options;
    options.bounds = {10, 0, 210, 200}; // drawn twice the size, 10 px in
    double x = 0, y = 0;
    // Points refer to pixel centres, so half a pixel is added: (109.5 + 0.5 - 10) / 2 = 50 px, or
    // 1000 twips, and (49.5 + 0.5) / 2 = 25 px, or 500 twips.
    runtime.StagePoint(options, 109.5, 49.5, x, y);
    EXPECT_DOUBLE_EQ(x, 1000);
    EXPECT_DOUBLE_EQ(y, 500);
}

} // namespace
