#include "window/tray/wave_out_volume_win.h"

#include "win32/late_media.h"

// The media functions need the types of windows.h first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace vt {

std::uint32_t CurrentWaveOutVolume() {
    WAVEOUTCAPSW caps{};
    if (late::waveOutGetDevCapsW(0, &caps, sizeof caps) != MMSYSERR_NOERROR ||
        !(caps.dwSupport & WAVECAPS_VOLUME))
        return 0;
    DWORD volume = 0;
    if (late::waveOutGetVolume(reinterpret_cast<HWAVEOUT>(0), &volume) != MMSYSERR_NOERROR) return 0;
    return volume;
}

} // namespace vt
