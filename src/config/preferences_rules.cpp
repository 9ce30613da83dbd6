/*
 * Copies the engine settings into a plain PreferenceRules value, so that code applying the rules
 * can work without the settings object.
 */
#include "config/engine_settings.h"
#include "config/preferences.h"

namespace vt {

PreferenceRules PreferenceRulesFrom(const EngineSettings& settings) {
    PreferenceRules rules;
    // Both sides use the same position for a preference: index 3 carries the default of "Mute".
    for (std::size_t i = 0; i < kPreferenceCount; ++i) rules.PrefDefaults[i] = settings.PrefDefaults(i);
    // Any nonzero setting counts as true, 2 as much as 1.
    rules.WritePrefDefaults = settings.WritePrefDefaults() != 0;
    rules.InstanceName = settings.InstanceName();
    rules.MouseInteractionForce = settings.MouseInteractionForce();
    rules.KeyboardInteractionForce = settings.KeyboardInteractionForce();
    rules.RightClickMenuForce = settings.RightClickMenuForce();
    rules.SoundForce = settings.SoundForce();
    rules.AudioForce = settings.AudioForce();
    rules.DesktopIconForce = settings.DesktopIconForce();
    rules.TrayIconForce = settings.TrayIconForce();
    rules.AlwaysOnTopForce = settings.AlwaysOnTopForce();
    rules.AllowWindowsStartup = settings.AllowWindowsStartup();
    return rules;
}

} // namespace vt
