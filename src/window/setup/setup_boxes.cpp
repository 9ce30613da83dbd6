#include "window/setup/setup_boxes.h"

namespace vt {
namespace {

// A forced preference hides its box: 0 and 1 give its value (inverted for the mute boxes), other
// values leave it to the user.
void Force(SetupBoxState& box, std::int32_t force, bool inverted) {
    if (force != 0 && force != 1) return;
    box.visible = false;
    box.checked = (force == 1) != inverted;
}

} // namespace

SetupBoxStates InitialSetupBoxes(const UserPreferences& preferences, const PreferenceRules& rules) {
    SetupBoxStates boxes;
    const auto set = [&](SetupBox box, std::int32_t preference) {
        boxes[Index(box)].checked = preference == 1;
    };
    set(SetupBox::MouseInteraction, preferences.MouseInteraction);
    set(SetupBox::KeyboardInteraction, preferences.KeyboardInteraction);
    set(SetupBox::DisplayRight, preferences.DisplayRight);
    set(SetupBox::Mute, preferences.Mute);
    set(SetupBox::MidiMute, preferences.AudioMute);
    set(SetupBox::Desktop_Icon, preferences.Desktop_Icon);
    set(SetupBox::SystemTray_Icon, preferences.SystemTray_Icon);
    set(SetupBox::AlwaysOnTop, preferences.AlwaysOnTop);
    set(SetupBox::Windows_Startup, preferences.WindowsStartup);

    Force(boxes[Index(SetupBox::MouseInteraction)], rules.MouseInteractionForce, false);
    Force(boxes[Index(SetupBox::KeyboardInteraction)], rules.KeyboardInteractionForce, false);
    Force(boxes[Index(SetupBox::DisplayRight)], rules.RightClickMenuForce, false);
    Force(boxes[Index(SetupBox::Desktop_Icon)], rules.DesktopIconForce, false);
    Force(boxes[Index(SetupBox::SystemTray_Icon)], rules.TrayIconForce, false);
    Force(boxes[Index(SetupBox::AlwaysOnTop)], rules.AlwaysOnTopForce, false);
    Force(boxes[Index(SetupBox::Mute)], rules.SoundForce, true);
    Force(boxes[Index(SetupBox::MidiMute)], rules.AudioForce, true);
    if (rules.AllowWindowsStartup == 0) boxes[Index(SetupBox::Windows_Startup)] = {false, false};
    return boxes;
}

SetupCheckBoxes CheckBoxesOf(const SetupBoxStates& boxes) {
    const auto checked = [&](SetupBox box) { return boxes[Index(box)].checked; };
    SetupCheckBoxes result;
    result.MouseInteraction = checked(SetupBox::MouseInteraction);
    result.KeyboardInteraction = checked(SetupBox::KeyboardInteraction);
    result.DisplayRight = checked(SetupBox::DisplayRight);
    result.Mute = checked(SetupBox::Mute);
    result.MidiMute = checked(SetupBox::MidiMute);
    result.Desktop_Icon = checked(SetupBox::Desktop_Icon);
    result.SystemTray_Icon = checked(SetupBox::SystemTray_Icon);
    result.AlwaysOnTop = checked(SetupBox::AlwaysOnTop);
    result.Windows_Startup = checked(SetupBox::Windows_Startup);
    return result;
}

std::size_t SetupLabelIndex(SetupBox box) {
    // SetupLabels: mouse, right-click menu, audio mute, tray icon, keyboard, sound mute, desktop icon,
    // always on top, start-up.
    static constexpr std::array<std::size_t, kSetupBoxCount> kIndex = {0, 4, 1, 5, 2, 6, 3, 7, 8};
    return kIndex[Index(box)];
}

std::size_t SetupFontIndex(SetupBox box) {
    // SetupFonts: mouse, right-click menu, audio mute, tray icon, start-up, keyboard, sound mute,
    // desktop icon, always on top, then the about text.
    static constexpr std::array<std::size_t, kSetupBoxCount> kIndex = {0, 5, 1, 6, 2, 7, 3, 8, 4};
    return kIndex[Index(box)];
}

} // namespace vt
