#pragma once

#include <ole2.h>
#include <span>
#include <string_view>
#include <windows.h>

namespace standin {

// Dispatch ids of the control's members. The property ids are the ones hosts set them by; the
// rest are this control's own.
enum PlayerDispId : DISPID {
    kIdReadyState = -525,
    kIdQuality = 105,
    kIdLoop = 106,
    kIdScaleMode = 120,
    kIdBackgroundColor = 123,
    kIdPlaying = 125,
    kIdWMode = 133,
    kIdMenu = 135,
    kIdScale = 137,
    kIdQuality2 = 141,
    kIdFsCommandEvent = 150,
    kIdFlashVersion = 300,
    kIdPlay,
    kIdStop,
    kIdBack,
    kIdForward,
    kIdRewind,
    kIdZoom,
    kIdSetZoomRect,
    kIdSetVariable,
    kIdGetVariable,
    kIdTCallLabel,
    kIdGotoFrame,
    kIdCurrentFrame,
    kIdIsPlaying,
    kIdTotalFrames,
    kIdFrameNum,
};

enum class MemberKind { Property, ReadOnlyProperty, Method };

struct DispatchMember {
    std::wstring_view name;
    DISPID id;
    MemberKind kind;
    int argumentCount; // methods only
};

// Lookup by name ignores letter case, as script hosts expect.
const DispatchMember* FindMember(std::wstring_view name);
const DispatchMember* FindMember(DISPID id);
std::span<const DispatchMember> AllMembers();

} // namespace standin
