// The built-in properties of what is on the display list (_x, _alpha, _currentframe, children by name).
#include "standin/player/core/display.h"

#include "standin/player/core/text_layout.h"
#include "standin/player/core/vm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin {
namespace {

// Answers script reads and writes of the properties that live in a display object's own fields
// rather than in its property table. PropertyOf turns a name into a Prop and DisplayObject handles
// the common ones, while clips and text fields try their own names first and then fall back to it.
// A hook that returns true has dealt with the name; false sends the caller on. The matrix and the
// separate scale and rotation values describe the same placement, so code that changes one must
// bring the other along, through SetMatrix or ApplyScaleRotation. The Trace methods report the
// objects each one refers to.
constexpr double kPi = std::numbers::pi;

enum class Prop {
    // The name is none of the built-in ones, so the search goes on to children, _level0 or
    // ordinary properties.
    None,
    X,
    Y,
    XScale,
    YScale,
    CurrentFrame,
    TotalFrames,
    Alpha,
    Visible,
    Width,
    Height,
    Rotation,
    Target,
    FramesLoaded,
    Name,
    DropTarget,
    Url,
    HighQuality,
    FocusRect,
    SoundBufTime,
    Quality,
    XMouse,
    YMouse,
    Parent,
    Root,
};

Prop PropertyOf(std::string_view name) {
    // Names without a leading underscore are turned away before the table is searched. The table
    // itself is compared without regard to case, whatever the movie's version.
    if (name.size() < 2 || name[0] != '_') return Prop::None;
    static const std::pair<const char*, Prop> table[] = {
        {"_x", Prop::X},
        {"_y", Prop::Y},
        {"_xscale", Prop::XScale},
        {"_yscale", Prop::YScale},
        {"_currentframe", Prop::CurrentFrame},
        {"_totalframes", Prop::TotalFrames},
        {"_alpha", Prop::Alpha},
        {"_visible", Prop::Visible},
        {"_width", Prop::Width},
        {"_height", Prop::Height},
        {"_rotation", Prop::Rotation},
        {"_target", Prop::Target},
        {"_framesloaded", Prop::FramesLoaded},
        {"_name", Prop::Name},
        {"_droptarget", Prop::DropTarget},
        {"_url", Prop::Url},
        {"_highquality", Prop::HighQuality},
        {"_focusrect", Prop::FocusRect},
        {"_soundbuftime", Prop::SoundBufTime},
        {"_quality", Prop::Quality},
        {"_xmouse", Prop::XMouse},
        {"_ymouse", Prop::YMouse},
        {"_parent", Prop::Parent},
        {"_root", Prop::Root},
    };
    for (const auto& [n, p] : table)
        if (EqualsNoCase(name, n)) return p;
    return Prop::None;
}

// The text field properties that are flags.
struct FieldFlag {
    const char* name;
    // A pointer to the member lets reading and writing share one table, so a new flag needs its
    // field and a single row.
    bool TextField::*member;
};
const FieldFlag kFieldFlags[] = {{"html", &TextField::html},
                                 {"multiline", &TextField::multiline},
                                 {"wordWrap", &TextField::wordWrap},
                                 {"password", &TextField::password},
                                 {"selectable", &TextField::selectable},
                                 {"border", &TextField::border},
                                 {"background", &TextField::background},
                                 {"embedFonts", &TextField::embedFonts}};

double Round(double v) {
    // Properties read back as the player stores them: positions in whole twips.
    return std::round(v * 20) / 20;
}

} // namespace

void DisplayObject::Trace(std::vector<Object*>& out) {
    Object::Trace(out);
    // Null links are left out. A reference that a class holds but doesn't report here wouldn't
    // count as in use by this object.
    if (parent) out.push_back(parent);
    if (button) out.push_back(button);
    if (maskedBy) out.push_back(maskedBy);
}

void DisplayObject::SetMatrix(const Matrix& m) {
    matrix = m;
    xscale = std::sqrt(m.a * m.a + m.b * m.b) * 100;
    yscale = std::sqrt(m.c * m.c + m.d * m.d) * 100;
    // A mirrored matrix has a negative determinant, and the flip is put on yscale, so xscale comes
    // out at 0 or above. A matrix mirrored in x (a = -1, d = 1) therefore reads as yscale -100
    // with rotation 180, which describes the same picture.
    if (m.a * m.d - m.b * m.c < 0) yscale = -yscale;
    rotation = std::atan2(m.b, m.a) * 180 / kPi;
}

// Rebuilds the four factors from xscale, yscale and rotation and leaves the position alone. Both
// axes get the same angle, so a skew that came in through SetMatrix is lost once a script writes a
// scale or the rotation.
void DisplayObject::ApplyScaleRotation() {
    const double r = rotation * kPi / 180;
    const double sx = xscale / 100, sy = yscale / 100;
    // The player keeps the factors as 32-bit 16.16 fixed-point numbers, which wrap.
    auto fixed = [](double v) { return ToInt32(std::round(v * 65536)) / 65536.0; };
    matrix.a = fixed(sx * std::cos(r));
    matrix.b = fixed(sx * std::sin(r));
    matrix.c = fixed(-sy * std::sin(r));
    matrix.d = fixed(sy * std::cos(r));
}

bool DisplayObject::GetSpecial(Vm& vm, std::string_view property, Value& out) {
    const Prop p = PropertyOf(property);
    if (p == Prop::None) {
        // Every clip sees the first level as _level0.
        if (EqualsNoCase(property, "_level0") && vm.Root()) {
            out = Value::Obj(vm.Root());
            return true;
        }
        return false;
    }
    switch (p) {
    case Prop::X:
        out = Value::Number(matrix.tx / 20);
        return true;
    case Prop::Y:
        out = Value::Number(matrix.ty / 20);
        return true;
    case Prop::XScale:
        out = Value::Number(xscale);
        return true;
    case Prop::YScale:
        out = Value::Number(yscale);
        return true;
    case Prop::Alpha:
        out = Value::Number(colour.multA * 100.0 / 256.0);
        return true;
    case Prop::Visible:
        // Movies below version 5 get 1 or 0 in place of a boolean.
        out = vm.Version() >= 5 ? Value::Bool(visible) : Value::Number(visible ? 1 : 0);
        return true;
    case Prop::Width:
    case Prop::Height: {
        // Measured in the parent's space, so the object's own scale and rotation count towards the
        // size.
        const auto b = vm.Bounds(this, parent ? static_cast<DisplayObject*>(parent) : nullptr);
        // A box whose xmin is above its xmax is empty and has size 0.
        const double size = b.xmin > b.xmax ? 0 : p == Prop::Width ? b.xmax - b.xmin : b.ymax - b.ymin;
        out = Value::Number(Round(size / 20.0));
        return true;
    }
    case Prop::Rotation:
        out = Value::Number(rotation);
        return true;
    case Prop::Target:
        out = Value::String(vm.SlashPath(this));
        return true;
    case Prop::Name:
        out = Value::String(name);
        return true;
    case Prop::DropTarget:
    // From here to _quality the answers are fixed and don't depend on the object.
    case Prop::Url:
        out = Value::String("");
        return true;
    case Prop::HighQuality:
        out = Value::Number(1);
        return true;
    case Prop::FocusRect:
        out = Value::Null();
        return true;
    case Prop::SoundBufTime:
        out = Value::Number(5);
        return true;
    case Prop::Quality:
        out = Value::String("HIGH");
        return true;
    case Prop::XMouse:
    case Prop::YMouse: {
        // The pointer position is carried back through every transform above the object into its
        // own space, then rounded to whole pixels. On a clip scaled to 200 percent at the origin,
        // a pointer 100 pixels across reads as 50.
        const Matrix inv = vm.WorldMatrix(this).Inverse();
        double x = 0, y = 0;
        inv.Apply(vm.mouseX, vm.mouseY, x, y);
        out = Value::Number(std::round(p == Prop::XMouse ? x / 20 : y / 20));
        return true;
    }
    case Prop::Parent:
        out = parent ? Value::Obj(parent) : Value::Undefined();
        return true;
    case Prop::Root:
        out = Value::Obj(vm.Root());
        return true;
    case Prop::CurrentFrame:
    case Prop::TotalFrames:
    case Prop::FramesLoaded:
        // Buttons and text fields have no frames: they answer undefined, and true ends the search.
        // For a clip, MovieClip::GetSpecial has dealt with these names before it could get here.
        if (kind != ObjectKind::MovieClip) {
            out = Value::Undefined();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DisplayObject::SetSpecial(Vm& vm, std::string_view property, const Value& value) {
    const Prop p = PropertyOf(property);
    if (p == Prop::None) return false;
    // Converted once for all the cases. Where a number is needed, a value that gives NaN leaves
    // the property as it was.
    const double n = vm.ToNumber(value);
    const bool ok = !std::isnan(n);
    switch (p) {
    case Prop::X:
        if (ok) matrix.tx = ToInt32(std::round(n * 20)); // whole twips, as a 32-bit number
        break;
    case Prop::Y:
        if (ok) matrix.ty = ToInt32(std::round(n * 20));
        break;
    case Prop::XScale:
        if (ok) {
            xscale = n;
            ApplyScaleRotation();
        }
        break;
    case Prop::YScale:
        if (ok) {
            yscale = n;
            ApplyScaleRotation();
        }
        break;
    case Prop::Alpha:
        // Percent is stored in 256ths, so 100 becomes 256. Values above 100 or below 0 are kept as
        // far as the 16-bit limits.
        if (ok) colour.multA = ClampToInt(n * 256 / 100, -32768, 32767);
        break;
    case Prop::Visible:
        visible = ToBoolean(value, vm.Version());
        break;
    case Prop::Width:
    case Prop::Height: {
        if (!ok) break;
        // Measured in the object's own space, before its scale, because the new scale replaces the
        // old one. For 1000 twips of content, a width of 100 gives 100 * 20 / 1000 * 100, so 200
        // percent.
        const auto b = vm.Bounds(this, this);
        const double size = b.xmin > b.xmax ? 0 : p == Prop::Width ? b.xmax - b.xmin : b.ymax - b.ymin;
        // Something with no size yet is squashed to nothing: what it shows later stays at 0.
        const double scale = size > 0 ? n * 20 / size * 100 : 0;
        if (p == Prop::Width)
            xscale = scale;
        else
            yscale = scale;
        ApplyScaleRotation();
        break;
    }
    case Prop::Rotation:
        if (ok) {
            // Brought into -180 to 180, so 270 is stored and read back as -90.
            double r = std::fmod(n, 360);
            if (r > 180) r -= 360;
            if (r < -180) r += 360;
            rotation = r;
            ApplyScaleRotation();
        }
        break;
    case Prop::Name:
        // ChildNamed compares against this field, so the object is found under its new name from
        // the next lookup on.
        name = vm.ToText(value);
        break;
    case Prop::Target:
    case Prop::Parent:
    case Prop::Root:
    case Prop::CurrentFrame:
    case Prop::TotalFrames:
    case Prop::FramesLoaded:
    case Prop::DropTarget:
    case Prop::Url:
    case Prop::XMouse:
    case Prop::YMouse:
        // The write is dropped, but the result is still true, so no ordinary property with the
        // same name gets made.
        break; // read only
    default:
        break;
    }
    vm.Changed();
    return true;
}

int MovieClip::FrameCount() const {
    // A clip without a timeline counts as one frame. This is the number of frames held, while
    // _totalframes reports the number declared.
    return timeline ? static_cast<int>(timeline->frames.size()) : 1;
}

DisplayObject* MovieClip::ChildNamed(Vm& vm, std::string_view wanted) const {
    for (const auto& [d, child] : children) {
        // Shapes can't be reached by name from a script. Where several children share a name, the
        // first in the order of children wins.
        if (child->kind == ObjectKind::Shape) continue;
        if (vm.CaseInsensitive() ? EqualsNoCase(child->name, wanted) : child->name == wanted) return child;
    }
    return nullptr;
}

void MovieClip::Trace(std::vector<Object*>& out) {
    DisplayObject::Trace(out);
    for (const auto& [d, child] : children) out.push_back(child);
    if (hitAreaObject) out.push_back(hitAreaObject);
}

bool MovieClip::GetSpecial(Vm& vm, std::string_view property, Value& out) {
    switch (PropertyOf(property)) {
    case Prop::CurrentFrame:
        // A sprite that declares no frames stays at frame 0.
        out = Value::Number(timeline && parent && timeline->declaredFrames == 0 ? 0 : std::max(current, 1));
        return true;
    case Prop::TotalFrames:
        // The declared number is reported even while the frames themselves are still arriving.
        out = Value::Number(timeline ? timeline->declaredFrames : 1);
        return true;
    case Prop::FramesLoaded:
        // A sprite is all there once defined; the movie's own frames count as they arrive.
        out = Value::Number(!timeline ? 1
                            : parent  ? timeline->declaredFrames
                                      : std::min(timeline->declaredFrames, timeline->shownFrames));
        return true;
    case Prop::None:
        // Children are tried before the base class, so a child called _level0 hides the first
        // level. A child named like a built-in such as _x isn't found this way, since that name
        // never gets to this case.
        if (DisplayObject* child = ChildNamed(vm, property)) {
            out = Value::Obj(child);
            return true;
        }
        return DisplayObject::GetSpecial(vm, property, out);
    default:
        return DisplayObject::GetSpecial(vm, property, out);
    }
}

bool MovieClip::SetSpecial(Vm& vm, std::string_view property, const Value& value) {
    return DisplayObject::SetSpecial(vm, property, value);
}

void MovieClip::SpecialKeys(Vm&, std::vector<std::string>& out) {
    // Lists the names that ChildNamed can find, so the two must skip the same children. A name
    // that two children share is listed twice.
    for (const auto& [at, child] : children)
        if (child->kind != ObjectKind::Shape && !child->name.empty()) out.push_back(child->name);
}

void Button::Trace(std::vector<Object*>& out) {
    DisplayObject::Trace(out);
    for (const auto& [d, child] : children) out.push_back(child);
    // The hit area's children are held in a list apart from the visible ones, so both lists have
    // to be reported.
    for (DisplayObject* child : hitChildren) out.push_back(child);
}

bool Button::GetSpecial(Vm& vm, std::string_view property, Value& out) {
    // Unlike a clip, a button doesn't look among its children, so they can't be reached by name
    // through it.
    return DisplayObject::GetSpecial(vm, property, out);
}

bool Button::SetSpecial(Vm& vm, std::string_view property, const Value& value) {
    return DisplayObject::SetSpecial(vm, property, value);
}

void TextField::Trace(std::vector<Object*>& out) {
    DisplayObject::Trace(out);
    if (textFormat) out.push_back(textFormat);
}

bool TextField::GetSpecial(Vm& vm, std::string_view property, Value& out) {
    if (EqualsNoCase(property, "text")) {
        // The text is asked of the Vm rather than taken from the text field, the same way for the
        // length below.
        out = Value::String(vm.TextFieldText(this));
        return true;
    }
    if (EqualsNoCase(property, "htmlText")) {
        out = Value::String(vm.TextFieldText(this));
        return true;
    }
    if (EqualsNoCase(property, "length")) {
        // Counted in UTF-16 units, so a character outside the basic plane counts as 2.
        out = Value::Number(static_cast<double>(Utf16Length(vm.TextFieldText(this))));
        return true;
    }
    if (EqualsNoCase(property, "variable")) {
        out = variable.empty() ? Value::Null() : Value::String(variable);
        return true;
    }
    if (EqualsNoCase(property, "textWidth") || EqualsNoCase(property, "textHeight")) {
        // The field is laid out afresh on each read. The widths and heights that come back are in
        // twips, hence the divisions by 20.
        const FieldLines laid = LayOutField(vm, this, 1.0 / 20, kMaxFieldLines);
        double width = 0, lineHeight = laid.ascent + laid.descent;
        for (const auto& line : laid.lines) width = std::max(width, line.width);
        // An empty field still has one line in its layout. Without this test its height would read
        // as that of a line of text instead of 0.
        const bool empty = laid.lines.size() == 1 && laid.lines[0].text.empty();
        if (EqualsNoCase(property, "textWidth"))
            out = Value::Number(empty ? 0 : std::round(width / 20));
        else
            out =
                Value::Number(empty ? 0
                                    : std::round((static_cast<double>(laid.lines.size()) * lineHeight +
                                                  static_cast<double>(laid.lines.size() - 1) * laid.leading) /
                                                 20));
        return true;
    }
    for (const auto& f : kFieldFlags) {
        if (EqualsNoCase(property, f.name)) {
            out = Value::Bool(this->*f.member);
            return true;
        }
    }
    if (EqualsNoCase(property, "type")) {
        out = Value::String(editable ? "input" : "dynamic");
        return true;
    }
    if (EqualsNoCase(property, "autoSize")) {
        out = Value::String(autoSizeMode);
        return true;
    }
    if (EqualsNoCase(property, "textColor")) {
        out = Value::Number(textColour & 0xFFFFFF);
        return true;
    }
    if (EqualsNoCase(property, "maxChars")) {
        // A limit of 0 stands for no limit and reads as null.
        out = maxChars > 0 ? Value::Number(maxChars) : Value::Null();
        return true;
    }
    return DisplayObject::GetSpecial(vm, property, out);
}

bool TextField::SetSpecial(Vm& vm, std::string_view property, const Value& value) {
    if (EqualsNoCase(property, "text") || EqualsNoCase(property, "htmlText")) {
        text = vm.ToText(value);
        // Tells the Vm once the new text is in place, since it works from the field it is given.
        vm.TextChanged(this);
        return true;
    }
    if (EqualsNoCase(property, "variable")) {
        // Null or undefined clears the name, and reading the property then gives null again. The
        // Vm is told in both cases.
        variable = value.IsNullish() ? std::string() : vm.ToText(value);
        vm.SetTextFieldVariable(this);
        return true;
    }
    for (const auto& f : kFieldFlags) {
        if (EqualsNoCase(property, f.name)) {
            this->*f.member = ToBoolean(value, vm.Version());
            vm.Changed();
            return true;
        }
    }
    if (EqualsNoCase(property, "type")) {
        // The comparison is exact, so any text other than "input" makes the field dynamic.
        editable = vm.ToText(value) == "input";
        return true;
    }
    if (EqualsNoCase(property, "autoSize")) {
        // true is short for "left" and false for "none". Other values are kept as text, without a
        // check against known modes.
        if (value.IsBoolean())
            autoSizeMode = value.boolean ? "left" : "none";
        else
            autoSizeMode = vm.ToText(value);
        // autoSize is derived from the mode, so the two must change together, and before FitText
        // is called on the field.
        autoSize = autoSizeMode != "none";
        vm.FitText(this);
        return true;
    }
    if (EqualsNoCase(property, "textColor")) {
        // The top byte is set to full, so the field's colour is opaque whatever the script puts
        // above the low 24 bits.
        textColour = 0xFF000000u | (ToUint32(vm.ToNumber(value)) & 0xFFFFFF);
        vm.Changed();
        return true;
    }
    if (EqualsNoCase(property, "maxChars")) {
        // Negative numbers become 0, which means no limit.
        maxChars = ClampToInt(vm.ToNumber(value), 0, 0x7FFFFFFF);
        return true;
    }
    return DisplayObject::SetSpecial(vm, property, value);
}

} // namespace standin
