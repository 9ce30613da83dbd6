/*
 * Fixed identifiers through which COM and hosts reach the control: binary ids for comparing and
 * answering, and text forms of the class id and program id.
 */
#pragma once

#include <windows.h>

namespace standin {

// The class, its default dual interface and its event dispinterface.
inline constexpr CLSID kPlayerClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr IID kPlayerIid = {
    0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr IID kPlayerEventsIid = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Has to spell the same value as kPlayerClsid, because nothing checks that the two agree.
inline constexpr wchar_t kPlayerClsidText[] = L"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
inline constexpr wchar_t kPlayerProgId[] = L"ShockwaveFlash.ShockwaveFlash";

} // namespace standin
