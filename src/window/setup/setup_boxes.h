#pragma once

#include "config/preferences.h"

#include <array>
#include <cstddef>

namespace vt {

// The setup dialog's nine preference boxes, in the order the dialog lays them out.
enum class SetupBox : std::size_t {
    MouseInteraction,
    KeyboardInteraction,
    DisplayRight,
    Mute,
    MidiMute, // holds AudioMute
    Desktop_Icon,
    SystemTray_Icon,
    AlwaysOnTop,
    Windows_Startup,
};
inline constexpr std::size_t kSetupBoxCount = 9;

struct SetupBoxState {
    bool visible = true;
    bool checked = false;
    friend bool operator==(const SetupBoxState&, const SetupBoxState&) = default;
};
using SetupBoxStates = std::array<SetupBoxState, kSetupBoxCount>;

constexpr std::size_t Index(SetupBox box) {
    return static_cast<std::size_t>(box);
}

// Each box checked when its preference is 1; a preference the settings force has no box, and its
// box holds the forced value (inverted for the two mute boxes, as the forcing is).
SetupBoxStates InitialSetupBoxes(const UserPreferences& preferences, const PreferenceRules& rules);

// What SaveSettingsToRegistry writes: every box, shown or not.
SetupCheckBoxes CheckBoxesOf(const SetupBoxStates& boxes);

// Where a box finds its caption in SetupLabels and its label's font in SetupFonts; the about text
// takes the last font.
std::size_t SetupLabelIndex(SetupBox box);
std::size_t SetupFontIndex(SetupBox box);
inline constexpr std::size_t kAboutTextFontIndex = 9;

} // namespace vt
