/*
 * Runs CloseSetupDialog against an in-memory registry and a recording target, then compares the
 * values written and the calls made with the expected ones. In each test a PreferenceStore
 * supplies the preferences, InitialSetupBoxes turns them into box states, the test may tick some
 * boxes, and the states go in with a flag that says whether the user changed anything. The log
 * keeps the calls in sequence, so the expected strings fix the order of the effects as well as
 * their values.
 */
#include "config/preference_store.h"
#include "config/registry_store_memory.h"
#include "window/setup/setup_closing.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const std::string kKey = "Software\\Corvane\\W2\\game.exe";

// Turns each call and its argument into a short text, so one string comparison shows which effects
// happened, with which value and in what order.
class RecordingCloseTarget : public SetupCloseTarget {
public:
    void SetRunAtStartup(bool on) override { Log(on ? "startup on" : "startup off"); }
    void SetSoundMuted(bool muted) override { Log(muted ? "muted" : "sound"); }
    void StartAudio() override { Log("audio start"); }
    void StopAudioIfPlaying() override { Log("audio stop"); }
    void ShowTrayIcon() override { Log("tray"); }
    void LeaveTray() override { Log("no tray"); }
    void SetTopmost(bool on) override { Log(on ? "topmost" : "not topmost"); }
    void CloseMainWindow() override { Log("close"); }
    // The separator goes before the second and later entries: one call logs as "close", two as
    // "audio start;close".
    void Log(const std::string& line) { log += (log.empty() ? "" : ";") + line; }
    std::string log;
};

// Passes empty rules, so no state made here is forced by InitialSetupBoxes.
SetupBoxStates Boxes(const UserPreferences& preferences) {
    return InitialSetupBoxes(preferences, {});
}

TEST(SetupClosing, WithoutAChangeNothingIsWritten) {
    for (bool configurationStart : {false, true}) {
        MemoryRegistryStore store;
        PreferenceStore prefs(store, kKey, {});
        // Nine ones held in memory only. With the change flag false they must not reach the
        // registry, and the one effect left is the closing after a configuration start.
        prefs.Values() = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        RecordingCloseTarget target;
        CloseSetupDialog(false, Boxes(prefs.Values()), prefs, configurationStart, target);
        EXPECT_TRUE(store.Writes().empty());
        EXPECT_EQ(target.log, configurationStart ? "close" : "");
    }
}

TEST(SetupClosing, AChangeWritesAllNineBoxesAndAppliesThem) {
    MemoryRegistryStore store;
    PreferenceStore prefs(store, kKey, {});
    SetupBoxStates boxes = Boxes(prefs.Values());
    // A label clicked twice: the box is as it was, but the dialog counts a change.
    boxes[Index(SetupBox::MouseInteraction)].checked = true;
    boxes[Index(SetupBox::SystemTray_Icon)].checked = true;
    boxes[Index(SetupBox::Windows_Startup)].checked = true;
    RecordingCloseTarget target;
    CloseSetupDialog(true, boxes, prefs, false, target);
    using W = MemoryRegistryStore::Write;
    // The vectors compare in order, so the sequence of the nine writes is fixed too. Unticked
    // boxes are written as 0, and the box Windows_Startup is saved under a name without the
    // underscore.
    const std::vector<W> expected = {{kKey, "MouseInteraction", 1}, {kKey, "KeyboardInteraction", 0},
                                     {kKey, "DisplayRight", 0},     {kKey, "Mute", 0},
                                     {kKey, "AudioMute", 0},        {kKey, "Desktop_Icon", 0},
                                     {kKey, "SystemTray_Icon", 1},  {kKey, "AlwaysOnTop", 0},
                                     {kKey, "WindowsStartup", 1}};
    EXPECT_EQ(store.Writes(), expected);
    EXPECT_EQ(prefs.Values(), (UserPreferences{1, 0, 0, 0, 0, 0, 1, 0, 1}));
    // Unticked boxes take effect as well: Mute 0 gives "sound" and AlwaysOnTop 0 gives "not
    // topmost".
    EXPECT_EQ(target.log, "startup on;sound;audio start;tray;not topmost");
}

TEST(SetupClosing, TheForcedValuesAreWhatTheEngineGoesOn) {
    MemoryRegistryStore store;
    PreferenceRules rules;
    rules.SoundForce = 0;    // muted
    rules.AudioForce = 0;    // audio muted
    rules.TrayIconForce = 0; // no tray
    rules.AlwaysOnTopForce = 1;
    PreferenceStore prefs(store, kKey, rules);
    // The boxes must be built with the store's own rules here, otherwise the forced sound state
    // would not show in the hidden box that gets saved.
    const SetupBoxStates boxes = InitialSetupBoxes(prefs.Values(), rules);
    RecordingCloseTarget target;
    CloseSetupDialog(true, boxes, prefs, false, target);
    // The hidden sound box is saved as checked.
    EXPECT_EQ(store.Dword(kKey, "Mute"), std::optional<std::uint32_t>(1));
    EXPECT_EQ(target.log, "startup off;muted;audio stop;no tray;topmost");
}

TEST(SetupClosing, TheConfigurationStartLeavesTrayAndBandAloneAndCloses) {
    MemoryRegistryStore store;
    PreferenceStore prefs(store, kKey, {});
    SetupBoxStates boxes = Boxes(prefs.Values());
    boxes[Index(SetupBox::AlwaysOnTop)].checked = true;
    RecordingCloseTarget target;
    CloseSetupDialog(true, boxes, prefs, true, target);
    EXPECT_EQ(store.Dword(kKey, "AlwaysOnTop"), std::optional<std::uint32_t>(1));
    // The box is saved as 1, yet the log has neither a tray nor a topmost entry; closing comes
    // last.
    EXPECT_EQ(target.log, "startup off;sound;audio start;close");
}

TEST(SetupClosing, ARegistryThatRefusesLeavesTheBoxesForThisRun) {
    MemoryRegistryStore store;
    store.SetOpenFails(true);
    PreferenceRules rules;
    rules.AlwaysOnTopForce = 1;
    PreferenceStore prefs(store, kKey, rules);
    SetupBoxStates boxes = Boxes(prefs.Values());
    boxes[Index(SetupBox::SystemTray_Icon)].checked = true;
    boxes[Index(SetupBox::Mute)].checked = true;
    RecordingCloseTarget target;
    CloseSetupDialog(true, boxes, prefs, false, target);
    // No AlwaysOnTop box is ticked by the test, so "topmost" stems from the rule, while "muted"
    // and "tray" stem from the ticked boxes.
    EXPECT_EQ(target.log, "startup off;muted;audio start;tray;topmost");
    EXPECT_EQ(prefs.Values().SystemTray_Icon, 1);
}

} // namespace
} // namespace vt
