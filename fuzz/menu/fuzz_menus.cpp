// Builds every menu of the engine and the setup dialog's boxes from settings and state the fuzzer
// chooses. Input: 16 bytes of switches, marks and state, then the settings' extra lines up to the
// first zero byte, then the movie's custom items, one per line.
#include "player/intercept/player_menu.h"
#include "window/menu/context_menu_model.h"
#include "window/setup/setup_boxes.h"
#include "window/tray/executable_names.h"
#include "window/tray/tray_menu.h"
#include "window/tray/tray_mouse_rule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vt;

// Turns one input into settings, menu state, custom items and preferences, and passes them to the
// builders of the context menu, tray menu, player menu and setup boxes. The header bytes supply
// the numbers and flags, many of them used more than once, and the text behind them supplies the
// captions. One settings object feeds the three menu builders. Some results are held against rules
// on size and content, and a broken rule aborts so that the fuzzer keeps the input; the other
// calls only have to return.
constexpr std::size_t kHeader = 16;

// A switch value that is mostly 0 or 1 but sometimes anything.
std::int32_t SwitchValue(std::uint8_t byte) {
    // Bytes below 0xF0 give their lowest bit; 0xF0 to 0xFF become -16 to -1, so 0xF3 gives -13.
    return byte < 0xF0 ? (byte & 1) : static_cast<std::int8_t>(byte);
}

// Bytes become code units one for one, without decoding. Where char is signed, a byte from 0x80 up
// is sign-extended, so 0x80 becomes 0xFF80.
std::u16string Widened(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reads of data[0] to data[15] below rely on this test.
    if (size < kHeader) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
    const std::size_t zero = rest.find('\0');
    // Without a zero byte the search gives npos, which substr takes as "to the end": all the text
    // is extra lines and there are no custom items.
    const std::string_view lines = rest.substr(0, zero).substr(0, 1023);
    const std::string_view custom =
        zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);

    EngineSettings settings;
    const char* switches[] = {"MenuSwitches[0]",
                              "MenuSwitches[1]",
                              "MenuSwitches[2]",
                              "MenuSwitches[3]",
                              "MenuItems.AlwaysOnTopSwitch",
                              "MenuItems.SoundSwitch",
                              "MenuItems.AudioSwitch",
                              "MenuItems.StartupSwitch"};
    for (std::size_t i = 0; i < 8; ++i) settings.SetByName(switches[i], SwitchValue(data[i]));
    settings.SetByName("MenuItems.CloseCaption", std::string(lines.substr(0, 127)));
    settings.SetByName("CustomMenuLines", std::string(lines));
    settings.SetByName("RemovedPlayerMenuCount", data[8] % 12);
    const std::int32_t numbers[] = {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040, 20041, 20027, 20048};
    // data[9] rotates the list so that different ids fall within the count set above. With data[9]
    // = 3, slot 0 gets -2 and slot 10 wraps round to 20046.
    for (std::size_t i = 0; i < 11; ++i)
        settings.SetByName("RemovedPlayerMenuIds[" + std::to_string(i) + "]", numbers[(i + data[9]) % 11]);
    settings.SetByName("RightClickMenuForce", data[10] % 3);

    // Bits 0 to 4 are the five fields in order; 0x12 sets the second and the fifth.
    EngineMenuState state{data[11] & 1, (data[11] >> 1) & 1, (data[11] >> 2) & 1, (data[11] >> 3) & 1,
                          ((data[11] >> 4) & 1) != 0};

    std::vector<CustomMenuEntry> customItems;
    for (std::size_t start = 0; start < custom.size() && customItems.size() < 64;) {
        // min turns the npos of a last line without a line feed into the text's size, which then
        // ends the loop. Empty lines still become items, and an odd length sets the item's flag.
        const std::size_t end = std::min(custom.find('\n', start), custom.size());
        customItems.push_back({Widened(custom.substr(start, end - start)), (end - start) % 2 == 1});
        start = end + 1;
    }
    std::vector<std::u16string> extraLines;
    // Held in a named string because the lines come as views; a temporary inside the loop's range
    // could be gone before the first is read.
    const std::string storedLines = settings.CustomMenuLines();
    for (std::string_view line : MenuLines(storedLines)) extraLines.push_back(Widened(line));
    const auto builtIns = BuiltInMenuEntries(settings, state);
    const auto leftOut = RemovedPlayerMenuIdList(settings);

    ContextMenuInputs inputs;
    inputs.showPlayerItems = data[12] & 1;
    inputs.leftOutNumbers = leftOut;
    inputs.zoom = {static_cast<std::int8_t>(data[13]), (data[12] & 2) != 0};
    inputs.quality2 = (data[12] & 4) ? u"Low" : u"High";
    inputs.loop = data[12] & 8;
    inputs.customItems = customItems;
    inputs.extraLines = extraLines;
    inputs.builtIns = builtIns;
    inputs.captionText = Widened;
    inputs.setupVisible = data[12] & 16;
    // An even byte gives key 0, an odd one is itself the key.
    inputs.menuNotificationKey = data[14] & 1 ? data[14] : 0;
    inputs.menuNotificationVarEmpty = data[12] & 32;
    const ContextMenuPlan plan = BuildContextMenu(inputs);
    // Everything shown comes from somewhere: at most 12 player items, the lists and 8 built-ins with
    // a separator before each group.
    if (plan.items.size() > 12 + 4 + customItems.size() + 1 + extraLines.size() + 1 + 8 + 1) std::abort();
    if (plan.sendKeyOnly && !plan.items.empty()) std::abort();

    const auto trayItems = BuildTrayMenu(settings, state, {(data[15] & 1) != 0, (data[15] & 2) != 0});
    // The empty test must come first, since back() on an empty list is undefined. Close has to be
    // last whatever the switches say.
    if (trayItems.empty() || trayItems.back().command != InternalCommand::Close) std::abort();

    std::vector<PlayerMenuItem> playerItems;
    // Kinds repeat every 3 items and ids every 11, so item 12 has kind 0 and the id 20030.
    for (std::size_t i = 0; i < customItems.size() && i < 20; ++i)
        playerItems.push_back({static_cast<PlayerMenuItem::Kind>(i % 3), numbers[i % 11]});
    const PlayerMenuPlan playerPlan = BuildPlayerMenu(playerItems, settings, state);
    if (playerPlan.removed.size() > playerItems.size()) std::abort();

    TrayMouseRule rule;
    for (std::uint8_t byte : custom.substr(0, 32))
        rule.OnMouseMessage(0x0200 + (byte & 7), byte & 8, byte & 16);

    (void)ExecutableBaseName(Widened(custom));
    (void)RunAtStartupEntryFor(Widened(lines));

    PreferenceRules rules;
    rules.SoundForce = data[13] % 4;
    rules.TrayIconForce = data[14] % 4;
    rules.AllowWindowsStartup = data[15] % 2;
    (void)InitialSetupBoxes(
        UserPreferences{data[0], data[1], data[2], data[3], data[4], data[5], data[6], data[7], data[8]},
        rules);
    return 0;
}
