// Array: its elements and length, and its methods.
#include "standin/player/core/builtins.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

// Arrays longer than this are refused; a movie asking for more gets the limit.
constexpr std::size_t kMaxArrayLength = 1u << 20;

// Bits that can be combined, as 18 for numeric and descending. InstallArrayClass gives scripts the
// same numbers as literals, so both places must agree.
enum : int {
    kCaseInsensitive = 1,
    kDescending = 2,
    kUniqueSort = 4,
    kReturnIndexedArray = 8,
    kNumeric = 16,
};

// Null when the method was called on something other than an array; the kind is checked before the
// cast, and callers must test the result.
ArrayObject* ThisArray(const Value& self) {
    if (!self.IsObject() || self.object->kind != ObjectKind::Array) return nullptr;
    return static_cast<ArrayObject*>(self.object);
}

std::size_t Length(double n) {
    // Written as a negated comparison so that NaN gives 0 too, along with zero and negative
    // numbers.
    if (!(n > 0)) return 0;
    // The limit is applied while the number is still a double, because converting one too large
    // for size_t is undefined. 2.9 becomes 2.
    return static_cast<std::size_t>(std::min<double>(std::trunc(n), kMaxArrayLength));
}

// A start or end index: negative counts from the end.
std::size_t Index(Vm& vm, const Value& v, std::size_t size, std::size_t fallback) {
    if (v.IsUndefined()) return fallback;
    double n = ToInteger(vm.ToNumber(v));
    // In an array of 5, -2 becomes 3, and -9 becomes -4, which the clamp turns into 0. The result
    // lies between 0 and size, so it can be added to begin().
    if (n < 0) n += static_cast<double>(size);
    return static_cast<std::size_t>(std::clamp<double>(n, 0, static_cast<double>(size)));
}

// The separator is for the outermost array only; nested ones are joined with commas, so [1, [2,
// 3]] with "-" gives "1-2,3". The depth limit keeps an array that contains itself from recursing
// without end.
std::string Join(Vm& vm, const ArrayObject* a, const std::string& sep, int depth) {
    std::string out;
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        if (i) out += sep;
        const Value& v = a->elements[i];
        if (v.IsUndefined()) {
            out += vm.Version() >= 7 ? "undefined" : "";
        } else if (v.IsObject() && v.object->kind == ObjectKind::Array && depth < 32) {
            out += Join(vm, static_cast<ArrayObject*>(v.object), ",", depth + 1);
        } else {
            out += vm.ToText(v);
        }
        // Checked after each element, so the text stops growing soon after it passes the limit and
        // is then cut to it.
        if (out.size() > kMaxStringBytes) {
            out.resize(kMaxStringBytes);
            break;
        }
    }
    return out;
}

// The comparison of sort and sortOn: -1, 0 or 1.
int Compare(Vm& vm, const Value& a, const Value& b, int flags, const Value& fn) {
    // A script's function replaces the comparison altogether: it is given undefined elements too,
    // and the numeric and case flags play no part. Only the sign of its answer counts, and NaN
    // counts as equal.
    if (fn.IsObject()) {
        const Value args[2] = {a, b};
        const double r = vm.ToNumber(vm.Call(fn, Value::Undefined(), args));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // undefined sorts last, whatever the order.
    if (a.IsUndefined() || b.IsUndefined())
        return a.IsUndefined() == b.IsUndefined() ? 0 : a.IsUndefined() ? 1 : -1;
    if (flags & kNumeric) {
        const double x = vm.ToNumber(a), y = vm.ToNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Without the numeric flag even numbers are compared as text, so 10 comes before 9.
    std::string x = vm.ToText(a), y = vm.ToText(b);
    if (flags & kCaseInsensitive) {
        x = Lower(x);
        y = Lower(y);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts a list of positions instead of the values, so the array can stay as it was when the flags
// ask for indices or the uniqueness check fails. Both sort and sortOn end here and differ only in
// the comparison they pass.
Value Sort(Vm& vm, ArrayObject* a, int flags, const std::function<int(const Value&, const Value&)>& compare) {
    std::vector<std::size_t> order(a->elements.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto& e = a->elements;
    const bool descending = (flags & kDescending) != 0;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const int c = compare(e[x], e[y]);
        // Descending turns the test round instead of reversing the finished list, so equal
        // elements keep their original order in both directions.
        return descending ? c > 0 : c < 0;
    });
    // Equal elements are neighbours once sorted, so comparing each with the one before it finds a
    // duplicate. The answer is then 0 and the array keeps its old order.
    if (flags & kUniqueSort)
        for (std::size_t i = 1; i < order.size(); ++i)
            if (compare(e[order[i - 1]], e[order[i]]) == 0) return Value::Number(0);
    if (flags & kReturnIndexedArray) {
        std::vector<Value> indices;
        // For [30, 10, 20] this gives [1, 2, 0], the old position of each element in sorted order.
        for (const std::size_t i : order) indices.push_back(Value::Number(static_cast<double>(i)));
        return Value::Obj(vm.NewArray(std::move(indices)));
    }
    std::vector<Value> sorted;
    for (const std::size_t i : order) sorted.push_back(e[i]);
    a->elements = std::move(sorted);
    return Value::Obj(a);
}

} // namespace

bool ArrayObject::GetSpecial(Vm&, std::string_view name, Value& out) {
    if (name == "length") {
        out = Value::Number(static_cast<double>(elements.size()));
        return true;
    }
    std::size_t index = 0;
    if (ArrayIndex(name, index)) {
        // Holes read as undefined but are not properties of the array.
        if (index >= elements.size()) return false;
        out = elements[index];
        return true;
    }
    return false;
}

bool ArrayObject::SetSpecial(Vm& vm, std::string_view name, const Value& value) {
    if (name == "length") {
        // Setting the length cuts the array or fills it up. A negative length or NaN empties it,
        // and one above the limit is lowered to the limit.
        elements.resize(Length(vm.ToNumber(value)));
        return true;
    }
    std::size_t index = 0;
    if (ArrayIndex(name, index)) {
        if (index >= kMaxArrayLength) {
            vm.Report("array index beyond the player's limit");
            // True marks the write as handled, so the value is dropped after the report.
            return true;
        }
        if (index >= elements.size()) {
            // Growth is charged by size, since one write far beyond the end can create many
            // elements: index 6399 in an empty array adds 6400 elements and spends 100. Growing by
            // fewer than 64 spends nothing.
            vm.Spend((index + 1 - elements.size()) / 64);
            elements.resize(index + 1);
        }
        elements[index] = value;
        return true;
    }
    return false;
}

void InstallArrayClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Array)) return;
    Object* proto = vm.arrayProto;
    auto construct = [](Vm& machine, const Value&, std::span<const Value> args) {
        // A single number is a length, so new Array(3) has three unset elements, while new
        // Array("3") and new Array(1, 2) hold their arguments.
        if (args.size() == 1 && args[0].IsNumber()) {
            std::vector<Value> e(Length(args[0].number));
            return Value::Obj(machine.NewArray(std::move(e)));
        }
        return Value::Obj(machine.NewArray(std::vector<Value>(args.begin(), args.end())));
    };
    auto* ctor = vm.NewNative("Array", construct, construct);
    vm.arrayCtor = ctor;
    ctor->properties.FindOrAdd("prototype") = {Value::Obj(proto), nullptr, nullptr, kDontEnum};
    proto->properties.FindOrAdd("constructor") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd("Array") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    for (const auto& [name, value] : {std::pair{"CASEINSENSITIVE", 1},
                                      {"DESCENDING", 2},
                                      {"UNIQUESORT", 4},
                                      {"RETURNINDEXEDARRAY", 8},
                                      {"NUMERIC", 16}})
        Constant(ctor, name, Value::Number(value));

    vm.Method(proto, "push", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        // A push that would pass the limit adds none of its arguments and returns the unchanged
        // length.
        if (a->elements.size() + args.size() > kMaxArrayLength)
            return Value::Number(static_cast<double>(a->elements.size()));
        machine.Spend(args.size() / 64);
        a->elements.insert(a->elements.end(), args.begin(), args.end());
        return Value::Number(static_cast<double>(a->elements.size()));
    });
    vm.Method(proto, "pop", [](Vm&, const Value& self, std::span<const Value>) {
        ArrayObject* a = ThisArray(self);
        if (!a || a->elements.empty()) return Value::Undefined();
        Value v = a->elements.back();
        a->elements.pop_back();
        return v;
    });
    vm.Method(proto, "shift", [](Vm&, const Value& self, std::span<const Value>) {
        ArrayObject* a = ThisArray(self);
        if (!a || a->elements.empty()) return Value::Undefined();
        Value v = a->elements.front();
        // The remaining elements each move down one place, so the cost grows with the length,
        // unlike pop.
        a->elements.erase(a->elements.begin());
        return v;
    });
    vm.Method(proto, "unshift", [](Vm&, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        if (a->elements.size() + args.size() <= kMaxArrayLength)
            a->elements.insert(a->elements.begin(), args.begin(), args.end());
        return Value::Number(static_cast<double>(a->elements.size()));
    });
    vm.Method(proto, "slice", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        const std::size_t n = a->elements.size();
        // A missing end means the length, so slice(-2) on four elements copies from 2 to 4. When
        // start is not before end the result is a new empty array.
        const std::size_t from = Index(machine, Arg(args, 0), n, 0), to = Index(machine, Arg(args, 1), n, n);
        std::vector<Value> out;
        if (from < to)
            out.assign(a->elements.begin() + static_cast<std::ptrdiff_t>(from),
                       a->elements.begin() + static_cast<std::ptrdiff_t>(to));
        return Value::Obj(machine.NewArray(std::move(out)));
    });
    vm.Method(proto, "splice", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a || args.empty()) return Value::Undefined();
        const std::size_t n = a->elements.size();
        const std::size_t from = Index(machine, args[0], n, 0);
        std::size_t count = n - from;
        // Without a count the rest of the array goes. The count is capped at what follows the
        // start, so the ranges below stay inside the array.
        if (args.size() > 1) count = std::min(count, Length(machine.ToNumber(args[1])));
        // Copied out before the erase, because these elements are the return value. On [a, b, c,
        // d], splice(1, 2, x) returns [b, c] and leaves [a, x, d].
        std::vector<Value> removed(a->elements.begin() + static_cast<std::ptrdiff_t>(from),
                                   a->elements.begin() + static_cast<std::ptrdiff_t>(from + count));
        a->elements.erase(a->elements.begin() + static_cast<std::ptrdiff_t>(from),
                          a->elements.begin() + static_cast<std::ptrdiff_t>(from + count));
        if (args.size() > 2 && a->elements.size() + args.size() <= kMaxArrayLength)
            a->elements.insert(a->elements.begin() + static_cast<std::ptrdiff_t>(from), args.begin() + 2,
                               args.end());
        return Value::Obj(machine.NewArray(std::move(removed)));
    });
    vm.Method(proto, "concat", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        std::vector<Value> out = a ? a->elements : std::vector<Value>{};
        for (const Value& v : args) {
            // Arrays are opened one level only: [1].concat([2, [3]]) gives [1, 2, [3]]. The called
            // array is copied first and stays unchanged.
            if (v.IsObject() && v.object->kind == ObjectKind::Array) {
                const auto& e = static_cast<ArrayObject*>(v.object)->elements;
                out.insert(out.end(), e.begin(), e.end());
            } else {
                out.push_back(v);
            }
            // Cut after each argument, so the result can pass the limit by no more than one
            // argument's elements before it is shortened.
            if (out.size() > kMaxArrayLength) out.resize(kMaxArrayLength);
        }
        return Value::Obj(machine.NewArray(std::move(out)));
    });
    vm.Method(proto, "join", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        // An explicit undefined gives a comma just as a missing argument does; the test also makes
        // sure args[0] exists before it is read.
        const std::string sep = Arg(args, 0).IsUndefined() ? "," : machine.ToText(args[0]);
        return Value::String(Join(machine, a, sep, 0));
    });
    vm.Method(proto, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::String("[object Object]");
        return Value::String(Join(machine, a, ",", 0));
    });
    vm.Method(proto, "reverse", [](Vm&, const Value& self, std::span<const Value>) {
        ArrayObject* a = ThisArray(self);
        if (a) std::reverse(a->elements.begin(), a->elements.end());
        return self;
    });
    vm.Method(proto, "sort", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        Value fn;
        int flags = 0;
        std::size_t next = 0;
        // A leading function is the comparison and moves the flags to the second argument, so both
        // sort(16) and sort(fn, 2) work.
        if (Arg(args, 0).IsObject() && args[0].object->kind == ObjectKind::Function) {
            fn = args[0];
            next = 1;
        }
        if (next < args.size()) flags = ToInt32(machine.ToNumber(args[next]));
        return Sort(machine, a, flags,
                    [&](const Value& x, const Value& y) { return Compare(machine, x, y, flags, fn); });
    });
    vm.Method(proto, "sortOn", [](Vm& machine, const Value& self, std::span<const Value> args) {
        ArrayObject* a = ThisArray(self);
        if (!a) return Value::Undefined();
        std::vector<std::string> fields;
        const Value f = Arg(args, 0);
        // Either one field name or an array of them, in order of importance.
        if (f.IsObject() && f.object->kind == ObjectKind::Array)
            for (const Value& v : static_cast<ArrayObject*>(f.object)->elements)
                fields.push_back(machine.ToText(v));
        else
            fields.push_back(machine.ToText(f));
        const int flags = ToInt32(machine.ToNumber(Arg(args, 1)));
        return Sort(machine, a, flags, [&](const Value& x, const Value& y) {
            // The first field that differs decides, and later ones only break ties. The same flags
            // apply to every field.
            for (const auto& field : fields) {
                const int c =
                    Compare(machine, machine.Get(x, field), machine.Get(y, field), flags, Value::Undefined());
                if (c != 0) return c;
            }
            return 0;
        });
    });
}

} // namespace standin
