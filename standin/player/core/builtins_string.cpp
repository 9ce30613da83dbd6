// String, Number and Boolean.
#include "standin/player/core/builtins.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

// The primitive behind `this` for the methods of the wrapper classes.
Value Primitive(const Value& self) {
    // Unwraps the three wrapper kinds and passes everything else through. The result can therefore
    // still be an object, which OwnText and OwnNumber have to test for.
    if (self.IsObject() &&
        (self.object->kind == ObjectKind::String || self.object->kind == ObjectKind::Number ||
         self.object->kind == ObjectKind::Boolean))
        return self.object->primitive;
    return self;
}

// What the String and Number methods see of this: a wrapper's value, a primitive as it is; any
// other object, whose own conversion could come back here, counts as a plain object (or NaN).
Value OwnText(Vm& vm, const Value& self) {
    const Value p = Primitive(self);
    return p.IsObject() ? Value::String("[object Object]") : Value::String(vm.ToText(p));
}
Value OwnNumber(Vm& vm, const Value& self) {
    const Value p = Primitive(self);
    return Value::Number(p.IsObject() ? std::nan("") : vm.ToNumber(p));
}

// Unlike OwnText, this hands other objects to vm.ToText, so a String method borrowed by such an
// object works on its converted text. UTF-16 is used so that positions count code units: "é" is
// one unit here but two bytes in UTF-8.
std::u16string ThisText(Vm& vm, const Value& self) {
    return Utf8ToUtf16(vm.ToText(Primitive(self)));
}

Value Text(const std::u16string& s) {
    return Value::String(Utf16ToUtf8(s));
}

// A missing argument and an explicit undefined both take the fallback; null does not and is
// converted. The result stays a double because it may lie far outside the range of an index, so
// callers must bound it before casting.
double ArgInteger(Vm& vm, std::span<const Value> args, std::size_t i, double fallback) {
    if (i >= args.size() || args[i].IsUndefined()) return fallback;
    return ToInteger(vm.ToNumber(args[i]));
}

std::string Radix(double value, int radix) {
    // Radix 10, a radix outside 2 to 36, NaN and the infinities use the ordinary number text. The
    // digit loop below can therefore rely on a finite value and a usable radix.
    if (radix == 10 || radix < 2 || radix > 36 || !std::isfinite(value)) return NumberToText(value);
    const bool negative = value < 0;
    // The fraction is dropped, so other radixes show the integer part alone.
    std::uint64_t n = static_cast<std::uint64_t>(std::fabs(ToInteger(value)));
    std::string out;
    // Digits come out lowest first and are reversed at the end, with the sign added last so that
    // it lands in front. For -255 in radix 16, n is 255: the remainders 15 and 15 give "ff", then
    // "ff-", reversed to "-ff". The test at the bottom of the loop lets zero produce "0".
    do {
        const int d = static_cast<int>(n % static_cast<std::uint64_t>(radix));
        out.push_back(static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
        n /= static_cast<std::uint64_t>(radix);
    } while (n > 0);
    if (negative) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

// Ties constructor and prototype to each other and publishes the constructor as a global. All
// three properties are hidden from enumeration but not protected against deletion.
void Link(Vm& vm, Object* ctor, Object* proto, const char* name) {
    ctor->properties.FindOrAdd("prototype") = {Value::Obj(proto), nullptr, nullptr, kDontEnum};
    proto->properties.FindOrAdd("constructor") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd(name) = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
}

} // namespace

void InstallStringClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::String)) return;

    // String
    Object* sp = vm.stringProto;
    // The first handler returns a primitive string, the second wraps it in an object through
    // ToObject. In both, having no argument gives the empty string, while an explicit undefined is
    // converted to text.
    auto* stringCtor = vm.NewNative(
        "String",
        [](Vm& machine, const Value&, std::span<const Value> args) {
            return Value::String(args.empty() ? "" : machine.ToText(args[0]));
        },
        [](Vm& machine, const Value&, std::span<const Value> args) {
            return Value::Obj(machine.ToObject(Value::String(args.empty() ? "" : machine.ToText(args[0]))));
        });
    vm.stringCtor = stringCtor;
    Link(vm, stringCtor, sp, "String");
    vm.Method(stringCtor, "fromCharCode", [](Vm& machine, const Value&, std::span<const Value> args) {
        std::u16string s;
        // Each argument gives one UTF-16 unit, cut to 16 bits: 65601 becomes 65, an "A". The units
        // are collected before the conversion so that two arguments forming a surrogate pair
        // become one character.
        for (const Value& v : args)
            s.push_back(static_cast<char16_t>(ToUint32(machine.ToNumber(v)) & 0xFFFF));
        return Text(s);
    });
    vm.Method(sp, "toString",
              [](Vm& machine, const Value& self, std::span<const Value>) { return OwnText(machine, self); });
    vm.Method(sp, "valueOf",
              [](Vm& machine, const Value& self, std::span<const Value>) { return OwnText(machine, self); });
    vm.Method(sp, "charAt", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const double i = ArgInteger(machine, args, 0, 0);
        // The range is checked while the index is still a double, since casting a negative or
        // oversized one to size_t is undefined. charCodeAt makes the same check but answers NaN
        // instead of an empty string.
        if (i < 0 || i >= static_cast<double>(s.size())) return Value::String("");
        return Text(s.substr(static_cast<std::size_t>(i), 1));
    });
    vm.Method(sp, "charCodeAt", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const double i = ArgInteger(machine, args, 0, 0);
        if (i < 0 || i >= static_cast<double>(s.size())) return Value::Number(std::nan(""));
        // This is a code unit, so a character outside the basic plane gives one half of its
        // surrogate pair.
        return Value::Number(s[static_cast<std::size_t>(i)]);
    });
    vm.Method(sp, "concat", [](Vm& machine, const Value& self, std::span<const Value> args) {
        std::string s = machine.ToText(Primitive(self));
        for (const Value& v : args) s += machine.ToText(v);
        // The limit counts UTF-8 bytes, not characters, and whatever lies beyond it is cut from
        // the end. No positions are needed here, so the text is never converted to UTF-16.
        if (s.size() > kMaxStringBytes) s.resize(kMaxStringBytes);
        return Value::String(std::move(s));
    });
    vm.Method(sp, "indexOf", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const std::u16string what = Utf8ToUtf16(machine.ToText(Arg(args, 0)));
        // A negative start counts as 0. A start equal to the length is still allowed, so an empty
        // search text in "abc" from 3 is found at 3, while from 4 the answer is -1.
        const double from = std::max(0.0, ArgInteger(machine, args, 1, 0));
        if (from > static_cast<double>(s.size())) return Value::Number(-1);
        const auto at = s.find(what, static_cast<std::size_t>(from));
        return Value::Number(at == std::u16string::npos ? -1 : static_cast<double>(at));
    });
    vm.Method(sp, "lastIndexOf", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const std::u16string what = Utf8ToUtf16(machine.ToText(Arg(args, 0)));
        double from = ArgInteger(machine, args, 1, static_cast<double>(s.size()));
        if (from < 0) return Value::Number(-1);
        // The start is the last position where a match may begin: "ab" in "abab" is found at 2 by
        // default but at 0 when starting from 1. Capping it at the length keeps the cast in range,
        // also for infinity.
        const auto at =
            s.rfind(what, static_cast<std::size_t>(std::min(from, static_cast<double>(s.size()))));
        return Value::Number(at == std::u16string::npos ? -1 : static_cast<double>(at));
    });
    vm.Method(sp, "slice", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const double n = static_cast<double>(s.size());
        double from = ArgInteger(machine, args, 0, 0), to = ArgInteger(machine, args, 1, n);
        // Negative positions count from the end and must be shifted before clamping, or they would
        // all become 0. For slice(-3, -1) on "hello", from becomes 2 and to becomes 4, giving
        // "ll".
        if (from < 0) from += n;
        if (to < 0) to += n;
        from = std::clamp(from, 0.0, n);
        to = std::clamp(to, 0.0, n);
        // Crossed bounds give an empty string here, where substring swaps them. The test also
        // keeps the length below from going negative.
        if (to <= from) return Value::String("");
        return Text(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    });
    vm.Method(sp, "substring", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const double n = static_cast<double>(s.size());
        // Negative positions become 0 instead of counting from the end. For substring(3, -1) on
        // "hello" the bounds are 3 and 0, which are swapped to give "hel".
        double from = std::clamp(ArgInteger(machine, args, 0, 0), 0.0, n);
        double to = std::clamp(ArgInteger(machine, args, 1, n), 0.0, n);
        if (to < from) std::swap(from, to);
        return Text(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    });
    vm.Method(sp, "substr", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        const double n = static_cast<double>(s.size());
        double from = ArgInteger(machine, args, 0, 0);
        // A negative start counts from the end and stops at 0. Start is bounded before the count
        // is read, because the count defaults to what remains and is capped by it, so n - from
        // must not be negative. For substr(-3, 2) on "hello", from is 2 and the result is "ll".
        if (from < 0) from = std::max(0.0, from + n);
        from = std::min(from, n);
        double count = ArgInteger(machine, args, 1, n - from);
        if (count < 0) count = 0;
        count = std::min(count, n - from);
        return Text(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
    });
    vm.Method(sp, "split", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const std::u16string s = ThisText(machine, self);
        std::vector<Value> parts;
        const Value sepValue = Arg(args, 0);
        // Without a limit, 1e9 stands for none, and the loops below stop at 1 << 20 pieces, that
        // is 1048576.
        const double limit = Arg(args, 1).IsUndefined() ? 1e9 : ToInteger(machine.ToNumber(args[1]));
        // With no separator the whole text is the single piece, and the limit is not applied.
        if (sepValue.IsUndefined()) {
            parts.push_back(Text(s));
        } else {
            const std::u16string sep = Utf8ToUtf16(machine.ToText(sepValue));
            // An empty separator needs its own loop: find would match it at `start` every time,
            // and `start` would never move on. Each UTF-16 unit becomes a piece, so an empty text
            // gives an empty array.
            if (sep.empty()) {
                for (std::size_t i = 0; i < s.size() && parts.size() < limit && parts.size() < (1u << 20);
                     ++i)
                    parts.push_back(Text(s.substr(i, 1)));
            } else {
                std::size_t start = 0;
                // Once the limit is reached the rest of the text is dropped, not added to the last
                // piece: "a,b,c" with limit 2 gives "a" and "b". A limit of 0 or less gives an
                // empty array.
                while (parts.size() < limit && parts.size() < (1u << 20)) {
                    const auto at = s.find(sep, start);
                    if (at == std::u16string::npos) {
                        parts.push_back(Text(s.substr(start)));
                        break;
                    }
                    parts.push_back(Text(s.substr(start, at - start)));
                    // After a separator at the very end, `start` equals the length. substr allows
                    // that and returns an empty string, so "a," gives "a" and "".
                    start = at + sep.size();
                }
            }
        }
        return Value::Obj(machine.NewArray(std::move(parts)));
    });
    vm.Method(sp, "toLowerCase", [](Vm& machine, const Value& self, std::span<const Value>) {
        std::u16string s = ThisText(machine, self);
        // Maps just the ASCII and Latin-1 letters, whose two cases lie 32 apart: 0xC0 becomes
        // 0xE0. The multiplication sign 0xD7 sits among the capitals and is skipped; other
        // characters stay as they are.
        for (auto& c : s)
            if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                c = static_cast<char16_t>(c + 32);
        return Text(s);
    });
    vm.Method(sp, "toUpperCase", [](Vm& machine, const Value& self, std::span<const Value>) {
        std::u16string s = ThisText(machine, self);
        // The mirror image of toLowerCase, skipping the division sign 0xF7. The range leaves out
        // 0xDF and 0xFF, whose values less 32 are not their capitals.
        for (auto& c : s)
            if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
                c = static_cast<char16_t>(c - 32);
        return Text(s);
    });
}

void InstallNumberClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Number)) return;

    // Number
    Object* np = vm.numberProto;
    // As with String, the first handler gives a primitive and the second a wrapper. No argument
    // means 0, whereas an explicit undefined goes through ToNumber.
    auto* numberCtor = vm.NewNative(
        "Number",
        [](Vm& machine, const Value&, std::span<const Value> args) {
            return Value::Number(args.empty() ? 0 : machine.ToNumber(args[0]));
        },
        [](Vm& machine, const Value&, std::span<const Value> args) {
            return Value::Obj(machine.ToObject(Value::Number(args.empty() ? 0 : machine.ToNumber(args[0]))));
        });
    vm.numberCtor = numberCtor;
    Link(vm, numberCtor, np, "Number");
    Constant(numberCtor, "MAX_VALUE", Value::Number(1.7976931348623157e308));
    // The smallest positive double, a denormal; the smallest normal one is far larger.
    Constant(numberCtor, "MIN_VALUE", Value::Number(5e-324));
    Constant(numberCtor, "NaN", Value::Number(std::nan("")));
    Constant(numberCtor, "NEGATIVE_INFINITY", Value::Number(-INFINITY));
    Constant(numberCtor, "POSITIVE_INFINITY", Value::Number(INFINITY));
    vm.Method(np, "toString", [](Vm& machine, const Value& self, std::span<const Value> args) {
        const double n = OwnNumber(machine, self).number;
        // The radix needs no check here, because Radix falls back to the ordinary text when it is
        // out of range. The number 10 with radix 2 gives "1010".
        const int radix = Arg(args, 0).IsUndefined() ? 10 : ToInt32(machine.ToNumber(args[0]));
        return Value::String(Radix(n, radix));
    });
    vm.Method(np, "valueOf", [](Vm& machine, const Value& self, std::span<const Value>) {
        return OwnNumber(machine, self);
    });
}

void InstallBooleanClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Boolean)) return;

    // Boolean
    Object* bp = vm.booleanProto;
    auto* booleanCtor = vm.NewNative(
        "Boolean",
        [](Vm& machine, const Value&, std::span<const Value> args) {
            // The empty test comes first so that args[0] is not touched when there is none; the
            // result is then false. The version is read at each call, not at installation, because
            // ToBoolean takes it into account.
            return Value::Bool(!args.empty() && ToBoolean(args[0], machine.Version()));
        },
        [](Vm& machine, const Value&, std::span<const Value> args) {
            return Value::Obj(
                machine.ToObject(Value::Bool(!args.empty() && ToBoolean(args[0], machine.Version()))));
        });
    vm.booleanCtor = booleanCtor;
    Link(vm, booleanCtor, bp, "Boolean");
    vm.Method(bp, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        // The wrapper has to be opened before the test: it is an object, and what counts is the
        // value inside it, so that a wrapped false gives "false".
        return Value::String(ToBoolean(Primitive(self), machine.Version()) ? "true" : "false");
    });
    vm.Method(bp, "valueOf", [](Vm& machine, const Value& self, std::span<const Value>) {
        return Value::Bool(ToBoolean(Primitive(self), machine.Version()));
    });
}

} // namespace standin
