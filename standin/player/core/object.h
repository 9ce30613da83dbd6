#pragma once

#include "standin/player/core/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Vm;

enum PropertyFlag : std::uint8_t {
    kDontEnum = 1,
    kDontDelete = 2,
    kReadOnly = 4,
};

struct Property {
    Value value;
    Object* getter = nullptr; // a property added with addProperty reads and writes through these
    Object* setter = nullptr;
    std::uint8_t flags = 0;
};

// An object's own properties in the order they were made. Movies before version 7 name them without
// regard to case.
class PropertyMap {
public:
    explicit PropertyMap(bool caseInsensitive) : caseInsensitive_(caseInsensitive) {}

    // Fills the map the first time anything asks for it (the methods of a built-in prototype).
    void FillLater(void (*filler)(Vm&), Vm& vm, bool modern) {
        filler_ = filler;
        fillVm_ = &vm;
        fillModern_ = modern;
    }

    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;
    // The property of that name, made (empty, flags 0) when there is none.
    Property& FindOrAdd(std::string_view name);
    bool Erase(std::string_view name);
    std::size_t Size() const {
        Fill();
        return entries_.size();
    }
    // Names, oldest first.
    template <typename F> void ForEach(F&& f) const {
        Fill();
        for (const auto& e : entries_) f(e.name, e.property);
    }
    template <typename F> void ForEachMutable(F&& f) {
        Fill();
        for (auto& e : entries_) f(e.name, e.property);
    }
    // What is there now, without filling (the collector must make nothing).
    template <typename F> void ForEachStored(F&& f) const {
        for (const auto& e : entries_) f(e.name, e.property);
    }

private:
    struct Entry {
        std::string name;
        Property property;
    };
    std::uint32_t Hash(std::string_view name) const;
    bool Same(std::string_view a, std::string_view b) const;
    std::ptrdiff_t IndexOf(std::string_view name) const;
    void Reindex();
    void AddToIndex(std::uint32_t entry);

    void Fill() const;
    // Fills only when the filler makes a property of that name (or when which it makes is not known).
    void FillFor(std::string_view name) const;

    bool caseInsensitive_;
    mutable void (*filler_)(Vm&) = nullptr;
    Vm* fillVm_ = nullptr;
    bool fillModern_ = false; // version 6 or later
    std::vector<Entry> entries_;
    // Open addressing over entry numbers (+1; 0 is empty), built once there are many entries.
    std::vector<std::uint32_t> index_;
};

// What an object is for typeof, instanceof checks of the built-ins and the natives that only work
// on their own kind.
enum class ObjectKind : std::uint8_t {
    Plain,
    Function,
    Array,
    String,
    Number,
    Boolean,
    Date,
    Error,
    MovieClip,
    Button,
    TextField,
    Shape,
    Super,
    Color,
    Sound,
    LoadVars,
    Xml,
    ColorTransform,
    Matrix,
    Point,
    Rectangle,
    TextFormat,
};

class Object {
public:
    Object(Object* prototype, ObjectKind objectKind, bool caseInsensitive)
        : kind(objectKind), proto(prototype), properties(caseInsensitive) {}
    Object(Object* prototype, bool caseInsensitive) : Object(prototype, ObjectKind::Plain, caseInsensitive) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Own properties that are not in the map (array elements, a clip's built-in properties). True
    // when the name is one of them.
    virtual bool GetSpecial(Vm& vm, std::string_view name, Value& out);
    virtual bool SetSpecial(Vm& vm, std::string_view name, const Value& value);
    // Names of such properties that are enumerated, newest first.
    virtual void SpecialKeys(Vm& vm, std::vector<std::string>& out);
    // The objects this one keeps alive.
    virtual void Trace(std::vector<Object*>& out);

    ObjectKind kind;
    Object* proto;
    PropertyMap properties;
    Value primitive;                 // the wrapped value of a String, Number, Boolean or Date object
    Object* constructor = nullptr;   // set by NewObject; Object.prototype.constructor stays a property
    std::vector<Object*> interfaces; // implementsOp on a constructor
    bool marked = false;
    bool activation = false; // a function call's own variables
};

using NativeFunction = std::function<Value(Vm&, const Value& self, std::span<const Value> args)>;

// Compiled code a script function runs: a slice of a movie's bytes, kept alive by the movie.
struct ScriptCode {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t offset = 0, length = 0;
    std::shared_ptr<const std::vector<std::string>> constants; // the pool in force where it was defined
    int version = 0;
};

class FunctionObject final : public Object {
public:
    FunctionObject(Object* prototype, bool caseInsensitive)
        : Object(prototype, ObjectKind::Function, caseInsensitive) {}
    void Trace(std::vector<Object*>& out) override;

    std::string name;
    NativeFunction native;    // a built-in, or
    NativeFunction construct; // what `new` does with a built-in, when it differs from a call
    ScriptCode code;          // a function the movie defined
    bool isFunction2 = false;
    std::uint16_t flags = 0; // DefineFunction2's preload and suppress flags
    int registerCount = 0;
    struct Parameter {
        int reg = 0; // 0: a named local
        std::string name;
    };
    std::vector<Parameter> parameters;
    std::vector<Object*> scope; // the scope chain where it was defined
    Object* baseClip = nullptr; // the timeline it was defined on
};

class ArrayObject final : public Object {
public:
    ArrayObject(Object* prototype, bool caseInsensitive)
        : Object(prototype, ObjectKind::Array, caseInsensitive) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    void SpecialKeys(Vm& vm, std::vector<std::string>& out) override;
    void Trace(std::vector<Object*>& out) override;

    std::vector<Value> elements;
};

// An array index written as the text of a non-negative integer ("0", "12"; not "01" or "-1").
bool ArrayIndex(std::string_view name, std::size_t& index);

// Owns every object; Collect frees those not reachable from the roots given.
class Heap {
public:
    template <typename T, typename... Args> T* Make(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }
    void Collect(const std::vector<Object*>& roots);
    std::size_t Count() const { return objects_.size(); }

private:
    std::vector<std::unique_ptr<Object>> objects_;
};

} // namespace standin
