/*
 * Turns the bit-packed shape records of a SWF movie into Shape values whose edges lie in absolute
 * twips, and blends a morph's two shapes into one. Style sets are appended to the shape's fill and
 * line lists first, then one record walk shared by shapes, glyphs and morphs moves a pen and
 * stamps the selected styles on each edge as indices into those lists. The bit reader holds the
 * position for all of them, so fields have to be read in stored order, even those whose value is
 * dropped. Running out of data is noticed through the reader's overrun state, tested after groups
 * of reads.
 */
#include "standin/player/core/shape.h"

#include "swf/bit_reader.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

using vt::swf::BitReader;

// Packs as 0xAARRGGBB: a 0xFF, r 0x12, g 0x34, b 0x56 gives 0xFF123456.
std::uint32_t Argb(const vt::swf::Rgba& c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// The alpha flag decides how many bytes are consumed, so a wrong one would shift every read that
// follows.
std::uint32_t ReadColour(BitReader& in, bool alpha) {
    return Argb(alpha ? vt::swf::ReadRgba(in) : vt::swf::ReadRgb(in));
}

// A count byte of 0xFF is an escape when extended is set: the bytes FF 2C 01 give 300. Without it
// 0xFF is simply 255.
std::size_t ReadCount(BitReader& in, bool extended) {
    std::size_t count = in.U8();
    if (count == 0xFF && extended) count = in.U16();
    return count;
}

// ReadShape uses one instance for the opening style set and for the sets that records bring later,
// so the version and the reportedUnknown flag hold for the whole shape.
struct StyleReader {
    int shapeVersion;
    const Report& report;
    bool reportedUnknown = false;

    // Fields the fill type does not use keep their defaults. False means an unknown type or data
    // that ran out; the length of an unknown type cannot be known, so the caller has to stop
    // there.
    bool ReadFill(BitReader& in, FillStyle& fill) {
        const bool alpha = shapeVersion >= 3;
        const std::uint8_t type = in.U8();
        if (type == 0x00) {
            fill.type = FillStyle::Type::Solid;
            fill.argb = ReadColour(in, alpha);
        } else if (type == 0x10 || type == 0x12 || type == 0x13) {
            fill.type = type == 0x10   ? FillStyle::Type::Linear
                        : type == 0x12 ? FillStyle::Type::Radial
                                       : FillStyle::Type::Focal;
            fill.matrix = ReadAffine(in);
            // One byte packs spread (top two bits), colour interpolation (next two) and the stop
            // count (low four). 0x53 gives spread 1, linearRgb true and 3 stops.
            const std::uint8_t head = in.U8();
            fill.spread = static_cast<std::uint8_t>(head >> 6);
            fill.linearRgb = ((head >> 4) & 3) == 1;
            const int stops = head & 0x0F;
            for (int s = 0; s < stops; ++s) {
                GradientStop stop;
                stop.ratio = in.U8();
                stop.argb = ReadColour(in, alpha);
                fill.stops.push_back(stop);
            }
            // Only type 0x13 stores this number, after its stops; reading it for the others would
            // eat into the next style.
            if (type == 0x13) fill.focal = std::clamp(in.Fixed8(), -1.0, 1.0);
        } else if (type >= 0x40 && type <= 0x43) {
            fill.type = FillStyle::Type::Bitmap;
            fill.bitmap = in.U16();
            fill.matrix = ReadAffine(in);
            // 0x40 repeats and smooths, 0x41 only smooths, 0x42 only repeats and 0x43 does
            // neither.
            fill.repeat = type == 0x40 || type == 0x42;
            fill.smooth = type == 0x40 || type == 0x41;
        } else {
            if (!reportedUnknown) report("unknown fill style type " + std::to_string(type));
            reportedUnknown = true;
            return false;
        }
        return !in.overrun();
    }

    // Appends the set's styles to the shape; false when the set could not be read.
    bool Read(BitReader& in, Shape& shape) {
        const std::size_t fills = ReadCount(in, shapeVersion >= 2);
        for (std::size_t i = 0; i < fills; ++i) {
            // The count comes from the data and can be as high as 65535, so the loop also ends
            // when the data does. Styles read up to then stay in the shape.
            if (in.overrun() || in.Remaining() == 0) return false;
            FillStyle fill;
            if (!ReadFill(in, fill)) return false;
            shape.fills.push_back(std::move(fill));
        }
        const std::size_t lines = ReadCount(in, shapeVersion >= 2);
        for (std::size_t i = 0; i < lines; ++i) {
            if (in.overrun() || in.Remaining() == 0) return false;
            LineStyle line;
            line.width = in.U16();
            if (shapeVersion >= 4) {
                // The flags from here to the end cap fill sixteen bits (2 + 2 + 1 + 1 + 1 + 9), so
                // what follows starts on a whole byte again.
                in.Bits(2); // start cap
                const std::uint32_t join = in.Bits(2);
                const bool hasFill = in.Flag();
                line.noHScale = in.Flag();
                line.noVScale = in.Flag();
                in.Bits(1 + 5 + 1 + 2);  // pixel hinting, reserved, no close, end cap
                // Present only for join type 2; it must be consumed or the colour or fill would be
                // read two bytes early.
                if (join == 2) in.U16(); // miter limit
                if (hasFill) {
                    FillStyle fill;
                    if (!ReadFill(in, fill)) return false;
                    // A line with a fill keeps one plain colour as well: the solid colour itself,
                    // a gradient's first stop, or opaque black for a bitmap, which has no stops.
                    // It is taken before the fill is moved away below.
                    line.argb = fill.type == FillStyle::Type::Solid ? fill.argb
                                : fill.stops.empty()                ? 0xFF000000u
                                                                    : fill.stops.front().argb;
                    if (fill.type != FillStyle::Type::Solid) line.fill = std::move(fill);
                } else {
                    line.argb = ReadColour(in, true);
                }
            } else {
                line.argb = ReadColour(in, shapeVersion >= 3);
            }
            shape.lines.push_back(std::move(line));
        }
        return !in.overrun();
    }
};

// Reads shape records up to the end record. newStyles reads a further style set into the shape (and
// returns false when it cannot); glyphs and the end shapes of morphs have none.
class RecordReader {
public:
    RecordReader(BitReader& in, Shape& shape, const Report& report)
        : in_(in), shape_(shape), report_(report) {}

    // Styles already in the shape count as the first set, so the caller must load them before this
    // call. Edges finished before an error stay in the shape.
    template <typename NewStyles> void Read(NewStyles&& newStyles, std::size_t maxRecords) {
        // These widths apply to every style index until a record with new styles replaces them.
        int fillBits = static_cast<int>(in_.Bits(4));
        int lineBits = static_cast<int>(in_.Bits(4));
        int setFills = static_cast<int>(shape_.fills.size());
        int setLines = static_cast<int>(shape_.lines.size());
        // Stored indices start again at 1 in each style set, while the shape keeps all sets in one
        // list. With 5 fills before a new set of 3, fillBase is 5 and setFills 3: raw 2 becomes 6,
        // and raw 4 becomes -1.
        int fillBase = 0, lineBase = 0;
        auto fillIndex = [&](std::uint32_t raw) {
            if (raw == 0 || static_cast<int>(raw) > setFills) return -1;
            return fillBase + static_cast<int>(raw) - 1;
        };
        auto lineIndex = [&](std::uint32_t raw) {
            if (raw == 0 || static_cast<int>(raw) > setLines) return -1;
            return lineBase + static_cast<int>(raw) - 1;
        };
        double x = 0, y = 0;
        int fill0 = -1, fill1 = -1, line = -1;
        for (std::size_t n = 0; n < maxRecords; ++n) {
            const bool edge = in_.Flag();
            if (in_.overrun()) {
                report_("shape records cut short");
                return;
            }
            if (!edge) {
                // The five flags say which fields follow; all of them clear is the end record.
                const bool hasNewStyles = in_.Flag();
                const bool hasLine = in_.Flag();
                const bool hasFill1 = in_.Flag();
                const bool hasFill0 = in_.Flag();
                const bool moveTo = in_.Flag();
                if (!hasNewStyles && !hasLine && !hasFill1 && !hasFill0 && !moveTo) return; // end of shape
                if (moveTo) {
                    const int bits = static_cast<int>(in_.Bits(5));
                    // A move is absolute, from the shape's origin, unlike the edge deltas, which
                    // are relative to the pen.
                    x = in_.SignedBits(bits);
                    y = in_.SignedBits(bits);
                }
                // The indices come before the new styles in the data and use the old widths, but
                // can be resolved only once those styles are loaded, so the raw values are held
                // until then.
                const std::uint32_t raw0 = hasFill0 ? in_.Bits(fillBits) : 0;
                const std::uint32_t raw1 = hasFill1 ? in_.Bits(fillBits) : 0;
                const std::uint32_t rawLine = hasLine ? in_.Bits(lineBits) : 0;
                if (hasNewStyles) {
                    in_.Align();
                    // Taken before newStyles appends, so that the list size less the base is
                    // afterwards the length of the new set.
                    fillBase = static_cast<int>(shape_.fills.size());
                    lineBase = static_cast<int>(shape_.lines.size());
                    if (!newStyles()) {
                        report_("shape styles cut short");
                        return;
                    }
                    setFills = static_cast<int>(shape_.fills.size()) - fillBase;
                    setLines = static_cast<int>(shape_.lines.size()) - lineBase;
                    fillBits = static_cast<int>(in_.Bits(4));
                    lineBits = static_cast<int>(in_.Bits(4));
                    // Selections made from the previous set end here; a style this record does not
                    // name becomes none.
                    fill0 = fill1 = line = -1;
                }
                // Selections in the record that brings new styles pick from the new styles.
                if (hasFill0) fill0 = fillIndex(raw0);
                if (hasFill1) fill1 = fillIndex(raw1);
                if (hasLine) line = lineIndex(rawLine);
                if (in_.overrun()) {
                    report_("shape records cut short");
                    return;
                }
                continue;
            }
            const bool straight = in_.Flag();
            // The width is stored less two, so 0 means 2 bits and 15 means 17.
            const int bits = static_cast<int>(in_.Bits(4)) + 2;
            ShapeEdge e;
            e.x0 = x;
            e.y0 = y;
            if (straight) {
                double dx = 0, dy = 0;
                // The first flag marks a line with both deltas. Otherwise a second flag picks
                // vertical or horizontal, and the delta that is not stored stays 0.
                if (in_.Flag()) {
                    dx = in_.SignedBits(bits);
                    dy = in_.SignedBits(bits);
                } else if (in_.Flag()) {
                    dy = in_.SignedBits(bits);
                } else {
                    dx = in_.SignedBits(bits);
                }
                e.x1 = x + dx;
                e.y1 = y + dy;
            } else {
                e.curved = true;
                // The control point is relative to the pen, the end point to the control point.
                // From (100, 100), deltas (20, 0) and (0, 20) give control (120, 100) and end
                // (120, 120).
                e.cx = x + in_.SignedBits(bits);
                e.cy = y + in_.SignedBits(bits);
                e.x1 = e.cx + in_.SignedBits(bits);
                e.y1 = e.cy + in_.SignedBits(bits);
            }
            // Tested before the edge is stored, so a half-read edge does not reach the shape.
            if (in_.overrun()) {
                report_("shape records cut short");
                return;
            }
            if (shape_.edges.size() == kMaxShapeEdges) {
                report_("shape cut at " + std::to_string(kMaxShapeEdges) + " edges");
                return;
            }
            e.fill0 = fill0;
            e.fill1 = fill1;
            e.line = line;
            x = e.x1;
            y = e.y1;
            shape_.edges.push_back(e);
        }
    }

private:
    BitReader& in_;
    Shape& shape_;
    const Report& report_;
};

// Every record costs at least 6 bits, so a sane shape has no more records than this.
std::size_t MaxRecords(std::size_t bytes) {
    return bytes * 2 + 16;
}

} // namespace

// There is no failure result: the shape holds whatever was read before trouble, and report is the
// only sign of it.
Shape ReadShape(std::span<const std::uint8_t> body, int shapeVersion, const Report& report) {
    Shape shape;
    BitReader in(body);
    shape.bounds = vt::swf::ReadRect(in);
    // Version 4 puts these fields before the styles; they are read only to bring the reader to the
    // style set.
    if (shapeVersion >= 4) {
        vt::swf::ReadRect(in); // edge bounds
        in.U8();               // winding rule and stroke flags
    }
    StyleReader styles{shapeVersion, report};
    if (!styles.Read(in, shape)) {
        report("shape styles cut short");
        return shape;
    }
    RecordReader records(in, shape, report);
    // The callback uses the same reader and shape, so a later style set is appended in place and
    // the records go on right after it.
    records.Read([&] { return styles.Read(in, shape); }, MaxRecords(body.size()));
    return shape;
}

// The one fill is added before the records are read, so raw index 1 resolves to 0 and a higher one
// to none. There are no lines, so line selections resolve to none, and a record that announces new
// styles ends the outline with a report.
Shape ReadGlyph(std::span<const std::uint8_t> bytes, const Report& report) {
    Shape shape;
    FillStyle fill;
    fill.argb = 0xFF000000;
    shape.fills.push_back(fill);
    BitReader in(bytes);
    RecordReader records(in, shape, report);
    records.Read([] { return false; }, MaxRecords(bytes.size()));
    for (auto& e : shape.edges) {
        // Glyph outlines name fill 1 on either side; one style is all they have.
        if (e.fill0 > 0) e.fill0 = 0;
        if (e.fill1 > 0) e.fill1 = 0;
    }
    return shape;
}

namespace {

// Each varying value is stored for the start and then for the end, so the reads alternate. Type,
// spread, stop count and bitmap are stored once and shared, and the colours carry alpha in both
// morph versions.
bool ReadMorphFill(BitReader& in, FillStyle& a, FillStyle& b, const Report& report) {
    const std::uint8_t type = in.U8();
    if (type == 0x00) {
        a.argb = ReadColour(in, true);
        b.argb = ReadColour(in, true);
    } else if (type == 0x10 || type == 0x12 || type == 0x13) {
        a.type = b.type = type == 0x10   ? FillStyle::Type::Linear
                          : type == 0x12 ? FillStyle::Type::Radial
                                         : FillStyle::Type::Focal;
        a.matrix = ReadAffine(in);
        b.matrix = ReadAffine(in);
        const std::uint8_t head = in.U8();
        a.spread = b.spread = static_cast<std::uint8_t>(head >> 6);
        const int stops = head & 0x0F;
        for (int s = 0; s < stops; ++s) {
            GradientStop sa, sb;
            sa.ratio = in.U8();
            sa.argb = ReadColour(in, true);
            sb.ratio = in.U8();
            sb.argb = ReadColour(in, true);
            a.stops.push_back(sa);
            b.stops.push_back(sb);
        }
        if (type == 0x13) {
            a.focal = std::clamp(in.Fixed8(), -1.0, 1.0);
            b.focal = std::clamp(in.Fixed8(), -1.0, 1.0);
        }
    } else if (type >= 0x40 && type <= 0x43) {
        a.type = b.type = FillStyle::Type::Bitmap;
        a.bitmap = b.bitmap = in.U16();
        a.matrix = ReadAffine(in);
        b.matrix = ReadAffine(in);
        a.repeat = b.repeat = type == 0x40 || type == 0x42;
        a.smooth = b.smooth = type == 0x40 || type == 0x41;
    } else {
        report("unknown morph fill style type " + std::to_string(type));
        return false;
    }
    return !in.overrun();
}

// Straight edges are curves whose control point lies halfway.
ShapeEdge AsCurve(const ShapeEdge& e) {
    if (e.curved) return e;
    ShapeEdge c = e;
    c.curved = true;
    c.cx = (e.x0 + e.x1) / 2;
    c.cy = (e.y0 + e.y1) / 2;
    return c;
}

} // namespace

// Reads the paired styles, then the start edges, then the end edges from their own offset. On
// false, start and end may be partly filled.
bool ReadMorphShape(std::span<const std::uint8_t> body, int morphVersion, Shape& start, Shape& end,
                    const Report& report) {
    BitReader in(body);
    start.bounds = vt::swf::ReadRect(in);
    end.bounds = vt::swf::ReadRect(in);
    if (morphVersion >= 2) {
        vt::swf::ReadRect(in);
        vt::swf::ReadRect(in);
        in.U8();
    }
    const std::uint32_t offset = in.U32();
    // The offset counts from just after its own field, so the position is taken once the field has
    // been read: position 24 and offset 100 give 124.
    const std::size_t endEdgesAt = in.Position() + offset;
    const std::size_t fills = ReadCount(in, true);
    for (std::size_t i = 0; i < fills; ++i) {
        if (in.overrun() || in.Remaining() == 0) return false;
        FillStyle a, b;
        if (!ReadMorphFill(in, a, b, report)) return false;
        start.fills.push_back(std::move(a));
        end.fills.push_back(std::move(b));
    }
    const std::size_t lines = ReadCount(in, true);
    for (std::size_t i = 0; i < lines; ++i) {
        if (in.overrun() || in.Remaining() == 0) return false;
        LineStyle a, b;
        a.width = in.U16();
        b.width = in.U16();
        if (morphVersion >= 2) {
            // Sixteen flag bits again (2 + 2 + 1 + 11), of which only the join and the fill flag
            // matter here.
            in.Bits(2);
            const std::uint32_t join = in.Bits(2);
            const bool hasFill = in.Flag();
            in.Bits(11);
            if (join == 2) in.U16();
            if (hasFill) {
                FillStyle fa, fb;
                if (!ReadMorphFill(in, fa, fb, report)) return false;
                // A morph line keeps only a colour, so a gradient or bitmap fill becomes opaque
                // black.
                a.argb = fa.type == FillStyle::Type::Solid ? fa.argb : 0xFF000000u;
                b.argb = fb.type == FillStyle::Type::Solid ? fb.argb : 0xFF000000u;
            } else {
                a.argb = ReadColour(in, true);
                b.argb = ReadColour(in, true);
            }
        } else {
            a.argb = ReadColour(in, true);
            b.argb = ReadColour(in, true);
        }
        start.lines.push_back(a);
        end.lines.push_back(b);
    }
    if (in.overrun()) return false;
    RecordReader startRecords(in, start, report);
    startRecords.Read([] { return false; }, MaxRecords(body.size()));
    // Has to come before subspan, whose offset may not pass the end of the span.
    if (endEdgesAt > body.size()) {
        report("morph shape's end edges lie outside it");
        return false;
    }
    BitReader endIn(body.subspan(endEdgesAt));
    // This shape has no styles, so every selection in the end records resolves to none; the start
    // edge's styles are copied over below.
    Shape endEdges;
    RecordReader endRecords(endIn, endEdges, report);
    endRecords.Read([] { return false; }, MaxRecords(body.size()));
    // Edges are paired by order and the surplus is dropped: 40 against 38 leaves 38 in both.
    const std::size_t n = std::min(start.edges.size(), endEdges.edges.size());
    if (start.edges.size() != endEdges.edges.size()) report("morph shape's start and end differ in edges");
    start.edges.resize(n);
    end.edges.clear();
    for (std::size_t i = 0; i < n; ++i) {
        ShapeEdge a = start.edges[i], b = endEdges.edges[i];
        // Blending needs a control point on both sides; a straight edge's unused 0, 0 would pull
        // the curve towards the origin. Two straight edges stay straight.
        if (a.curved != b.curved) {
            a = AsCurve(a);
            b = AsCurve(b);
        }
        b.fill0 = a.fill0;
        b.fill1 = a.fill1;
        b.line = a.line;
        start.edges[i] = a;
        end.edges.push_back(b);
    }
    return true;
}

namespace {

double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Blends byte by byte, since blending the packed number would carry from one channel into the
// next. From 0x00 to 0xFF at t 0.5 is 127.5, rounded to 128. It needs t within 0..1 so that each
// result fits its byte.
std::uint32_t MixColour(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(Mix(ca, cb, t))) << shift;
    }
    return out;
}

Matrix MixMatrix(const Matrix& a, const Matrix& b, double t) {
    return {Mix(a.a, b.a, t), Mix(a.b, b.b, t),   Mix(a.c, b.c, t),
            Mix(a.d, b.d, t), Mix(a.tx, b.tx, t), Mix(a.ty, b.ty, t)};
}

} // namespace

// The ratio is used as a fraction and clamped to 0..1; display objects hold it already divided by
// 65535.
Shape InterpolateMorph(const Shape& start, const Shape& end, double ratio) {
    const double t = std::clamp(ratio, 0.0, 1.0);
    Shape out;
    // Bounds are not blended but switch over at half way.
    out.bounds = t < 0.5 ? start.bounds : end.bounds;
    // Type, spread and bitmap come from the start fill; only the numbers are blended. The loop
    // stops at the shorter list.
    for (std::size_t i = 0; i < start.fills.size() && i < end.fills.size(); ++i) {
        FillStyle f = start.fills[i];
        const FillStyle& e = end.fills[i];
        f.argb = MixColour(f.argb, e.argb, t);
        f.matrix = MixMatrix(f.matrix, e.matrix, t);
        for (std::size_t s = 0; s < f.stops.size() && s < e.stops.size(); ++s) {
            f.stops[s].ratio =
                static_cast<std::uint8_t>(std::lround(Mix(f.stops[s].ratio, e.stops[s].ratio, t)));
            f.stops[s].argb = MixColour(f.stops[s].argb, e.stops[s].argb, t);
        }
        f.focal = Mix(f.focal, e.focal, t);
        out.fills.push_back(std::move(f));
    }
    for (std::size_t i = 0; i < start.lines.size() && i < end.lines.size(); ++i) {
        LineStyle l = start.lines[i];
        l.width = Mix(l.width, end.lines[i].width, t);
        l.argb = MixColour(l.argb, end.lines[i].argb, t);
        out.lines.push_back(std::move(l));
    }
    out.edges.reserve(start.edges.size());
    for (std::size_t i = 0; i < start.edges.size() && i < end.edges.size(); ++i) {
        const ShapeEdge& a = start.edges[i];
        const ShapeEdge& b = end.edges[i];
        // The copy keeps the start edge's styles and curved flag, which ReadMorphShape has made
        // equal on both sides.
        ShapeEdge e = a;
        e.x0 = Mix(a.x0, b.x0, t);
        e.y0 = Mix(a.y0, b.y0, t);
        e.cx = Mix(a.cx, b.cx, t);
        e.cy = Mix(a.cy, b.cy, t);
        e.x1 = Mix(a.x1, b.x1, t);
        e.y1 = Mix(a.y1, b.y1, t);
        out.edges.push_back(e);
    }
    return out;
}

} // namespace standin
