#pragma once

#include <filesystem>
#include <string>

namespace vt::e2e {

// The recording media device (vt_mci_recorder.dll beside the test programs) stands in for the sound
// devices Wine lacks here. Files with this extension open on it; a file's content may begin with
// the number of milliseconds a play of it lasts.
inline constexpr const wchar_t* kRecordedAudioExtension = L".vtaudio";

// Registers the device for the extension in the machine's media-device lists. Registering again
// changes nothing. Throws std::runtime_error when the registry refuses.
void InstallMciRecorder();

// The variable that names the device's trace file in the process that plays.
inline constexpr const wchar_t* kMciRecorderTraceVariable = L"VT_MCI_RECORDER_TRACE";

} // namespace vt::e2e
