#pragma once

#include "standin/player/core/vm.h"

#include <span>

namespace standin {

inline Value Arg(std::span<const Value> args, std::size_t i) {
    return i < args.size() ? args[i] : Value::Undefined();
}

// Each installs one group of the built-in classes and functions on the global object.
void InstallObjectBuiltins(Vm& vm); // Object, Function, ASSetPropFlags, AsBroadcaster
void InstallArrayBuiltins(Vm& vm);
void InstallStringBuiltins(Vm& vm);    // String, Number, Boolean
void InstallMathBuiltins(Vm& vm);      // Math and the global functions
void InstallMovieClipBuiltins(Vm& vm); // MovieClip, Button, TextField, TextFormat
void InstallSystemBuiltins(Vm& vm);    // Key, Mouse, Stage, System, Color, Date, Error, Sound, LoadVars

// A property read (and written) through natives, hidden from for..in.
void Accessor(Vm& vm, Object* on, const std::string& name, NativeFunction get, NativeFunction set = nullptr);
// A plain value, hidden from for..in.
void Constant(Object* on, const std::string& name, const Value& value);
// The display object a native was called on, or null.
MovieClip* ThisClip(const Value& self);

} // namespace standin
