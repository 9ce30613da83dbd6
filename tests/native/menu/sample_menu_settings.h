/*
 * Prepares engine settings for the menu tests, writing each value by its setting name. Captions
 * and switches are handled apart: one helper returns a new object with captions only, the other
 * changes the caller's object in place, so a test can switch on just the items it needs.
 */
#pragma once

#include "config/engine_settings.h"

#include <string>

namespace vt::test {

// Settings with the built-in items' captions of the sample session; every switch off.
inline EngineSettings SampleMenuSettings() {
    EngineSettings settings;
    settings.SetByName("MenuItems.CloseCaption", "Close");
    settings.SetByName("MenuItems.SetupCaption", "Setup");
    settings.SetByName("MenuItems.MinimizeCaption", "Minimize");
    // Restore and Maximize are alternative captions of one item, hence nine captions but eight
    // switches.
    settings.SetByName("MenuItems.RestoreCaption", "Restore");
    settings.SetByName("MenuItems.MaximizeCaption", "Maximize");
    settings.SetByName("MenuItems.AlwaysOnTopCaption", "Always on Top");
    settings.SetByName("MenuItems.SoundCaption", "Sound");
    settings.SetByName("MenuItems.AudioCaption", "Audio");
    settings.SetByName("MenuItems.StartupCaption", "Run on Windows startup");
    return settings;
}

// Switches every built-in item on.
inline void SwitchAllMenuItemsOn(EngineSettings& settings) {
    for (const char* name : {"MenuSwitches[0]", "MenuSwitches[1]", "MenuSwitches[2]", "MenuSwitches[3]",
                             "MenuItems.AlwaysOnTopSwitch", "MenuItems.SoundSwitch", "MenuItems.AudioSwitch",
                             "MenuItems.StartupSwitch"})
        settings.SetByName(name, 1);
}

} // namespace vt::test
