// Runs the movement modes on a small desktop with the numbers the movie can set (mode, parameters,
// steps), window places and a throw, and the joystick's polling and handler on driver readings, so
// that no value makes them overflow, divide by zero or walk without end.
//
// Input: the first bytes give the movement fields and places (see below), then the rest are readings.
#include "commands/command_state.h"
#include "commands/notify/joystick_handler.h"
#include "commands/notify/joystick_poller.h"
#include "commands/notify/notifier.h"
#include "config/engine_settings.h"
#include "player/movement/movement_step.h"
#include "tests/native/movement/fake_desktop.h"
#include "tests/native/notify/recording_notices.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace vt;

// Drives the window movement and then the joystick code from one shared provider, so the order of
// the draws is the input format and the joystick gets what movement leaves. Movement repeats its
// step on one state and one fake desktop, so each step starts from what the last one left. The
// joystick part passes the poller's samples to a handler that moves a remembered cursor. No
// results are compared: a fault shows as a crash, a sanitizer report or a timeout.
Rect TakeRect(FuzzedDataProvider& data) {
    const std::int32_t left = data.ConsumeIntegral<std::int32_t>();
    const std::int32_t top = data.ConsumeIntegral<std::int32_t>();
    // Sizes from -10 let empty and inverted rectangles through as well.
    const std::int32_t width = data.ConsumeIntegralInRange<std::int32_t>(-10, 4000);
    const std::int32_t height = data.ConsumeIntegralInRange<std::int32_t>(-10, 4000);
    const auto end = [](std::int32_t from, std::int32_t size) {
        // Added in 64 bits and then clamped, so the harness itself can't overflow: 2147483000 plus
        // 4000 is 2147487000, which is held at 2147483647.
        const std::int64_t e = static_cast<std::int64_t>(from) + size;
        return static_cast<std::int32_t>(e > 2147483647        ? 2147483647
                                         : e < -2147483647 - 1 ? -2147483647 - 1
                                                               : e);
    };
    return {left, top, end(left, width), end(top, height)};
}

// Numbers from the input, kept within the generator's range as the real one is.
class InputRandom : public MovementRandom {
public:
    explicit InputRandom(FuzzedDataProvider& data) : data_(data) {}
    std::int32_t Below(std::int32_t n) override {
        // The provider needs a range whose lower end is not above its upper end, so n of zero or
        // less is answered without a draw.
        return n <= 0 ? 0 : data_.ConsumeIntegralInRange<std::int32_t>(0, n - 1);
    }

private:
    // The same provider as the caller's: numbers drawn during a step use up bytes that later draws
    // would have had.
    FuzzedDataProvider& data_;
};

// Only the cursor is remembered, so a move made for one sample is the starting point of the next;
// keys, clicks and variables are dropped.
class Output : public JoystickOutput {
public:
    Point cursor;
    bool MenuOpen() override { return false; }
    void PostKey(KeyMessage, std::int32_t) override {}
    void LeftButton(bool) override {}
    Rect PlayerArea() override { return {-32000, -32000, 32000, 1}; }
    Point CursorPos() override { return cursor; }
    void SetCursorPos(Point p) override { cursor = p; }
    void SetVariable(std::string_view, std::string_view) override {}
    char DecimalSeparator() override { return ','; }
};

void RunMovement(FuzzedDataProvider& data) {
    vt::testing::NoticeLog log;
    CommandState commands;
    // When the input runs out the provider returns the lowest value of the range, so a short input
    // still runs, here with mode -1 and steps of -2147483648.
    commands.MovementMode = data.ConsumeIntegralInRange<std::int32_t>(-1, 6);
    commands.OnTopValue = data.ConsumeIntegral<std::int32_t>();
    commands.FollowMouseValue = data.ConsumeIntegral<std::int32_t>();
    commands.BounceStepX = data.ConsumeIntegral<std::int32_t>();
    commands.BounceStepY = data.ConsumeIntegral<std::int32_t>();
    commands.MoveNotificationHorizontalVar = u"h";
    MovementState state;
    state.WalkPhase = data.ConsumeIntegralInRange<std::int32_t>(0, 2);
    state.Desktop = TakeRect(data);
    vt::testing::FakeDesktop desktop(log);
    desktop.work = TakeRect(data);
    desktop.own = TakeRect(data);
    desktop.cursor = {data.ConsumeIntegral<std::int32_t>(), data.ConsumeIntegral<std::int32_t>()};
    for (WindowId id = 1; id <= 3; ++id)
        desktop.windows.push_back({id, TakeRect(data), 0, data.ConsumeBool()});
    InputRandom random(data);
    // The drag is recorded and ended before the first step, so the steps start from whatever
    // motion it leaves in the state.
    RecordDragStep(state, data.ConsumeIntegral<std::int32_t>(), data.ConsumeIntegral<std::int32_t>());
    EndDrag(state, commands);
    Notifier notifier(commands, log, log);
    for (int step = 0; step < 24; ++step) {
        MovementStep({commands, state, desktop, random, notifier});
        // The desktop and the notifier write to this log; nothing reads it, so it is emptied to
        // keep it from growing.
        log.lines.clear();
    }
}

class Readings : public JoystickSource {
public:
    explicit Readings(FuzzedDataProvider& data) : data_(data) {}
    std::optional<JoystickReading> Read(unsigned) override {
        // The byte count is tested first, so nothing is drawn when fewer than four bytes remain. A
        // reading may still outrun the input; fields past its end are 0.
        if (data_.remaining_bytes() < 4 || data_.ConsumeBool()) return std::nullopt;
        JoystickReading r;
        r.x = data_.ConsumeIntegral<std::uint32_t>();
        r.y = data_.ConsumeIntegral<std::uint32_t>();
        r.z = data_.ConsumeIntegral<std::uint32_t>();
        r.r = data_.ConsumeIntegral<std::uint32_t>();
        r.buttons = data_.ConsumeIntegral<std::uint32_t>();
        r.pov = data_.ConsumeIntegral<std::uint32_t>();
        return r;
    }

private:
    FuzzedDataProvider& data_;
};

void RunJoystick(FuzzedDataProvider& data) {
    const auto mode = static_cast<JoystickMode>(data.ConsumeIntegralInRange<std::int32_t>(-1, 5));
    const bool off1 = data.ConsumeBool();
    const bool off2 = data.ConsumeBool();
    JoystickPoller poller;
    JoystickHandler handler(mode, JoystickKeyMaps(EngineSettings()));
    Output output;
    output.cursor = {data.ConsumeIntegral<std::int32_t>(), data.ConsumeIntegral<std::int32_t>()};
    Readings readings(data);
    // The tick limit is needed besides the byte test: with one to three bytes left Read draws
    // nothing, so the remaining count would never reach zero. The poller and handler live through
    // all ticks, and ticks without a sample skip the handler.
    for (int tick = 0; tick < 64 && data.remaining_bytes() > 0; ++tick)
        if (const std::optional<JoystickSample> s = poller.Poll(mode, off1, off2, readings))
            handler.Handle(*s, output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    RunMovement(data);
    RunJoystick(data);
    return 0;
}
