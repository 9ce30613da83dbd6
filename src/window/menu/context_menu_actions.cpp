/*
 * Maps a chosen entry to one call on the target and tells the movie about custom choices. Neither
 * function knows the window or the player; the caller supplies them through the two interfaces.
 */
#include "window/menu/context_menu_actions.h"

namespace vt {

void RunContextMenuAction(const ContextMenuEntry& entry, ZoomState& zoom, ContextMenuTarget& target) {
    switch (entry.action) {
    case ContextMenuAction::None:
        return;
    case ContextMenuAction::ZoomIn:
        // The target is called first, so an exception from it leaves the zoom state as it was. Two
        // steps in and one out leave steps at 1.
        target.Zoom(kZoomInPercent);
        zoom.at100 = false;
        ++zoom.steps;
        return;
    case ContextMenuAction::ZoomOut:
        target.Zoom(kZoomOutPercent);
        zoom.at100 = false;
        --zoom.steps;
        return;
    case ContextMenuAction::Zoom100:
        target.Zoom(kZoomWholePercent);
        zoom.at100 = true;
        // At zero steps the next menu shows Zoom Out disabled, until something zooms in again.
        zoom.steps = 0;
        return;
    case ContextMenuAction::QualityLow:
        target.SetQuality2(u"Low");
        return;
    case ContextMenuAction::QualityMedium:
        target.SetQuality2(u"Medium");
        return;
    case ContextMenuAction::QualityHigh:
        target.SetQuality2(u"High");
        return;
    case ContextMenuAction::Play:
        target.Play();
        return;
    case ContextMenuAction::Loop:
        target.ToggleLoop();
        return;
    case ContextMenuAction::Rewind:
        target.Rewind();
        return;
    case ContextMenuAction::Forward:
        target.Forward();
        return;
    case ContextMenuAction::Back:
        target.Back();
        return;
    case ContextMenuAction::CustomItem:
        target.RunCustomItemAction(entry.caption);
        return;
    case ContextMenuAction::BuiltIn:
        target.RunBuiltIn(entry.builtIn);
        return;
    }
}

void RunCustomItemAction(std::int32_t notificationKey, std::u16string_view notificationVar,
                         std::u16string_view caption, MenuNotificationSink& sink) {
    if (notificationKey == 0) return;
    try {
        sink.SetVariable(notificationVar, caption);
    } catch (...) {
        // The key still goes: the movie may not need the variable.
    }
    // Sent after the variable, so a movie that reacts to the key can already read the new caption.
    // An exception from here reaches the caller.
    sink.SendKey(notificationKey);
}

} // namespace vt
