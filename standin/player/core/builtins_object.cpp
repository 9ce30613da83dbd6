// Object, Function, ASSetPropFlags and AsBroadcaster.
#include "standin/player/core/builtins.h"

namespace standin {

// Fills the VM's global object with Object, Function, ASSetPropFlags and AsBroadcaster, and
// supplies helpers that define accessors and constants and recognise a movie clip behind `this`.
// Each installer first asks FirstInstall and leaves everything untouched when that returns false.
// The two class installers attach a new constructor to a prototype object the VM already holds,
// linking the pair in both directions. The broadcaster functions keep no state of their own: they
// meet through the `_listeners` array on the object they are called on, which adding creates on
// demand and broadcasting copies before calling out.
void Accessor(Vm& vm, Object* on, const std::string& name, NativeFunction get, NativeFunction set) {
    Property& p = on->properties.FindOrAdd(name);
    p.value = Value::Undefined();
    p.getter = vm.NewNative(name, std::move(get));
    // An empty `set` gives a null setter, so the property has a getter alone. The test runs before
    // the move, so `set` is still intact when it is examined.
    p.setter = set ? vm.NewNative(name, std::move(set)) : nullptr;
    p.flags = kDontEnum | kDontDelete;
}

// Replaces the whole property: an earlier value, getter, setter and flags under the same name are
// all lost.
void Constant(Object* on, const std::string& name, const Value& value) {
    on->properties.FindOrAdd(name) = {value, nullptr, nullptr,
                                      static_cast<std::uint8_t>(kDontEnum | kDontDelete)};
}

// The kind is tested before the cast because static_cast checks nothing at run time. Callers get
// null for primitives and for other kinds of object, and must test for it.
MovieClip* ThisClip(const Value& self) {
    if (!self.IsObject() || self.object->kind != ObjectKind::MovieClip) return nullptr;
    return static_cast<MovieClip*>(self.object);
}

namespace {

// Differs from Constant in leaving out kDontDelete. It too overwrites the whole slot, including
// accessors that were there before.
void SetHidden(Object* on, const std::string& name, const Value& value) {
    on->properties.FindOrAdd(name) = {value, nullptr, nullptr, kDontEnum};
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one element. Spaces are not trimmed.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// The first argument names the method to call on each listener; the remaining ones are passed on
// to it. Without an event name or a listener array the result is undefined, not false.
Value Broadcast(Vm& vm, const Value& self, std::span<const Value> args) {
    if (!self.IsObject() || args.empty()) return Value::Undefined();
    const std::string event = vm.ToText(args[0]);
    const Value listeners = vm.Get(self, "_listeners");
    if (!listeners.IsObject() || listeners.object->kind != ObjectKind::Array) return Value::Undefined();
    // A listener may add or remove listeners while it is being called, which could invalidate
    // iterators into the live array. Walking a copy avoids that; it also means that a listener
    // removed halfway through is still called, and one added has to wait for the next broadcast.
    const auto copy = static_cast<ArrayObject*>(listeners.object)->elements;
    for (const Value& l : copy) vm.CallMethod(l, event, args.subspan(1));
    // Tells whether there were listeners in the copy. What their methods returned, or whether they
    // had such a method, plays no part.
    return Value::Bool(!copy.empty());
}

Value AddListener(Vm& vm, const Value& self, std::span<const Value> args) {
    if (!self.IsObject()) return Value::Bool(false);
    Value listeners = vm.Get(self, "_listeners");
    // Anything other than an array under `_listeners` is replaced by a new hidden one, which makes
    // the cast below valid and lets an object that never went through `initialize` take listeners.
    if (!listeners.IsObject() || listeners.object->kind != ObjectKind::Array) {
        listeners = Value::Obj(vm.NewArray());
        SetHidden(self.object, "_listeners", listeners);
    }
    auto& list = static_cast<ArrayObject*>(listeners.object)->elements;
    const Value l = Arg(args, 0);
    // Adding the same listener again changes nothing and still reports true, so a broadcast won't
    // call it twice through this path.
    for (const Value& v : list)
        if (vm.StrictEquals(v, l)) return Value::Bool(true);
    list.push_back(l);
    return Value::Bool(true);
}

Value RemoveListener(Vm& vm, const Value& self, std::span<const Value> args) {
    const Value listeners = vm.Get(self, "_listeners");
    if (!listeners.IsObject() || listeners.object->kind != ObjectKind::Array) return Value::Bool(false);
    auto& list = static_cast<ArrayObject*>(listeners.object)->elements;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (vm.StrictEquals(*it, Arg(args, 0))) {
            // Erasing invalidates the iterator, so the function returns at once. Only the first
            // match is removed.
            list.erase(it);
            return Value::Bool(true);
        }
    return Value::Bool(false);
}

} // namespace

void InstallObjectClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Object)) return;

    Object* object = vm.global;
    // Object
    auto* objectCtor = vm.NewNative(
        "Object",
        [](Vm& machine, const Value&, std::span<const Value> args) {
            const Value v = Arg(args, 0);
            // Null and undefined can't be wrapped as themselves, so they give a new empty object.
            // Other values go through ToObject, and the second handler below follows the same
            // rule.
            if (v.IsNullish()) return Value::Obj(machine.NewObject());
            return Value::Obj(machine.ToObject(v));
        },
        [](Vm& machine, const Value&, std::span<const Value> args) {
            const Value v = Arg(args, 0);
            if (v.IsNullish()) return Value::Obj(machine.NewObject());
            return Value::Obj(machine.ToObject(v));
        });
    vm.objectCtor = objectCtor;
    // The prototype exists before the constructor does, so the links are made here: `prototype`
    // leads one way, `constructor` the other.
    SetHidden(objectCtor, "prototype", Value::Obj(vm.objectProto));
    SetHidden(vm.objectProto, "constructor", Value::Obj(objectCtor));
    SetHidden(object, "Object", Value::Obj(objectCtor));

    // The text depends on the kind of the object alone; its properties are not consulted.
    vm.Method(vm.objectProto, "toString", [](Vm&, const Value& self, std::span<const Value>) {
        if (self.IsObject() && self.object->kind == ObjectKind::Function)
            return Value::String("[type Function]");
        return Value::String("[object Object]");
    });
    vm.Method(vm.objectProto, "toLocaleString",
              [](Vm&, const Value&, std::span<const Value>) { return Value::String("[object Object]"); });
    vm.Method(vm.objectProto, "valueOf", [](Vm&, const Value& self, std::span<const Value>) { return self; });
    vm.Method(vm.objectProto, "hasOwnProperty",
              [](Vm& machine, const Value& self, std::span<const Value> args) {
                  if (!self.IsObject()) return Value::Bool(false);
                  const std::string name = machine.ToText(Arg(args, 0));
                  Value special;
                  // Names that are not in the property table may still be answered by the object
                  // itself through GetSpecial. The value it puts in `special` is dropped, since
                  // just the yes or no matters. The prototype chain is not searched here.
                  return Value::Bool(self.object->properties.Find(name) != nullptr ||
                                     self.object->GetSpecial(machine, name, special));
              });
    vm.Method(vm.objectProto, "isPropertyEnumerable",
              [](Vm& machine, const Value& self, std::span<const Value> args) {
                  if (!self.IsObject()) return Value::Bool(false);
                  // Looks at the stored properties alone, so a name that hasOwnProperty accepts
                  // through GetSpecial can give false here. A missing property also gives false.
                  const Property* p = self.object->properties.Find(machine.ToText(Arg(args, 0)));
                  return Value::Bool(p && !(p->flags & kDontEnum));
              });
    vm.Method(vm.objectProto, "isPrototypeOf", [](Vm&, const Value& self, std::span<const Value> args) {
        const Value v = Arg(args, 0);
        if (!self.IsObject() || !v.IsObject()) return Value::Bool(false);
        int n = 0;
        // The walk starts at the prototype of `v`, so an object doesn't count as its own
        // prototype. The bound of 256 steps ends the loop if the chain is a cycle; an ancestor
        // further away than that is reported as false.
        for (Object* p = v.object->proto; p && n < 256; p = p->proto, ++n)
            if (p == self.object) return Value::Bool(true);
        return Value::Bool(false);
    });
    vm.Method(vm.objectProto, "addProperty", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::string name = machine.ToText(Arg(args, 0));
        const Value get = Arg(args, 1), set = Arg(args, 2);
        // A name and a getter function are required, and the check comes before FindOrAdd so that
        // a refused call leaves no empty property behind.
        if (!self.IsObject() || name.empty() || !get.IsObject() || get.object->kind != ObjectKind::Function)
            return Value::Bool(false);
        Property& p = self.object->properties.FindOrAdd(name);
        // The old value is cleared but the flags are not assigned, so an existing property that
        // becomes an accessor keeps the ones it had.
        p.value = Value::Undefined();
        p.getter = get.object;
        // A setter that is missing or not a function doesn't make the call fail; it is stored as
        // null.
        p.setter = set.IsObject() && set.object->kind == ObjectKind::Function ? set.object : nullptr;
        return Value::Bool(true);
    });
    vm.Method(vm.objectProto, "watch",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Bool(false); });
    vm.Method(vm.objectProto, "unwatch",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Bool(false); });
    vm.Method(objectCtor, "registerClass", [](Vm& machine, const Value&, std::span<const Value> args) {
        const std::string name = machine.ToText(Arg(args, 0));
        const Value ctor = Arg(args, 1);
        // A second argument that is not an object removes the registration for the name. Both
        // paths return true.
        if (ctor.IsObject())
            machine.registeredClasses[name] = ctor.object;
        else
            machine.registeredClasses.erase(name);
        return Value::Bool(true);
    });
}

void InstallFunctionClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Function)) return;

    Object* object = vm.global;
    // Function
    auto* functionCtor = vm.NewNative("Function", [](Vm& machine, const Value&, std::span<const Value>) {
        return Value::Obj(machine.NewObject());
    });
    vm.functionCtor = functionCtor;
    SetHidden(functionCtor, "prototype", Value::Obj(vm.functionProto));
    SetHidden(vm.functionProto, "constructor", Value::Obj(functionCtor));
    SetHidden(object, "Function", Value::Obj(functionCtor));
    vm.Method(vm.functionProto, "call", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const Value thisArg = Arg(args, 0);
        // Drops the first argument, which served as `this`: call(o, 1, 2) passes 1 and 2. Taking
        // subspan(1) of an empty span is undefined behaviour, hence the test.
        return machine.Call(self, thisArg, args.empty() ? args : args.subspan(1));
    });
    vm.Method(vm.functionProto, "apply", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const Value thisArg = Arg(args, 0);
        const Value list = Arg(args, 1);
        std::vector<Value> values;
        if (list.IsObject() && list.object->kind == ObjectKind::Array)
            values = static_cast<ArrayObject*>(list.object)->elements;
        else if (list.IsObject()) {
            // An object that is not an array is read like one, through `length` and the names "0",
            // "1" and so on. A NaN length makes the comparison false at once and gives no
            // arguments; the bound of 65536 keeps a huge length from filling memory.
            const double n = machine.ToNumber(machine.Get(list, "length"));
            for (int i = 0; i < n && i < 65536; ++i) values.push_back(machine.Get(list, std::to_string(i)));
        }
        return machine.Call(self, thisArg, values);
    });
    vm.Method(vm.functionProto, "toString",
              [](Vm&, const Value&, std::span<const Value>) { return Value::String("[type Function]"); });
}

void InstallPropFlags(Vm& vm) {
    if (!FirstInstall(vm, Builtin::PropFlags)) return;

    Object* object = vm.global;
    // ASSetPropFlags(object, names, set, clear): names null for all, a list or "a,b".
    SetHidden(
        object, "ASSetPropFlags",
        Value::Obj(vm.NewNative("ASSetPropFlags", [](Vm& machine, const Value&, std::span<const Value> args) {
            const Value target = Arg(args, 0);
            if (!target.IsObject()) return Value::Undefined();
            const Value names = Arg(args, 1);
            // Only the low three bits are kept, so 9 becomes 1. The mask also makes the narrowing
            // to eight bits lossless.
            const auto set = static_cast<std::uint8_t>(ToUint32(machine.ToNumber(Arg(args, 2))) & 7);
            const auto clear = static_cast<std::uint8_t>(ToUint32(machine.ToNumber(Arg(args, 3))) & 7);
            std::vector<std::string> list;
            // Only null selects all properties. Undefined falls to the last branch and is turned
            // into text like any other value.
            if (names.IsNull()) {
                // The names are gathered first and the flags changed after the walk, so SetFlags
                // never runs while ForEach is still going through the same table.
                target.object->properties.ForEach(
                    [&](const std::string& n, const Property&) { list.push_back(n); });
            } else if (names.IsObject() && names.object->kind == ObjectKind::Array) {
                for (const Value& v : static_cast<ArrayObject*>(names.object)->elements)
                    list.push_back(machine.ToText(v));
            } else {
                // The pieces are used exactly as written: "a, b" names "a" and " b" with its
                // leading space.
                list = Split(machine.ToText(names), ',');
            }
            for (const auto& n : list) machine.SetFlags(target.object, n, set, clear);
            return Value::Undefined();
        })));
}

void InstallBroadcaster(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Broadcaster)) return;

    Object* object = vm.global;
    // AsBroadcaster
    Object* broadcaster = vm.NewObject();
    SetHidden(object, "AsBroadcaster", Value::Obj(broadcaster));
    vm.Method(broadcaster, "initialize", [](Vm& machine, const Value&, std::span<const Value> args) {
        const Value target = Arg(args, 0);
        if (!target.IsObject()) return Value::Undefined();
        machine.Method(target.object, "addListener", AddListener);
        machine.Method(target.object, "removeListener", RemoveListener);
        machine.Method(target.object, "broadcastMessage", Broadcast);
        // The target gets a list of its own. Initialising the same object again replaces that
        // list, and the listeners registered in it are no longer reached.
        SetHidden(target.object, "_listeners", Value::Obj(machine.NewArray()));
        return Value::Undefined();
    });
    // AsBroadcaster itself gets the same three functions but no list yet; AddListener creates one
    // at the first call.
    vm.Method(broadcaster, "addListener", AddListener);
    vm.Method(broadcaster, "removeListener", RemoveListener);
    vm.Method(broadcaster, "broadcastMessage", Broadcast);
}

} // namespace standin
