#pragma once

#include <ole2.h>
#include <windows.h>

namespace vt {

// Dispatch ids by which the player's properties are set and read, and the id of its FSCommand event.
enum PlayerDispId : DISPID {
    kDispQuality = 105,
    kDispLoop = 106,
    kDispScaleMode = 120,
    kDispBackgroundColor = 123,
    kDispPlaying = 125,
    kDispWMode = 133,
    kDispMenu = 135,
    kDispScale = 137,
    kDispQuality2 = 141,
    kDispFsCommand = 150,
};

// The player class and its event interface.
inline constexpr CLSID kShockwaveFlashClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr IID kShockwaveFlashEventsIid = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

} // namespace vt
