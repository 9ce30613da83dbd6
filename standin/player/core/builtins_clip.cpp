// MovieClip, Button, TextField and TextFormat.
#include "standin/player/core/blend.h"
#include "standin/player/core/builtins.h"
#include "standin/player/core/shape_geometry.h"

#include <cmath>

namespace standin {
namespace {

// Null for anything but a clip, button or text field, so the setters and methods below can be
// called on any value. The kind must be tested before the cast, as the value may hold an object
// that is not on display at all.
DisplayObject* ThisDisplay(const Value& self) {
    if (!self.IsObject()) return nullptr;
    const ObjectKind k = self.object->kind;
    if (k != ObjectKind::MovieClip && k != ObjectKind::Button && k != ObjectKind::TextField) return nullptr;
    return static_cast<DisplayObject*>(self.object);
}

// A frame given as a number, a numeric string or a label; 1-based.
std::optional<int> FrameArgument(Vm& vm, MovieClip* clip, const Value& v) {
    if (v.IsNumber()) {
        // No frame at all, which makes gotoAndPlay and gotoAndStop leave the clip as it is.
        if (std::isnan(v.number)) return std::nullopt;
        return ClampToInt(v.number);
    }
    const std::string text = vm.ToText(v);
    const double n = TextToNumber(text, vm.Version());
    // Text that reads as a number wins over a label, so "12" means frame 12 even where a label has
    // that name.
    if (!std::isnan(n)) return ClampToInt(n);
    return vm.FindLabel(clip, text);
}

void CopyProperties(Vm& vm, const Value& from, Object* to) {
    // Lets callers pass an optional argument straight on: a missing one copies nothing.
    if (!from.IsObject()) return;
    for (const auto& name : vm.Keys(from.object)) vm.SetOn(to, name, vm.Get(from, name));
}

void Constructed(Vm& vm, MovieClip* clip) {
    const Value fn = vm.Get(Value::Obj(clip), "onConstruct");
    // Clips without a handler are skipped here. Callers copy the initial properties first, so the
    // handler can read them.
    if (fn.IsObject() && fn.object->kind == ObjectKind::Function)
        vm.CallMethod(Value::Obj(clip), "onConstruct", {});
}

// 20 twips make a pixel, so 30 twips give 1.5.
double Pixels(std::int32_t twips) {
    return twips / 20.0;
}

Value BoundsObject(Vm& vm, const vt::swf::TwipsRect& b, bool empty) {
    Object* o = vm.NewObject();
    // An empty box is reported inside out, with minimums above maximums, so a script that merges
    // several boxes by smallest and largest is not affected by it.
    const double big = 6710886.35;
    vm.SetOn(o, "xMin", Value::Number(empty ? big : Pixels(b.xmin)));
    vm.SetOn(o, "xMax", Value::Number(empty ? -big : Pixels(b.xmax)));
    vm.SetOn(o, "yMin", Value::Number(empty ? big : Pixels(b.ymin)));
    vm.SetOn(o, "yMax", Value::Number(empty ? -big : Pixels(b.ymax)));
    return Value::Obj(o);
}

Drawing& DrawingOf(MovieClip* clip) {
    // Made on first use, so a clip that was not drawn on carries no drawing. After clear the next
    // drawing call starts again here with a fresh pen and no styles.
    if (!clip->drawing) clip->drawing = std::make_unique<Drawing>();
    return *clip->drawing;
}

// A fill that starts where the pen is.
void StartFill(Drawing& d, FillStyle fill) {
    d.shape.fills.push_back(std::move(fill));
    // Kept as an index, since adding further fills may move the list in memory.
    d.fill = static_cast<int>(d.shape.fills.size()) - 1;
    d.filling = true;
    // CloseFill later draws back to this point.
    d.startX = d.penX;
    d.startY = d.penY;
}

std::uint32_t Colour(Vm& vm, std::span<const Value> args, std::size_t rgb, std::size_t alpha) {
    // Only the low 24 bits count, so an alpha put into the colour number is dropped; the alpha
    // comes from its own argument in percent.
    const std::uint32_t c = ToUint32(vm.ToNumber(Arg(args, rgb))) & 0xFFFFFF;
    double a = Arg(args, alpha).IsUndefined() ? 100 : vm.ToNumber(args[alpha]);
    // Must come before the clamp and cast below, because NaN would pass through the clamp and
    // converting it to an integer is undefined.
    if (std::isnan(a)) a = 100;
    // Half is added so that the cast rounds to nearest: 50 gives 127.5 + 0.5 = 128, and 100 gives
    // 255.5, cut to 255.
    const auto a8 = static_cast<std::uint32_t>(std::clamp(a, 0.0, 100.0) * 255 / 100 + 0.5);
    return a8 << 24 | c;
}

// Widens the bounds to whole twips around the point: 10.4 needs 10 to 11. The clamp stays well
// inside the integer range, which leaves room for the + 1.
void Grow(Drawing& d, double x, double y) {
    auto& b = d.shape.bounds;
    const auto ix = ClampToInt(std::floor(x), -1000000000, 1000000000);
    const auto iy = ClampToInt(std::floor(y), -1000000000, 1000000000);
    // The first point sets the box instead of widening it; otherwise the initial box would be
    // counted as part of the drawing.
    if (d.shape.edges.empty() && IsEmpty(b)) b = {ix, ix, iy, iy};
    b.xmin = std::min(b.xmin, ix);
    b.xmax = std::max(b.xmax, ix + 1);
    b.ymin = std::min(b.ymin, iy);
    b.ymax = std::max(b.ymax, iy + 1);
}

void AddEdge(Drawing& d, double cx, double cy, double x, double y, bool curved) {
    // Past the limit the edge is dropped and the pen stays where it was.
    if (d.shape.edges.size() >= kMaxShapeEdges) return;
    ShapeEdge e;
    e.x0 = d.penX;
    e.y0 = d.penY;
    e.cx = cx;
    e.cy = cy;
    e.x1 = x;
    e.y1 = y;
    e.curved = curved;
    // Each edge records the fill and line in force when it was drawn, with -1 for none, so later
    // style changes leave it alone.
    e.fill1 = d.filling ? d.fill : -1;
    e.line = d.line;
    const double half = d.line >= 0 ? d.shape.lines[static_cast<std::size_t>(d.line)].width / 2 : 0;
    Grow(d, d.penX - half, d.penY - half);
    Grow(d, x + half, y + half);
    // A quadratic curve stays within the triangle of its ends and control point, so taking in the
    // control point covers it, sometimes with room to spare.
    if (curved) Grow(d, cx, cy);
    // Added after the calls to Grow, which take an empty edge list as the sign of the first point.
    d.shape.edges.push_back(e);
    d.penX = x;
    d.penY = y;
}

// Draws the missing side of an open fill. After lines from (0, 0) to (100, 0) and (100, 100) it
// adds the edge back to (0, 0); with the pen already at the start it adds nothing.
void CloseFill(Drawing& d) {
    if (d.filling && (d.penX != d.startX || d.penY != d.startY)) {
        const int line = d.line;
        // The closing edge bounds the fill but shows no stroke, so the line is switched off for it
        // and put back afterwards.
        d.line = -1;
        AddEdge(d, 0, 0, d.startX, d.startY, false);
        d.line = line;
    }
}

} // namespace

void InstallMovieClipClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::MovieClip)) return;
    Object* mc = vm.movieClipProto;
    // Does nothing itself: clips come into being through the Vm, as in attachMovie and
    // createEmptyMovieClip below.
    auto* ctor = vm.NewNative("MovieClip",
                              [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    vm.movieClipCtor = ctor;
    ctor->properties.FindOrAdd("prototype") = {Value::Obj(mc), nullptr, nullptr, kDontEnum};
    mc->properties.FindOrAdd("constructor") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd("MovieClip") = {Value::Obj(ctor), nullptr, nullptr, kDontEnum};
    Constant(mc, "enabled", Value::Bool(true));
    // blendMode reads as the mode's name and takes a name or the stored number.
    auto* blendGet = vm.NewNative("", [](Vm&, const Value& self, std::span<const Value>) {
        DisplayObject* d = ThisDisplay(self);
        return d ? Value::String(BlendModeName(BlendModeOf(d->blendMode))) : Value::Undefined();
    });
    auto* blendSet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value> args) {
        DisplayObject* d = ThisDisplay(self);
        const Value v = Arg(args, 0);
        if (!d) return Value::Undefined();
        BlendMode mode = BlendMode::Normal;
        // An unknown name leaves the mode as it was, and so does a value that is neither string
        // nor number. An unknown number is accepted and becomes normal.
        const bool known = v.IsString() ? BlendModeNamed(machine.ToText(v), mode) : v.IsNumber();
        if (known) {
            if (v.IsNumber()) mode = BlendModeOf(ClampToInt(v.number));
            d->blendMode = static_cast<std::uint8_t>(mode);
            machine.Changed();
        }
        return Value::Undefined();
    });
    // The value slot stays undefined because reads and writes go through the two natives.
    mc->properties.FindOrAdd("blendMode") = {Value::Undefined(), blendGet, blendSet, kDontEnum};
    // transform (version 8): a new flash.geom.Transform of the clip; setting one takes its colour.
    if (vm.Version() >= 8) {
        auto* transformGet = vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value>) {
            DisplayObject* d = ThisDisplay(self);
            return d ? NewTransform(machine, d) : Value::Undefined();
        });
        auto* transformSet =
            vm.NewNative("", [](Vm& machine, const Value& self, std::span<const Value> args) {
                // Any object with a colorTransform will do; assigning something else is ignored.
                if (DisplayObject* d = ThisDisplay(self); d && Arg(args, 0).IsObject())
                    SetColourFrom(machine, d, machine.Get(args[0], "colorTransform"));
                return Value::Undefined();
            });
        mc->properties.FindOrAdd("transform") = {Value::Undefined(), transformGet, transformSet, kDontEnum};
    }

    // Methods newer than the movie's version are not there for it.
    auto clipMethod = [&](const std::string& name,
                          std::function<Value(Vm&, MovieClip*, std::span<const Value>)> f, int since = 0) {
        if (vm.Version() < since) return;
        // The function is captured by value because the method outlives this installer. The body
        // runs only with a real clip, so the lambdas below use theirs without a check.
        vm.Method(mc, name, [f](Vm& machine, const Value& self, std::span<const Value> args) {
            MovieClip* clip = ThisClip(self);
            if (!clip) return Value::Undefined();
            return f(machine, clip, args);
        });
    };
    clipMethod("play", [](Vm&, MovieClip* c, std::span<const Value>) {
        c->playing = true;
        return Value::Undefined();
    });
    clipMethod("stop", [](Vm&, MovieClip* c, std::span<const Value>) {
        c->playing = false;
        return Value::Undefined();
    });
    clipMethod("nextFrame", [](Vm& machine, MovieClip* c, std::span<const Value>) {
        // The false means stop at the new frame, as gotoAndStop does; gotoAndPlay passes true.
        machine.GotoFrame(c, c->current + 1, false);
        return Value::Undefined();
    });
    clipMethod("prevFrame", [](Vm& machine, MovieClip* c, std::span<const Value>) {
        machine.GotoFrame(c, c->current - 1, false);
        return Value::Undefined();
    });
    clipMethod("gotoAndPlay", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        if (const auto f = FrameArgument(machine, c, Arg(args, 0))) machine.GotoFrame(c, *f, true);
        return Value::Undefined();
    });
    clipMethod("gotoAndStop", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        if (const auto f = FrameArgument(machine, c, Arg(args, 0))) machine.GotoFrame(c, *f, false);
        return Value::Undefined();
    });
    clipMethod(
        "getDepth", [](Vm&, MovieClip* c, std::span<const Value>) { return Value::Number(c->depth); }, 6);
    clipMethod(
        "getNextHighestDepth",
        [](Vm& machine, MovieClip* c, std::span<const Value>) {
            // Timeline children can sit at negative depths, so the answer is raised to 0 when they
            // are the highest.
            return Value::Number(std::max(0, machine.NextHighestDepth(c)));
        },
        7);
    clipMethod(
        "getInstanceAtDepth",
        [](Vm& machine, MovieClip* c, std::span<const Value> args) {
            const double d = machine.ToNumber(Arg(args, 0));
            if (std::isnan(d)) return Value::Undefined();
            const auto it = c->children.find(ClampToInt(d));
            // Plain shapes occupy depths too but are not handed to scripts, so their depth reads
            // as undefined.
            if (it == c->children.end() || it->second->kind == ObjectKind::Shape) return Value::Undefined();
            return Value::Obj(it->second);
        },
        7);
    clipMethod("swapDepths", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        const Value target = Arg(args, 0);
        if (target.IsObject() && target.object->kind == ObjectKind::MovieClip) {
            auto* other = static_cast<MovieClip*>(target.object);
            // Depths only compare within one parent, so a clip from elsewhere is ignored. A target
            // that is not a clip is taken as a depth number instead.
            if (other->parent == c->parent) machine.SwapDepths(c, other->depth);
        } else {
            const double d = machine.ToNumber(target);
            if (!std::isnan(d)) machine.SwapDepths(c, ClampToInt(d));
        }
        return Value::Undefined();
    });
    clipMethod("removeMovieClip", [](Vm& machine, MovieClip* c, std::span<const Value>) {
        // Clips at negative depths, at or above the upper bound, or without a parent are left in
        // place without any report.
        if (c->depth >= 0 && c->depth < 2130690045 && c->parent) machine.RemoveObject(c);
        return Value::Undefined();
    });
    clipMethod("duplicateMovieClip", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        const std::string name = machine.ToText(Arg(args, 0));
        const int depth = ClampToInt(machine.ToNumber(Arg(args, 1)));
        DisplayObject* copy = machine.Duplicate(c, name, depth);
        if (!copy) return Value::Undefined();
        // Comes before Constructed so that onConstruct finds the initial properties set.
        CopyProperties(machine, Arg(args, 2), copy);
        Constructed(machine, static_cast<MovieClip*>(copy));
        return Value::Obj(copy);
    });
    clipMethod("attachMovie", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        const std::string id = machine.ToText(Arg(args, 0));
        const std::string name = machine.ToText(Arg(args, 1));
        const int depth = ClampToInt(machine.ToNumber(Arg(args, 2)));
        const auto& exports = machine.GetMovie().exports;
        std::optional<std::uint16_t> character;
        // Names are matched without regard to case and the search does not stop at a match, so of
        // several that fit the last one counts.
        for (const auto& [n, ch] : exports)
            if (EqualsNoCase(n, id)) character = ch;
        if (!character) return Value::Undefined();
        const Character* def = machine.GetMovie().Find(*character);
        // Only sprites can be attached; an export of another kind gives undefined and nothing is
        // created.
        const auto* sprite = def ? std::get_if<SpriteDef>(def) : nullptr;
        if (!sprite) return Value::Undefined();
        MovieClip* clip = machine.CreateClip(c, name, depth, *character, sprite);
        if (!clip) return Value::Undefined();
        // From version 7 what the first frame holds is there when the initial properties are set
        // (so that _width can scale it); before, the properties come first and find the clip empty.
        const bool placeFirst = machine.Version() >= 7;
        if (placeFirst) machine.PlaceFirstFrame(clip);
        CopyProperties(machine, Arg(args, 3), clip);
        if (!placeFirst) machine.PlaceFirstFrame(clip);
        // A prototype other than the standard one means the clip has a class of its own. Its
        // constructor runs on the finished clip, after the initial properties, then onConstruct
        // follows and ClipLoaded comes last.
        if (clip->proto != machine.movieClipProto) {
            const Value constructor = machine.Get(Value::Obj(clip->proto), "constructor");
            if (constructor.IsObject()) machine.CallWithHome(constructor, Value::Obj(clip), {}, clip->proto);
        }
        Constructed(machine, clip);
        machine.ClipLoaded(clip);
        return Value::Obj(clip);
    });
    clipMethod(
        "createEmptyMovieClip",
        [](Vm& machine, MovieClip* c, std::span<const Value> args) {
            const std::string name = machine.ToText(Arg(args, 0));
            const int depth = ClampToInt(machine.ToNumber(Arg(args, 1)));
            // No character and no sprite definition, so the clip starts without frames to place.
            MovieClip* clip = machine.CreateClip(c, name, depth, 0, nullptr);
            if (!clip) return Value::Undefined();
            Constructed(machine, clip);
            return Value::Obj(clip);
        },
        6);
    clipMethod(
        "createTextField",
        [](Vm& machine, MovieClip* c, std::span<const Value> args) {
            const std::string name = machine.ToText(Arg(args, 0));
            const int depth = ClampToInt(machine.ToNumber(Arg(args, 1)));
            auto twips = [&](std::size_t i) {
                const double v = machine.ToNumber(Arg(args, i));
                // Pixels to twips, so 12.5 becomes 250, and NaN becomes 0. The clamp to 1e8 also
                // keeps the sums x + w and y + h below within 32 bits.
                return static_cast<std::int32_t>(std::isnan(v) ? 0 : std::clamp(v * 20, -1e8, 1e8));
            };
            const std::int32_t x = twips(2), y = twips(3), w = twips(4), h = twips(5);
            // The rectangle lists both x edges before both y edges.
            TextField* field = machine.CreateTextField(c, name, depth, {x, x + w, y, y + h});
            if (!field) return Value::Undefined();
            // Scripts before version 8 get undefined although the field was made; they reach it by
            // its name.
            return machine.Version() >= 8 ? Value::Obj(field) : Value::Undefined();
        },
        6);
    auto bounds = [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        // Without a clip as target the box is in the clip's own coordinates, which leaves its own
        // matrix out.
        DisplayObject* space = c;
        const Value target = Arg(args, 0);
        if (target.IsObject() && target.object->kind == ObjectKind::MovieClip)
            space = static_cast<DisplayObject*>(target.object);
        const auto b = machine.Bounds(c, space);
        return BoundsObject(machine, b, IsEmpty(b));
    };
    clipMethod("getBounds", bounds);
    clipMethod("getRect", bounds);
    clipMethod("hitTest", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        const Value first = Arg(args, 0);
        if (first.IsObject() && ThisDisplay(first)) {
            // Against another display object only the boxes are compared, both in world
            // coordinates; boxes that merely touch count as a hit.
            const auto a = machine.Bounds(c, nullptr);
            const auto b = machine.Bounds(static_cast<DisplayObject*>(first.object), nullptr);
            return Value::Bool(a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax);
        }
        const double x = machine.ToNumber(first) * 20, y = machine.ToNumber(Arg(args, 1)) * 20;
        if (std::isnan(x) || std::isnan(y)) return Value::Bool(false);
        // Here x and y are world twips. The third argument chooses between the real outlines and
        // the box.
        return Value::Bool(machine.HitTestPoint(c, x, y, ToBoolean(Arg(args, 2), machine.Version())));
    });
    auto convert = [](bool toGlobal) {
        return [toGlobal](Vm& machine, MovieClip* c, std::span<const Value> args) {
            const Value point = Arg(args, 0);
            if (!point.IsObject()) return Value::Undefined();
            // Both coordinates are read before either is written, because the result goes back
            // into the same point object and the method itself returns undefined.
            const double x = machine.ToNumber(machine.Get(point, "x")) * 20,
                         y = machine.ToNumber(machine.Get(point, "y")) * 20;
            Matrix m = machine.WorldMatrix(c);
            // For a clip moved 10 pixels right, local x 5 is 100 twips and becomes 300, or 15
            // pixels; the inverse takes 15 back to 5.
            if (!toGlobal) m = m.Inverse();
            double ox = 0, oy = 0;
            m.Apply(x, y, ox, oy);
            machine.SetOn(point.object, "x", Value::Number(ox / 20));
            machine.SetOn(point.object, "y", Value::Number(oy / 20));
            return Value::Undefined();
        };
    };
    clipMethod("localToGlobal", convert(true));
    clipMethod("globalToLocal", convert(false));
    // Gives the same number as getBytesTotal, so a script that waits for loading to finish can go
    // on at once.
    clipMethod("getBytesLoaded", [](Vm& machine, MovieClip*, std::span<const Value>) {
        return Value::Number(static_cast<double>(machine.GetMovie().data->size() + 8));
    });
    clipMethod("getBytesTotal", [](Vm& machine, MovieClip*, std::span<const Value>) {
        return Value::Number(static_cast<double>(machine.GetMovie().data->size() + 8));
    });
    clipMethod(
        "getSWFVersion",
        [](Vm& machine, MovieClip*, std::span<const Value>) { return Value::Number(machine.Version()); }, 7);
    clipMethod(
        "setMask",
        [](Vm& machine, MovieClip* c, std::span<const Value> args) {
            const Value m = Arg(args, 0);
            // The old mask is released before the new one is marked, so setting the same mask
            // again leaves it marked. An argument that is no display object just removes the mask.
            if (c->maskedBy) c->maskedBy->usedAsMask = false;
            c->maskedBy = ThisDisplay(m);
            if (c->maskedBy) c->maskedBy->usedAsMask = true;
            machine.Changed();
            return Value::Bool(true);
        },
        6);
    // Present so that a call is reported and gives undefined instead of finding no method.
    for (const char* name : {"loadMovie", "unloadMovie", "loadVariables", "startDrag", "stopDrag", "getURL",
                             "attachAudio", "nextScene", "prevScene"}) {
        const std::string n = name;
        clipMethod(n, [n](Vm& machine, MovieClip*, std::span<const Value>) {
            machine.Report("MovieClip." + n + " does nothing in the stand-in");
            return Value::Undefined();
        });
    }
    // The drawing methods, from version 6; coordinates in pixels.
    if (vm.Version() < 6) return;
    clipMethod("clear", [](Vm& machine, MovieClip* c, std::span<const Value>) {
        // Drops the edges together with the pen position, the line and the open fill.
        c->drawing.reset();
        machine.Changed();
        return Value::Undefined();
    });
    clipMethod("lineStyle", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        // Without a width, edges drawn from here on have no line; earlier ones keep theirs.
        if (Arg(args, 0).IsUndefined()) {
            d.line = -1;
            return Value::Undefined();
        }
        LineStyle line;
        const double w = machine.ToNumber(args[0]);
        // Widths run from 0 to 255 pixels and are kept in twips, so 2 becomes 40.
        line.width = std::isnan(w) ? 0 : std::clamp(w, 0.0, 255.0) * 20;
        line.argb = Colour(machine, args, 1, 2);
        // Each call adds a style instead of changing the last one, because edges already drawn
        // refer to theirs by index.
        d.shape.lines.push_back(line);
        d.line = static_cast<int>(d.shape.lines.size()) - 1;
        return Value::Undefined();
    });
    clipMethod("beginFill", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        // Must come before the new fill is set up, since the closing edge belongs to the old fill
        // and its starting point.
        CloseFill(d);
        if (Arg(args, 0).IsUndefined()) {
            d.filling = false;
            return Value::Undefined();
        }
        FillStyle fill;
        fill.argb = Colour(machine, args, 0, 1);
        StartFill(d, std::move(fill));
        return Value::Undefined();
    });
    clipMethod("beginGradientFill", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        CloseFill(d);
        FillStyle fill;
        const std::string type = machine.ToText(Arg(args, 0));
        if (type != "linear" && type != "radial") {
            // An unknown type still closes the previous fill, and the edges that follow have none.
            d.filling = false;
            return Value::Undefined();
        }
        fill.type = type == "radial" ? FillStyle::Type::Radial : FillStyle::Type::Linear;
        const Value colours = Arg(args, 1), alphas = Arg(args, 2), ratios = Arg(args, 3),
                    matrix = Arg(args, 4);
        // The lists may be any objects with a length and numbered members.
        auto element = [&](const Value& list, std::size_t i) {
            if (!list.IsObject()) return Value::Undefined();
            return machine.Get(list, std::to_string(i));
        };
        auto length = [&](const Value& list) {
            // Anything without a usable length counts as empty, so the gradient then has no stops.
            if (!list.IsObject()) return 0.0;
            const double n = machine.ToNumber(machine.Get(list, "length"));
            return std::isnan(n) || n < 0 ? 0.0 : n;
        };
        // The shortest list decides, with 15 as the most: lengths 3, 2 and 3 give two stops.
        const auto n =
            static_cast<std::size_t>(std::min({length(colours), length(alphas), length(ratios), 15.0}));
        for (std::size_t i = 0; i < n; ++i) {
            GradientStop stop;
            // Paired up as if they were arguments, so Colour treats a stop as it does a plain
            // fill; an undefined alpha means 100.
            const Value parts[2] = {element(colours, i), element(alphas, i)};
            stop.argb = Colour(machine, parts, 0, 1);
            // Clamped before it is narrowed to a byte, since 300 would otherwise wrap to 44.
            stop.ratio = static_cast<std::uint8_t>(ClampToInt(machine.ToNumber(element(ratios, i)), 0, 255));
            fill.stops.push_back(stop);
        }
        // Without a matrix object the fill keeps its default matrix.
        if (matrix.IsObject()) {
            const auto num = [&](const char* k) { return machine.ToNumber(machine.Get(matrix, k)); };
            if (machine.ToText(machine.Get(matrix, "matrixType")) == "box") {
                const double w = num("w") * 20, h = num("h") * 20, x = num("x") * 20, y = num("y") * 20,
                             r = num("r");
                // Scales the gradient square of 32768 units to the box: 100 pixels are 2000 twips,
                // a factor of about 0.061. The angle r is in radians.
                const double sx = w / 32768, sy = h / 32768;
                fill.matrix.a = sx * std::cos(r);
                fill.matrix.b = sx * std::sin(r);
                fill.matrix.c = -sy * std::sin(r);
                fill.matrix.d = sy * std::cos(r);
                // The gradient square is centred on its origin, so it is moved to the middle of
                // the box: x 10 and w 100 give 200 + 1000 = 1200 twips.
                fill.matrix.tx = x + w / 2;
                fill.matrix.ty = y + h / 2;
            } else {
                // a..i in pixels, applied to a gradient one unit wide: the gradient square
                // (32768 units) shrinks to it, then to twips.
                const double k = 20.0 / 32768;
                fill.matrix.a = num("a") * k;
                fill.matrix.b = num("b") * k;
                // The script's matrix has three columns to a row, so its d and e are the second
                // row here and g and h the translation. The translation is a distance in pixels
                // and takes only the factor 20.
                fill.matrix.c = num("d") * k;
                fill.matrix.d = num("e") * k;
                fill.matrix.tx = num("g") * 20;
                fill.matrix.ty = num("h") * 20;
            }
        }
        StartFill(d, std::move(fill));
        return Value::Undefined();
    });
    clipMethod("endFill", [](Vm& machine, MovieClip* c, std::span<const Value>) {
        Drawing& d = DrawingOf(c);
        // Has to run while filling is still set, as CloseFill does nothing otherwise.
        CloseFill(d);
        d.filling = false;
        machine.Changed();
        return Value::Undefined();
    });
    clipMethod("moveTo", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        // Closes the outline at its old start before the start is moved. The fill stays in force,
        // so one fill can hold several outlines, each closed at its own start.
        CloseFill(d);
        d.penX = d.startX = machine.ToNumber(Arg(args, 0)) * 20;
        d.penY = d.startY = machine.ToNumber(Arg(args, 1)) * 20;
        return Value::Undefined();
    });
    clipMethod("lineTo", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        // The control point is given as zeros, which a straight edge does not use.
        AddEdge(d, 0, 0, machine.ToNumber(Arg(args, 0)) * 20, machine.ToNumber(Arg(args, 1)) * 20, false);
        machine.Changed();
        return Value::Undefined();
    });
    clipMethod("curveTo", [](Vm& machine, MovieClip* c, std::span<const Value> args) {
        Drawing& d = DrawingOf(c);
        // The control point comes first and the end point second.
        AddEdge(d, machine.ToNumber(Arg(args, 0)) * 20, machine.ToNumber(Arg(args, 1)) * 20,
                machine.ToNumber(Arg(args, 2)) * 20, machine.ToNumber(Arg(args, 3)) * 20, true);
        machine.Changed();
        return Value::Undefined();
    });
}

void InstallButtonClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::Button)) return;

    // Button
    Object* bp = vm.buttonProto;
    auto* buttonCtor =
        vm.NewNative("Button", [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    buttonCtor->properties.FindOrAdd("prototype") = {Value::Obj(bp), nullptr, nullptr, kDontEnum};
    bp->properties.FindOrAdd("constructor") = {Value::Obj(buttonCtor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd("Button") = {Value::Obj(buttonCtor), nullptr, nullptr, kDontEnum};
    vm.Method(bp, "getDepth", [](Vm&, const Value& self, std::span<const Value>) {
        DisplayObject* d = ThisDisplay(self);
        return d ? Value::Number(d->depth) : Value::Undefined();
    });
    // Sits on the prototype as the default for buttons that have no value of their own.
    Constant(bp, "enabled", Value::Bool(true));
}

void InstallTextFieldClass(Vm& vm) {
    if (!FirstInstall(vm, Builtin::TextField)) return;

    // TextField and TextFormat
    Object* tp = vm.textFieldProto;
    auto* fieldCtor = vm.NewNative(
        "TextField", [](Vm&, const Value&, std::span<const Value>) { return Value::Undefined(); });
    fieldCtor->properties.FindOrAdd("prototype") = {Value::Obj(tp), nullptr, nullptr, kDontEnum};
    tp->properties.FindOrAdd("constructor") = {Value::Obj(fieldCtor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd("TextField") = {Value::Obj(fieldCtor), nullptr, nullptr, kDontEnum};
    vm.Method(tp, "getDepth", [](Vm&, const Value& self, std::span<const Value>) {
        DisplayObject* d = ThisDisplay(self);
        return d ? Value::Number(d->depth) : Value::Undefined();
    });
    vm.Method(tp, "removeTextField", [](Vm& machine, const Value& self, std::span<const Value>) {
        DisplayObject* d = ThisDisplay(self);
        // As with removeMovieClip, an object at a negative depth stays.
        if (d && d->depth >= 0) machine.RemoveObject(d);
        return Value::Undefined();
    });
    vm.Method(tp, "replaceSel", [](Vm& machine, const Value& self, std::span<const Value> args) {
        DisplayObject* d = ThisDisplay(self);
        if (d && d->kind == ObjectKind::TextField) {
            auto* f = static_cast<TextField*>(d);
            f->text += machine.ToText(Arg(args, 0));
            machine.TextChanged(f);
        }
        return Value::Undefined();
    });
    Object* formatProto = vm.NewObject();
    auto* formatCtor =
        vm.NewNative("TextFormat", [](Vm& machine, const Value& self, std::span<const Value> args) {
            if (!self.IsObject()) return Value::Undefined();
            static const char* const names[] = {"font",        "size",   "color",  "bold",  "italic",
                                                "underline",   "url",    "target", "align", "leftMargin",
                                                "rightMargin", "indent", "leading"};
            // Arguments are matched to names by position. Two arguments set font and size and
            // leave the other eleven null, which setTextFormat takes as no change.
            for (std::size_t i = 0; i < std::size(names); ++i)
                machine.SetOn(self.object, names[i], i < args.size() ? args[i] : Value::Null());
            return Value::Undefined();
        });
    formatCtor->properties.FindOrAdd("prototype") = {Value::Obj(formatProto), nullptr, nullptr, kDontEnum};
    formatProto->properties.FindOrAdd("constructor") = {Value::Obj(formatCtor), nullptr, nullptr, kDontEnum};
    vm.global->properties.FindOrAdd("TextFormat") = {Value::Obj(formatCtor), nullptr, nullptr, kDontEnum};
    // Builds the format from the field on the first call and keeps it, so later calls return the
    // same object. A script's changes to it reach the field only through setTextFormat. The
    // constructor is captured, so replacing the global TextFormat does not affect this.
    auto getFormat = [formatCtor](Vm& machine, const Value& self, std::span<const Value>) {
        DisplayObject* d = ThisDisplay(self);
        if (!d || d->kind != ObjectKind::TextField) return Value::Undefined();
        auto* f = static_cast<TextField*>(d);
        if (!f->textFormat) {
            const Value made = machine.Construct(Value::Obj(formatCtor), {});
            f->textFormat = made.IsObject() ? made.object : nullptr;
            if (f->textFormat) {
                // Heights are stored in twips, so 240 reads as size 12.
                machine.SetOn(f->textFormat, "size", Value::Number(f->height / 20));
                machine.SetOn(f->textFormat, "color", Value::Number(f->textColour & 0xFFFFFF));
                machine.SetOn(f->textFormat, "font",
                              Value::String(f->fontName.empty() ? kDefaultFont : f->fontName));
                machine.SetOn(f->textFormat, "bold", Value::Bool(f->bold));
                machine.SetOn(f->textFormat, "italic", Value::Bool(f->italic));
                static const char* const aligns[] = {"left", "right", "center", "justify"};
                // The mask keeps the index within the four names.
                machine.SetOn(f->textFormat, "align", Value::String(aligns[f->align & 3]));
                machine.SetOn(f->textFormat, "leading", Value::Number(f->leading / 20));
            }
        }
        return Value::Obj(f->textFormat);
    };
    vm.Method(tp, "getTextFormat", getFormat);
    vm.Method(tp, "getNewTextFormat", getFormat);
    auto setFormat = [](Vm& machine, const Value& self, std::span<const Value> args) {
        DisplayObject* d = ThisDisplay(self);
        // The format is the last argument, so any indices given before it are ignored and the
        // whole field changes.
        const Value format = args.empty() ? Value::Undefined() : args.back();
        if (!d || d->kind != ObjectKind::TextField || !format.IsObject()) return Value::Undefined();
        auto* f = static_cast<TextField*>(d);
        const Value size = machine.Get(format, "size");
        // Only a number counts, so a null or undefined size leaves the height alone. The
        // properties below follow the same pattern, each with its own type.
        if (size.IsNumber()) f->height = size.number * 20;
        const Value colour = machine.Get(format, "color");
        // A format carries no alpha, so the text becomes fully opaque.
        if (colour.IsNumber()) f->textColour = 0xFF000000u | (ToUint32(colour.number) & 0xFFFFFF);
        const Value font = machine.Get(format, "font");
        if (font.IsString()) f->fontName = machine.ToText(font);
        for (const auto& [name, member] :
             {std::pair{"bold", &TextField::bold}, std::pair{"italic", &TextField::italic}}) {
            const Value flag = machine.Get(format, name);
            // Null and undefined leave the flag; false turns it off, which is why this is not a
            // plain truth test.
            if (!flag.IsNullish()) f->*member = ToBoolean(flag, machine.Version());
        }
        const Value align = machine.Get(format, "align");
        if (align.IsString()) {
            const std::string a = machine.ToText(align);
            static const char* const aligns[] = {"left", "right", "center", "justify"};
            // The index is what is stored, so this order must match the list in getFormat. An
            // unknown name changes nothing.
            for (int i = 0; i < 4; ++i)
                if (EqualsNoCase(a, aligns[i])) f->align = i;
        }
        const Value leading = machine.Get(format, "leading");
        // Infinite and NaN values are ignored, and the rest is clamped and then turned into twips.
        if (leading.IsNumber() && std::isfinite(leading.number))
            f->leading = std::clamp(leading.number, -1e6, 1e6) * 20;
        // Needed only when getTextFormat has already made its object; otherwise that object is
        // later built from the fields set above. When the script passes back that same object
        // there is nothing to copy.
        if (f->textFormat && f->textFormat != format.object) {
            // What getTextFormat gives next shows the change.
            for (const char* name : {"font", "size", "color", "bold", "italic", "align", "leading"}) {
                const Value v = machine.Get(format, name);
                if (!v.IsNullish()) machine.SetOn(f->textFormat, name, v);
            }
        }
        machine.Changed();
        return Value::Undefined();
    };
    // A field has a single format for its whole text, so setting it for existing text and for new
    // text is the same operation.
    vm.Method(tp, "setTextFormat", setFormat);
    vm.Method(tp, "setNewTextFormat", setFormat);
}

} // namespace standin
