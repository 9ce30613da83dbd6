/*
 * Checks the caption's rules as tables of inputs and expected answers: which picture a button
 * shows after an event, where a control moves when the window is resized, when a press may drag
 * the window, and which icon menu items are enabled. Each rule is called directly with plain
 * values, so no window is needed. The rows carry a label or index that identifies a failing case.
 */
#include "window/caption/button_slots.h"
#include "window/caption/caption_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Minimize and Close take their picture from the event alone, while Maximize also depends on the
// window state. Which states switch it to the restore picture differs by event.
TEST(SlotForButtonEvent, FollowsThePictureStatesTable) {
    const CaptionWindowState normal{};
    const CaptionWindowState maximized{.maximized = true};
    const CaptionWindowState minimized{.minimized = true};
    const CaptionWindowState fullScreen{.fullScreen = true};
    struct Case {
        CaptionButton button;
        ButtonEvent event;
        CaptionWindowState window;
        std::size_t slot;
    };
    using B = CaptionButton;
    using E = ButtonEvent;
    // For Maximize, a press shows the restore picture when the window is maximized or minimized,
    // but not in full screen. Hovering shows it when maximized or in full screen, but not when
    // minimized. Merging these conditions into one would break rows here.
    const Case cases[] = {
        {B::Minimize, E::MouseDown, normal, slot::kMinPressed},
        {B::Minimize, E::MouseUp, maximized, slot::kMinNormal},
        {B::Minimize, E::MouseMove, normal, slot::kMinHover},
        {B::Minimize, E::HoverEnd, fullScreen, slot::kMinNormal},
        {B::Maximize, E::MouseDown, normal, slot::kMaxPressed},
        {B::Maximize, E::MouseDown, maximized, slot::kRestorePressed},
        {B::Maximize, E::MouseDown, minimized, slot::kRestorePressed},
        {B::Maximize, E::MouseDown, fullScreen, slot::kMaxPressed},
        {B::Maximize, E::MouseUp, normal, slot::kMaxNormal},
        {B::Maximize, E::MouseUp, maximized, slot::kRestoreNormal},
        {B::Maximize, E::MouseMove, normal, slot::kMaxHover},
        {B::Maximize, E::MouseMove, maximized, slot::kRestoreHover},
        {B::Maximize, E::MouseMove, fullScreen, slot::kRestoreHover},
        {B::Maximize, E::MouseMove, minimized, slot::kMaxHover},
        {B::Maximize, E::HoverEnd, normal, slot::kMaxNormal},
        {B::Maximize, E::HoverEnd, fullScreen, slot::kRestoreNormal},
        {B::Close, E::MouseDown, normal, slot::kClosePressed},
        {B::Close, E::MouseUp, normal, slot::kCloseNormal},
        {B::Close, E::MouseMove, maximized, slot::kCloseHover},
        {B::Close, E::HoverEnd, normal, slot::kCloseNormal},
    };
    // The pointer difference in the message is the row's index in the table, since these rows have
    // no text label.
    for (const Case& c : cases)
        EXPECT_EQ(SlotForButtonEvent(c.button, c.event, c.window), c.slot)
            << static_cast<int>(c.button) << " " << static_cast<int>(c.event) << " " << &c - cases;
}

// Each axis is handled separately. A control anchored to the right or bottom keeps its distance to
// that edge, one anchored only to the left or top stays put, and one with no anchor on an axis
// keeps its centre at the same fraction of the window.
TEST(ReplaceControl, FollowsItsAnchorsToTheWindowsSize) {
    struct Case {
        const char* what;
        Point place;
        Size control;
        std::uint8_t anchors;
        Size window;
        Size design;
        Point expected;
    };
    using namespace anchor;
    // Right anchor: the window grew by 500 - 300 = 200, so left goes from 280 to 480. No anchor:
    // the centre 92 + 8 = 100 is half of 200, so it moves to 200 of 400, and left becomes 200 - 8
    // = 192. Vertically, a centre of 43 + 7 = 50 in 100 moves to 100 in 200, giving top 93. A
    // design size of zero leaves the place as it is.
    const Case cases[] = {
        {"anchored right at design width 300, left 280, window 500",
         {280, 4},
         {16, 14},
         kTop | kRight,
         {500, 200},
         {300, 200},
         {480, 4}},
        {"no anchors, 16 wide, left 92, design 200, window 400",
         {92, 4},
         {16, 14},
         0,
         {400, 100},
         {200, 100},
         {192, 4}},
        {"anchored left only", {92, 4}, {16, 14}, kLeft | kTop, {400, 300}, {200, 100}, {92, 4}},
        {"anchored left and right moves with the right",
         {92, 4},
         {16, 14},
         kLeft | kRight | kTop,
         {400, 100},
         {200, 100},
         {292, 4}},
        {"anchored bottom", {10, 80}, {16, 14}, kLeft | kBottom, {200, 150}, {200, 100}, {10, 130}},
        {"no vertical anchor", {10, 43}, {16, 14}, kLeft, {200, 200}, {200, 100}, {10, 93}},
        {"smaller than designed", {280, 4}, {16, 14}, kTop | kRight, {250, 100}, {300, 100}, {230, 4}},
        {"a half rounds to the even neighbour", {1, 0}, {2, 2}, kTop, {5, 10}, {2, 10}, {4, 0}},
        {"no design size", {280, 4}, {16, 14}, kRight, {500, 100}, {0, 0}, {280, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceControl(c.place, c.control, c.anchors, c.window, c.design), c.expected) << c.what;
}

// The top strip and the caption label drag by themselves, the remaining border only with click to
// move, and other controls not at all. Maximized and full-screen windows refuse, though the
// maximized one accepts when dragging maximized windows is on.
TEST(AllowDragging, DragsFromTheTopStripTheLabelAndTheBorderWithClickToMove) {
    // A window at (100, 50) with a 20-pixel top edge and the inner rectangle (6, 20, 394, 290).
    struct Case {
        const char* what;
        DragTarget target;
        Point client;
        bool clickToMove;
        bool maximized;
        bool fullScreen;
        bool dragWhenMaximized;
        bool allowed;
    };
    // The points are in client coordinates: (200, 10) lies above the inner rectangle's top at 20,
    // (2, 100) lies left of its left edge at 6, and (200, 100) is inside it.
    const Case cases[] = {
        {"top strip", DragTarget::Window, {200, 10}, false, false, false, false, true},
        {"side border without click to move",
         DragTarget::Window,
         {2, 100},
         false,
         false,
         false,
         false,
         false},
        {"side border with click to move", DragTarget::Window, {2, 100}, true, false, false, false, true},
        {"inside with click to move", DragTarget::Window, {200, 100}, true, false, false, false, false},
        {"caption label", DragTarget::CaptionLabel, {200, 100}, false, false, false, false, true},
        {"a button", DragTarget::Other, {200, 10}, true, false, false, false, false},
        {"top strip while maximized", DragTarget::Window, {200, 10}, false, true, false, false, false},
        {"label in full screen", DragTarget::CaptionLabel, {200, 10}, false, false, true, false, false},
        {"top strip maximized, dragging maximized windows on",
         DragTarget::Window,
         {200, 10},
         false,
         true,
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        DragQueryInput in;
        in.target = c.target;
        in.windowTopLeft = {100, 50};
        in.cursorClient = c.client;
        // The same point in screen coordinates, offset by the window's corner: client (2, 100)
        // becomes (102, 150). The two must describe one place, or the row would test an impossible
        // input.
        in.cursor = {100 + c.client.x, 50 + c.client.y};
        in.edgeTopHeight = 20;
        in.innerRect = {6, 20, 394, 290};
        in.clickToMove = c.clickToMove;
        in.maximized = c.maximized;
        in.fullScreen = c.fullScreen;
        in.dragWhenMaximized = c.dragWhenMaximized;
        EXPECT_EQ(AllowDragging(in), c.allowed) << c.what;
    }
}

// The inputs not named in a row keep their defaults, so each row shows only what differs from a
// normal window.
TEST(IconMenuEnabling, OffersWhatTheWindowStateAllows) {
    struct Case {
        const char* what;
        IconMenuInput in;
        IconMenuItems items;
    };
    // A sizeable border turns on the third flag only, and being maximized clears that flag again
    // even with such a border. Maximized and full screen leave just the first flag, while docking
    // clears the first two and keeps the last.
    const Case cases[] = {
        {"normal", {}, {false, true, false, true}},
        {"normal, sizeable", {.sizeableBorder = true}, {false, true, true, true}},
        {"maximized", {.maximized = true, .sizeableBorder = true}, {true, false, false, false}},
        {"full screen", {.fullScreen = true}, {true, false, false, false}},
        {"docked", {.dockingEnabled = true, .sizeableBorder = true}, {false, false, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(IconMenuEnabling(c.in), c.items) << c.what;
}

} // namespace
} // namespace vt
