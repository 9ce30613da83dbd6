/*
 * Draws the current display tree of a movie into a 32-bit pixel surface. RenderStage limits
 * drawing to the visible part of the surface, fills the background, turns stage twips into pixels
 * with MapStage and hands the root object to a Renderer. The Renderer descends recursively,
 * combining each object's matrix and colour with its parent's, until it reaches shapes or text.
 * Outlines go as edges to one shared rasterizer, and the spans it yields are either painted on the
 * current target or added up in a mask that limits later painting. Edges are charged to a
 * per-frame budget, and once it runs out no further shape is started.
 */
#include "standin/player/core/stage_renderer.h"

#include "standin/player/core/blend.h"
#include "standin/player/core/paint.h"
#include "standin/player/core/rasterizer.h"
#include "standin/player/core/text_layout.h"
#include "standin/player/core/vm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace standin {
namespace {

// Nested clips deeper than this are not drawn.
constexpr int kMaxDrawDepth = 64;

// A coverage buffer over the surface's rows clip.top..clip.bottom, one float a pixel.
struct Mask {
    // Rows are as wide as the whole surface, so a surface x indexes a row directly and just y
    // needs shifting by top.
    int top = 0, width = 0;
    std::vector<float> values;
    PixelRect covered{0, 0, 0, 0}; // the pixels given any coverage (empty: none)
    // Grows the covered box to hold the pixels x0..x1-1 of row y. The first run replaces the empty
    // box, since a minimum taken with its zeros would pin left and top to 0. Cover(10, 5, 9) gives
    // columns 5..9 and rows 10..11, ends excluded; Cover(12, 3, 6) then widens that to columns
    // 3..9 and rows 10..13.
    void Cover(int y, int x0, int x1) {
        if (covered.left >= covered.right) {
            covered = {x0, y, x1, y + 1};
            return;
        }
        covered.left = std::min(covered.left, x0);
        covered.right = std::max(covered.right, x1);
        covered.top = std::min(covered.top, y);
        covered.bottom = std::max(covered.bottom, y + 1);
    }
    float* Row(int y) { return values.data() + static_cast<std::ptrdiff_t>(y - top) * width; }
    const float* Row(int y) const { return values.data() + static_cast<std::ptrdiff_t>(y - top) * width; }
};

// Layers inside layers deeper than this are drawn as if their objects blended normally.
constexpr int kMaxLayers = 4;

// Where drawing goes: rows of the surface, or of a layer of premultiplied pixels as wide as the
// surface over some of its rows.
struct Target {
    std::uint32_t* base = nullptr; // the row `top`
    // Counted in pixels, not bytes. It may be negative, as RenderStage checks just its magnitude
    // against the width.
    std::ptrdiff_t stride = 0;
    int top = 0;
    // Passed on to Paint::Row and BlendPixel, which have to know whether the pixels beneath are a
    // layer's or the surface's own.
    bool layer = false;
    std::uint32_t* Row(int y) const { return base + static_cast<std::ptrdiff_t>(y - top) * stride; }
};

// One Renderer serves one frame. Its clip, target, layer count and mask stack describe where
// drawing goes at this moment, and a method that changes them for its children puts them back
// before it returns. Coordinates stay those of the surface throughout, on layers and in masks too,
// so clips and masks remain usable when the target changes.
class Renderer {
public:
    Renderer(Vm& vm, Surface& surface, const PixelRect& clip) : vm_(vm), surface_(surface), clip_(clip) {
        target_.base = surface.pixels + static_cast<std::ptrdiff_t>(clip.top) * surface.stride;
        target_.stride = surface.stride;
        target_.top = clip.top;
    }

    // Entry point for the root and for each child. An object used as a mask is skipped here
    // because it contributes through MaskOf instead, when the object it masks is drawn.
    void Draw(DisplayObject* o, const Matrix& parent, const ColourTransform& colour, int depth) {
        if (depth > kMaxDrawDepth || !o->visible || o->usedAsMask) return;
        const Matrix m = o->matrix.Then(parent);
        const ColourTransform c = o->colour.Then(colour);
        const BlendMode mode = BlendModeOf(o->blendMode);
        // Once kMaxLayers layers are open, the object falls through to DrawMasked and is painted
        // straight onto the current target.
        if (mode != BlendMode::Normal && layers_ < kMaxLayers) {
            DrawOnLayer(o, m, c, depth, mode);
            return;
        }
        DrawMasked(o, m, c, depth);
    }

    // Must be the same matrix that Draw gets for the root: DrawMasked uses it to place masks that
    // are found by reference instead of by descending the tree.
    void SetStage(const Matrix& stage) { stage_ = stage; }
    bool OutOfEdges() const { return outOfEdges_; }

private:
    // The object drawn on a layer of its own, which is then blended onto what lies below.
    void DrawOnLayer(DisplayObject* o, const Matrix& m, const ColourTransform& c, int depth, BlendMode mode) {
        // The bounds are in the object's own space, as m is applied to them afterwards. A minimum
        // beyond the maximum means there is nothing to draw.
        const auto local = vm_.Bounds(o, o);
        if (local.xmin > local.xmax || local.ymin > local.ymax) return;
        // Lines reach a little past the bounds.
        constexpr int kPad = 8;
        PixelRect box = PixelBox(local, m);
        box.left = std::max(clip_.left, box.left - kPad);
        box.top = std::max(clip_.top, box.top - kPad);
        box.right = std::min(clip_.right, box.right + kPad);
        box.bottom = std::min(clip_.bottom, box.bottom + kPad);
        if (box.left >= box.right || box.top >= box.bottom) return;
        // As wide as the surface so that x needs no shift, but only as tall as the box. The zeros
        // are fully transparent pixels, which also mark what was not drawn on.
        std::vector<std::uint32_t> pixels(
            static_cast<std::size_t>(surface_.width) * static_cast<std::size_t>(box.bottom - box.top), 0);
        const Target below = target_;
        const PixelRect outer = clip_;
        // Masks already in force still apply while the layer is filled, so the blend afterwards
        // does not need them.
        target_ = {pixels.data(), surface_.width, box.top, true};
        clip_ = box;
        ++layers_;
        // DrawMasked and not Draw, which would see the same blend mode again and open another
        // layer for the same object.
        DrawMasked(o, m, c, depth);
        --layers_;
        // The old target has to be back before the blend, as both target_.Row and target_.layer
        // below must describe what lies under the layer.
        target_ = below;
        clip_ = outer;
        for (int y = box.top; y < box.bottom; ++y) {
            const std::uint32_t* from =
                pixels.data() + static_cast<std::ptrdiff_t>(y - box.top) * surface_.width;
            std::uint32_t* to = target_.Row(y);
            for (int x = box.left; x < box.right; ++x)
                if (from[x] != 0) to[x] = BlendPixel(to[x], from[x], mode, target_.layer);
        }
    }

    // Draws an object through the mask it refers to, if that has not been removed; otherwise
    // without one.
    void DrawMasked(DisplayObject* o, const Matrix& m, const ColourTransform& c, int depth) {
        if (o->maskedBy && !o->maskedBy->removed) {
            // The mask may sit anywhere in the tree, so its place comes from its parent's world
            // matrix followed by the stage matrix, not from m. It is the parent's matrix because
            // MaskOf applies the mask's own matrix itself; starting from the mask's world matrix
            // would apply that twice.
            Mask mask = MaskOf(
                o->maskedBy,
                vm_.WorldMatrix(o->maskedBy->parent ? o->maskedBy->parent : nullptr).Then(stage_), depth + 1);
            if (Push(std::move(mask))) DrawContent(o, m, c, depth);
            // Needed even when Push returned false, since Push stacks the mask and the old clip in
            // either case.
            Pop();
            return;
        }
        DrawContent(o, m, c, depth);
    }

    void DrawContent(DisplayObject* o, const Matrix& m, const ColourTransform& c, int depth) {
        switch (o->kind) {
        case ObjectKind::MovieClip: {
            // The clip's own drawing is painted first and so ends up beneath its children.
            auto* clip = static_cast<MovieClip*>(o);
            if (clip->drawing) DrawShape(clip->drawing->shape, m, c, *o->movie, nullptr);
            DrawChildren(clip->children, m, c, depth);
            break;
        }
        case ObjectKind::Button:
            DrawChildren(static_cast<Button*>(o)->children, m, c, depth);
            break;
        case ObjectKind::TextField:
            DrawTextField(static_cast<TextField*>(o), m, c);
            break;
        default:
            DrawDefinition(o, m, c, nullptr);
            break;
        }
    }

    // The map is ordered by depth, so going through it in order paints from back to front.
    void DrawChildren(const std::map<int, DisplayObject*>& children, const Matrix& m,
                      const ColourTransform& c, int depth) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            DisplayObject* child = it->second;
            if (child->clipDepth == 0) {
                Draw(child, m, c, depth + 1);
                continue;
            }
            // A clipping layer: what lies above it up to its clip depth shows only where it covers.
            const int until = child->clipDepth;
            // With a clipping child at depth 3 and clip depth 6, the children at 4, 5 and 6 are
            // drawn through its coverage and one at 7 is drawn normally. If the coverage is empty
            // the loop still runs, to step past the children it would have shown.
            const bool shows = Push(MaskOf(child, m, depth + 1));
            auto next = std::next(it);
            while (next != children.end() && next->first <= until) {
                if (shows && next->second->clipDepth == 0) Draw(next->second, m, c, depth + 1);
                ++next;
            }
            Pop();
            // The loop's own increment then lands on next, the first child above the clip depth.
            // Setting it to next would skip that child.
            it = std::prev(next);
        }
    }

    // With coverage null the definition is painted; otherwise its shape is added to that mask and
    // the colour plays no part. An object without a definition draws nothing.
    void DrawDefinition(DisplayObject* o, const Matrix& m, const ColourTransform& c, Mask* coverage) {
        if (!o->def) return;
        const Movie& movie = *o->movie;
        if (const auto* shape = std::get_if<ShapeDef>(o->def)) {
            DrawShape(shape->shape, m, c, movie, coverage);
        } else if (const auto* morph = std::get_if<MorphDef>(o->def)) {
            DrawShape(InterpolateMorph(morph->start, morph->end, o->ratio), m, c, movie, coverage);
        } else if (const auto* text = std::get_if<TextDef>(o->def)) {
            DrawText(*text, m, c, movie, coverage);
        }
    }

    // Adds an edge in twips (through m) to the rasterizer, curves as straight pieces.
    void AddEdge(const ShapeEdge& e, const Matrix& m, int winding) {
        double x0, y0, x1, y1;
        m.Apply(e.x0, e.y0, x0, y0);
        m.Apply(e.x1, e.y1, x1, y1);
        if (!e.curved) {
            raster_.AddEdge(x0, y0, x1, y1, winding);
            return;
        }
        double cx, cy;
        m.Apply(e.cx, e.cy, cx, cy);
        Flatten(x0, y0, cx, cy, x1, y1, [&](double ax, double ay, double bx, double by) {
            raster_.AddEdge(ax, ay, bx, by, winding);
        });
    }

    template <typename Emit>
    static void Flatten(double x0, double y0, double cx, double cy, double x1, double y1, Emit&& emit) {
        // The length dd of the curve's second difference tells how far it bends: the curve strays
        // at most dd / 4 from its chord, and n equal steps reduce that to dd / (4 * n * n). Taking
        // n = sqrt(dd / 2) keeps it within half a pixel.
        const double ddx = x0 - 2 * cx + x1, ddy = y0 - 2 * cy + y1;
        const double dd = std::sqrt(ddx * ddx + ddy * ddy);
        const double wanted = std::ceil(std::sqrt(dd * 0.5));
        // From (0, 0) by control point (50, 50) to (100, 0), dd is 100 and sqrt(50) is about 7.07,
        // so 8 pieces are used. A straight curve gives 0 and a NaN fails both comparisons, and
        // each of these becomes one piece.
        const int pieces = wanted >= 1 && wanted <= 64 ? static_cast<int>(wanted) : wanted > 64 ? 64 : 1;
        double px = x0, py = y0;
        // Each piece starts exactly where the last one ended, and the final one has t = 1 and ends
        // on the curve's end point, so the outline has no gaps.
        for (int i = 1; i <= pieces; ++i) {
            const double t = static_cast<double>(i) / pieces, u = 1 - t;
            const double x = u * u * x0 + 2 * u * t * cx + t * t * x1;
            const double y = u * u * y0 + 2 * u * t * cy + t * t * y1;
            emit(px, py, x, y);
            px = x;
            py = y;
        }
    }

    // Takes a whole batch of edges from the frame's budget or none of it. Masks spend from the
    // same budget as visible shapes. The report is made once, and DrawShape checks outOfEdges_
    // before it starts another shape.
    bool Spend(std::size_t edges) {
        if (edges > edgeBudget_) {
            if (!outOfEdges_) vm_.Report("drawing stopped: too many edges in one frame");
            outOfEdges_ = true;
            return false;
        }
        edgeBudget_ -= edges;
        return true;
    }

    // Turns the collected edges into pixels: into coverage if that is given, else with paint,
    // which must then not be null.
    void Emit(FillRule rule, const Paint* paint, Mask* coverage) {
        // The innermost mask is enough, because its coverage was already multiplied by the mask
        // outside it when it was built.
        const Mask* mask = masks_.empty() ? nullptr : &masks_.back();
        if (!Spend(raster_.EdgeCount())) {
            // The caller goes on to add the next fill's edges without a reset, so a refused batch
            // has to be dropped here or it would join that fill.
            raster_.Reset(clip_);
            return;
        }
        raster_.Fill(rule, [&](int y, int x0, int x1, const float* cover) {
            if (coverage) {
                coverage->Cover(y, x0, x1);
                float* row = coverage->Row(y);
                const float* m = mask ? mask->Row(y) : nullptr;
                for (int x = x0; x < x1; ++x) {
                    // cover starts at x0, while the mask rows start at the surface's column 0.
                    float v = cover[x - x0];
                    if (m) v *= m[x];
                    // Coverage adds up, so two fills meeting inside a pixel with 0.4 and 0.6 make
                    // it full and leave no seam. The cap keeps overlaps such as 0.6 and 0.7 at 1.
                    row[x] = std::min(1.0f, row[x] + v);
                }
                return;
            }
            paint->Row(target_.Row(y), y, x0, x1, cover, mask ? mask->Row(y) : nullptr, target_.layer);
        });
    }

    void DrawShape(const Shape& shape, const Matrix& m, const ColourTransform& c, const Movie& movie,
                   Mask* coverage) {
        if (outOfEdges_) return;
        if (!Visible(shape.bounds, m)) return;
        // The clip changes between shapes, with masks, layers and text fields, so the rasterizer
        // is given the current one each time.
        raster_.Reset(clip_);
        // Each fill covers what its edges enclose; parts of one fill that overlap cancel, as the
        // edges there bound the fill from both sides.
        std::vector<std::vector<std::size_t>> byFill(shape.fills.size());
        for (std::size_t i = 0; i < shape.edges.size(); ++i) {
            const auto& e = shape.edges[i];
            // With the same fill on both sides, or none, the edge bounds no area. It can still
            // carry a line, which is handled further down.
            if (e.fill0 == e.fill1) continue;
            if (e.fill0 >= 0 && static_cast<std::size_t>(e.fill0) < byFill.size())
                byFill[static_cast<std::size_t>(e.fill0)].push_back(i);
            if (e.fill1 >= 0 && static_cast<std::size_t>(e.fill1) < byFill.size())
                byFill[static_cast<std::size_t>(e.fill1)].push_back(i);
        }
        for (std::size_t f = 0; f < shape.fills.size(); ++f) {
            if (byFill[f].empty()) continue;
            // An edge shared by two fills is added once for each, in opposite directions: +1 for
            // the fill named by fill1 and -1 for the one named by fill0.
            for (const std::size_t i : byFill[f])
                AddEdge(shape.edges[i], m, shape.edges[i].fill1 == static_cast<int>(f) ? 1 : -1);
            // No paint is made for a mask, so even a fully transparent fill masks.
            if (coverage) {
                Emit(FillRule::EvenOdd, nullptr, coverage);
            } else {
                // An invisible paint has its edges dropped before Emit, so it costs nothing from
                // the budget.
                const Paint paint(shape.fills[f], m, c, movie);
                if (paint.Visible())
                    Emit(FillRule::EvenOdd, &paint, nullptr);
                else
                    raster_.Reset(clip_);
            }
        }
        if (coverage) return; // lines do not count in masks
        // The square root of the determinant is the average scale of the matrix, so a line has one
        // width in all directions. Scales of 0.1 across and 0.05 down give about 0.071, which
        // makes a line of 40 twips about 2.8 pixels wide.
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        for (std::size_t l = 0; l < shape.lines.size(); ++l) {
            const LineStyle& style = shape.lines[l];
            // A line never gets thinner than one pixel, so hairlines stay visible when the stage
            // is scaled down.
            const double width = std::max(1.0, style.width * scale);
            bool any = false;
            for (const auto& e : shape.edges) {
                if (e.line != static_cast<int>(l)) continue;
                any = true;
                double x0, y0, x1, y1;
                m.Apply(e.x0, e.y0, x0, y0);
                m.Apply(e.x1, e.y1, x1, y1);
                if (!e.curved) {
                    Stroke(x0, y0, x1, y1, width);
                } else {
                    double cx, cy;
                    m.Apply(e.cx, e.cy, cx, cy);
                    Flatten(x0, y0, cx, cy, x1, y1, [&](double ax, double ay, double bx, double by) {
                        Stroke(ax, ay, bx, by, width);
                    });
                }
            }
            if (!any) continue;
            const Paint paint = style.fill ? Paint(*style.fill, m, c, movie) : Paint::Solid(style.argb, c);
            // The quads of neighbouring segments overlap at their joints. Under EvenOdd those
            // overlaps would turn into holes.
            Emit(FillRule::NonZero, &paint, nullptr);
        }
    }

    // A segment of a line as a quad, always wound the same way so that overlapping quads unite,
    // with its ends pushed out by half the width so that joints close.
    void Stroke(double x0, double y0, double x1, double y1, double width) {
        double dx = x1 - x0, dy = y1 - y0;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double half = width / 2;
        double nx, ny;
        // A segment without length has no direction to divide by. It becomes an upright square
        // with sides of the line's width, centred on the point.
        if (length < 1e-9) {
            nx = half;
            ny = 0;
            dx = 0;
            dy = half;
        } else {
            // n points across the segment and d along it, both half the width long. From (0, 0) to
            // (10, 0) with width 2, n is (0, 1) and d is (1, 0), so the quad runs from x -1 to 11
            // and from y -1 to 1.
            nx = -dy / length * half;
            ny = dx / length * half;
            dx = dx / length * half;
            dy = dy / length * half;
        }
        const double ax = x0 - dx, ay = y0 - dy, bx = x1 + dx, by = y1 + dy;
        const double q[4][2] = {
            {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
        // Twice the signed area of the quad. The corners of a segment come out in one direction
        // and those of the dot in the other; using the sign as the winding makes them agree, where
        // a dot on a line would otherwise cancel it.
        double area = 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            area += q[i][0] * q[j][1] - q[j][0] * q[i][1];
        }
        const int winding = area >= 0 ? 1 : -1;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            raster_.AddEdge(q[i][0], q[i][1], q[j][0], q[j][1], winding);
        }
    }

    // The box in pixels that a box in twips covers through m: min x, min y, max x, max y.
    static std::array<double, 4> Through(const vt::swf::TwipsRect& b, const Matrix& m) {
        // All four corners are needed because a rotation or slant can make any of them the
        // outermost. The box starts inside out so that the first corner replaces it, and a NaN
        // coordinate is passed over by std::min and std::max.
        std::array<double, 4> box{1e18, 1e18, -1e18, -1e18};
        for (const double x : {static_cast<double>(b.xmin), static_cast<double>(b.xmax)})
            for (const double y : {static_cast<double>(b.ymin), static_cast<double>(b.ymax)}) {
                double px, py;
                m.Apply(x, y, px, py);
                box = {std::min(box[0], px), std::min(box[1], py), std::max(box[2], px),
                       std::max(box[3], py)};
            }
        return box;
    }

    bool Visible(const vt::swf::TwipsRect& b, const Matrix& m) const {
        // Inverted bounds do not tell where the shape is, so it is drawn instead of being left
        // out.
        if (b.xmin > b.xmax || b.ymin > b.ymax) return true;
        const auto [minX, minY, maxX, maxY] = Through(b, m);
        // Lines stick out of the bounds a little.
        return maxX + 2 >= clip_.left && minX - 2 <= clip_.right && maxY + 2 >= clip_.top &&
               minY - 2 <= clip_.bottom;
    }

    void DrawText(const TextDef& text, const Matrix& m, const ColourTransform& c, const Movie& movie,
                  Mask* coverage) {
        const Matrix base = text.matrix.Then(m);
        for (const auto& run : text.runs) {
            const Character* def = movie.Find(run.font);
            const auto* font = def ? std::get_if<FontDef>(def) : nullptr;
            if (!font) continue;
            // A system font supplies no edges for the rasterizer, so its runs add nothing to a
            // mask.
            if (!font->HasOutlines()) {
                // A font that only names a system font: the run is drawn in it, from the codes.
                if (coverage) continue;
                // The characters form one string and the stored advances are not used, so spacing
                // is left to the system font.
                std::u16string line;
                for (const auto& [glyph, advance] : run.glyphs)
                    if (glyph < font->glyphs.size())
                        line.push_back(static_cast<char16_t>(font->glyphs[glyph].code));
                FontChoice choice;
                choice.name = vm_.MovieText(font->name);
                choice.bold = font->bold;
                choice.italic = font->italic;
                DrawDeviceLine(choice, run.height, line, run.x, run.y, base, Paint::Solid(run.argb, c));
                continue;
            }
            double x = run.x;
            // From font units to twips: a height of 240 with 1024 units to the em gives about
            // 0.234, and a stem 512 units tall becomes 120 twips.
            const double scale = run.height / font->unitsPerEm;
            for (const auto& [glyph, advance] : run.glyphs) {
                if (glyph < font->glyphs.size()) {
                    Matrix g;
                    g.a = g.d = scale;
                    g.tx = x;
                    g.ty = run.y;
                    // The outline belongs to the font and is shared by its runs, so the run's
                    // colour is set on a copy.
                    Shape s = font->glyphs[glyph].shape;
                    s.fills[0].argb = run.argb;
                    DrawShape(s, g.Then(base), c, movie, coverage);
                }
                // Advances are already in twips and are not scaled. A glyph index beyond the font
                // still moves x, which keeps the rest of the run in place.
                x += advance;
            }
        }
    }

    // One line in a system font, its baseline's left end at (x, y) twips through m; it is not
    // turned or slanted with m, only moved and sized.
    void DrawDeviceLine(FontChoice font, double heightTwips, std::u16string_view text, double x, double y,
                        const Matrix& m, const Paint& paint) {
        const DeviceFonts* fonts = vm_.Host().Fonts();
        if (!fonts || text.empty() || !paint.Visible()) return;
        const double pixelsPerTwip = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        font.pixels = heightTwips * pixelsPerTwip;
        // Written as a negation so that a NaN size is refused too.
        if (!(font.pixels >= 1) || font.pixels > 4000) return;
        double px, py;
        m.Apply(x, y, px, py);
        // Keeps the rounded position well within int, for lround and for the sums made from it
        // below.
        if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e7 || std::fabs(py) > 1e7) return;
        const int left = static_cast<int>(std::lround(px));
        if (left >= clip_.right) return;
        TextCoverage cover;
        // The width asked for ends at the clip's right edge, so a long line is not rendered far
        // beyond what can show. The check above keeps it greater than zero.
        if (!fonts->Draw(font, text, clip_.right - left, cover)) return;
        // The loop below reads alpha by width and height, so a buffer of any other size is turned
        // down.
        if (cover.width <= 0 || cover.height <= 0 ||
            cover.alpha.size() !=
                static_cast<std::size_t>(cover.width) * static_cast<std::size_t>(cover.height))
            return;
        // The coverage is placed so that its baseline row falls on the rounded y. Where the clip
        // cuts off its top or left, src below starts that many rows and columns in.
        const int top = static_cast<int>(std::lround(py)) - cover.baseline;
        const int x0 = std::max(left, clip_.left), x1 = std::min(left + cover.width, clip_.right);
        const int y0 = std::max(top, clip_.top), y1 = std::min(top + cover.height, clip_.bottom);
        if (x0 >= x1) return;
        const Mask* mask = masks_.empty() ? nullptr : &masks_.back();
        std::vector<float> row(static_cast<std::size_t>(x1 - x0));
        for (int yy = y0; yy < y1; ++yy) {
            const std::uint8_t* src =
                cover.alpha.data() + static_cast<std::ptrdiff_t>(yy - top) * cover.width + (x0 - left);
            for (int i = 0; i < x1 - x0; ++i) row[static_cast<std::size_t>(i)] = src[i] / 255.0f;
            paint.Row(target_.Row(yy), yy, x0, x1, row.data(), mask ? mask->Row(yy) : nullptr, target_.layer);
        }
    }

    // The pixels a box in twips covers through m, within the clip.
    PixelRect PixelBox(const vt::swf::TwipsRect& b, const Matrix& m) const {
        const auto [minX, minY, maxX, maxY] = Through(b, m);
        auto clamp = [](double v, int lo, int hi) {
            return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), static_cast<double>(lo),
                                                                  static_cast<double>(hi)))
                                    : lo;
        };
        PixelRect r;
        r.left = clamp(minX, clip_.left, clip_.right);
        r.right = clamp(std::ceil(maxX), clip_.left, clip_.right);
        r.top = clamp(minY, clip_.top, clip_.bottom);
        r.bottom = clamp(std::ceil(maxY), clip_.top, clip_.bottom);
        return r;
    }

    void DrawTextField(TextField* field, const Matrix& m, const ColourTransform& c) {
        const auto& b = field->bounds;
        if (field->background || field->border) {
            Shape box;
            box.bounds = b;
            FillStyle fill;
            // A field with just a border gets a fully transparent fill, there for the edges to
            // name as fill 0.
            fill.argb = field->background ? field->backgroundColour : 0;
            box.fills.push_back(fill);
            if (field->border) {
                LineStyle line;
                // In twips: one pixel at the stage's natural size.
                line.width = 20;
                line.argb = field->borderColour;
                box.lines.push_back(line);
            }
            // The first corner is repeated at the end so that the fourth edge closes the box.
            const double pts[5][2] = {{static_cast<double>(b.xmin), static_cast<double>(b.ymin)},
                                      {static_cast<double>(b.xmax), static_cast<double>(b.ymin)},
                                      {static_cast<double>(b.xmax), static_cast<double>(b.ymax)},
                                      {static_cast<double>(b.xmin), static_cast<double>(b.ymax)},
                                      {static_cast<double>(b.xmin), static_cast<double>(b.ymin)}};
            for (int i = 0; i < 4; ++i) {
                ShapeEdge e;
                e.x0 = pts[i][0];
                e.y0 = pts[i][1];
                e.x1 = pts[i + 1][0];
                e.y1 = pts[i + 1][1];
                e.fill1 = 0;
                e.line = field->border ? 0 : -1;
                box.edges.push_back(e);
            }
            DrawShape(box, m, c, *field->movie, nullptr);
        }
        if (b.xmin >= b.xmax || b.ymin >= b.ymax) return;
        // The text shows only inside the field's box.
        const PixelRect box = PixelBox(b, m);
        if (box.left >= box.right || box.top >= box.bottom) return;
        const PixelRect outer = clip_;
        // The narrower clip comes after the box is drawn, so the outer half of the border is not
        // cut off. There is no return between here and the line that restores it.
        clip_ = box;
        const double pixelsPerTwip = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        // Lines below the box are not laid out.
        const double lineGuess = std::max(1.0, std::min(field->height, field->height + field->leading));
        const auto maxLines = static_cast<std::size_t>(
            std::min(static_cast<double>(kMaxFieldLines), (b.ymax - b.ymin) / lineGuess + 2));
        const FieldLines laid = LayOutField(vm_, field, pixelsPerTwip, maxLines);
        // The text keeps 40 twips, two pixels at natural size, from each side and from the top of
        // the box.
        const double room = static_cast<double>(b.xmax - b.xmin) - 80;
        double baseline = b.ymin + 40 + laid.ascent;
        std::unordered_map<char16_t, const Glyph*> glyphs;
        // If two glyphs share a code, the first one is kept.
        if (laid.outlines)
            for (const auto& g : laid.outlines->glyphs) glyphs.emplace(g.code, &g);
        const Paint paint = Paint::Solid(field->textColour, c);
        for (const auto& line : laid.lines) {
            if (baseline - laid.ascent > b.ymax) break;
            double x = b.xmin + 40;
            if (field->align == 1) x += room - line.width;
            if (field->align == 2) x += (room - line.width) / 2;
            if (!laid.outlines) {
                DrawDeviceLine(laid.device, field->height, line.text, x, baseline, m, paint);
            } else {
                const double scale = field->height / laid.outlines->unitsPerEm;
                for (const char16_t ch : line.text) {
                    const auto it = glyphs.find(ch);
                    if (it == glyphs.end()) {
                        // A character the font lacks leaves a gap of half the text height.
                        x += field->height * 0.5;
                        continue;
                    }
                    Matrix g;
                    g.a = g.d = scale;
                    g.tx = x;
                    g.ty = baseline;
                    Shape s = it->second->shape;
                    if (!s.fills.empty()) s.fills[0].argb = field->textColour;
                    DrawShape(s, g.Then(m), c, *field->movie, nullptr);
                    // Here the advance is in font units and has to be scaled, unlike those stored
                    // with static text runs.
                    x += it->second->advance > 0 ? it->second->advance * scale : field->height * 0.5;
                }
            }
            baseline += laid.Advance();
        }
        clip_ = outer;
    }

    // The coverage of an object (every fill, any colour) added into mask, through the current mask.
    void Coverage(DisplayObject* o, const Matrix& parent, Mask& mask, int depth) {
        if (depth > kMaxDrawDepth) return;
        const Matrix m = o->matrix.Then(parent);
        if (o->kind == ObjectKind::MovieClip) {
            auto* clip = static_cast<MovieClip*>(o);
            if (clip->drawing) DrawShape(clip->drawing->shape, m, {}, *o->movie, &mask);
            for (const auto& [d, child] : clip->children)
                if (child->clipDepth == 0) Coverage(child, m, mask, depth + 1);
            return;
        }
        if (o->kind == ObjectKind::Button) {
            for (const auto& [d, child] : static_cast<Button*>(o)->children)
                Coverage(child, m, mask, depth + 1);
            return;
        }
        DrawDefinition(o, m, {}, &mask);
    }

    // The coverage of an object used as a mask, over the rows its bounds reach.
    Mask MaskOf(DisplayObject* o, const Matrix& parent, int depth) {
        const auto local = vm_.Bounds(o, o);
        // A mask without rows covers nothing, so Push leaves an empty clip and returns false, and
        // its rows are not read.
        if (local.xmin > local.xmax || local.ymin > local.ymax) return NewMask(0);
        constexpr int kPad = 2;
        const PixelRect box = PixelBox(local, o->matrix.Then(parent));
        const PixelRect outer = clip_;
        clip_ = {std::max(clip_.left, box.left - kPad), std::max(clip_.top, box.top - kPad),
                 std::min(clip_.right, box.right + kPad), std::min(clip_.bottom, box.bottom + kPad)};
        if (clip_.left >= clip_.right || clip_.top >= clip_.bottom) {
            clip_ = outer;
            return NewMask(0);
        }
        Mask mask = NewMask();
        Coverage(o, parent, mask, depth);
        clip_ = outer;
        return mask;
    }

    Mask NewMask() const { return NewMask(clip_.bottom - clip_.top); }
    Mask NewMask(int rows) const {
        Mask mask;
        mask.top = clip_.top;
        mask.width = surface_.width;
        mask.values.assign(static_cast<std::size_t>(surface_.width) * static_cast<std::size_t>(rows), 0.0f);
        return mask;
    }
    // While a mask is in force nothing outside what it covers is drawn at all. False when it
    // covers nothing.
    bool Push(Mask mask) {
        const PixelRect& c = mask.covered;
        clips_.push_back(clip_);
        clip_ = {std::max(clip_.left, c.left), std::max(clip_.top, c.top), std::min(clip_.right, c.right),
                 std::min(clip_.bottom, c.bottom)};
        // The move comes after the clip is computed because c refers into mask.
        masks_.push_back(std::move(mask));
        return clip_.left < clip_.right && clip_.top < clip_.bottom;
    }
    void Pop() {
        masks_.pop_back();
        clip_ = clips_.back();
        clips_.pop_back();
    }

    Vm& vm_;
    Surface& surface_;
    Target target_;
    int layers_ = 0;
    PixelRect clip_;
    // Shared by painting and masks alike, so one fill's edges must be filled or reset before
    // another's are added.
    Rasterizer raster_;
    std::vector<Mask> masks_;
    std::vector<PixelRect> clips_; // the clip before each mask
    Matrix stage_;
    // Zero until SetBudget is called, and with zero no shape that has edges gets drawn.
    std::size_t edgeBudget_ = 0;
    bool outOfEdges_ = false;

public:
    void SetBudget(std::size_t edges) { edgeBudget_ = edges; }
};

void FillBackground(Surface& surface, const PixelRect& rect, std::uint32_t rgb) {
    // The alpha byte is forced to opaque, whatever the colour carries there: 0x123456 becomes
    // 0xFF123456.
    const std::uint32_t value = 0xFF000000u | (rgb & 0xFFFFFF);
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride;
        std::fill(row + rect.left, row + rect.right, value);
    }
}

} // namespace

// Finds the scale and offset that turn twips into surface pixels, with pixel = twips * scale +
// offset and the view centred in the bounds.
StageMapping MapStage(const PixelRect& stageTwips, const RenderOptions& options) {
    const PixelRect view = options.viewTwips.value_or(stageTwips);
    const double viewW = static_cast<double>(view.right) - view.left;
    const double viewH = static_cast<double>(view.bottom) - view.top;
    const double boundsW = static_cast<double>(options.bounds.right) - options.bounds.left;
    const double boundsH = static_cast<double>(options.bounds.bottom) - options.bounds.top;
    StageMapping map;
    if (viewW <= 0 || viewH <= 0 || boundsW <= 0 || boundsH <= 0) return map;
    if (options.scale == ScaleMode::ShowAll) {
        // The smaller ratio makes the whole view fit. A view of 11000 by 8000 twips in bounds of
        // 1100 by 1000 pixels gives min(0.1, 0.125) = 0.1, with 100 pixels left free above and
        // below.
        map.scale = std::min(boundsW / viewW, boundsH / viewH);
    } else {
        const double stageW = static_cast<double>(stageTwips.right) - stageTwips.left;
        const double stageH = static_cast<double>(stageTwips.bottom) - stageTwips.top;
        double zoom = 1;
        // Without a view the scale stays at 20 twips to a pixel, whatever the bounds. A view of
        // half the stage's width and height gets zoom 2, so it takes up the size the full stage
        // would have.
        if (options.viewTwips && stageW > 0 && stageH > 0) zoom = std::min(stageW / viewW, stageH / viewH);
        map.scale = zoom / 20.0;
    }
    map.offsetX = options.bounds.left + (boundsW - viewW * map.scale) / 2 - view.left * map.scale;
    map.offsetY = options.bounds.top + (boundsH - viewH * map.scale) / 2 - view.top * map.scale;
    return map;
}

// The clip is cut to the surface before anything is written, and rows and columns later come from
// within it. With the transparent option the existing pixels are left as the backdrop.
void RenderStage(Vm& vm, Surface& surface, const RenderOptions& options) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 ||
        std::abs(surface.stride) < surface.width)
        return;
    PixelRect clip;
    clip.left = std::clamp(options.bounds.left, 0, surface.width);
    clip.right = std::clamp(options.bounds.right, 0, surface.width);
    clip.top = std::clamp(options.bounds.top, 0, surface.height);
    clip.bottom = std::clamp(options.bounds.bottom, 0, surface.height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    const Movie& movie = vm.GetMovie();
    // A background from the options comes before the movie's own, and white is used when neither
    // is set. It is painted before the check for a started movie, so the stage shows its colour
    // even while there is nothing to draw.
    if (!options.transparent)
        FillBackground(surface, clip, options.background.value_or(movie.background.value_or(0xFFFFFF)));
    const StageMapping map = MapStage(movie.frameTwips, options);
    if (map.scale <= 0 || !vm.Started()) return;
    Matrix toPixels;
    toPixels.a = toPixels.d = map.scale;
    toPixels.tx = map.offsetX;
    toPixels.ty = map.offsetY;
    Renderer renderer(vm, surface, clip);
    // Both the stage matrix and the budget must be set before Draw, which depends on them from the
    // first object on.
    renderer.SetStage(toPixels);
    renderer.SetBudget(vm.Limits().maxEdgesPerFrame);
    renderer.Draw(vm.Root(), toPixels, {}, 0);
}

} // namespace standin
