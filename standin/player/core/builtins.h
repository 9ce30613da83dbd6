#pragma once

#include "standin/player/core/vm.h"

#include <span>

namespace standin {

inline Value Arg(std::span<const Value> args, std::size_t i) {
    return i < args.size() ? args[i] : Value::Undefined();
}

// The built-in classes and functions, made when a movie first uses them: when their global name is
// looked up or their prototype is first reached.
enum class Builtin : std::uint8_t {
    Object,
    Function,
    PropFlags,
    Broadcaster,
    Array,
    String,
    Number,
    Boolean,
    Math,
    GlobalFunctions,
    MovieClip,
    Button,
    TextField,
    Key,
    Mouse,
    Stage,
    System,
    Color,
    Error,
    Date,
    Sound,
    LoadVars,
    Geom,
    Count,
};

void InstallObjectClass(Vm& vm);
void InstallFunctionClass(Vm& vm);
void InstallPropFlags(Vm& vm);   // ASSetPropFlags
void InstallBroadcaster(Vm& vm); // AsBroadcaster
void InstallArrayClass(Vm& vm);
void InstallStringClass(Vm& vm);
void InstallNumberClass(Vm& vm);
void InstallBooleanClass(Vm& vm);
void InstallMath(Vm& vm);
void InstallGlobalFunctions(Vm& vm); // parseInt, setInterval, escape and the rest; NaN, Infinity
void InstallMovieClipClass(Vm& vm);
void InstallButtonClass(Vm& vm);
void InstallTextFieldClass(Vm& vm); // TextField and TextFormat
void InstallKey(Vm& vm);
void InstallMouse(Vm& vm);
void InstallStage(Vm& vm);
void InstallSystem(Vm& vm);
void InstallColor(Vm& vm);
void InstallError(Vm& vm);
void InstallDate(Vm& vm);
void InstallSound(Vm& vm);
void InstallLoadVars(Vm& vm);
void InstallGeom(Vm& vm); // flash.geom, from version 8
// A clip's colour transform as a new flash.geom.ColorTransform; setting one from any object with its
// eight fields; a new flash.geom.Transform of the clip.
Value ColourTransformOf(Vm& vm, const DisplayObject* d);
void SetColourFrom(Vm& vm, DisplayObject* d, const Value& fields);
Value NewTransform(Vm& vm, DisplayObject* d);

inline bool FirstInstall(Vm& vm, Builtin which) {
    return vm.FirstInstall(static_cast<int>(which));
}

// A built-in class: its constructor, under name on holder (the global object or a package), and
// its prototype.
FunctionObject* ClassIn(Vm& vm, Object* holder, const std::string& name, NativeFunction init, Object*& proto);

// The installer of a global name, or null when the name is no built-in's.
using Installer = void (*)(Vm&);
Installer InstallerOf(std::string_view globalName, bool caseInsensitive);

// The global object: a built-in's name is made the first time it is looked up or written.
class GlobalObject final : public Object {
public:
    GlobalObject(Object* prototype, bool caseInsensitive) : Object(prototype, caseInsensitive) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
};

// A property read (and written) through natives, hidden from for..in.
void Accessor(Vm& vm, Object* on, const std::string& name, NativeFunction get, NativeFunction set = nullptr);
// A plain value, hidden from for..in.
void Constant(Object* on, const std::string& name, const Value& value);
// The display object a native was called on, or null.
MovieClip* ThisClip(const Value& self);

} // namespace standin
