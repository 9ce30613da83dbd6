/*
 * Runs recorded joystick readings through normalising, polling and handling, and compares the
 * resulting key, mouse, cursor and variable effects as lines of text. The poller picks the
 * joystick to ask, turns its raw reading into a sample and says whether the axes changed enough;
 * the handler turns the sample into effects according to the mode and the key maps. Both keep
 * state between polls, so the order of the readings matters. A reading that cannot be had gives no
 * sample, which ends the polling loops.
 */
#include "commands/notify/joystick_handler.h"
#include "commands/notify/joystick_keys.h"
#include "commands/notify/joystick_poller.h"
#include "config/engine_settings.h"
#include "tests/native/notify/recorded_joysticks.h"

#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vt {
namespace {

using testing::At;
using testing::RecordedJoysticks;
using testing::RecordingOutput;

TEST(JoystickAxes, NormaliseWithADeadZoneAroundTheCentre) {
    struct Case {
        std::uint32_t raw;
        double expected;
    };
    // Each side has its own scale so that both ends reach exactly 1 in size: raw / 29368 - 1 below
    // the dead zone, (raw - 36168) / 29367 above it. For 45957 that is 9789 / 29367, a third.
    for (const Case& c : {Case{0, -1.0}, Case{14684, -0.5}, Case{29367, 29367.0 / 29368 - 1},
                          Case{29368, 0.0}, Case{32768, 0.0}, Case{36168, 0.0}, Case{36169, 1.0 / 29367},
                          Case{45957, 1.0 / 3}, Case{65535, 1.0}}) {
        EXPECT_DOUBLE_EQ(NormaliseJoystickAxis(c.raw), c.expected) << c.raw;
    }
}

TEST(JoystickPolling, ARestingJoystickAtItsExtremesReadsCentredUntilItIsMovedHalfway) {
    RecordedJoysticks source;
    // The first two readings are at the ends of the range, the third only 1232 and 2768 from the
    // centre 32768. None makes the joystick live, so an untouched one that reports an extreme
    // holds no direction.
    source.readings[0] = {At(0, 0), At(65535, 0), At(34000, 30000), At(20000, 32768), At(0, 0)};
    JoystickPoller poller;
    const auto poll = [&] { return poller.Poll(JoystickMode::Variables, false, false, source); };

    for (int i = 0; i < 3; ++i) {
        const std::optional<JoystickSample> s = poll();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->axes[0], 0.0) << "reading " << i;
        EXPECT_EQ(s->axes[1], 0.0) << "reading " << i;
    }
    // X 12768 away from the centre: live, and from now on readings are taken as they come.
    std::optional<JoystickSample> s = poll();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->axes[0], 20000.0 / 29368 - 1);
    EXPECT_TRUE(s->changed);
    // The same raw reading as the very first, now taken at face value because the joystick stays
    // live.
    s = poll();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->axes[0], -1.0);
    EXPECT_DOUBLE_EQ(s->axes[1], -1.0);
}

TEST(JoystickPolling, SmallMovementsKeepTheValuesAndReportNoChange) {
    RecordedJoysticks source;
    // 0.005 and then 0.0099 away from the first kept value, then 0.01 away.
    const std::uint32_t base = 50000;
    source.readings[0] = {At(base, 20000), At(base + 147, 20000), At(base + 290, 20000),
                          At(base + 294, 20000)};
    JoystickPoller poller;
    std::vector<bool> changed;
    std::vector<double> x;
    while (const std::optional<JoystickSample> s =
               poller.Poll(JoystickMode::AbsoluteCursor, false, false, source)) {
        changed.push_back(s->changed);
        x.push_back(s->axes[0]);
    }
    // 290 / 29367 = 0.00987 is held back and 294 / 29367 = 0.01001 passes. The distance is
    // measured from the kept value, not from the previous reading, so a slow drift still counts in
    // the end, here on a last step of 4.
    EXPECT_EQ(changed, (std::vector<bool>{true, false, false, true}));
    EXPECT_DOUBLE_EQ(x[1], x[0]);
    EXPECT_DOUBLE_EQ(x[2], x[0]);
    EXPECT_DOUBLE_EQ(x[3], (base + 294 - 36168.0) / 29367);
}

// One mode with its switched-off joysticks; polled holds the joystick indexes in the order they
// were asked, 0 being the first joystick.
struct ChoiceCase {
    const char* name;
    JoystickMode mode;
    bool disabled1, disabled2;
    std::vector<unsigned> polled; // in four ticks
};

class JoystickChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(JoystickChoice, TheKeysModeTakesTurnsUnlessOneIsSwitchedOff) {
    const ChoiceCase& c = GetParam();
    RecordedJoysticks source;
    for (auto& readings : source.readings) readings.assign(4, At(32768, 32768));
    JoystickPoller poller;
    for (int tick = 0; tick < 4; ++tick) {
        const std::optional<JoystickSample> s = poller.Poll(c.mode, c.disabled1, c.disabled2, source);
        if (s) {
            EXPECT_EQ(s->index, source.polled.back());
        }
    }
    EXPECT_EQ(source.polled, c.polled);
}

// With one joystick off, the keys mode asks the other on each tick instead of skipping turns. The
// cursor modes do not fall back on the second joystick, so CursorFirstOff polls nothing. The names
// become part of the test names, where gtest needs them unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickChoice,
    ::testing::Values(ChoiceCase{"KeysBoth", JoystickMode::Keys, false, false, {0, 1, 0, 1}},
                      ChoiceCase{"KeysSecondOff", JoystickMode::Keys, false, true, {0, 0, 0, 0}},
                      ChoiceCase{"KeysFirstOff", JoystickMode::Keys, true, false, {1, 1, 1, 1}},
                      ChoiceCase{"KeysBothOff", JoystickMode::Keys, true, true, {}},
                      ChoiceCase{
                          "CursorReadsTheFirst", JoystickMode::AbsoluteCursor, false, false, {0, 0, 0, 0}},
                      ChoiceCase{"CursorFirstOff", JoystickMode::RelativeCursor, true, false, {}},
                      ChoiceCase{"VariablesSecondOff", JoystickMode::Variables, false, true, {0, 0, 0, 0}},
                      ChoiceCase{"Off", JoystickMode::Off, false, false, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JoystickPolling, ADriverErrorEndsTheTick) {
    RecordedJoysticks source;
    JoystickPoller poller;
    // No reading is recorded, so joystick 0 fails, and joystick 1 is not tried in its place within
    // the same tick.
    EXPECT_FALSE(poller.Poll(JoystickMode::Keys, false, false, source));
    EXPECT_EQ(source.polled, (std::vector<unsigned>{0}));
}

// The handler fed by the poller from recorded readings.
struct Rig {
    RecordedJoysticks source;
    JoystickPoller poller;
    RecordingOutput output;
    JoystickMode mode;
    JoystickHandler handler;

    explicit Rig(JoystickMode m, const EngineSettings& settings = EngineSettings())
        : mode(m), handler(m, JoystickKeyMaps(settings)) {}

    // Polls until the recorded readings run out; the handler's lines.
    std::vector<std::string> Run(bool disabled2 = true) {
        // With the second joystick off, the keys mode reads joystick 0 at each poll; with both on,
        // the loop ends when the one whose turn it is has no reading left.
        while (const std::optional<JoystickSample> s = poller.Poll(mode, false, disabled2, source))
            handler.Handle(*s, output);
        // Lines pile up over several runs of one rig, so clear them to see a later run by itself.
        return output.lines;
    }
};

TEST(JoystickKeysMode, HeldDirectionsRepeatTheirKeyAndTurningRoundReleasesTheOther) {
    Rig rig(JoystickMode::Keys);
    // Live at once (X halfway right), then held, then hard left, then back to the middle.
    rig.source.readings[0] = {At(55000, 32768), At(55000, 32768), At(0, 32768), At(32768, 32768)};
    // A held direction sends its key down again at each poll, with no up between. On turning round
    // the old key goes up before the new one goes down.
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"down 39", "down 39", "up 39", "down 37", "up 37"}));
}

TEST(JoystickKeysMode, AllFourAxesHaveTheirKeys) {
    Rig rig(JoystickMode::Keys);
    // The last two arguments are the third and fourth axes: 0 gives key 33 and 65535 gives 35.
    // Left out, they rest at the centre, so the second reading releases both.
    rig.source.readings[0] = {At(10000, 60000, 0, kPovCentred, 0, 65535), At(32768, 32768)};
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"down 37", "down 40", "down 33", "down 35", "up 37",
                                                   "up 40", "up 33", "up 35"}));
}

TEST(JoystickKeysMode, ButtonsPressTheirKeysWhileHeld) {
    Rig rig(JoystickMode::Keys);
    // Unlike directions, buttons do not repeat while held. The third mask sets bits 1 and 11,
    // buttons 2 and 12. The stick stays centred throughout, so buttons work before the axes are
    // live.
    rig.source.readings[0] = {At(32768, 32768, 0b1), At(32768, 32768, 0b1), At(32768, 32768, 0b100000000010),
                              At(32768, 32768, 0)};
    EXPECT_EQ(rig.Run(),
              (std::vector<std::string>{"down 49", "up 49", "down 50", "down 13", "up 50", "up 13"}));
}

TEST(JoystickKeysMode, TheHatPressesTheKeysOfItsHorizontalAndVerticalParts) {
    Rig rig(JoystickMode::Keys);
    // Centred, up, up-right, right, down-left (22500 + 2250 lands in sector 5), 35999 (up again by
    // wrapping into sector 8), centred.
    rig.source.readings[0] = {At(32768, 32768, 0, kPovCentred), At(32768, 32768, 0, 0),
                              At(32768, 32768, 0, 4500),        At(32768, 32768, 0, 9000),
                              At(32768, 32768, 0, 22500),       At(32768, 32768, 0, 35999),
                              At(32768, 32768, 0, kPovCentred)};
    // The sector is (angle + 2250) / 4500 in whole numbers: 4500 gives 1, 9000 gives 2. The
    // horizontal part is handled first, and a key shared by neighbouring sectors stays down
    // without being sent again.
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"down 38",             // up
                                                   "down 39",             // up-right: right joins
                                                   "up 38",               // right: up goes
                                                   "up 39", "down 37",    // down-left
                                                   "down 40",             //
                                                   "up 37", "up 40",      // up
                                                   "down 38", "up 38"})); // centred
}

TEST(JoystickKeysMode, TheSecondJoystickHasItsOwnKeysAndState) {
    Rig rig(JoystickMode::Keys);
    rig.source.readings[0] = {At(60000, 32768), At(60000, 32768)};
    rig.source.readings[1] = {At(60000, 32768, 0b1), At(32768, 32768, 0)};
    // The polls go 0, 1, 0, 1. The centred reading of joystick 1 releases 112 and 68 but leaves
    // key 39 of joystick 0 alone, whose readings end while it is held.
    EXPECT_EQ(rig.Run(false),
              (std::vector<std::string>{"down 39", "down 112", "down 68", "down 39", "up 112", "up 68"}));
}

TEST(JoystickKeys, TheSettingsCharactersReplaceTheDefaultsWhereTheyAreSet) {
    EngineSettings settings;
    // Characters come in pairs, minus before plus, in axis order: index 2 is Y minus, index 7 the
    // fourth axis plus. A zero character means unset, and the explicit length is needed because a
    // plain literal would end at the first zero.
    settings.SetByName("JoystickKeys[0]", std::string_view("\0\0W\0", 4));         // joystick 1 Y- is W
    settings.SetByName("JoystickKeys[1]", std::string_view("\0\0\0\0\0\0\0z", 8)); // joystick 2 R+ is z
    // Twelve buttons for each joystick come first, so joystick 2 button 12 is at 12 + 11 = 23; the
    // hat of joystick 1 follows from index 24.
    std::string buttons(28, '\0');
    buttons[0] = 'F';  // joystick 1 button 1
    buttons[23] = 'G'; // joystick 2 button 12
    buttons[26] = 'U'; // joystick 1 hat up
    settings.SetByName("JoystickKeys[2]", buttons);
    settings.SetByName("JoystickKeys[3]", std::string_view("\0\0\0V", 4)); // joystick 2 hat down
    const std::array<JoystickKeyMap, 2> maps = JoystickKeyMaps(settings);
    EXPECT_EQ(maps[0].negative[1], 'W');
    EXPECT_EQ(maps[0].positive[1], 40) << "unset characters keep the default";
    EXPECT_EQ(maps[1].positive[3], 'z');
    EXPECT_EQ(maps[0].buttons[0], 'F');
    EXPECT_EQ(maps[0].buttons[1], '2');
    EXPECT_EQ(maps[1].buttons[11], 'G');
    EXPECT_EQ(maps[1].buttons[0], 0x70);
    EXPECT_EQ(maps[0].up, 'U');
    EXPECT_EQ(maps[0].down, 40);
    EXPECT_EQ(maps[1].down, 'V');
    EXPECT_EQ(maps[1].left, 'J');
}

TEST(JoystickCursorModes, TheFirstButtonClicksAndTheNextThreePressSpaceAAndS) {
    Rig rig(JoystickMode::AbsoluteCursor);
    rig.source.readings[0] = {At(32768, 32768, 0b1111), At(32768, 32768, 0b1010), At(32768, 32768, 0b10000)};
    // 0b1010 lets go of bits 0 and 2, then 0b10000 of bits 1 and 3. Bit 4 does nothing here, and
    // the centred stick moves no cursor.
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"mouse down", "down 32", "down 65", "down 83", "mouse up",
                                                   "up 65", "up 32", "up 83"}));
}

TEST(JoystickCursorModes, AbsoluteModePlacesTheCursorAcrossThePlayerAreaWhenTheStickMoves) {
    Rig rig(JoystickMode::AbsoluteCursor);
    // Live at once; full left-top; full right-bottom; a tiny movement (no change); a third right.
    rig.source.readings[0] = {At(20000, 32768), At(0, 0), At(65535, 65535), At(65500, 65535),
                              At(45957, 32768)};
    // The player area spans 100 to 500 across and 50 to 350 down, with its middle at 300, 200. A
    // third right is 300 + 200 / 3 = 366.7, rounded to 367.
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"cursor 236 200", "cursor 100 50", "cursor 500 350",
                                                   "cursor 367 200"}));
}

TEST(JoystickCursorModes, RelativeModeMovesTheCursorAndKeepsItInThePlayerArea) {
    Rig rig(JoystickMode::RelativeCursor);
    // A third right: 17 pixels; then full right and up; then too little movement to count.
    rig.source.readings[0] = {At(45957, 32768), At(65535, 0), At(65534, 1)};
    // Steps start from the current cursor, so the test places it first. Full deflection is 50
    // pixels: 317 + 50 = 367 and 200 - 50 = 150. A stick held still at the end gives no further
    // step.
    rig.output.cursor = {300, 200};
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"cursor 317 200", "cursor 367 150"}));
    // Full right and down from near the top-right corner: the right edge holds.
    rig.output.lines.clear();
    rig.output.cursor = {480, 60};
    // The poller still keeps right and up from the first run, so the swing to down is a change.
    // 480 + 50 is cut to 500, and the next step starts there.
    rig.source.readings[0] = {At(65535, 65535), At(0, 0)};
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"cursor 500 110", "cursor 450 60"}));
}

TEST(JoystickVariablesMode, SixVariablesAtEveryPoll) {
    Rig rig(JoystickMode::Variables);
    rig.output.separator = ',';
    rig.source.readings[0] = {At(45957, 14684, 0b101, kPovCentred, 65535), At(45957, 14684, 0, 9000, 65535)};
    // The second poll writes the axes again although they are the same. Button effects come before
    // the variables, and the hat goes out as its raw number, 65535 when centred.
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{
                             "mouse down", "down 65", "var Joy1Buttons 5", "var Joy1X 0,333333333333333",
                             "var Joy1Y -0,5", "var Joy1Z 1", "var Joy1R 0", "var Joy1POV 65535", "mouse up",
                             "up 65", "var Joy1Buttons 0", "var Joy1X 0,333333333333333", "var Joy1Y -0,5",
                             "var Joy1Z 1", "var Joy1R 0", "var Joy1POV 9000"}));
}

TEST(JoystickHandler, NothingHappensWhileTheMenuIsOpen) {
    Rig rig(JoystickMode::Keys);
    rig.output.menuOpen = true;
    rig.source.readings[0] = {At(60000, 60000, 0b111, 0)};
    // The readings are used up, but the handler does not record the button as held; if it did, the
    // next run would lack "down 49".
    EXPECT_TRUE(rig.Run().empty());
    // The press was not taken while the menu was open: it counts once the menu has gone.
    rig.output.menuOpen = false;
    rig.source.readings[0] = {At(60000, 60000, 0b1, 0)};
    EXPECT_EQ(rig.Run(), (std::vector<std::string>{"down 49", "down 39", "down 40", "down 38"}));
}

} // namespace
} // namespace vt
