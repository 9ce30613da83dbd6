// The flash.geom package of version 8 movies: ColorTransform, and Transform with the colour
// transform of a clip.
#include "standin/player/core/builtins.h"

#include <array>
#include <cmath>

namespace standin {
namespace {

// The eight fields of a ColorTransform, in the order its constructor takes them.
constexpr std::array<const char*, 8> kFields = {"redMultiplier",   "greenMultiplier", "blueMultiplier",
                                                "alphaMultiplier", "redOffset",       "greenOffset",
                                                "blueOffset",      "alphaOffset"};

// Position i of values goes under name i of kFields, so callers must keep that order. Numbers are
// stored as given, and any limiting waits until SetColourFrom writes them to a clip.
void SetFields(Vm& vm, Object* o, const std::array<double, 8>& values) {
    for (std::size_t i = 0; i < kFields.size(); ++i) vm.SetOn(o, kFields[i], Value::Number(values[i]));
}

// The clip a Transform object works on.
DisplayObject* TransformTarget(Vm& vm, const Value& self) {
    // The target is looked up on every access rather than cached, and its kind is checked before
    // the cast. A Transform made without a clip therefore yields nullptr here, which both
    // colorTransform accessors test for.
    const Value target = vm.Get(self, "__target");
    if (target.IsObject() && target.object->kind == ObjectKind::MovieClip)
        return static_cast<DisplayObject*>(target.object);
    return nullptr;
}

} // namespace

// The clip keeps multipliers as integers where 256 means 1.0, so a multR of 128 is handed to
// script as 0.5, while offsets pass unscaled. The result is a snapshot: changing its fields leaves
// the clip alone until it is assigned back. The pointer d must not be null.
Value ColourTransformOf(Vm& vm, const DisplayObject* d) {
    InstallGeom(vm);
    // Below version 8 InstallGeom returns before it sets the constructor, so this test covers
    // those movies.
    if (!vm.geomColourCtor) return Value::Undefined();
    const ColourTransform& c = d->colour;
    const Value args[] = {Value::Number(c.multR / 256.0), Value::Number(c.multG / 256.0),
                          Value::Number(c.multB / 256.0), Value::Number(c.multA / 256.0),
                          Value::Number(c.addR),          Value::Number(c.addG),
                          Value::Number(c.addB),          Value::Number(c.addA)};
    return vm.Construct(Value::Obj(vm.geomColourCtor), args);
}

// Accepts any object, not just a ColorTransform, and ignores other values. The pointer table must
// stay in the order of kFields, because the loop pairs the two by index.
void SetColourFrom(Vm& vm, DisplayObject* d, const Value& fields) {
    if (!fields.IsObject()) return;
    int* const into[] = {&d->colour.multR, &d->colour.multG, &d->colour.multB, &d->colour.multA,
                         &d->colour.addR,  &d->colour.addG,  &d->colour.addB,  &d->colour.addA};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const double n = vm.ToNumber(vm.Get(fields, kFields[i]));
        // A field that converts to NaN leaves the clip's old component in place. The first four
        // entries are multipliers: 0.5 becomes 128, and 200 would be 51200, so it is held at
        // 32767.
        if (!std::isnan(n)) *into[i] = ClampToInt(i < 4 ? n * 256 : n, -32768, 32767);
    }
    vm.Changed();
}

// The new object keeps d itself as its target, so later writes through colorTransform reach this
// clip. The one-element span points at a local and is only valid during the call.
Value NewTransform(Vm& vm, DisplayObject* d) {
    InstallGeom(vm);
    if (!vm.geomTransformCtor) return Value::Undefined();
    const Value target = Value::Obj(d);
    return vm.Construct(Value::Obj(vm.geomTransformCtor), std::span<const Value>(&target, 1));
}

void InstallGeom(Vm& vm) {
    // The version is tested first, so an older movie returns without reaching FirstInstall.
    if (vm.Version() < 8 || !FirstInstall(vm, Builtin::Geom)) return;
    Object* flash = vm.NewObject();
    Object* geom = vm.NewObject();
    vm.global->properties.FindOrAdd("flash") = {Value::Obj(flash), nullptr, nullptr, kDontEnum};
    flash->properties.FindOrAdd("geom") = {Value::Obj(geom), nullptr, nullptr, kDontEnum};

    // ColorTransform(redMultiplier = 1, ..., alphaMultiplier = 1, redOffset = 0, ..., alphaOffset = 0)
    Object* colourProto = nullptr;
    FunctionObject* colourCtor = ClassIn(
        vm, geom, "ColorTransform",
        [](Vm& machine, const Value& self, std::span<const Value> args) {
            if (!self.IsObject()) return Value::Undefined();
            std::array<double, 8> values = {1, 1, 1, 1, 0, 0, 0, 0};
            // Missing or undefined arguments keep their defaults, and arguments past the eighth
            // are ignored. A single argument of 0.5 gives a red multiplier of 0.5, the other
            // multipliers 1 and all offsets 0.
            for (std::size_t i = 0; i < values.size() && i < args.size(); ++i)
                if (!args[i].IsUndefined()) values[i] = machine.ToNumber(args[i]);
            SetFields(machine, self.object, values);
            return Value::Undefined();
        },
        colourProto);
    // Kept in the VM so that ColourTransformOf does not depend on what script later stores under
    // flash.geom.
    vm.geomColourCtor = colourCtor;
    vm.Method(colourProto, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        std::string text = "(";
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (i) text += ", ";
            text += std::string(kFields[i]) + "=" + machine.ToText(machine.Get(self, kFields[i]));
        }
        return Value::String(text + ")");
    });
    // rgb: the offsets as one colour; setting it clears the multipliers.
    auto* rgbGet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value>) {
        std::uint32_t rgb = 0;
        // Red goes in first and ends up in bits 16 to 23. Offsets 255, 128 and 0 give 0xFF8000.
        // Only the low eight bits of each count, so 256 reads as 0 and -1 as 255.
        for (const char* field : {"redOffset", "greenOffset", "blueOffset"})
            rgb = rgb << 8 | (ToUint32(machine.ToNumber(machine.Get(self, field))) & 0xFF);
        return Value::Number(rgb);
    });
    auto* rgbSet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value> args) {
        if (!self.IsObject()) return Value::Undefined();
        const std::uint32_t rgb = ToUint32(machine.ToNumber(Arg(args, 0)));
        // SetFields writes all eight fields, so both alpha values are read beforehand and handed
        // back unchanged.
        const double alphaMultiplier = machine.ToNumber(machine.Get(self, "alphaMultiplier"));
        const double alphaOffset = machine.ToNumber(machine.Get(self, "alphaOffset"));
        // 0x336699 is split into the offsets 51, 102 and 153. Bits above the lowest 24 are
        // dropped.
        SetFields(machine, self.object,
                  {0, 0, 0, alphaMultiplier, static_cast<double>(rgb >> 16 & 0xFF),
                   static_cast<double>(rgb >> 8 & 0xFF), static_cast<double>(rgb & 0xFF), alphaOffset});
        return Value::Undefined();
    });
    colourProto->properties.FindOrAdd("rgb") = {Value::Undefined(), rgbGet, rgbSet, kDontEnum};

    // Transform(clip): colorTransform reads the clip's colour transform as a new ColorTransform and
    // sets it from any object with the eight fields.
    Object* transformProto = nullptr;
    vm.geomTransformCtor = ClassIn(
        vm, geom, "Transform",
        [](Vm& machine, const Value& self, std::span<const Value> args) {
            if (self.IsObject()) {
                // The argument is stored unchecked, since TransformTarget tests it on each use.
                // The flag then keeps the property out of enumeration.
                machine.SetOn(self.object, "__target", Arg(args, 0));
                machine.SetFlags(self.object, "__target", kDontEnum, 0);
            }
            return Value::Undefined();
        },
        transformProto);
    // Each read builds a new ColorTransform, so script has to assign a modified one back for it to
    // take effect.
    auto* colourGet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value>) {
        const DisplayObject* d = TransformTarget(machine, self);
        return d ? ColourTransformOf(machine, d) : Value::Undefined();
    });
    auto* colourSet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value> args) {
        if (DisplayObject* d = TransformTarget(machine, self)) SetColourFrom(machine, d, Arg(args, 0));
        return Value::Undefined();
    });
    transformProto->properties.FindOrAdd("colorTransform") = {Value::Undefined(), colourGet, colourSet,
                                                              kDontEnum};
}

} // namespace standin
