#include "commands/channel/internal_commands.h"
#include "commands/channel/message_channel.h"
#include "commands/memory_file_table.h"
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
    actions.minimize = [&] { ran += "minimize "; };
    actions.setup = [&] { ran += "setup "; };
    actions.maximize = [&] { throw std::runtime_error("fails quietly"); };
    MemoryFileTable files;
    MessageChannel channel(nullptr, files, {}, std::move(actions));
    const auto send = [&](WPARAM command, LPARAM lParam = 0) {
        LRESULT result = -1;
        return channel.HandleMessage(WM_COMMAND, command, lParam, result) && result == 0;
    };
    for (WPARAM command : {135, 136, 137, 138, 140, 142, 143, 144}) EXPECT_TRUE(send(command)) << command;
    EXPECT_EQ(ran, "ontop sound startup audio restore minimize setup ");
    // Only the menus' numbers, and only from a menu (lParam 0).
    EXPECT_FALSE(send(139));
    EXPECT_FALSE(send(136, 1));
    LRESULT result = 0;
    EXPECT_FALSE(channel.HandleMessage(WM_USER + 136, 0, 0, result));
    // A command without an action is still the channel's: it does nothing.
    MessageChannel empty(nullptr, files, {}, {});
    EXPECT_TRUE(empty.HandleMessage(WM_COMMAND, 136, 0, result));
}

constexpr std::uint32_t kSoundItem = 40013, kAudioItem = 40015;
const std::string kKey = "Software\\Corvane\\W2\\marks.exe";

// The parts as the main window wires them, around a registry in memory and settings that show the
// Sound and MIDI items; the sound toggle's calls to the movie's sound are counted.
struct MenuParts {
    explicit MenuParts(PreferenceRules rules) : preferences(registry, kKey, std::move(rules)) {
        settings.SetByName("MenuItems.SoundSwitch", 1);
        settings.SetByName("MenuItems.AudioSwitch", 1);
        preferences.Load();
    }
    // Whether the engine's item of that id in the player's menu is checked; nullopt when not shown.
    std::optional<bool> Checked(std::uint32_t id) const {
        const std::vector<MenuAddition> shown = EngineMenuItems(settings, menu.PlayerMenuState());
        const auto found =
            std::find_if(shown.begin(), shown.end(), [&](const MenuAddition& item) { return item.id == id; });
        if (found == shown.end()) return std::nullopt;
        return found->checked;
    }
    // The menu item with that internal command number, chosen.
    bool Choose(WPARAM command) {
        LRESULT result = 0;
        return channel.HandleMessage(WM_COMMAND, command, 0, result);
    }

    EngineSettings settings;
    MemoryRegistryStore registry;
    PreferenceStore preferences;
    CommandState commands;
    SessionItems items;
    PlayerSlot player;
    WindowStates states{nullptr, settings, commands, preferences, player, {}};
    ContextMenu menu{nullptr, settings, commands, preferences, states, player};
    int soundChanges = 0;
    TrayAndSound tray{nullptr, settings, preferences, items, [this] { ++soundChanges; }};
    MemoryFileTable files;
    MessageChannel channel{
        nullptr,
        files,
        {},
        {.toggleSound = [this] { tray.ToggleSound(); }, .toggleAudio = [this] { tray.ToggleAudio(); }}};
};

// The Sound and MIDI items of the player's menu, chosen, flip their preferences through the main
// window's commands; their marks follow the live preferences at once.
TEST(PlayerMenuMarks, FollowTheSoundAndAudioToggles) {
    MenuParts parts({});
    EXPECT_EQ(parts.Checked(kSoundItem), true); // the sound is on
    ASSERT_TRUE(parts.Choose(static_cast<WPARAM>(InternalCommand::Sound)));
    EXPECT_EQ(parts.Checked(kSoundItem), false);
    EXPECT_EQ(parts.registry.Dword(kKey, "Mute"), 1u);
    EXPECT_EQ(parts.soundChanges, 1);
    ASSERT_TRUE(parts.Choose(static_cast<WPARAM>(InternalCommand::Sound)));
    EXPECT_EQ(parts.Checked(kSoundItem), true);
    EXPECT_EQ(parts.registry.Dword(kKey, "Mute"), 0u);

    EXPECT_EQ(parts.Checked(kAudioItem), true);
    ASSERT_TRUE(parts.Choose(static_cast<WPARAM>(InternalCommand::Midi)));
    EXPECT_EQ(parts.Checked(kAudioItem), false);
    EXPECT_EQ(parts.registry.Dword(kKey, "AudioMute"), 1u);
    EXPECT_EQ(parts.soundChanges, 2); // the audio file is not the movie's sound
}

// A value the settings force wins again at once, whatever the toggle stored.
TEST(PlayerMenuMarks, AForcedSoundStaysOnWhateverTheToggleStores) {
    PreferenceRules rules;
    rules.SoundForce = 1;
    MenuParts parts(rules);
    ASSERT_TRUE(parts.Choose(static_cast<WPARAM>(InternalCommand::Sound)));
    EXPECT_EQ(parts.registry.Dword(kKey, "Mute"), 1u);
    EXPECT_EQ(parts.Checked(kSoundItem), true);
}

} // namespace
} // namespace vt
