/*
 * Holds the fixed table of names and ids that the control's dispatch members go by, and looks
 * entries up in it. Both FindMember overloads scan the table from the top and return the first
 * match, or null when there is none. The entries are compile-time constants with static lifetime,
 * so the pointers and the span handed out stay valid and nobody frees them.
 */
#include "standin/player/dispatch_members.h"

#include <array>

namespace standin {

namespace {

// The array takes its size from the list, so a new entry needs no count changed. Names and ids
// must each stay unique, since a later duplicate would never be found.
constexpr std::array kMembers = {
    DispatchMember{L"ReadyState", kIdReadyState, MemberKind::ReadOnlyProperty, 0},
    DispatchMember{L"Quality", kIdQuality, MemberKind::Property, 0},
    DispatchMember{L"Loop", kIdLoop, MemberKind::Property, 0},
    DispatchMember{L"ScaleMode", kIdScaleMode, MemberKind::Property, 0},
    DispatchMember{L"BackgroundColor", kIdBackgroundColor, MemberKind::Property, 0},
    DispatchMember{L"Playing", kIdPlaying, MemberKind::Property, 0},
    DispatchMember{L"WMode", kIdWMode, MemberKind::Property, 0},
    DispatchMember{L"Menu", kIdMenu, MemberKind::Property, 0},
    DispatchMember{L"Scale", kIdScale, MemberKind::Property, 0},
    DispatchMember{L"Quality2", kIdQuality2, MemberKind::Property, 0},
    DispatchMember{L"TotalFrames", kIdTotalFrames, MemberKind::ReadOnlyProperty, 0},
    DispatchMember{L"FrameNum", kIdFrameNum, MemberKind::Property, 0},
    DispatchMember{L"FlashVersion", kIdFlashVersion, MemberKind::Method, 0},
    DispatchMember{L"Play", kIdPlay, MemberKind::Method, 0},
    DispatchMember{L"Stop", kIdStop, MemberKind::Method, 0},
    DispatchMember{L"Back", kIdBack, MemberKind::Method, 0},
    DispatchMember{L"Forward", kIdForward, MemberKind::Method, 0},
    DispatchMember{L"Rewind", kIdRewind, MemberKind::Method, 0},
    DispatchMember{L"Zoom", kIdZoom, MemberKind::Method, 1},
    DispatchMember{L"SetZoomRect", kIdSetZoomRect, MemberKind::Method, 4},
    DispatchMember{L"SetVariable", kIdSetVariable, MemberKind::Method, 2},
    DispatchMember{L"GetVariable", kIdGetVariable, MemberKind::Method, 1},
    DispatchMember{L"TCallLabel", kIdTCallLabel, MemberKind::Method, 2},
    DispatchMember{L"GotoFrame", kIdGotoFrame, MemberKind::Method, 1},
    DispatchMember{L"CurrentFrame", kIdCurrentFrame, MemberKind::Method, 0},
    DispatchMember{L"IsPlaying", kIdIsPlaying, MemberKind::Method, 0},
};

// Folds only A to Z, whatever the locale, so "PLAY" matches "Play" while accented letters must
// match exactly. The length check comes first: it keeps b[i] in range and tells "Scale" from
// "ScaleMode".
bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

const DispatchMember* FindMember(std::wstring_view name) {
    for (const auto& member : kMembers)
        if (SameName(member.name, name)) return &member;
    return nullptr;
}

// Ids are compared one by one, so they need be neither consecutive nor in table order.
const DispatchMember* FindMember(DISPID id) {
    for (const auto& member : kMembers)
        if (member.id == id) return &member;
    return nullptr;
}

std::span<const DispatchMember> AllMembers() {
    return kMembers;
}

} // namespace standin
