// Key, Mouse, Stage, System, Color, Date, Error, Sound and LoadVars; and the order the built-ins are
// made in.
#include "standin/player/core/builtins.h"

#include <cmath>
#include <ctime>

namespace standin {
namespace {

// Makes the script-visible built-ins on demand. InstallBuiltins creates the global object and the
// bare prototypes, and leaves each prototype an installer to run later. A global name read or
// written by a movie goes through GlobalObject's hooks to InstallerOf, and the installer found
// there builds the object or class and puts it on the global object. One installer can be reached
// by several names or through a prototype, so those here start with a FirstInstall check. The
// native methods keep no state of their own: they work on the Vm passed to each call, or on the
// object they are called on.
void Global(Vm& vm, const std::string& name, Object* o) {
    vm.global->properties.FindOrAdd(name) = {Value::Obj(o), nullptr, nullptr, kDontEnum};
}

// Suits classes whose prototype nothing else holds: a new one is made and handed back through
// proto. Error and Date can't use it, as their prototypes already exist on the Vm.
FunctionObject* Class(Vm& vm, const std::string& name, NativeFunction init, Object*& proto) {
    return ClassIn(vm, vm.global, name, std::move(init), proto);
}

void Broadcaster(Vm& vm, Object* o) {
    // AsBroadcaster is fetched by name from the global object, so the listener methods come from
    // the same script-level initialize that a movie can call.
    const Value broadcaster = vm.Get(Value::Obj(vm.global), "AsBroadcaster");
    const Value arg = Value::Obj(o);
    vm.CallMethod(broadcaster, "initialize", std::span<const Value>(&arg, 1));
}

// The clip a Color object works on.
DisplayObject* ColourTarget(Vm& vm, const Value& self) {
    // The Color constructor stores its argument unresolved, so the target is looked up again on
    // each method call, and callers must handle null.
    const Value target = vm.Get(self, "target");
    if (target.IsObject() && target.object->kind == ObjectKind::MovieClip)
        return static_cast<DisplayObject*>(target.object);
    // A text target is a path taken from the root timeline, whichever clip the calling script runs
    // in. Without a root there is nothing to resolve it against.
    if (target.IsString() && vm.Root()) {
        Activation act = vm.TimelineActivation(vm.Root());
        return vm.ResolveTarget(act, target.text);
    }
    return nullptr;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
double DaysFromCivil(double y, double m, double d) {
    // Years are counted from March, so January and February belong to the year before. That puts
    // the leap day last and keeps it from shifting any other month.
    y -= m <= 2;
    // A 400-year era has 146097 days. Rounding down rather than towards zero keeps yoe within 0 to
    // 399 for years before 0 as well.
    const double era = std::floor(y / 400);
    const double yoe = y - era * 400;
    // March becomes 0 and February 11.
    const double mp = std::fmod(m + 9, 12);
    // The fraction gives the days before each month without a table: April is 1, and (153 + 2) / 5
    // is 31, the length of March.
    const double doy = std::floor((153 * mp + 2) / 5) + d - 1;
    const double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4, yoe
    // 369 and doy 306, so doe is 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    // month runs from 1 to 12 and weekday from 0 for Sunday. Script months start at 0, so the Date
    // getters convert.
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

// The inverse of DaysFromCivil, with the time of day split off first. t must be a number: callers
// test for NaN before they come here.
Civil ToCivil(double t) {
    Civil c{};
    // Rounding down keeps the rest of the day positive before 1970: -1 gives day -1 and 86399999
    // ms, which is 23:59:59.999.
    const double days = std::floor(t / 86400000);
    double rest = t - days * 86400000;
    c.hours = std::floor(rest / 3600000);
    rest -= c.hours * 3600000;
    c.minutes = std::floor(rest / 60000);
    rest -= c.minutes * 60000;
    c.seconds = std::floor(rest / 1000);
    c.ms = rest - c.seconds * 1000;
    // Day 0 was a Thursday, hence the 4. The second fmod brings negative days back into 0 to 6:
    // day -5 gives -1, then 6, a Saturday.
    c.weekday = std::fmod(std::fmod(days + 4, 7) + 7, 7);
    // From here on days count from 0000-03-01, the same March-based years as in DaysFromCivil.
    const double z = days + 719468;
    const double era = std::floor(z / 146097);
    const double doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. On the last day of an era, 146096 - 100
    // + 4 - 1 is 145999, which gives year 399; a plain division would give 400.
    const double yoe =
        std::floor((doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
    const double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
    // Undoes the month formula of DaysFromCivil: day 31 of the March-based year gives (155 + 2) /
    // 153, so month 1, April.
    const double mp = std::floor((5 * doy + 2) / 153);
    c.day = doy - std::floor((153 * mp + 2) / 5) + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so they get their civil year back
    // here.
    c.year = yoe + era * 400 + (c.month <= 2);
    return c;
}

double TimeOf(Vm& vm, const Value& self) {
    // Anything that isn't a Date reads as NaN, which the getters pass on and toString turns into
    // its own text. The kind is tested because primitive holds a time only on Date objects.
    if (!self.IsObject() || self.object->kind != ObjectKind::Date) return std::nan("");
    return vm.ToNumber(self.object->primitive);
}

} // namespace

// Links constructor and prototype both ways and publishes the constructor on holder, which need
// not be the global object. Whatever proto held before is overwritten, and callers add their
// methods to it afterwards. All three links are hidden from enumeration.
FunctionObject* ClassIn(Vm& vm, Object* holder, const std::string& name, NativeFunction init,
                        Object*& proto) {
    auto* ctor = vm.NewNative(name, std::move(init));
    proto = vm.NewObject();
    ctor->properties.FindOrAdd("prototype") = {Value::Obj(proto), nullptr, nullptr, kDontEnum};
    proto->properties.FindOrAdd("constructor") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    holder->properties.FindOrAdd(name) = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    return ctor;
}

// Finds what must run before a global name exists. Names made together share an installer, so
// asking for parseInt also brings in isNaN and the rest of that group. Null means the name is no
// built-in. A new built-in needs a row here, or reading its name won't create it.
Installer InstallerOf(std::string_view name, bool caseInsensitive) {
    static const std::pair<const char*, Installer> table[] = {
        {"Object", InstallObjectClass},
        {"Function", InstallFunctionClass},
        {"ASSetPropFlags", InstallPropFlags},
        {"AsBroadcaster", InstallBroadcaster},
        {"Array", InstallArrayClass},
        {"String", InstallStringClass},
        {"Number", InstallNumberClass},
        {"Boolean", InstallBooleanClass},
        {"Math", InstallMath},
        {"parseInt", InstallGlobalFunctions},
        {"parseFloat", InstallGlobalFunctions},
        {"isNaN", InstallGlobalFunctions},
        {"isFinite", InstallGlobalFunctions},
        {"escape", InstallGlobalFunctions},
        {"unescape", InstallGlobalFunctions},
        {"setInterval", InstallGlobalFunctions},
        {"setTimeout", InstallGlobalFunctions},
        {"clearInterval", InstallGlobalFunctions},
        {"clearTimeout", InstallGlobalFunctions},
        {"getTimer", InstallGlobalFunctions},
        {"getVersion", InstallGlobalFunctions},
        {"updateAfterEvent", InstallGlobalFunctions},
        {"ASnative", InstallGlobalFunctions},
        {"ASSetNative", InstallGlobalFunctions},
        {"NaN", InstallGlobalFunctions},
        {"Infinity", InstallGlobalFunctions},
        {"MovieClip", InstallMovieClipClass},
        {"Button", InstallButtonClass},
        {"TextField", InstallTextFieldClass},
        {"TextFormat", InstallTextFieldClass},
        {"Key", InstallKey},
        {"Mouse", InstallMouse},
        {"Stage", InstallStage},
        {"System", InstallSystem},
        {"Color", InstallColor},
        {"Error", InstallError},
        {"Date", InstallDate},
        {"Sound", InstallSound},
        {"LoadVars", InstallLoadVars},
        {"flash", InstallGeom},
    };
    // The caller's case rule applies: with caseInsensitive set "color" finds the Color installer,
    // otherwise it finds none.
    for (const auto& [n, installer] : table)
        if (caseInsensitive ? EqualsNoCase(name, n) : name == n) return installer;
    return nullptr;
}

bool GlobalObject::GetSpecial(Vm& vm, std::string_view name, Value& out) {
    const Installer installer = InstallerOf(name, vm.CaseInsensitive());
    if (!installer) return false;
    installer(vm);
    // The value is read back from the table the installer has just filled. If the name still isn't
    // there, the answer is false, as for an unknown name.
    const Property* p = properties.Find(name);
    if (!p) return false;
    out = p->value;
    return true;
}

bool GlobalObject::SetSpecial(Vm& vm, std::string_view name, const Value&) {
    // The built-in is made first, so that what the movie writes replaces it rather than the other way.
    if (const Installer installer = InstallerOf(name, vm.CaseInsensitive())) installer(vm);
    // False tells the caller that nothing was stored, so the ordinary write still has to follow.
    return false;
}

void Vm::InstallBuiltins() {
    // The order matters: the object prototype ends the chain and has no parent, and the next two
    // objects take it as theirs.
    objectProto = heap_.Make<Object>(nullptr, ObjectKind::Plain, CaseInsensitive());
    functionProto = heap_.Make<Object>(objectProto, ObjectKind::Plain, CaseInsensitive());
    global = heap_.Make<GlobalObject>(objectProto, CaseInsensitive());
    arrayProto = NewObject();
    stringProto = NewObject();
    numberProto = NewObject();
    booleanProto = NewObject();
    movieClipProto = NewObject();
    buttonProto = NewObject();
    textFieldProto = NewObject();
    errorProto = NewObject();
    dateProto = NewObject();
    // Each prototype gets its methods, and its class its constructor, when first reached.
    const std::pair<Object*, Installer> lazy[] = {
        {objectProto, InstallObjectClass},
        {functionProto, InstallFunctionClass},
        {arrayProto, InstallArrayClass},
        {stringProto, InstallStringClass},
        {numberProto, InstallNumberClass},
        {booleanProto, InstallBooleanClass},
        {movieClipProto, InstallMovieClipClass},
        {buttonProto, InstallButtonClass},
        {textFieldProto, InstallTextFieldClass},
        {errorProto, InstallError},
        {dateProto, InstallDate},
    };
    // The same installers also stand in InstallerOf's table. Whichever route comes first does the
    // work, and FirstInstall stops the other from building the class again.
    for (const auto& [proto, installer] : lazy) proto->properties.FillLater(installer, *this, version_ >= 6);
    // Movies below version 6 get no _global name, so there it stays free for their own use.
    if (version_ >= 6)
        global->properties.FindOrAdd("_global") = {Value::Obj(global), nullptr, nullptr, kDontEnum};
    // Taken last, so that the count includes every object made above.
    liveAfterCollect_ = heap_.Count();
}

void InstallKey(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Key)) return;

    // Key
    Object* key = vm.NewObject();
    // The Vm keeps its own pointer, so a movie that assigns something else to the global name Key
    // doesn't change which object the Vm holds.
    vm.keyObject = key;
    Global(vm, "Key", key);
    Broadcaster(vm, key);
    const std::pair<const char*, int> keys[] = {
        {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40},
        {"END", 35},      {"ENTER", 13},    {"ESCAPE", 27},  {"HOME", 36},      {"INSERT", 45},
        {"LEFT", 37},     {"PGDN", 34},     {"PGUP", 33},    {"RIGHT", 39},     {"SHIFT", 16},
        {"SPACE", 32},    {"TAB", 9},       {"UP", 38},      {"ALT", 18}};
    for (const auto& [name, code] : keys) Constant(key, name, Value::Number(code));
    vm.Method(key, "isDown", [](Vm& machine, const Value&, std::span<const Value> args) {
        // The argument is converted to a number and then to a 32-bit integer before the lookup, so
        // "37" and 37.9 both ask for key 37.
        return Value::Bool(machine.keysDown.contains(ToInt32(machine.ToNumber(Arg(args, 0)))));
    });
    // Toggle state isn't tracked, so the answer is false for CAPSLOCK too.
    vm.Method(key, "isToggled", [](Vm&, const Value&, std::span<const Value>) { return Value::Bool(false); });
    // The code and the character are read from the Vm at the time of the call, so a handler sees
    // the values of the latest key the Vm recorded.
    vm.Method(key, "getCode", [](Vm& machine, const Value&, std::span<const Value>) {
        return Value::Number(machine.lastKey);
    });
    vm.Method(key, "getAscii", [](Vm& machine, const Value&, std::span<const Value>) {
        return Value::Number(machine.lastAscii);
    });
}

void InstallMouse(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Mouse)) return;

    // Mouse
    Object* mouse = vm.NewObject();
    vm.mouseObject = mouse;
    Global(vm, "Mouse", mouse);
    Broadcaster(vm, mouse);
    // Both calls answer 1 and leave the pointer as it is.
    vm.Method(mouse, "show", [](Vm&, const Value&, std::span<const Value>) { return Value::Number(1); });
    vm.Method(mouse, "hide", [](Vm&, const Value&, std::span<const Value>) { return Value::Number(1); });
}

void InstallStage(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Stage)) return;

    // Stage
    Object* stage = vm.NewObject();
    vm.stageObject = stage;
    Global(vm, "Stage", stage);
    Broadcaster(vm, stage);
    Accessor(vm, stage, "width", [](Vm& machine, const Value&, std::span<const Value>) {
        // The size is that of the movie's own frame, not of a window. There are 20 twips to a
        // pixel, so a frame from 0 to 11000 reads as 550.
        const auto& f = machine.GetMovie().frameTwips;
        return Value::Number((f.right - f.left) / 20);
    });
    Accessor(vm, stage, "height", [](Vm& machine, const Value&, std::span<const Value>) {
        const auto& f = machine.GetMovie().frameTwips;
        return Value::Number((f.bottom - f.top) / 20);
    });
    // These three are plain values without accessors: a movie can write them and read them back,
    // but no code runs when it does.
    stage->properties.FindOrAdd("scaleMode").value = Value::String("showAll");
    stage->properties.FindOrAdd("align").value = Value::String("");
    stage->properties.FindOrAdd("showMenu").value = Value::Bool(true);
}

void InstallSystem(Vm& vm) {
    if (!FirstInstall(vm, Builtin::System)) return;

    // System
    Object* system = vm.NewObject();
    Global(vm, "System", system);
    Object* capabilities = vm.NewObject();
    vm.SetOn(system, "capabilities", Value::Obj(capabilities));
    // The values in this object are fixed, so a movie reads the same ones whatever machine it runs
    // on.
    vm.SetOn(capabilities, "version", Value::String("WIN 8,0,22,0"));
    vm.SetOn(capabilities, "os", Value::String("Windows XP"));
    vm.SetOn(capabilities, "playerType", Value::String("ActiveX"));
    vm.SetOn(capabilities, "language", Value::String("en"));
    vm.SetOn(capabilities, "screenResolutionX", Value::Number(1024));
    vm.SetOn(capabilities, "screenResolutionY", Value::Number(768));
    Object* security = vm.NewObject();
    vm.SetOn(system, "security", Value::Obj(security));
    // Any domain is accepted and nothing is recorded, so scripts that call this first can carry
    // on.
    vm.Method(security, "allowDomain",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    vm.SetOn(system, "useCodepage", Value::Bool(false));
}

void InstallColor(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Color)) return;

    // Color
    Object* colourProto = nullptr;
    Class(
        vm, "Color",
        [](Vm& machine, const Value& self, std::span<const Value> args) {
            if (self.IsObject()) machine.SetOn(self.object, "target", Arg(args, 0));
            // The flag is set once the property exists. It keeps target out of enumeration but
            // leaves it readable for ColourTarget.
            if (self.IsObject()) machine.SetFlags(self.object, "target", kDontEnum, 0);
            return Value::Undefined();
        },
        colourProto);
    vm.Method(colourProto, "setRGB", [](Vm& machine, const Value& self, std::span<const Value> args) {
        DisplayObject* d = ColourTarget(machine, self);
        if (!d) return Value::Undefined();
        const std::uint32_t c = ToUint32(machine.ToNumber(Arg(args, 0)));
        // With the multipliers at 0 the clip's own colours drop out and the offsets alone remain:
        // 0xFF8000 gives 255, 128 and 0. Alpha is left alone, so a faded clip stays faded.
        d->colour.multR = d->colour.multG = d->colour.multB = 0;
        d->colour.addR = static_cast<int>((c >> 16) & 0xFF);
        d->colour.addG = static_cast<int>((c >> 8) & 0xFF);
        d->colour.addB = static_cast<int>(c & 0xFF);
        machine.Changed();
        return Value::Undefined();
    });
    vm.Method(colourProto, "getRGB", [](Vm& machine, const Value& self, std::span<const Value>) {
        DisplayObject* d = ColourTarget(machine, self);
        if (!d) return Value::Undefined();
        // Reads the offsets and ignores the multipliers. setTransform can store offsets outside 0
        // to 255, so each is cut to its low 8 bits to keep it out of its neighbours: -1 reads as
        // 255.
        return Value::Number((d->colour.addR & 0xFF) << 16 | (d->colour.addG & 0xFF) << 8 |
                             (d->colour.addB & 0xFF));
    });
    vm.Method(colourProto, "setTransform", [](Vm& machine, const Value& self, std::span<const Value> args) {
        DisplayObject* d = ColourTarget(machine, self);
        const Value t = Arg(args, 0);
        if (!d || !t.IsObject()) return Value::Undefined();
        // A field that is missing or not a number leaves its channel unchanged, so a movie can
        // pass an object with just the fields it wants to alter. Multipliers arrive as percentages
        // and are kept in 256ths: 50 becomes 128. Offsets are kept as given, within the same
        // 16-bit limits.
        auto field = [&](const char* name, int& into, bool multiplier) {
            const Value v = machine.Get(t, name);
            if (v.IsUndefined()) return;
            const double n = machine.ToNumber(v);
            if (!std::isnan(n)) into = ClampToInt(multiplier ? n * 256 / 100 : n, -32768, 32767);
        };
        field("ra", d->colour.multR, true);
        field("ga", d->colour.multG, true);
        field("ba", d->colour.multB, true);
        field("aa", d->colour.multA, true);
        field("rb", d->colour.addR, false);
        field("gb", d->colour.addG, false);
        field("bb", d->colour.addB, false);
        field("ab", d->colour.addA, false);
        machine.Changed();
        return Value::Undefined();
    });
    vm.Method(colourProto, "getTransform", [](Vm& machine, const Value& self, std::span<const Value>) {
        DisplayObject* d = ColourTarget(machine, self);
        if (!d) return Value::Undefined();
        // A new object on each call: changing it has no effect on the clip until it is passed to
        // setTransform.
        Object* o = machine.NewObject();
        // The way back from 256ths to a percentage isn't exact for every value: 33 is stored as 84
        // and reads back as 32.8125.
        machine.SetOn(o, "ra", Value::Number(d->colour.multR * 100.0 / 256));
        machine.SetOn(o, "rb", Value::Number(d->colour.addR));
        machine.SetOn(o, "ga", Value::Number(d->colour.multG * 100.0 / 256));
        machine.SetOn(o, "gb", Value::Number(d->colour.addG));
        machine.SetOn(o, "ba", Value::Number(d->colour.multB * 100.0 / 256));
        machine.SetOn(o, "bb", Value::Number(d->colour.addB));
        machine.SetOn(o, "aa", Value::Number(d->colour.multA * 100.0 / 256));
        machine.SetOn(o, "ab", Value::Number(d->colour.addA));
        return Value::Obj(o);
    });
}

void InstallError(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Error)) return;

    // Error
    Object* errorProto = vm.errorProto;
    auto* errorCtor = vm.NewNative("Error", [](Vm& machine, const Value& self, std::span<const Value> args) {
        // Without a message nothing is stored on the new object, so reading it finds the "Error"
        // text on the prototype.
        if (self.IsObject() && !Arg(args, 0).IsUndefined()) machine.SetOn(self.object, "message", args[0]);
        return Value::Undefined();
    });
    // The links are made by hand because the prototype is the one the Vm already holds. A new one
    // would cut off objects that point at it.
    errorCtor->properties.FindOrAdd("prototype") = {Value::Obj(errorProto), nullptr, nullptr, kDontEnum};
    errorProto->properties.FindOrAdd("constructor") = {Value::Obj(errorCtor), nullptr, nullptr, kDontEnum};
    errorProto->properties.FindOrAdd("name") = {Value::String("Error"), nullptr, nullptr, kDontEnum};
    errorProto->properties.FindOrAdd("message") = {Value::String("Error"), nullptr, nullptr, kDontEnum};
    vm.Method(errorProto, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        // The text is the message alone, without the name in front.
        return Value::String(machine.ToText(machine.Get(self, "message")));
    });
    Global(vm, "Error", errorCtor);
}

void InstallDate(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Date)) return;

    // Date: times in milliseconds of UTC; the stand-in keeps no time zone.
    Object* dp = vm.dateProto;
    auto construct = [](Vm& machine, const Value&, std::span<const Value> args) {
        // The object is made here and self is ignored. Its kind must be set to Date, or TimeOf
        // would answer NaN for it.
        Object* o = machine.NewObject(machine.dateProto);
        o->kind = ObjectKind::Date;
        double t = 0;
        if (args.empty()) {
            // The clock gives whole seconds, and the milliseconds are filled in from the Vm's own
            // timer.
            t = static_cast<double>(std::time(nullptr)) * 1000 + std::fmod(machine.TimeMs(), 1000);
        } else if (args.size() == 1) {
            // A single argument is a time in milliseconds, not a year.
            t = machine.ToNumber(args[0]);
        } else {
            // Fields left out take these defaults. The day is 1 because days of the month start
            // there; arguments after the seventh are ignored.
            double f[7] = {0, 0, 1, 0, 0, 0, 0};
            for (std::size_t i = 0; i < 7 && i < args.size(); ++i) f[i] = machine.ToNumber(args[i]);
            // Years 0 to 99 mean the 1900s, so 99 becomes 1999.
            if (f[0] >= 0 && f[0] < 100) f[0] += 1900;
            // Script months start at 0 and DaysFromCivil's at 1. For (2000, 0, 1) it gives day
            // 10957, so the time is 946684800000. A NaN in any field makes the whole time NaN.
            t = DaysFromCivil(f[0], f[1] + 1, f[2]) * 86400000 + f[3] * 3600000 + f[4] * 60000 + f[5] * 1000 +
                f[6];
        }
        o->primitive = Value::Number(t);
        return Value::Obj(o);
    };
    // The first function answers a plain call with text and makes no object; construct serves new.
    auto* dateCtor = vm.NewNative(
        "Date",
        [](Vm& machine, const Value&, std::span<const Value>) {
            return Value::String(NumberToText(static_cast<double>(std::time(nullptr)) * 1000 +
                                              std::fmod(machine.TimeMs(), 1000)));
        },
        construct);
    dateCtor->properties.FindOrAdd("prototype") = {Value::Obj(dp), nullptr, nullptr, kDontEnum};
    dp->properties.FindOrAdd("constructor") = {Value::Obj(dateCtor), nullptr, nullptr, kDontEnum};
    Global(vm, "Date", dateCtor);
    vm.Method(dp, "getTime", [](Vm& machine, const Value& self, std::span<const Value>) {
        return Value::Number(TimeOf(machine, self));
    });
    // Gives the same number as getTime, so dates can be compared and subtracted like numbers.
    vm.Method(dp, "valueOf", [](Vm& machine, const Value& self, std::span<const Value>) {
        return Value::Number(TimeOf(machine, self));
    });
    vm.Method(dp, "setTime", [](Vm& machine, const Value& self, std::span<const Value> args) {
        // Called on anything but a Date this stores nothing, and the answer below is NaN.
        if (self.IsObject() && self.object->kind == ObjectKind::Date)
            self.object->primitive = Value::Number(machine.ToNumber(Arg(args, 0)));
        return Value::Number(TimeOf(machine, self));
    });
    const std::pair<const char*, double Civil::*> parts[] = {
        {"FullYear", &Civil::year},   {"Month", &Civil::month},     {"Date", &Civil::day},
        {"Hours", &Civil::hours},     {"Minutes", &Civil::minutes}, {"Seconds", &Civil::seconds},
        {"Milliseconds", &Civil::ms}, {"Day", &Civil::weekday}};
    for (const auto& part : parts) {
        const auto member = part.second;
        // The member pointer is captured by value, because the getter lives on after this loop has
        // ended.
        auto get = [member](Vm& machine, const Value& self, std::span<const Value>) {
            const double t = TimeOf(machine, self);
            if (std::isnan(t)) return Value::Number(t);
            double v = ToCivil(t).*member;
            if (member == &Civil::month) v -= 1;
            return Value::Number(v);
        };
        // With no time zone, local time and UTC are the same, so one getter serves both names.
        vm.Method(dp, std::string("get") + part.first, get);
        vm.Method(dp, std::string("getUTC") + part.first, get);
    }
    vm.Method(dp, "getYear", [](Vm& machine, const Value& self, std::span<const Value>) {
        const double t = TimeOf(machine, self);
        // Years count from 1900, so 2005 reads as 105.
        return Value::Number(std::isnan(t) ? t : ToCivil(t).year - 1900);
    });
    vm.Method(dp, "getTimezoneOffset",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Number(0); });
    vm.Method(dp, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        const double t = TimeOf(machine, self);
        // Must come before the tables below, which are indexed with fields that NaN can't provide.
        if (std::isnan(t)) return Value::String("Invalid Date");
        static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const Civil c = ToCivil(t);
        char buffer[80];
        // Time 0 gives "Thu Jan 1 00:00:00 GMT+0000 1970". The month is 1 to 12 here, hence the -
        // 1 for the table.
        std::snprintf(buffer, sizeof buffer, "%s %s %d %02d:%02d:%02d GMT+0000 %d",
                      days[static_cast<int>(c.weekday)], months[static_cast<int>(c.month) - 1],
                      static_cast<int>(c.day), static_cast<int>(c.hours), static_cast<int>(c.minutes),
                      static_cast<int>(c.seconds), static_cast<int>(c.year));
        return Value::String(buffer);
    });
    // Takes the same fields and defaults as the constructor but returns the number, not an object.
    // A single argument is a year here, and with none the result is the start of 1900 rather than
    // the current time.
    vm.Method(dateCtor, "UTC", [](Vm& machine, const Value&, std::span<const Value> args) {
        double f[7] = {0, 0, 1, 0, 0, 0, 0};
        for (std::size_t i = 0; i < 7 && i < args.size(); ++i) f[i] = machine.ToNumber(args[i]);
        if (f[0] >= 0 && f[0] < 100) f[0] += 1900;
        return Value::Number(DaysFromCivil(f[0], f[1] + 1, f[2]) * 86400000 + f[3] * 3600000 + f[4] * 60000 +
                             f[5] * 1000 + f[6]);
    });
}

void InstallSound(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Sound)) return;

    // Sound: the stand-in plays none, but movies call it.
    Object* soundProto = nullptr;
    Class(
        vm, "Sound", [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); },
        soundProto);
    // One do-nothing method stands behind all these names, so a call to any of them returns
    // undefined and the script goes on.
    for (const char* name :
         {"attachSound", "start", "stop", "setVolume", "setPan", "setTransform", "loadSound"}) {
        vm.Method(soundProto, name,
                  [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    }
    // The setters store nothing, so this still answers 100 after setVolume(50).
    vm.Method(soundProto, "getVolume",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Number(100); });
    vm.Method(soundProto, "getPan",
              [](Vm&, const Value&, std::span<const Value>) { return Value::Number(0); });
}

void InstallLoadVars(Vm& vm) {
    if (!FirstInstall(vm, Builtin::LoadVars)) return;

    // LoadVars: load() reads variables through the host.
    Object* loadVarsProto = nullptr;
    Class(
        vm, "LoadVars", [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); },
        loadVarsProto);
    vm.Method(loadVarsProto, "load", [](Vm& machine, const Value& self, std::span<const Value> args) {
        if (!self.IsObject()) return Value::Bool(false);
        // The host answers before load returns, so onLoad runs inside this call. A script must
        // assign onLoad before it calls load.
        const auto text = machine.Host().LoadVariables(machine.ToText(Arg(args, 0)));
        // The variables are stored before onLoad runs, so the handler can already read them.
        if (text) machine.LoadVariablesInto(self.object, *text);
        const Value ok = Value::Bool(text.has_value());
        machine.CallMethod(self, "onLoad", std::span<const Value>(&ok, 1));
        // True means that the load was tried. Whether it succeeded is told by onLoad's argument.
        return Value::Bool(true);
    });
    vm.Method(loadVarsProto, "toString", [](Vm& machine, const Value& self, std::span<const Value>) {
        std::string out;
        if (self.IsObject())
            for (const auto& k : machine.Keys(self.object)) {
                // Each pair adds at least its "=", so out is empty just before the first one. Two
                // variables a and b holding 1 and 2 give "a=1&b=2", in the order Keys lists them.
                if (!out.empty()) out += "&";
                out += k + "=" + machine.ToText(machine.Get(self, k));
            }
        return Value::String(out);
    });
}

} // namespace standin
