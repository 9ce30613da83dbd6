// Variables, paths and calls into script functions: how code finds what a name means.
#include "standin/player/core/vm.h"

#include <cmath>

namespace standin {
namespace {

// DefineFunction2's flags.
enum : std::uint16_t {
    kPreloadThis = 0x0001,
    kSuppressThis = 0x0002,
    kPreloadArguments = 0x0004,
    kSuppressArguments = 0x0008,
    kPreloadSuper = 0x0010,
    kSuppressSuper = 0x0020,
    kPreloadRoot = 0x0040,
    kPreloadParent = 0x0080,
    kPreloadGlobal = 0x0100,
};

bool IsLevel(std::string_view name, int& level) {
    if (!StartsWithNoCase(name, "_level") || name.size() == 6) return false;
    int n = 0;
    for (const char c : name.substr(6)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        if (n > 10000) return false;
    }
    level = n;
    return true;
}

} // namespace

Activation Vm::TimelineActivation(MovieClip* clip) {
    Activation act;
    act.self = Value::Obj(clip);
    // Movies before version 5 have no built-ins to see.
    if (version_ >= 5)
        act.scope = {global, clip};
    else
        act.scope = {clip};
    act.target = clip;
    act.base = clip;
    act.bytes = movie_->data;
    act.version = version_;
    return act;
}

void Vm::RunScript(MovieClip* clip, const std::shared_ptr<const std::vector<std::uint8_t>>& bytes,
                   ByteRange code) {
    if (!scriptsEnabled) return;
    Activation act = TimelineActivation(clip);
    act.bytes = bytes;
    Execute(act, code.offset, code.length);
}

Value Vm::CallScript(FunctionObject& f, const Value& self, std::span<const Value> args, Object* home) {
    Activation act;
    act.self = self;
    act.bytes = f.code.bytes;
    act.constants = f.code.constants;
    act.version = f.code.version;
    act.callee = &f;
    act.scope = f.scope;
    MovieClip* base =
        f.baseClip && f.baseClip->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(f.baseClip) : root_;
    act.base = base;
    act.target = base;
    Object* locals = heap_.Make<Object>(nullptr, CaseInsensitive());
    locals->activation = true;
    Spend(1);
    act.locals = locals;
    act.scope.push_back(locals);

    ArrayObject* arguments = NewArray(std::vector<Value>(args.begin(), args.end()));
    arguments->properties.FindOrAdd("callee") = {Value::Obj(&f), nullptr, nullptr, kDontEnum};
    arguments->properties.FindOrAdd("caller") = {Value::Obj(currentCallee), nullptr, nullptr, kDontEnum};
    act.arguments = arguments;

    // `super` looks up from the prototype above the one the method came from.
    Object* super = Make<Object>(home ? home->proto : nullptr);
    super->kind = ObjectKind::Super;
    super->constructor = home;
    super->primitive = self;

    FunctionObject* caller = currentCallee;
    currentCallee = &f;
    struct Restore {
        FunctionObject*& current;
        FunctionObject* previous;
        ~Restore() { current = previous; }
    } restore{currentCallee, caller};

    if (f.isFunction2) {
        // A function that asks for no registers works on the four the timeline has.
        if (f.registerCount > 0)
            act.registers.assign(static_cast<std::size_t>(f.registerCount), Value::Undefined());
        std::size_t r = 1;
        auto preload = [&](const Value& v) {
            if (r < act.registers.size()) act.registers[r] = v;
            ++r;
        };
        // The player's own rules: a suppressed `this` is not preloaded but still resolves by name; a
        // suppressed `arguments` or `super` is preloaded but does not resolve by name.
        if ((f.flags & kPreloadThis) && !(f.flags & kSuppressThis)) preload(self);
        if (f.flags & kPreloadArguments) preload(Value::Obj(arguments));
        if (f.flags & kPreloadSuper) preload(Value::Obj(super));
        if (f.flags & kPreloadRoot) preload(Value::Obj(root_));
        if (f.flags & kPreloadParent)
            preload(base && base->parent ? Value::Obj(base->parent) : Value::Undefined());
        if (f.flags & kPreloadGlobal) preload(Value::Obj(global));
        if (!(f.flags & kSuppressArguments))
            locals->properties.FindOrAdd("arguments").value = Value::Obj(arguments);
        if (!(f.flags & kSuppressSuper)) locals->properties.FindOrAdd("super").value = Value::Obj(super);
        for (std::size_t i = 0; i < f.parameters.size(); ++i) {
            const Value v = i < args.size() ? args[i] : Value::Undefined();
            const auto& p = f.parameters[i];
            if (p.reg > 0 && static_cast<std::size_t>(p.reg) < act.registers.size())
                act.registers[static_cast<std::size_t>(p.reg)] = v;
            else if (p.reg > 0 && act.registers.empty() && p.reg < 4)
                globalRegisters[p.reg] = v;
            else if (p.reg == 0)
                locals->properties.FindOrAdd(p.name).value = v;
        }
    } else {
        locals->properties.FindOrAdd("arguments").value = Value::Obj(arguments);
        locals->properties.FindOrAdd("super").value = Value::Obj(super);
        for (std::size_t i = 0; i < f.parameters.size(); ++i)
            locals->properties.FindOrAdd(f.parameters[i].name).value =
                i < args.size() ? args[i] : Value::Undefined();
    }
    return Execute(act, f.code.offset, f.code.length);
}

DisplayObject* Vm::ResolveTarget(const Activation& act, std::string_view path) {
    if (path.empty()) return act.target;
    Object* current = ResolvePath(act, path);
    if (!current) return nullptr;
    if (current->kind != ObjectKind::MovieClip && current->kind != ObjectKind::Button &&
        current->kind != ObjectKind::TextField)
        return nullptr;
    return static_cast<DisplayObject*>(current);
}

Object* Vm::ResolvePath(const Activation& act, std::string_view path) {
    if (path.empty()) return act.target;
    Object* current = nullptr;
    std::size_t i = 0;
    if (path[0] == '/') {
        current = act.target ? act.target : root_;
        while (current && current->kind == ObjectKind::MovieClip && static_cast<MovieClip*>(current)->parent)
            current = static_cast<MovieClip*>(current)->parent;
        i = 1;
    }
    bool first = current == nullptr;
    int guard = 0;
    while (i < path.size() && guard++ < 1000) {
        std::size_t j = path.find_first_of("/.:", i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view segment = path.substr(i, j - i);
        // A colon inside a path parts names like a slash; two together after a name name nothing.
        if (segment.empty() && !first && j < path.size() && path[j] == ':' && i > 0 && path[i - 1] == ':')
            return nullptr;
        // ".." is the parent; a lone "." in slash paths stays where it is.
        if (j < path.size() && path[j] == '.' && j + 1 < path.size() && path[j + 1] == '.' &&
            segment.empty()) {
            segment = "..";
            j += 1;
        }
        i = j + 1;
        if (segment.empty()) continue;
        Object* base = current ? current : act.target;
        if (segment == "..") {
            current =
                base && base->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(base)->parent : nullptr;
        } else if (EqualsNoCase(segment, "_root")) {
            current = root_;
        } else if (EqualsNoCase(segment, "this")) {
            current = act.self.IsObject() ? act.self.object : act.target;
        } else if (int level = 0; IsLevel(segment, level)) {
            current = level == 0 ? root_ : nullptr;
        } else if (EqualsNoCase(segment, "_global") && version_ >= 6) {
            current = global;
        } else if (first) {
            // A path's first name may be any variable in scope; a clip child otherwise.
            Activation copy = act;
            const Value v = GetVariable(copy, std::string(segment));
            current = v.IsObject() ? v.object : nullptr;
        } else if (EqualsNoCase(segment, "_parent")) {
            current =
                base && base->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(base)->parent : nullptr;
        } else {
            const Value v = Get(Value::Obj(base), segment);
            current = v.IsObject() ? v.object : nullptr;
        }
        first = false;
        if (!current) return nullptr;
    }
    return current;
}

namespace {

// Splits "path:name", "path.name" and "/path:name" into the path and the variable.
bool SplitPath(const std::string& name, std::string& path, std::string& variable) {
    const auto colon = name.rfind(':');
    const auto lastDot = name.rfind('.');
    // The variable is what follows the last colon, or the last dot when that comes later.
    if (colon != std::string::npos && (lastDot == std::string::npos || lastDot < colon ||
                                       lastDot + 1 >= name.size() || name[lastDot - 1] == '.')) {
        path = name.substr(0, colon);
        variable = name.substr(colon + 1);
        return true;
    }
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        path = name.substr(0, dot);
        variable = name.substr(dot + 1);
        return true;
    }
    return false;
}

// The object that holds a path's variable: "a.b.c" walks members from the first name in scope;
// slash and colon paths go through the clips.
Object* PathHolder(Vm& vm, Activation& act, const std::string& path) {
    if (path.find('/') == std::string::npos && path.find(':') == std::string::npos && !path.empty() &&
        path[0] != '.') {
        const Value base = vm.GetVariable(act, path);
        return base.IsObject() ? base.object : nullptr;
    }
    return vm.ResolvePath(act, path.empty() ? std::string("/") : path);
}

} // namespace

Value Vm::GetVariable(Activation& act, const std::string& name) {
    Spend(1);
    if (name.find_first_of(":./") != std::string::npos) {
        std::string path, variable;
        if (SplitPath(name, path, variable)) {
            Object* holder = PathHolder(*this, act, path);
            return holder ? Get(Value::Obj(holder), variable) : Value::Undefined();
        }
        // A slash path names a clip; one that names none is a variable's name like any other.
        if (name.find('/') != std::string::npos)
            if (DisplayObject* target = ResolveTarget(act, name)) return Value::Obj(target);
    }
    if (name == "this" || (CaseInsensitive() && EqualsNoCase(name, "this"))) {
        // A parameter named `this` hides the object the function was called on.
        if (act.locals)
            if (const Property* p = act.locals->properties.Find("this")) return p->value;
        return act.self;
    }
    if (EqualsNoCase(name, "_global") && version_ >= 6) return Value::Obj(global);
    if (EqualsNoCase(name, "_root")) return Value::Obj(root_);
    if (int level = 0; IsLevel(name, level)) return level == 0 ? Value::Obj(root_) : Value::Undefined();
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it) {
        Object* o = *it;
        if (HasProperty(o, name)) return Get(Value::Obj(o), name);
    }
    return Value::Undefined();
}

void Vm::SetVariable(Activation& act, const std::string& name, const Value& value) {
    Spend(1);
    if (name.find_first_of(":./") != std::string::npos) {
        std::string path, variable;
        if (SplitPath(name, path, variable)) {
            if (Object* holder = PathHolder(*this, act, path)) SetOn(holder, variable, value);
            return;
        }
    }
    // The innermost scope that has the name gets it; otherwise the timeline does. The global
    // object is never written to by name.
    for (std::size_t i = act.scope.size(); i-- > 1;) {
        Object* o = act.scope[i];
        if (o == global) continue;
        if (o->properties.Find(name) || HasProperty(o, name)) {
            if (o->kind == ObjectKind::MovieClip || o->properties.Find(name) || o == act.locals) {
                SetOn(o, name, value);
                return;
            }
            SetOn(o, name, value);
            return;
        }
    }
    if (act.target)
        SetOn(act.target, name, value);
    else if (root_)
        SetOn(root_, name, value);
}

} // namespace standin
