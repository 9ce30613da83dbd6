/*
 * Asks winmm for the state of one of two joysticks and copies axes, buttons and hat into a
 * JoystickReading, or gives nothing when the index is above 1 or the call fails.
 */
#include "commands/notify/joystick_source_win.h"

#include "win32/late_media.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace vt {

std::optional<JoystickReading> WinmmJoystickSource::Read(unsigned index) {
    if (index > 1) return std::nullopt;
    JOYINFOEX info{};
    // joyGetPosEx checks the structure by its size, so dwSize has to be set before the call.
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    info.dwXpos = 32767;
    info.dwYpos = 32767;
    if (late::joyGetPosEx(JOYSTICKID1 + index, &info) != JOYERR_NOERROR) return std::nullopt;
    JoystickReading reading;
    reading.x = info.dwXpos;
    reading.y = info.dwYpos;
    reading.z = info.dwZpos;
    reading.r = info.dwRpos;
    reading.buttons = info.dwButtons;
    reading.pov = info.dwPOV;
    return reading;
}

} // namespace vt
