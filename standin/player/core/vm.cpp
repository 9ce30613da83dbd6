/*
 * Implements the object model of the script machine: property access along prototype chains,
 * calls, construction, conversions, comparisons and the roots for garbage collection. Reads pass
 * through GetOwnOrInherited and writes through SetOn; both may run getters or setters, which go
 * through Call to CallWithHome. Conversions and comparisons of objects can run script the same
 * way, through valueOf and toString. Spend charges this work to one shared budget and throws
 * ScriptAbort when it is used up, so many of these methods can be left by an exception. Objects
 * live on heap_ and survive a collection when CollectRoots leads to them.
 */
#include "standin/player/core/vm.h"

#include "standin/player/core/builtins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Prototype chains longer than this are cut, so that a chain made into a ring cannot hang a lookup.
constexpr int kMaxChain = 256;

// Windows-1252's characters 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Writes at most three bytes, which covers characters up to 0xFFFF; AnsiToUtf8 passes nothing
// above 0x2122.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

// Reads the bytes as Windows-1252. Byte 0x80 is looked up as 0x20AC and written E2 82 AC; byte
// 0xE9 is its own code and becomes C3 A9.
std::string RuntimeHost::AnsiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

// Members are initialised in the order the class declares them, and version_ reads movie_, so
// movie_ has to be declared before version_. The parameter has been moved from by then and cannot
// be used instead.
Vm::Vm(RuntimeHost& host, std::shared_ptr<const Movie> movie, const RuntimeLimits& limits)
    : host_(host), movie_(std::move(movie)), limits_(limits), version_(movie_->version) {
    // The budget is filled before the built-ins are made, because making objects may charge Spend.
    budget_ = limits_.actionsPerTick;
    InstallBuiltins();
    // The root clip takes movieClipProto as its prototype, so it is made after InstallBuiltins.
    root_ = Make<MovieClip>(movieClipProto);
    root_->isRoot = true;
    root_->movie = movie_;
    root_->timeline = &movie_->root;
    root_->def = nullptr;
    Register(root_);
    scriptsEnabled = !movie_->actionScript3;
    if (!scriptsEnabled)
        Report("ActionScript 3 scripts are not run: the movie plays its frames without them");
}

Vm::~Vm() = default;

// A cost equal to what is left already stops the scripts: with 10 left, Spend(9) passes and
// Spend(10) throws. The budget then stays at 0, where even Spend(0) throws, so work cannot go on
// until the budget is filled again.
void Vm::Spend(std::size_t cost) {
    if (cost >= budget_) {
        budget_ = 0;
        throw ScriptAbort{"scripts stopped: too much work for one frame"};
    }
    budget_ -= cost;
}

void Vm::Report(const std::string& what) {
    // The host hears of each message once, and of no more than 1000 different ones. The size is
    // tested first so that the set stops growing at that number.
    if (reported_.size() < 1000 && reported_.insert(what).second) host_.Skipped(what);
}

// Movies from version 6 on hold UTF-8, so their bytes are taken as they are. Older text goes to
// the host for conversion unless it is all ASCII, which reads the same in both.
std::string Vm::MovieText(std::string_view raw) const {
    if (version_ >= 6) return std::string(raw);
    bool ascii = true;
    for (const char c : raw) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? std::string(raw) : host_.AnsiToUtf8(raw);
}

// --- objects -------------------------------------------------------------------------------------

Object* Vm::NewObject(Object* proto) {
    return Make<Object>(proto ? proto : objectProto);
}

ArrayObject* Vm::NewArray(std::vector<Value> elements) {
    ArrayObject* a = heap_.Make<ArrayObject>(arrayProto, CaseInsensitive());
    // Long arrays cost more: 640 elements are charged 11. The charge comes before the elements are
    // moved in.
    Spend(1 + elements.size() / 64);
    a->elements = std::move(elements);
    return a;
}

// construct is what Construct runs for `new`. When it is empty, `new` makes a plain object and
// calls fn on it instead.
FunctionObject* Vm::NewNative(const std::string& name, NativeFunction fn, NativeFunction construct) {
    FunctionObject* f = heap_.Make<FunctionObject>(functionProto, CaseInsensitive());
    f->name = name;
    f->native = std::move(fn);
    f->construct = std::move(construct);
    return f;
}

// The function keeps the scope and base clip of the place where it was defined, not of the place
// it is later called from.
FunctionObject* Vm::NewScriptFunction(const Activation& where, ScriptCode code, std::string name) {
    FunctionObject* f = Make<FunctionObject>(functionProto);
    f->name = std::move(name);
    f->code = std::move(code);
    f->scope = where.scope;
    f->baseClip = where.base;
    // Every function the movie defines gets a prototype object whose constructor is the function.
    Object* proto = NewObject();
    // InstanceOf reaches a class's interfaces through this constructor link. kDontEnum keeps both
    // links out of Keys.
    proto->properties.FindOrAdd("constructor") = {Value::Obj(f), nullptr, nullptr, kDontEnum};
    f->properties.FindOrAdd("prototype") = {Value::Obj(proto), nullptr, nullptr, kDontEnum};
    return f;
}

void Vm::Method(Object* on, const std::string& name, NativeFunction fn) {
    on->properties.FindOrAdd(name) = {Value::Obj(NewNative(name, std::move(fn))), nullptr, nullptr,
                                      static_cast<std::uint8_t>(kDontEnum | kDontDelete)};
}

// The lookup is an ordinary Get, so it costs budget and can run a getter. Null comes back when
// there is no prototype object, and the caller picks a substitute.
Object* Vm::Prototype(const Value& constructor) {
    if (!constructor.IsObject()) return nullptr;
    const Value p = Get(constructor, "prototype");
    return p.IsObject() ? p.object : nullptr;
}

// Walks from o up through at most 256 objects, and the first match wins. found tells whether the
// name exists on the chain; a value supplied by __resolve is returned with found still false.
Value Vm::GetOwnOrInherited(Object* o, std::string_view name, bool& found) {
    found = true;
    if (name == "__proto__") return Value::Obj(o->proto);
    int n = 0;
    for (Object* p = o; p && n < kMaxChain; p = p->proto, ++n) {
        if (const Property* prop = p->properties.Find(name)) {
            if (prop->getter) {
                const Value getter = Value::Obj(prop->getter);
                // The getter runs with o as its object, even when the property was found on a
                // prototype.
                return Call(getter, Value::Obj(o), {});
            }
            // A property with a setter but no getter or stored value reads as undefined and ends
            // the search, so the same name further up stays hidden.
            if (prop->setter && prop->value.IsUndefined()) return Value::Undefined();
            return prop->value;
        }
        // A clip's built-in properties and children are its own, never inherited by objects made from it.
        Value special;
        // Stored properties were tried first, so they hide built-in ones of the same name. An
        // array is the exception to the rule above: it answers for objects made from it too.
        if ((p == o || p->kind == ObjectKind::Array) && p->GetSpecial(*this, name, special)) return special;
    }
    found = false;
    // __resolve answers for names nobody has.
    if (name != "__resolve") {
        bool has = false;
        // The name test above keeps this to one nested lookup; without it a missing __resolve
        // would look for itself without end.
        const Value resolve = GetOwnOrInherited(o, "__resolve", has);
        if (has && resolve.IsObject() && resolve.object->kind == ObjectKind::Function) {
            const Value arg = Value::String(std::string(name));
            return Call(resolve, Value::Obj(o), std::span<const Value>(&arg, 1));
        }
    }
    return Value::Undefined();
}

// Undefined and null read as undefined instead of failing. Other primitives have no properties of
// their own and are looked up on the prototype for their type; only a string's length is answered
// directly, in UTF-16 units.
Value Vm::Get(const Value& base, std::string_view name) {
    Spend(1);
    switch (base.type) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return Value::Undefined();
    case Value::Type::String:
        if (name == "length") return Value::Number(static_cast<double>(Utf16Length(base.text)));
        [[fallthrough]];
    case Value::Type::Number:
    case Value::Type::Boolean: {
        Object* proto = base.IsString() ? stringProto : base.IsNumber() ? numberProto : booleanProto;
        if (!proto) return Value::Undefined();
        bool found = false;
        return GetOwnOrInherited(proto, name, found);
    }
    case Value::Type::Object: {
        bool found = false;
        return GetOwnOrInherited(base.object, name, found);
    }
    }
    return Value::Undefined();
}

// Tells whether a name exists without running a stored getter or asking __resolve. Built-in
// properties count on o itself but not on its prototypes.
bool Vm::HasProperty(Object* o, std::string_view name) {
    int n = 0;
    for (Object* p = o; p && n < kMaxChain; p = p->proto, ++n) {
        if (p->properties.Find(name)) return true;
        Value special;
        if (p == o && p->GetSpecial(*this, name, special)) return true;
    }
    return false;
}

void Vm::Set(const Value& base, std::string_view name, const Value& value) {
    // Writes to a primitive, undefined or null are dropped without a report.
    if (base.IsObject()) SetOn(base.object, name, value);
}

void Vm::SetOn(Object* o, std::string_view name, const Value& value) {
    Spend(1);
    if (name == "__proto__") {
        // A value that is not an object cuts the chain here. Nothing stops a script from making a
        // ring, which is why the walks count their steps.
        o->proto = value.IsObject() ? value.object : nullptr;
        return;
    }
    // Built-in properties get the first chance at a write. Were the value stored as an ordinary
    // property, later reads would find that copy first and miss the built-in one.
    if (o->SetSpecial(*this, name, value)) return;
    if (Property* own = o->properties.Find(name)) {
        if (own->setter || own->getter) {
            // With a getter alone the write is ignored, so the property cannot be replaced by a
            // plain value.
            if (own->setter) Call(Value::Obj(own->setter), Value::Obj(o), std::span<const Value>(&value, 1));
            return;
        }
        if (own->flags & kReadOnly) return;
        own->value = value;
        // Long text costs extra by whole kilobytes: 3000 bytes are charged 2 more. The value is
        // already stored if this charge throws.
        if (value.IsString() && value.text.size() > 1024) Spend(value.text.size() / 1024);
        return;
    }
    // A property added with addProperty on a prototype is set through its setter.
    int n = 0;
    for (Object* p = o->proto; p && n < kMaxChain; p = p->proto, ++n) {
        if (Property* inherited = p->properties.Find(name)) {
            if (inherited->setter || inherited->getter) {
                if (inherited->setter)
                    Call(Value::Obj(inherited->setter), Value::Obj(o), std::span<const Value>(&value, 1));
                return;
            }
            // The nearest plain property ends the search. The prototype keeps its value, and the
            // new property made on o hides it, so objects sharing the prototype are not affected.
            break;
        }
    }
    o->properties.FindOrAdd(name).value = value;
}

// Looks at o's own properties and not at its prototypes. False means that the name is missing or
// protected by kDontDelete.
bool Vm::Delete(Object* o, std::string_view name) {
    Property* p = o->properties.Find(name);
    if (!p || (p->flags & kDontDelete)) return false;
    return o->properties.Erase(name);
}

void Vm::SetFlags(Object* o, std::string_view name, std::uint8_t set, std::uint8_t clear) {
    // Bits are cleared before others are set, so a bit named in both ends up set: flags 3 with
    // clear 1 and set 4 give 6. A missing name is passed over.
    if (Property* p = o->properties.Find(name))
        p->flags = static_cast<std::uint8_t>((p->flags & ~clear) | set);
}

std::vector<std::string> Vm::Keys(Object* o) {
    // Enumerate pushes the names and the loop takes them from the top, so they are given in the
    // order that makes the loop see the object's own names first, the newest first, then those of
    // its prototypes.
    std::vector<Object*> chain;
    int n = 0;
    for (Object* p = o; p && n < kMaxChain; p = p->proto, ++n) chain.push_back(p);
    // Names go in folded to lower case when the movie ignores case, so "Foo" on an object hides
    // "foo" on its prototype.
    std::set<std::string> seen;
    std::vector<std::vector<std::string>> levels;
    for (Object* p : chain) {
        std::vector<std::string> names;
        if (p == o) p->SpecialKeys(*this, names);
        p->properties.ForEach([&](const std::string& name, const Property& prop) {
            // A hidden name hides the same name further up the chain too.
            if (seen.insert(CaseInsensitive() ? Lower(name) : name).second && !(prop.flags & kDontEnum))
                names.push_back(name);
        });
        levels.push_back(std::move(names));
    }
    std::vector<std::string> out;
    // Prototype levels go first and the object's own last. If o's names are visited as a, b and
    // its prototype's as c, the result is c, a, b, and taking from the end gives b, a, c.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (auto& name : *level) out.push_back(std::move(name));
    return out;
}

// --- calls ---------------------------------------------------------------------------------------

Value Vm::Call(const Value& function, const Value& self, std::span<const Value> args) {
    // Without knowing where the function was found, self's direct prototype is taken as its home.
    // CallMethod does the search and passes the exact object.
    Object* home = nullptr;
    if (self.IsObject()) home = self.object->proto;
    return CallWithHome(function, self, args, home);
}

// Calls end up here, native or scripted. Calling something that is not a function gives undefined
// rather than an error, so callers need not test first.
Value Vm::CallWithHome(const Value& function, const Value& self, std::span<const Value> args, Object* home) {
    if (!function.IsObject() || function.object->kind != ObjectKind::Function) return Value::Undefined();
    auto* f = static_cast<FunctionObject*>(function.object);
    Spend(1);
    if (callDepth >= limits_.maxCallDepth)
        throw ScriptAbort{"scripts stopped: 256 levels of recursion were exceeded"};
    // The destructor lowers the depth again even when ScriptAbort or another exception leaves the
    // call; otherwise callDepth would creep up until no call was allowed.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(callDepth);
    if (f->native) return f->native(*this, self, args);
    if (!f->code.bytes) return Value::Undefined();
    return CallScript(*f, self, args, home);
}

// Finds which object on the chain holds the method and hands it on as home, since an inherited
// method may lie several prototypes above base. home stays null for primitives and for names not
// stored on the chain.
Value Vm::CallMethod(const Value& base, std::string_view name, std::span<const Value> args) {
    const Value fn = Get(base, name);
    Object* home = nullptr;
    int n = 0;
    if (base.IsObject())
        for (Object* p = base.object; p && n < kMaxChain; p = p->proto, ++n)
            if (p->properties.Find(name)) {
                home = p;
                break;
            }
    return CallWithHome(fn, base, args, home);
}

Value Vm::Construct(const Value& constructor, std::span<const Value> args) {
    if (!constructor.IsObject() || constructor.object->kind != ObjectKind::Function)
        return Value::Undefined();
    auto* f = static_cast<FunctionObject*>(constructor.object);
    // A function with its own construct step makes the object itself, so no empty object is
    // prepared for it.
    if (f->construct) {
        Spend(1);
        return f->construct(*this, Value::Undefined(), args);
    }
    Object* proto = Prototype(constructor);
    Object* o = NewObject(proto ? proto : objectProto);
    // Set before the constructor runs, so that its code can already see the link. Below version 6
    // the object also gets a constructor property of its own.
    o->properties.FindOrAdd("__constructor__") = {constructor, nullptr, nullptr, kDontEnum};
    if (version_ < 6) o->properties.FindOrAdd("constructor") = {constructor, nullptr, nullptr, kDontEnum};
    const Value result = CallWithHome(constructor, Value::Obj(o), args, proto ? proto : objectProto);
    // A built-in constructor called with `new` gives back the object it made.
    if (f->native && result.IsObject()) return result;
    // What a script constructor returns is dropped; `new` gives the prepared object.
    return Value::Obj(o);
}

// Compares the constructor's prototype object with those on the value's chain, starting one step
// above the value itself. Primitives are instances of nothing, and a constructor without a
// prototype object can match through interfaces alone.
bool Vm::InstanceOf(const Value& value, Object* constructor) {
    if (!value.IsObject() || !constructor) return false;
    const Value protoValue = Get(Value::Obj(constructor), "prototype");
    Object* proto = protoValue.IsObject() ? protoValue.object : nullptr;
    int n = 0;
    for (Object* p = value.object->proto; p && n < kMaxChain; p = p->proto, ++n) {
        if (p == proto) return true;
        // Interfaces a class declares it implements count as well.
        bool found = false;
        // The lookup follows the chain from p, so a constructor inherited from further up is
        // checked for interfaces as well. A getter may run here.
        const Value ctor = GetOwnOrInherited(p, "constructor", found);
        if (ctor.IsObject())
            for (Object* i : ctor.object->interfaces)
                if (i == constructor) return true;
    }
    return false;
}

// --- conversions ---------------------------------------------------------------------------------

Object* Vm::ToObject(const Value& value) {
    // Undefined and null have no wrapper and give null, so the caller must test the result. A
    // primitive gets a new wrapper each time, so wrapping the same text twice gives two objects
    // that StrictEquals tells apart.
    switch (value.type) {
    case Value::Type::Object:
        return value.object;
    case Value::Type::String: {
        Object* o = Make<Object>(stringProto);
        o->kind = ObjectKind::String;
        o->primitive = value;
        return o;
    }
    case Value::Type::Number: {
        Object* o = Make<Object>(numberProto);
        o->kind = ObjectKind::Number;
        o->primitive = value;
        return o;
    }
    case Value::Type::Boolean: {
        Object* o = Make<Object>(booleanProto);
        o->kind = ObjectKind::Boolean;
        o->primitive = value;
        return o;
    }
    default:
        return nullptr;
    }
}

// preferString picks which of toString and valueOf is tried first; the other follows when the
// first is no function or gives an object. The result is never an object.
Value Vm::ToPrimitive(const Value& value, bool preferString) {
    if (!value.IsObject()) return value;
    Object* o = value.object;
    // Clips turn into their target path whichever order is asked for, and their valueOf and
    // toString are not called.
    if (o->kind == ObjectKind::MovieClip) {
        auto* clip = static_cast<DisplayObject*>(o);
        return Value::String(TargetPath(clip));
    }
    const char* first = preferString ? "toString" : "valueOf";
    const char* second = preferString ? "valueOf" : "toString";
    for (const char* name : {first, second}) {
        const Value fn = Get(value, name);
        if (fn.IsObject() && fn.object->kind == ObjectKind::Function) {
            const Value result = Call(fn, value, {});
            if (!result.IsObject()) return result;
            // This goes one level deep at most, since a clip is answered at the top of the
            // function.
            if (result.object->kind == ObjectKind::MovieClip) return ToPrimitive(result, true);
        }
    }
    if (o->kind == ObjectKind::Function) return Value::String("[type Function]");
    return preferString ? Value::String("[type Object]") : Value::Number(kNaN);
}

std::string Vm::ToText(const Value& value) {
    if (!value.IsObject()) return PrimitiveToText(value, version_);
    const Value p = ToPrimitive(value, true);
    return PrimitiveToText(p, version_);
}

// Objects try valueOf first, and text that comes back is parsed by the movie's version: "0x10"
// gives 16 from version 6 on and NaN before.
double Vm::ToNumber(const Value& value) {
    if (!value.IsObject()) return PrimitiveToNumber(value, version_);
    const Value p = ToPrimitive(value, false);
    if (p.IsObject()) return kNaN;
    // An object that gives undefined or text converts the later way, whatever the version.
    return PrimitiveToNumber(p, version_);
}

// Null has a name of its own here, and a clip is told apart from other objects; arrays and wrapped
// primitives are plain "object".
std::string Vm::TypeOf(const Value& value) {
    switch (value.type) {
    case Value::Type::Undefined:
        return "undefined";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "boolean";
    case Value::Type::Number:
        return "number";
    case Value::Type::String:
        return "string";
    case Value::Type::Object:
        if (value.object->kind == ObjectKind::MovieClip) return "movieclip";
        if (value.object->kind == ObjectKind::Function) return "function";
        return "object";
    }
    return "undefined";
}

bool Vm::StrictEquals(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return true;
    case Value::Type::Boolean:
        return a.boolean == b.boolean;
    case Value::Type::Number:
        // NaN is unequal to itself here. LooseEquals makes its exception for old movies before it
        // comes to this.
        return a.number == b.number;
    case Value::Type::String:
        return a.text == b.text;
    case Value::Type::Object:
        return a.object == b.object;
    }
    return false;
}

bool Vm::LooseEquals(const Value& a, const Value& b) {
    using T = Value::Type;
    // Version 5 players find NaN equal to itself.
    if (version_ <= 5 && a.type == T::Number && b.type == T::Number && std::isnan(a.number) &&
        std::isnan(b.number))
        return true;
    // The order of the tests matters. Equal types are settled first, then undefined and null,
    // which equal each other and nothing else, so null == 0 is false.
    if (a.type == b.type) return StrictEquals(a, b);
    if (a.IsNullish() || b.IsNullish()) return a.IsNullish() && b.IsNullish();
    if (a.type == T::Number && b.type == T::String) return a.number == PrimitiveToNumber(b, version_);
    if (a.type == T::String && b.type == T::Number) return PrimitiveToNumber(a, version_) == b.number;
    // A boolean becomes 1 or 0 and the comparison starts again: true == "1" turns into 1 == "1"
    // and then 1 == 1. "true" == true is false, as the text gives NaN.
    if (a.type == T::Boolean) return LooseEquals(Value::Number(a.boolean ? 1 : 0), b);
    if (b.type == T::Boolean) return LooseEquals(a, Value::Number(b.boolean ? 1 : 0));
    if (a.type == T::Object && b.type != T::Object) {
        const Value p = ToPrimitive(a, false);
        // The converted value is a primitive, so this second round does not come back to the
        // object case.
        return !p.IsObject() && LooseEquals(p, b);
    }
    if (b.type == T::Object && a.type != T::Object) {
        const Value p = ToPrimitive(b, false);
        return !p.IsObject() && LooseEquals(a, p);
    }
    return false;
}

// Gives undefined, not false, when either side is NaN, so a caller can tell "not less" from "not
// comparable". Two strings compare by bytes, which makes "10" less than "9"; with one number, as
// in 5 and "10", both sides compare as numbers.
Value Vm::Less(const Value& a, const Value& b) {
    const Value pa = ToPrimitive(a, false), pb = ToPrimitive(b, false);
    if (pa.IsString() && pb.IsString()) return Value::Bool(pa.text < pb.text);
    const double x = PrimitiveToNumber(pa, version_), y = PrimitiveToNumber(pb, version_);
    if (std::isnan(x) || std::isnan(y)) return Value::Undefined();
    return Value::Bool(x < y);
}

// One string is enough to make this a joining: 1 + "2" gives "12", while 1 + true gives 2.
Value Vm::Add(const Value& a, const Value& b) {
    Value pa = ToPrimitive(a, false), pb = ToPrimitive(b, false);
    // Dates are joined as text, so the number that valueOf gave is replaced by the result of
    // toString.
    if (a.IsObject() && a.object->kind == ObjectKind::Date) pa = ToPrimitive(a, true);
    if (b.IsObject() && b.object->kind == ObjectKind::Date) pb = ToPrimitive(b, true);
    if (pa.IsString() || pb.IsString()) {
        std::string s = PrimitiveToText(pa, version_) + PrimitiveToText(pb, version_);
        if (s.size() > kMaxStringBytes) {
            Report("string cut to " + std::to_string(kMaxStringBytes) + " bytes");
            s.resize(kMaxStringBytes);
        }
        // The charge follows the length of the result, so a loop that keeps doubling a string runs
        // out of budget soon.
        Spend(s.size() / 1024);
        return Value::String(std::move(s));
    }
    return Value::Number(PrimitiveToNumber(pa, version_) + PrimitiveToNumber(pb, version_));
}

// --- memory --------------------------------------------------------------------------------------

void Vm::Collect() {
    // While scripts run, objects may be held by nothing but C++ variables, such as the new object
    // in Construct. CollectRoots cannot see those, and a collection would free them.
    if (running_) return;
    std::vector<Object*> roots;
    CollectRoots(roots);
    heap_.Collect(roots);
    liveAfterCollect_ = heap_.Count();
}

// Lists what the machine itself holds from outside the heap. A new member that keeps an object
// must be added here, or that object can be freed while the member still points at it.
void Vm::CollectRoots(std::vector<Object*>& roots) {
    for (Object* o :
         {global,        objectProto,    functionProto, arrayProto,     stringProto,    numberProto,
          booleanProto,  movieClipProto, buttonProto,   textFieldProto, errorProto,     dateProto,
          objectCtor,    functionCtor,   arrayCtor,     stringCtor,     numberCtor,     booleanCtor,
          movieClipCtor, keyObject,      mouseObject,   stageObject,    geomColourCtor, geomTransformCtor})
        if (o) roots.push_back(o);
    for (Object* o : extraRoots) roots.push_back(o);
    for (const auto& [name, o] : registeredClasses) roots.push_back(o);
    for (DisplayObject* d : live_) roots.push_back(d);
    if (root_) roots.push_back(root_);
    for (const auto& [id, i] : intervals) {
        // The pointer alone is tested, not the type, because the makers of Value fill it in for
        // objects only. A waiting interval keeps both its function and its arguments alive.
        if (i.function.object) roots.push_back(i.function.object);
        for (const Value& v : i.args)
            if (v.object) roots.push_back(v.object);
    }
    for (const Value& r : globalRegisters)
        if (r.object) roots.push_back(r.object);
    // Queued work may be the last holder of its clip or object, so both are kept until it has left
    // the queue.
    for (const Queued& q : queue_) {
        if (q.clip) roots.push_back(q.clip);
        if (q.object) roots.push_back(q.object);
    }
    // The clips under the mouse are remembered between events and must outlive a collection in
    // between.
    if (hover_) roots.push_back(hover_);
    if (pressed_) roots.push_back(pressed_);
}

} // namespace standin
