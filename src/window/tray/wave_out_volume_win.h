#pragma once

#include <cstdint>

namespace vt {

// The wave-out device's volume as the system reports it (left in the low word, right in the high
// word); 0 when the device offers no volume control or there is no device.
std::uint32_t CurrentWaveOutVolume();

} // namespace vt
