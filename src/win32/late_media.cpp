/*
 * Forwards each multimedia call to winmm, which is loaded when a function is first looked up. Each
 * wrapper resolves its own function once through Media and keeps the pointer in a local static, so
 * later calls skip the lookup. A null result is kept too: a function not found at its first call
 * fails for the rest of the process.
 */
#include "win32/late_media.h"

#include "win32/late_library.h"

namespace vt::late {

namespace {

// Callers pass decltype of the system's function, which takes its type without referring to the
// function itself, so winmm is not imported.
template <typename Function> Function Media(const char* name) {
    return win32::LateFunction<Function>(win32::LateLibrary::Winmm, name);
}

} // namespace

MMRESULT joyGetPosEx(UINT joystick, JOYINFOEX* info) {
    // The language makes this initialization run once even when threads call together.
    static const auto function = Media<decltype(&::joyGetPosEx)>("joyGetPosEx");
    return function ? function(joystick, info) : JOYERR_UNPLUGGED;
}

MCIERROR mciSendCommandW(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    static const auto function = Media<decltype(&::mciSendCommandW)>("mciSendCommandW");
    return function ? function(device, message, flags, parameters) : MCIERR_DEVICE_NOT_INSTALLED;
}

MMRESULT waveOutGetDevCapsW(UINT_PTR device, WAVEOUTCAPSW* caps, UINT size) {
    static const auto function = Media<decltype(&::waveOutGetDevCapsW)>("waveOutGetDevCapsW");
    return function ? function(device, caps, size) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume) {
    static const auto function = Media<decltype(&::waveOutGetVolume)>("waveOutGetVolume");
    return function ? function(device, volume) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
    static const auto function = Media<decltype(&::waveOutWrite)>("waveOutWrite");
    return function ? function(device, header, size) : MMSYSERR_NODRIVER;
}

} // namespace vt::late
