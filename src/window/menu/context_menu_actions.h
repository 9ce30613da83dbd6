#pragma once

#include "window/menu/context_menu_model.h"

#include <cstdint>
#include <string_view>

namespace vt {

// What the right-click menu's items act on: the player's operations, the custom-item action and the
// built-in window items.
class ContextMenuTarget {
public:
    virtual ~ContextMenuTarget() = default;
    virtual void Zoom(std::int32_t percent) = 0;
    virtual void SetQuality2(std::u16string_view quality) = 0;
    virtual void Play() = 0;
    virtual void ToggleLoop() = 0;
    virtual void Rewind() = 0;
    virtual void Forward() = 0;
    virtual void Back() = 0;
    virtual void RunCustomItemAction(std::u16string_view caption) = 0;
    virtual void RunBuiltIn(BuiltInMenuItem item) = 0;
};

// The player's Zoom argument for the zoom items: 50 zooms in, 200 out, 0 shows the whole movie.
inline constexpr std::int32_t kZoomInPercent = 50;
inline constexpr std::int32_t kZoomOutPercent = 200;
inline constexpr std::int32_t kZoomWholePercent = 0;

// Runs the action of a chosen entry; the zoom items also keep the zoom state.
void RunContextMenuAction(const ContextMenuEntry& entry, ZoomState& zoom, ContextMenuTarget& target);

// Where the custom-item action tells the movie of a choice.
class MenuNotificationSink {
public:
    virtual ~MenuNotificationSink() = default;
    virtual void SetVariable(std::u16string_view name, std::u16string_view value) = 0;
    // A key-down and a key-up of that key, sent to the main window.
    virtual void SendKey(std::int32_t key) = 0;
};

// The custom-item action: nothing without a notification key; otherwise the notification variable
// gets the caption (a failing player is ignored), then the key goes down and up.
void RunCustomItemAction(std::int32_t notificationKey, std::u16string_view notificationVar,
                         std::u16string_view caption, MenuNotificationSink& sink);

} // namespace vt
