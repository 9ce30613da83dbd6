// Where display objects are: their matrices up the tree, their bounds and what a point hits.
#include "standin/player/core/shape_geometry.h"
#include "standin/player/core/vm.h"

namespace standin {
namespace {

// Declared ahead because LocalBounds and ChildrenBounds call each other.
vt::swf::TwipsRect LocalBounds(Vm& vm, DisplayObject* o, int depth);

vt::swf::TwipsRect ChildrenBounds(Vm& vm, const std::map<int, DisplayObject*>& children, int depth) {
    vt::swf::TwipsRect r = EmptyRect();
    for (const auto& [d, child] : children)
        r = UnionRect(r, TransformRect(child->matrix, LocalBounds(vm, child, depth + 1)));
    return r;
}

// Bounds in the object's own coordinates, before its matrix, which the caller applies. Visibility
// is not looked at, so hidden children still widen their holder.
vt::swf::TwipsRect LocalBounds(Vm& vm, DisplayObject* o, int depth) {
    // Ends the recursion on very deep trees; what lies deeper adds nothing to the bounds.
    if (depth > 64) return EmptyRect();
    if (o->kind == ObjectKind::MovieClip) {
        auto* clip = static_cast<MovieClip*>(o);
        vt::swf::TwipsRect r = ChildrenBounds(vm, clip->children, depth);
        // A drawing that has styles but no edges yet does not count.
        if (clip->drawing && !clip->drawing->shape.edges.empty())
            r = UnionRect(r, clip->drawing->shape.bounds);
        return r;
    }
    if (o->kind == ObjectKind::Button) return ChildrenBounds(vm, static_cast<Button*>(o)->children, depth);
    if (o->kind == ObjectKind::TextField) return static_cast<TextField*>(o)->bounds;
    if (!o->def) return EmptyRect();
    if (const auto* shape = std::get_if<ShapeDef>(o->def)) return shape->shape.bounds;
    if (const auto* morph = std::get_if<MorphDef>(o->def)) {
        const auto& a = morph->start.bounds;
        const auto& b = morph->end.bounds;
        // Goes from the start edge to the end edge by the ratio: 100 and 200 at 0.25 give 125.
        auto mix = [&](std::int32_t x, std::int32_t y) {
            return static_cast<std::int32_t>(x + (y - x) * o->ratio);
        };
        return {mix(a.xmin, b.xmin), mix(a.xmax, b.xmax), mix(a.ymin, b.ymin), mix(a.ymax, b.ymax)};
    }
    if (const auto* text = std::get_if<TextDef>(o->def)) return TransformRect(text->matrix, text->bounds);
    return EmptyRect();
}

// Takes the point in the coordinates of the object's parent and undoes the object's own matrix, so
// each level hands its children a point they can treat the same way. An invisible object hides its
// whole subtree from the test.
bool ObjectHits(Vm& vm, DisplayObject* o, double x, double y, int depth) {
    if (depth > 64 || !o->visible) return false;
    const Matrix inv = o->matrix.Inverse();
    double lx = 0, ly = 0;
    inv.Apply(x, y, lx, ly);
    if (o->kind == ObjectKind::MovieClip) {
        auto* clip = static_cast<MovieClip*>(o);
        if (clip->drawing && ShapeContains(clip->drawing->shape, lx, ly)) return true;
        // Children with a clip depth are skipped, so they do not make their holder hit.
        for (auto it = clip->children.rbegin(); it != clip->children.rend(); ++it)
            if (it->second->clipDepth == 0 && ObjectHits(vm, it->second, lx, ly, depth + 1)) return true;
        return false;
    }
    if (o->kind == ObjectKind::Button) {
        auto* button = static_cast<Button*>(o);
        // A button is hit through its hit children, while its bounds come from its ordinary
        // children, so the two can cover different areas.
        for (DisplayObject* child : button->hitChildren)
            if (ObjectHits(vm, child, lx, ly, depth + 1)) return true;
        return false;
    }
    if (o->kind == ObjectKind::TextField) {
        const auto& b = static_cast<TextField*>(o)->bounds;
        return lx >= b.xmin && lx <= b.xmax && ly >= b.ymin && ly <= b.ymax;
    }
    if (!o->def) return false;
    if (const auto* shape = std::get_if<ShapeDef>(o->def)) return ShapeContains(shape->shape, lx, ly);
    if (const auto* morph = std::get_if<MorphDef>(o->def))
        return ShapeContains(InterpolateMorph(morph->start, morph->end, o->ratio), lx, ly);
    if (std::holds_alternative<TextDef>(*o->def)) {
        // Text is hit anywhere in its box, not just on the glyphs. The box already includes the
        // text's own matrix, and the point has had the object's matrix undone.
        const auto b = LocalBounds(vm, o, depth);
        return lx >= b.xmin && lx <= b.xmax && ly >= b.ymin && ly <= b.ymax;
    }
    return false;
}

} // namespace

Matrix Vm::WorldMatrix(const DisplayObject* object) const {
    Matrix m;
    int guard = 0;
    // The object's own matrix comes first and those of its holders follow outwards; the other
    // order would give a different place once anything is scaled or rotated. The guard ends the
    // walk after 256 steps.
    for (const DisplayObject* o = object; o && guard < 256; o = HolderOf(o), ++guard) m = m.Then(o->matrix);
    return m;
}

vt::swf::TwipsRect Vm::Bounds(DisplayObject* object, DisplayObject* space) {
    const vt::swf::TwipsRect local = LocalBounds(*this, object, 0);
    // An empty rectangle goes back untransformed, so callers can still tell it with IsEmpty.
    if (IsEmpty(local)) return local;
    if (space == object) return local;
    const Matrix toWorld = WorldMatrix(object);
    // A null space means world coordinates, so there is nothing to undo.
    const Matrix fromWorld = space ? WorldMatrix(space).Inverse() : Matrix{};
    return TransformRect(toWorld.Then(fromWorld), local);
}

bool Vm::HitTestPoint(DisplayObject* object, double x, double y, bool shape) {
    if (!shape) {
        const auto b = Bounds(object, nullptr);
        return x >= b.xmin && x <= b.xmax && y >= b.ymin && y <= b.ymax;
    }
    // Into the coordinates of the object's parent, where its own matrix applies.
    const DisplayObject* up = HolderOf(object);
    double px = x, py = y;
    // An object without a holder takes the point as it is, since its parent's coordinates are then
    // the world's.
    if (up) WorldMatrix(up).Inverse().Apply(x, y, px, py);
    return ObjectHits(*this, object, px, py, 0);
}

} // namespace standin
