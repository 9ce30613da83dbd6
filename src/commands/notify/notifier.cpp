/*
 * Reports window events to the movie by writing its subscribed variables and sending key-downs and
 * key-ups. The event methods pass through Write and Key, which skip empty names and zero codes, so
 * a movie may subscribe to a variable, a key, both or neither. Names and codes are read from the
 * shared command state at the time of each notice, and nothing is remembered between calls.
 */
#include "commands/notify/notifier.h"

#include "commands/command_text.h"

#include <exception>
#include <string>

namespace vt {

void Notifier::Write(std::u16string_view name, std::u16string_view value) {
    if (name.empty()) return;
    try {
        variables_.SetVariable(name, value);
    } catch (const std::exception&) {
        // The movie misses this value; what it announces still happens.
    }
}

void Notifier::Key(KeyMessage message, std::int32_t key) {
    if (key != 0) keys_.SendEngineKey(message, key);
}

// Each step of a drag sends another key-down, as a held key does, and DragEnded sends the one
// key-up.
void Notifier::DragStep() {
    Write(subscriptions_.DragNotificationVar, u"1");
    Key(KeyMessage::Down, subscriptions_.DragNotificationKey);
}

void Notifier::DragEnded() {
    Write(subscriptions_.DragNotificationVar, u"0");
    Key(KeyMessage::Up, subscriptions_.DragNotificationKey);
}

// Both variables are written before the key-down, so the new size can be read when the key
// arrives, although the resize itself has not happened yet. An empty resize function still gives
// both keys.
void Notifier::Resize(Size twips, const std::function<void()>& resize) {
    Write(subscriptions_.WidthNotificationVar, DecimalText(twips.width));
    Write(subscriptions_.HeightNotificationVar, DecimalText(twips.height));
    Key(KeyMessage::Down, subscriptions_.ResizeNotificationKey);
    if (resize) resize();
    Key(KeyMessage::Up, subscriptions_.ResizeNotificationKey);
}

// The key-down goes out before the variable here, unlike in Resize and Move, so the variable still
// holds its former value at that moment.
void Notifier::Dock(std::int32_t edge, const std::function<void()>& dock) {
    Key(KeyMessage::Down, subscriptions_.DockNotificationKey);
    Write(subscriptions_.DockNotificationVar, DecimalText(edge));
    if (dock) dock();
    Key(KeyMessage::Up, subscriptions_.DockNotificationKey);
}

void Notifier::Move(std::int32_t dx, std::int32_t dy, const std::function<void()>& move) {
    Write(subscriptions_.MoveNotificationHorizontalVar, DecimalText(dx));
    Write(subscriptions_.MoveNotificationVerticalVar, DecimalText(dy));
    Key(KeyMessage::Down, subscriptions_.MoveNotificationKey);
    if (move) move();
    Key(KeyMessage::Up, subscriptions_.MoveNotificationKey);
}

void Notifier::MenuChoice(std::u16string_view caption) {
    if (subscriptions_.MenuNotificationKey == 0) return;
    // The caption has to be in place before the key tells the movie to look at it.
    Write(subscriptions_.MenuNotificationVar, caption);
    Key(KeyMessage::Down, subscriptions_.MenuNotificationKey);
    Key(KeyMessage::Up, subscriptions_.MenuNotificationKey);
}

bool Notifier::MenuOpenTakenByKey() {
    // A key together with a variable lets the menu open, and MenuChoice then reports the choice; a
    // key alone replaces the menu.
    if (subscriptions_.MenuNotificationKey == 0 || !subscriptions_.MenuNotificationVar.empty()) return false;
    Key(KeyMessage::Down, subscriptions_.MenuNotificationKey);
    Key(KeyMessage::Up, subscriptions_.MenuNotificationKey);
    return true;
}

} // namespace vt
