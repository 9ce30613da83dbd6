// Mouse and keys: buttons and clips that act like buttons, listeners and clip events.
#include "standin/player/core/vm.h"

#include <algorithm>

namespace standin {
namespace {

// Methods and clip events of a clip that make it act like a button.
constexpr std::uint32_t kButtonEvents = kEventPress | kEventRelease | kEventReleaseOutside | kEventRollOver |
                                        kEventRollOut | kEventDragOver | kEventDragOut;
// Names the same seven events as kButtonEvents, for handlers that scripts set as properties.
// FindInteractive looks these up, and UpdateButtons and MouseButton dispatch the same strings, so
// the lists have to stay in step.
const char* const kButtonMethods[] = {"onPress",   "onRelease",  "onReleaseOutside", "onRollOver",
                                      "onRollOut", "onDragOver", "onDragOut"};

// Gives the bit a button record's states mask uses for a state. Bit 8 marks the hit area, which is
// no state of its own; SetButtonState tests it separately.
std::uint8_t StateBit(Button::State state) {
    switch (state) {
    case Button::State::Up:
        return 1;
    case Button::State::Over:
        return 2;
    case Button::State::Down:
        return 4;
    }
    return 1;
}

} // namespace

// Swaps what the button shows by comparing the new state's records with the current children. With
// A at depth 1 and B at depth 2 in Up, and A and C in Over, going to Over carries A across, makes
// C and removes B.
void Vm::SetButtonState(Button* button, Button::State state) {
    // True while nothing has been built yet. Without it the first call for Up would return at
    // once, since Up is the default state, and neither the children nor the hit area would be
    // made.
    const bool first = button->children.empty() && button->hitChildren.empty();
    if (!first && state == button->state) return;
    button->state = state;
    std::vector<DisplayObject*> old;
    for (const auto& [d, child] : button->children) old.push_back(child);
    button->children.clear();
    const std::uint8_t bit = StateBit(state);
    // Records in both the old and the new state stay as they are.
    std::map<std::pair<int, std::uint16_t>, DisplayObject*> keep;
    // The key pairs depth with character, so a different character at the same depth counts as a
    // new object.
    for (DisplayObject* child : old) keep[{child->depth, child->characterId}] = child;
    for (const auto& record : button->button->records) {
        if (!(record.states & bit)) continue;
        const auto it = keep.find({record.depth, record.character});
        if (it != keep.end()) {
            button->children[record.depth] = it->second;
            keep.erase(it);
            continue;
        }
        const Character* def = movie_->Find(record.character);
        // A record whose character is missing, or one past the object limit, is left out; the
        // remaining records are still tried.
        if (!def || live_.size() >= limits_.maxDisplayObjects) continue;
        DisplayObject* object = MakeDisplayObject(record.character, def);
        // The button link is what HolderOf falls back on, since parent is not set here.
        object->button = button;
        object->depth = record.depth;
        object->SetMatrix(record.matrix);
        object->colour = record.colour;
        // Shapes get no name and do not use up an instance number.
        if (object->kind != ObjectKind::Shape) object->name = "instance" + std::to_string(++instanceCounter_);
        // The object has its place in children and is registered before its first frame is entered
        // and its load event is dispatched.
        button->children[record.depth] = object;
        Register(object);
        if (object->kind == ObjectKind::MovieClip) {
            EnterFrame(static_cast<MovieClip*>(object), 1, true);
            DispatchClipEvent(object, kEventLoad, "onLoad");
        }
    }
    // Objects claimed by the new state were erased from keep above, so what is left belongs to the
    // old state alone.
    for (auto& [key, child] : keep) RemoveObject(child);
    if (first) {
        for (const auto& record : button->button->records) {
            // The hit area is built once, on the first call, and is shared by the three states.
            // Its objects go to hitChildren without being registered or named, and sprites are
            // left out.
            if (!(record.states & 8)) continue;
            const Character* def = movie_->Find(record.character);
            if (!def || std::holds_alternative<SpriteDef>(*def)) continue;
            DisplayObject* hit = MakeDisplayObject(record.character, def);
            hit->kind = ObjectKind::Shape;
            hit->button = button;
            hit->depth = record.depth;
            hit->SetMatrix(record.matrix);
            button->hitChildren.push_back(hit);
        }
    }
    Changed();
}

// Finds the object the mouse acts on by a depth-first walk from the root, or gives null when
// nothing under the point takes button events.
DisplayObject* Vm::FindInteractive(double x, double y) {
    // Top-most first: the last root-level depth, and within a clip its highest depth.
    DisplayObject* found = nullptr;
    // Returning true stops the whole walk. An invisible or removed object hides its descendants
    // too, and nesting deeper than 64 is not searched.
    std::function<bool(DisplayObject*, int)> visit = [&](DisplayObject* o, int depth) -> bool {
        if (depth > 64 || !o->visible || o->removed) return false;
        if (o->kind == ObjectKind::Button) {
            auto* button = static_cast<Button*>(o);
            if (button->enabled && HitTestPoint(o, x, y, true)) {
                found = o;
                return true;
            }
            // A button that is disabled or missed lets the walk go on to what lies beneath it; its
            // own children are not searched.
            return false;
        }
        if (o->kind != ObjectKind::MovieClip) return false;
        auto* clip = static_cast<MovieClip*>(o);
        // Children come before the clip itself, so a button inside a clip with an onPress wins
        // over that clip. They are also searched when the clip's own enabled flag is off.
        for (auto it = clip->children.rbegin(); it != clip->children.rend(); ++it)
            if (visit(it->second, depth + 1)) return true;
        bool handles = clip->clipActions &&
                       std::any_of(clip->clipActions->begin(), clip->clipActions->end(),
                                   [](const ClipAction& a) { return (a.events & kButtonEvents) != 0; });
        for (const char* m : kButtonMethods) {
            if (handles) break;
            // Reached when no clip action already settles it. A property counts just when it holds
            // a function, so an onPress set to null leaves the clip passive.
            const Value fn = Get(Value::Obj(clip), m);
            handles = fn.IsObject() && fn.object->kind == ObjectKind::Function;
        }
        if (handles && clip->enabled && clip != root_ && HitTestPoint(clip, x, y, true)) {
            found = clip;
            return true;
        }
        return false;
    };
    if (root_) visit(root_, 0);
    return found;
}

// Queues the matching actions instead of running them here. They belong to the clip that holds the
// button, so a button without a parent clip runs none. One action may list several conditions,
// hence the bit test.
void Vm::RunButtonActions(Button* button, std::uint16_t condition) {
    MovieClip* owner = button->parent;
    if (!owner) return;
    for (const auto& a : button->button->actions)
        if (a.conditions & condition) Queue({Queued::Kind::Frame, owner, nullptr, a.code});
}

namespace {

// One mouse transition in three forms: the condition bit for a button's actions, the event bit for
// clip actions, and the handler name for scripts.
struct Transition {
    std::uint16_t condition;
    std::uint32_t event;
    const char* method;
};

} // namespace

// Compares what is under the mouse with hover_ and pressed_ and fires the transitions between
// them. MouseButton also calls this before a press and after a release, so hover_ is current at
// both points.
void Vm::UpdateButtons() {
    DisplayObject* target = FindInteractive(mouseX, mouseY);
    auto fire = [&](DisplayObject* o, const Transition& t) {
        if (!o) return;
        if (o->kind == ObjectKind::Button) {
            auto* button = static_cast<Button*>(o);
            RunButtonActions(button, t.condition);
            DispatchClipEvent(o, 0, t.method);
        } else {
            DispatchClipEvent(o, t.event, t.method);
        }
    };
    auto state = [&](DisplayObject* o, Button::State s) {
        if (o && o->kind == ObjectKind::Button) SetButtonState(static_cast<Button*>(o), s);
    };
    // While something is held it keeps the mouse: other objects get no roll-over and hover_ stays
    // put. Crossing its edge fires drag out or drag over once per crossing, because pressedInside_
    // remembers the side.
    if (pressed_) {
        const bool inside = target == pressed_;
        if (inside != pressedInside_) {
            if (inside) {
                fire(pressed_, {kOutDownToOverDown, kEventDragOver, "onDragOver"});
                state(pressed_, Button::State::Down);
            } else {
                fire(pressed_, {kOverDownToOutDown, kEventDragOut, "onDragOut"});
                state(pressed_, Button::State::Over);
            }
            pressedInside_ = inside;
        }
    } else if (target != hover_) {
        // The old object rolls out before the new one rolls over, so moving from A straight to B
        // gives onRollOut on A, then onRollOver on B.
        if (hover_) {
            fire(hover_, {kOverUpToIdle, kEventRollOut, "onRollOut"});
            state(hover_, Button::State::Up);
        }
        if (target) {
            fire(target, {kIdleToOverUp, kEventRollOver, "onRollOver"});
            state(target, Button::State::Over);
        }
        hover_ = target;
    }
    bool hand = false;
    if (hover_) {
        const Value cursor = Get(Value::Obj(hover_), "useHandCursor");
        // An undefined useHandCursor counts as true; a script has to set it to a false value to
        // lose the hand.
        hand = cursor.IsUndefined() || ToBoolean(cursor, version_);
    }
    handCursor_ = hand;
}

void Vm::Broadcast(Object* source, const char* event, std::span<const Value> args) {
    if (!source) return;
    const Value listeners = Get(Value::Obj(source), "_listeners");
    if (!listeners.IsObject() || listeners.object->kind != ObjectKind::Array) return;
    // Iterates over a copy, since a listener may add or remove listeners while it is being called.
    const auto copy = static_cast<ArrayObject*>(listeners.object)->elements;
    for (const Value& l : copy) {
        try {
            // The catch sits inside the loop, so a listener that throws does not keep the later
            // ones from being called.
            CallMethod(l, event, args);
        } catch (const ScriptThrow&) {
        }
    }
}

void Vm::MouseMove(double x, double y) {
    if (!root_) return;
    // The position is stored before anything is dispatched, so handlers read the new coordinates.
    mouseX = x;
    mouseY = y;
    FromHost([&] {
        for (DisplayObject* d : live_)
            if (!d->removed && d->kind == ObjectKind::MovieClip) {
                auto* clip = static_cast<MovieClip*>(d);
                if (clip->clipActions) DispatchClipEvent(clip, kEventMouseMove, nullptr);
            }
        Broadcast(mouseObject, "onMouseMove", {});
        UpdateButtons();
    });
}

void Vm::MouseButton(bool down) {
    if (!root_) return;
    mouseDown = down;
    FromHost([&] {
        for (DisplayObject* d : live_)
            if (!d->removed && d->kind == ObjectKind::MovieClip) {
                auto* clip = static_cast<MovieClip*>(d);
                DispatchClipEvent(clip, down ? kEventMouseDown : kEventMouseUp,
                                  down ? "onMouseDown" : "onMouseUp");
            }
        Broadcast(mouseObject, down ? "onMouseDown" : "onMouseUp", {});
        // Refreshes hover_ first, as the stage may have changed under a mouse that did not move.
        UpdateButtons();
        auto fire = [&](DisplayObject* o, std::uint16_t condition, std::uint32_t event, const char* method) {
            if (o->kind == ObjectKind::Button) {
                RunButtonActions(static_cast<Button*>(o), condition);
                DispatchClipEvent(o, 0, method);
            } else {
                DispatchClipEvent(o, event, method);
            }
        };
        if (down && hover_) {
            // The press goes to the hovered object, which stays pressed_ until the button comes
            // up, wherever the mouse goes meanwhile.
            pressed_ = hover_;
            pressedInside_ = true;
            fire(pressed_, kOverUpToOverDown, kEventPress, "onPress");
            if (pressed_->kind == ObjectKind::Button)
                SetButtonState(static_cast<Button*>(pressed_), Button::State::Down);
        } else if (!down && pressed_) {
            DisplayObject* was = pressed_;
            // Cleared before the release fires, so that the UpdateButtons call below takes its
            // hover branch again.
            pressed_ = nullptr;
            if (pressedInside_) {
                fire(was, kOverDownToOverUp, kEventRelease, "onRelease");
                if (was->kind == ObjectKind::Button)
                    SetButtonState(static_cast<Button*>(was), Button::State::Over);
            } else {
                fire(was, kOutDownToIdle, kEventReleaseOutside, "onReleaseOutside");
                if (was->kind == ObjectKind::Button)
                    SetButtonState(static_cast<Button*>(was), Button::State::Up);
                // The object has gone straight to idle. Forgetting it as hover_ stops the next
                // UpdateButtons from firing a roll-out as well, and lets whatever is under the
                // mouse roll over.
                if (hover_ == was) hover_ = nullptr;
            }
            UpdateButtons();
        }
    });
}

void Vm::Key(bool down, int code, int character) {
    if (!root_) return;
    budget_ = limits_.actionsPerTick;
    if (down) {
        // A set, so the repeats of a held key change nothing here, though their events are still
        // dispatched.
        keysDown.insert(code);
        lastKey = code;
        lastAscii = character;
    } else {
        keysDown.erase(code);
    }
    FromHost([&] {
        for (DisplayObject* d : live_) {
            if (d->removed) continue;
            if (d->kind == ObjectKind::MovieClip) {
                auto* clip = static_cast<MovieClip*>(d);
                if (!clip->clipActions) continue;
                DispatchClipEvent(clip, down ? kEventKeyDown : kEventKeyUp, nullptr);
                // Key press handlers get the character, or the key code for keys that produce
                // none.
                if (down) DispatchClipEvent(clip, kEventKeyPress, nullptr, character ? character : code);
            } else if (d->kind == ObjectKind::Button && down) {
                // DefineButton2 key conditions hold the key in bits 9 to 15.
                auto* button = static_cast<Button*>(d);
                for (const auto& a : button->button->actions) {
                    // Conditions of 0x1A00 give 0x1A00 >> 9 = 13, which matches a character or key
                    // code of 13. Zero means the action waits for no key.
                    const int key = (a.conditions >> 9) & 0x7F;
                    if (key != 0 && (key == character || key == code) && button->parent)
                        Queue({Queued::Kind::Frame, button->parent, nullptr, a.code});
                }
            }
        }
        Broadcast(keyObject, down ? "onKeyDown" : "onKeyUp", {});
    });
}

} // namespace standin
