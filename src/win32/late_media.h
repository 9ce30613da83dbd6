#pragma once

// The multimedia functions, called through winmm loaded at its first use (late_library.h). Same names,
// parameters and results as the system's functions; a function the system lacks fails with its usual
// failure value.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace vt::late {

MMRESULT joyGetPosEx(UINT joystick, JOYINFOEX* info);
MCIERROR mciSendCommandW(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
MMRESULT waveOutGetDevCapsW(UINT_PTR device, WAVEOUTCAPSW* caps, UINT size);
MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);

} // namespace vt::late
