#include "commands/channel/message_channel.h"
#include "config/preference_store.h"
#include "config/registry_store_memory.h"
#include "player/intercept/player_menu.h"
#include "window/menu/context_menu.h"
#include "window/states/window_states.h"
#include "window/tray/tray_and_sound.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace vt {
namespace {

TEST(MessageChannel, RoutesEachMenuCommandToItsAction) {
    std::string ran;
    MessageChannel::Actions actions;
    actions.toggleAlwaysOnTop = [&] { ran += "ontop "; };
    actions.toggleSound = [&] { ran += "sound "; };
    actions.toggleWindowsStartup = [&] { ran += "startup "; };
    actions.toggleAudio = [&] { ran += "audio "; };
    actions.restore = [&] { ran += "restore "; };
    actions.close = [&] { ran += "close "; };
    actions.minimize = [&] { ran += "minimize "; };
    actions.setup = [&] { ran += "setup "; };
    actions.maximize = [&] { throw std::runtime_error("fails quietly"); };
    MessageChannel channel(nullptr, std::move(actions));
    const auto send = [&](WPARAM command, LPARAM lParam = 0) {
        LRESULT result = -1;
        return channel.HandleMessage(WM_COMMAND, command, lParam, result) && result == 0;
    };
    for (WPARAM command : {135, 136, 137, 138, 140, 141, 142, 143, 144})
        EXPECT_TRUE(send(command)) << command;
    EXPECT_EQ(ran, "ontop sound startup audio restore close minimize setup ");
    // Only the menus' numbers, and only from a menu (lParam 0).
    EXPECT_FALSE(send(139));
    EXPECT_FALSE(send(136, 1));
    LRESULT result = 0;
    EXPECT_FALSE(channel.HandleMessage(WM_USER + 136, 0, 0, result));
    // A command without an action is still the channel's: it does nothing.
    MessageChannel empty(nullptr, {});
    EXPECT_TRUE(empty.HandleMessage(WM_COMMAND, 136, 0, result));
}

// Whether the engine's item of that id in the player's menu is checked; nullopt when it is not shown.
std::optional<bool> Checked(const EngineSettings& settings, const ContextMenu& menu, std::uint32_t id) {
    const std::vector<MenuAddition> items = EngineMenuItems(settings, menu.PlayerMenuState());
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const MenuAddition& item) { return item.id == id; });
    if (found == items.end()) return std::nullopt;
    return found->checked;
}

// The Sound and MIDI items of the player's menu, chosen, flip their preferences through the main
// window's commands; their marks follow the live preferences at once, and a forced value wins.
TEST(PlayerMenuMarks, FollowTheSoundAndAudioToggles) {
    constexpr std::uint32_t kSoundItem = 40013, kAudioItem = 40015;
    const std::string key = "Software\\Corvane\\W2\\marks.exe";
    EngineSettings settings;
    settings.SetByName("MenuItems.SoundSwitch", 1);
    settings.SetByName("MenuItems.AudioSwitch", 1);
    MemoryRegistryStore registry;
    PreferenceRules rules;
    PreferenceStore preferences(registry, key, rules);
    preferences.Load();
    CommandState commands;
    SessionItems items;
    PlayerSlot player;
    WindowStates states(nullptr, settings, commands, preferences);
    ContextMenu menu(nullptr, settings, commands, preferences, states, player);
    int soundChanges = 0;
    TrayAndSound tray(nullptr, settings, preferences, items, [&] { ++soundChanges; });
    MessageChannel::Actions actions;
    actions.toggleSound = [&] { tray.ToggleSound(); };
    actions.toggleAudio = [&] { tray.ToggleAudio(); };
    MessageChannel channel(nullptr, std::move(actions));
    const auto choose = [&](WPARAM command) {
        LRESULT result = 0;
        return channel.HandleMessage(WM_COMMAND, command, 0, result);
    };

    EXPECT_EQ(Checked(settings, menu, kSoundItem), true); // the sound is on
    ASSERT_TRUE(choose(MessageChannel::kSound));
    EXPECT_EQ(Checked(settings, menu, kSoundItem), false);
    EXPECT_EQ(registry.Dword(key, "Mute"), 1u);
    EXPECT_EQ(soundChanges, 1);
    ASSERT_TRUE(choose(MessageChannel::kSound));
    EXPECT_EQ(Checked(settings, menu, kSoundItem), true);
    EXPECT_EQ(registry.Dword(key, "Mute"), 0u);

    EXPECT_EQ(Checked(settings, menu, kAudioItem), true);
    ASSERT_TRUE(choose(MessageChannel::kAudio));
    EXPECT_EQ(Checked(settings, menu, kAudioItem), false);
    EXPECT_EQ(registry.Dword(key, "AudioMute"), 1u);
    EXPECT_EQ(soundChanges, 2); // the audio file is not the movie's sound
}

TEST(PlayerMenuMarks, AForcedSoundStaysOnWhateverTheToggleStores) {
    const std::string key = "Software\\Corvane\\W2\\forced.exe";
    EngineSettings settings;
    settings.SetByName("MenuItems.SoundSwitch", 1);
    MemoryRegistryStore registry;
    PreferenceRules rules;
    rules.SoundForce = 1;
    PreferenceStore preferences(registry, key, rules);
    preferences.Load();
    CommandState commands;
    SessionItems items;
    PlayerSlot player;
    WindowStates states(nullptr, settings, commands, preferences);
    ContextMenu menu(nullptr, settings, commands, preferences, states, player);
    TrayAndSound tray(nullptr, settings, preferences, items, {});
    tray.ToggleSound();
    EXPECT_EQ(registry.Dword(key, "Mute"), 1u);
    EXPECT_EQ(Checked(settings, menu, 40013), true);
}

} // namespace
} // namespace vt
