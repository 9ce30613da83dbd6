#include "window/tray/wave_out_volume_win.h"

#include <mmsystem.h>
#include <windows.h>

namespace vt {

std::uint32_t CurrentWaveOutVolume() {
    WAVEOUTCAPSW caps{};
    if (::waveOutGetDevCapsW(0, &caps, sizeof caps) != MMSYSERR_NOERROR ||
        !(caps.dwSupport & WAVECAPS_VOLUME))
        return 0;
    DWORD volume = 0;
    if (::waveOutGetVolume(reinterpret_cast<HWAVEOUT>(0), &volume) != MMSYSERR_NOERROR) return 0;
    return volume;
}

} // namespace vt
