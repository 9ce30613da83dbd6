// Math and the global functions: parseInt, parseFloat, isNaN, escape, setInterval and the rest.
#include "standin/player/core/builtins.h"

#include <cmath>
#include <numbers>

namespace standin {
namespace {

// A missing argument becomes NaN without passing through ToNumber, so isNaN() gives true and
// Math.abs() gives NaN.
double Number(Vm& vm, std::span<const Value> args, std::size_t i) {
    return i < args.size() ? vm.ToNumber(args[i]) : std::nan("");
}

// Takes a plain function pointer, which the captureless lambdas in InstallMath convert to. The
// pointer is captured by value because the native outlives this call.
void Function(Vm& vm, Object* on, const std::string& name, double (*f)(double)) {
    vm.Method(on, name, [f](Vm& machine, const Value&, std::span<const Value> args) {
        return Value::Number(f(Number(machine, args, 0)));
    });
}

// An xorshift step followed by a division. The state must not be zero, because shifts and xors
// would then keep it at zero forever. Dropping 11 of 64 bits leaves 53, and dividing by 2 to the
// power 53 gives a result from 0 up to but not including 1.
double NextRandom(Vm& vm) {
    vm.randomState ^= vm.randomState << 13;
    vm.randomState ^= vm.randomState >> 7;
    vm.randomState ^= vm.randomState << 17;
    return static_cast<double>(vm.randomState >> 11) / 9007199254740992.0;
}

// The value 99 is above the highest radix of 36, so callers need only compare the result with
// their radix to reject other characters.
int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

Value ParseInt(Vm& vm, std::span<const Value> args) {
    const std::string s = vm.ToText(Arg(args, 0));
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    // The sign is consumed before the prefix is examined, so "-0x1F" parses as -31.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Zero stands for a radix still to be worked out from the prefix, so an explicit 0 behaves
    // like a missing one.
    int radix = Arg(args, 1).IsUndefined() ? 0 : ToInt32(vm.ToNumber(args[1]));
    if (radix == 0) {
        // "0x1F" gives 31 and "017" gives 15. "09" gives 0, because 9 is no octal digit and ends
        // the number. A lone "0" has no following character and is read as decimal.
        if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            radix = 16;
            i += 2;
        } else if (i + 1 < s.size() && s[i] == '0') {
            radix = 8; // a leading zero means octal to this player
        } else {
            radix = 10;
        }
    } else if (radix == 16 && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        // With an explicit radix of 16 the prefix is optional and has to be skipped, or parsing
        // would stop at the x and give 0.
        i += 2;
    }
    if (radix < 2 || radix > 36) return Value::Number(std::nan(""));
    double value = 0;
    bool any = false;
    // Reading stops at the first character that is no digit in this radix, so "12px" gives 12. The
    // sum is a double, so long input loses precision instead of wrapping around.
    while (i < s.size() && Digit(s[i]) < radix) {
        value = value * radix + Digit(s[i++]);
        any = true;
    }
    // Tells text without digits, such as "0x" or "px", which gives NaN, from a genuine 0.
    if (!any) return Value::Number(std::nan(""));
    return Value::Number(negative ? -value : value);
}

Value ParseFloat(Vm& vm, std::span<const Value> args) {
    return Value::Number(LeadingNumber(vm.ToText(Arg(args, 0))));
}

// Works byte by byte: "a b" becomes "a%20b", and a character stored as several bytes becomes
// several escapes.
Value Escape(Vm& vm, std::span<const Value> args) {
    const std::string s = vm.ToText(Arg(args, 0));
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : s) {
        // Without the unsigned conversion, a byte above 127 could be negative where char is signed
        // and index outside the hex table.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return Value::String(std::move(out));
}

Value Unescape(Vm& vm, std::span<const Value> args) {
    const std::string s = vm.ToText(Arg(args, 0));
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must exist and be hexadecimal. "%41" gives 4 * 16 + 1 = 65, the letter A,
        // while "%4" at the end or "%zz" is copied through as it stands.
        if (s[i] == '%' && i + 2 < s.size() && Digit(s[i + 1]) < 16 && Digit(s[i + 2]) < 16) {
            out.push_back(static_cast<char>(Digit(s[i + 1]) * 16 + Digit(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    // MovieText gets the finished bytes in one piece, so a character spread over several escapes
    // is whole by then.
    return Value::String(vm.MovieText(out));
}

// Handles two argument layouts: function, period, arguments; or object, method name, period,
// arguments. The variable next holds the index of the period. A successful call returns the id
// that clearInterval and clearTimeout take.
Value SetInterval(Vm& vm, std::span<const Value> args, bool once) {
    if (args.empty()) return Value::Undefined();
    Vm::Interval interval;
    std::size_t next = 1;
    // Functions are objects too, so they are tested first. Otherwise a function followed by 100
    // would be taken for an object with a method named "100".
    if (args[0].IsObject() && args[0].object->kind == ObjectKind::Function) {
        interval.function = args[0];
    } else if (args[0].IsObject() && args.size() >= 2) {
        interval.function = args[0];
        interval.method = vm.ToText(args[1]);
        next = 2;
    } else {
        return Value::Undefined();
    }
    const double period = next < args.size() ? vm.ToNumber(args[next]) : 0;
    // NaN, zero, negative and fractional periods below 1 all become 1 ms, so the next due time
    // always lies ahead of the current one.
    interval.period = std::isnan(period) || period < 1 ? 1 : period;
    // The start is capped at the argument count. With just a function, next + 1 is 2 but the size
    // is 1, and the cap yields an empty list instead of a range past the end.
    interval.args.assign(args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), next + 1)),
                         args.end());
    interval.next = vm.TimeMs() + interval.period;
    interval.once = once;
    // Refuses once more than 10000 entries are held, before an id is used up.
    if (vm.intervals.size() > 10000) return Value::Undefined();
    interval.id = vm.nextInterval++;
    vm.intervals[interval.id] = interval;
    return Value::Number(interval.id);
}

} // namespace

void InstallMath(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Math)) return;
    Object* math = vm.NewObject();
    vm.global->properties.FindOrAdd("Math") = {Value::Obj(math), nullptr, nullptr, kDontEnum};
    Function(vm, math, "abs", [](double x) { return std::fabs(x); });
    Function(vm, math, "acos", [](double x) { return std::acos(x); });
    Function(vm, math, "asin", [](double x) { return std::asin(x); });
    Function(vm, math, "atan", [](double x) { return std::atan(x); });
    Function(vm, math, "ceil", [](double x) { return std::ceil(x); });
    Function(vm, math, "cos", [](double x) { return std::cos(x); });
    Function(vm, math, "exp", [](double x) { return std::exp(x); });
    Function(vm, math, "floor", [](double x) { return std::floor(x); });
    Function(vm, math, "log", [](double x) { return std::log(x); });
    // Halves go up towards positive infinity: -2.5 gives floor(-2.0) = -2, where std::round would
    // give -3.
    Function(vm, math, "round", [](double x) { return std::floor(x + 0.5); });
    Function(vm, math, "sin", [](double x) { return std::sin(x); });
    Function(vm, math, "sqrt", [](double x) { return std::sqrt(x); });
    Function(vm, math, "tan", [](double x) { return std::tan(x); });
    vm.Method(math, "atan2", [](Vm& machine, const Value&, std::span<const Value> args) {
        return Value::Number(std::atan2(Number(machine, args, 0), Number(machine, args, 1)));
    });
    vm.Method(math, "pow", [](Vm& machine, const Value&, std::span<const Value> args) {
        return Value::Number(std::pow(Number(machine, args, 0), Number(machine, args, 1)));
    });
    vm.Method(math, "max", [](Vm& machine, const Value&, std::span<const Value> args) {
        if (args.empty()) return Value::Number(-INFINITY);
        double m = -INFINITY;
        for (const Value& v : args) {
            const double x = machine.ToNumber(v);
            // NaN has to be returned explicitly, because std::max(m, x) would keep m when x is
            // NaN. Arguments after the first NaN are not converted.
            if (std::isnan(x)) return Value::Number(x);
            m = std::max(m, x);
        }
        return Value::Number(m);
    });
    vm.Method(math, "min", [](Vm& machine, const Value&, std::span<const Value> args) {
        if (args.empty()) return Value::Number(INFINITY);
        // Starting from positive infinity lets the first ordinary number replace it, mirroring
        // max.
        double m = INFINITY;
        for (const Value& v : args) {
            const double x = machine.ToNumber(v);
            if (std::isnan(x)) return Value::Number(x);
            m = std::min(m, x);
        }
        return Value::Number(m);
    });
    vm.Method(math, "random", [](Vm& machine, const Value&, std::span<const Value>) {
        return Value::Number(NextRandom(machine));
    });
    Constant(math, "E", Value::Number(std::numbers::e));
    Constant(math, "LN10", Value::Number(std::numbers::ln10));
    Constant(math, "LN2", Value::Number(std::numbers::ln2));
    Constant(math, "LOG10E", Value::Number(std::numbers::log10e));
    Constant(math, "LOG2E", Value::Number(std::numbers::log2e));
    Constant(math, "PI", Value::Number(std::numbers::pi));
    Constant(math, "SQRT1_2", Value::Number(std::sqrt(0.5)));
    Constant(math, "SQRT2", Value::Number(std::numbers::sqrt2));
}

namespace {

// The player's numbered natives. Group 101 holds the methods of Object.prototype; the others are
// functions that report, when called, that the stand-in has none of them.
Value NumberedNative(Vm& vm, double group, double index) {
    // The position in this table is the native's number, so entries must not be moved. Null marks
    // numbers without a method here.
    static const char* const objectMethods[] = {
        nullptr,    nullptr,          "addProperty",   "valueOf",
        "toString", "hasOwnProperty", "isPrototypeOf", "isPropertyEnumerable"};
    // The range and whole-number tests come before the cast to an index, so NaN, -1 or 2.5 never
    // reaches the table. Group 101 with index 5 selects hasOwnProperty.
    if (group == 101 && index >= 0 && index < static_cast<double>(std::size(objectMethods)) &&
        index == std::floor(index) && objectMethods[static_cast<std::size_t>(index)]) {
        // The method is read from the prototype at the time of the call, so the result is whatever
        // is stored there by then.
        const Value method =
            vm.Get(Value::Obj(vm.objectProto), objectMethods[static_cast<std::size_t>(index)]);
        if (method.IsObject()) return method;
    }
    const std::string name = "ASnative(" + NumberToText(group) + ", " + NumberToText(index) + ")";
    // The report is made when the function is called, not when it is looked up. A movie can
    // therefore bind a whole list through ASSetNative and hear only about those it uses.
    return Value::Obj(vm.NewNative(name, [name](Vm& machine, const Value&, std::span<const Value>) {
        machine.Report(name + " is not supported by the stand-in");
        return Value::Undefined();
    }));
}

} // namespace

void InstallGlobalFunctions(Vm& vm) {
    if (!FirstInstall(vm, Builtin::GlobalFunctions)) return;
    Object* g = vm.global;
    // Captures by reference, so this helper must not be kept beyond InstallGlobalFunctions. The
    // natives it registers own their function.
    auto global = [&](const std::string& name, NativeFunction fn) {
        g->properties.FindOrAdd(name) = {Value::Obj(vm.NewNative(name, std::move(fn))), nullptr, nullptr,
                                         kDontEnum};
    };
    global("parseInt",
           [](Vm& machine, const Value&, std::span<const Value> args) { return ParseInt(machine, args); });
    global("parseFloat",
           [](Vm& machine, const Value&, std::span<const Value> args) { return ParseFloat(machine, args); });
    global("isNaN", [](Vm& machine, const Value&, std::span<const Value> args) {
        return Value::Bool(std::isnan(Number(machine, args, 0)));
    });
    global("isFinite", [](Vm& machine, const Value&, std::span<const Value> args) {
        return Value::Bool(std::isfinite(Number(machine, args, 0)));
    });
    global("escape",
           [](Vm& machine, const Value&, std::span<const Value> args) { return Escape(machine, args); });
    global("unescape",
           [](Vm& machine, const Value&, std::span<const Value> args) { return Unescape(machine, args); });
    global("setInterval", [](Vm& machine, const Value&, std::span<const Value> args) {
        return SetInterval(machine, args, false);
    });
    global("setTimeout", [](Vm& machine, const Value&, std::span<const Value> args) {
        return SetInterval(machine, args, true);
    });
    // Intervals and timeouts share one table and one run of ids, so a single function serves both
    // names and either can cancel the other's entry.
    auto clear = [](Vm& machine, const Value&, std::span<const Value> args) {
        machine.intervals.erase(ToInt32(machine.ToNumber(Arg(args, 0))));
        return Value::Undefined();
    };
    global("clearInterval", clear);
    global("clearTimeout", clear);
    global("getTimer", [](Vm& machine, const Value&, std::span<const Value>) {
        // Uses the same clock that SetInterval schedules by, cut to whole milliseconds.
        return Value::Number(std::floor(machine.TimeMs()));
    });
    global("getVersion",
           [](Vm&, const Value&, std::span<const Value>) { return Value::String("WIN 8,0,22,0"); });
    global("updateAfterEvent", [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    global("ASnative", [](Vm& machine, const Value&, std::span<const Value> args) {
        return NumberedNative(machine, machine.ToNumber(Arg(args, 0)), machine.ToNumber(Arg(args, 1)));
    });
    // ASSetNative(object, group, "a,b,...", first): the group's natives from number first on, under
    // the names given. A name that starts with a digit from 6 to 9 is there only from that version on,
    // under the rest of the name.
    global("ASSetNative", [](Vm& machine, const Value&, std::span<const Value> args) {
        const Value target = Arg(args, 0);
        if (!target.IsObject()) return Value::Undefined();
        const double group = machine.ToNumber(Arg(args, 1));
        const std::string names = machine.ToText(Arg(args, 2));
        double index = Arg(args, 3).IsUndefined() ? 0 : machine.ToNumber(args[3]);
        // The index advances on every turn, including skipped ones, so each name keeps the number
        // of its place. With "a,,8c" and first 2, a gets 2, the empty name uses up 3 and c gets 4,
        // if the version is at least 8.
        for (std::size_t begin = 0; begin <= names.size(); ++index) {
            // The last name has no comma after it, so end is held at the length of the text. That
            // makes begin one more than the length and ends the loop.
            const std::size_t end = std::min(names.find(',', begin), names.size());
            std::string_view name = std::string_view(names).substr(begin, end - begin);
            begin = end + 1;
            if (!name.empty() && name[0] >= '6' && name[0] <= '9') {
                // For "7foo" a version 6 movie gets nothing, while version 7 and later get the
                // native as "foo".
                if (machine.Version() < name[0] - '0') continue;
                name.remove_prefix(1);
            }
            if (!name.empty()) machine.SetOn(target.object, name, NumberedNative(machine, group, index));
        }
        return Value::Undefined();
    });
    Constant(g, "NaN", Value::Number(std::nan("")));
    Constant(g, "Infinity", Value::Number(INFINITY));
}

} // namespace standin
