/*
 * Collects styles and outline records in memory and serialises them into shape tag bodies on
 * request. Styles go to the newest style set, so those of an earlier set must be added before
 * NewStyles is called. Drawing calls take absolute positions, store edges as deltas from the pen
 * and grow the bounding box. Body writes the first set and replays the records, taking the next
 * set at each new-styles record; MorphBody pairs two writers' styles by index and writes the edges
 * of both. Serialising is const, so one writer can produce several bodies.
 */
#include "swf/shape_writer.h"

#include "swf/bit_writer.h"
#include "swf/movie_writer.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace vt::swf {
namespace {

void WriteColour(std::vector<std::uint8_t>& out, Rgba colour, bool alpha) {
    out.push_back(colour.r);
    out.push_back(colour.g);
    out.push_back(colour.b);
    if (alpha) out.push_back(colour.a);
}

// Counts below 255 take one byte; larger ones take the marker 0xFF and then 16 bits, low byte
// first, so 300 becomes FF 2C 01. 255 itself needs the long form, as its byte is the marker.
void WriteCount(std::vector<std::uint8_t>& out, std::size_t count, int shapeVersion) {
    if (count < 0xFF) {
        out.push_back(static_cast<std::uint8_t>(count));
    } else {
        if (shapeVersion < 2) throw std::length_error("DefineShape holds at most 254 styles");
        out.push_back(0xFF);
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
    }
}

// Edge records hold their deltas in at most 17 bits (a 4-bit count plus 2).
int EdgeBits(std::initializer_list<std::int32_t> deltas) {
    // The width is stored less 2, so 2 is the smallest that can be written. 17 signed bits reach
    // from -65536 to 65535.
    int n = 2;
    for (const auto d : deltas) n = std::max(n, SignedBits(d));
    if (n > 17) throw std::length_error("edge longer than an edge record can hold; split it");
    return n;
}

} // namespace

void ShapeWriter::Extend(std::int32_t x, std::int32_t y) {
    // The first point seeds the box; starting from the zero defaults would stretch it to the
    // origin.
    if (!anyPoint_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        anyPoint_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

// The type keeps its default 0x00, which WriteStyles takes as solid. The size after the push is
// the new style's 1-based index.
int ShapeWriter::AddSolidFill(Rgba colour) {
    sets_.back().fills.push_back({false, 0, colour});
    return static_cast<int>(sets_.back().fills.size());
}

int ShapeWriter::AddLinearGradient(const Matrix& matrix, const std::vector<GradientStop>& stops) {
    // Checked before anything is added, so a refused call leaves the style set as it was.
    if (stops.empty() || stops.size() > 15) throw std::invalid_argument("a gradient has 1 to 15 stops");
    Style style{false, 0, {}, 0x10, matrix, stops, 0};
    sets_.back().fills.push_back(style);
    return static_cast<int>(sets_.back().fills.size());
}

// Borrows the linear version's check and storage, then changes the type of the fill just added.
int ShapeWriter::AddRadialGradient(const Matrix& matrix, const std::vector<GradientStop>& stops) {
    const int index = AddLinearGradient(matrix, stops);
    sets_.back().fills.back().type = 0x12;
    return index;
}

int ShapeWriter::AddBitmapFill(std::uint16_t bitmap, const Matrix& matrix, bool repeat, bool smooth) {
    // Bit 0 turns repeating off and bit 1 turns smoothing off, so the default arguments give 0x42,
    // and no repeat with smoothing gives 0x41.
    const std::uint8_t type = static_cast<std::uint8_t>(0x40 | (repeat ? 0 : 1) | (smooth ? 0 : 2));
    Style style{false, 0, {}, type, matrix, {}, bitmap};
    sets_.back().fills.push_back(style);
    return static_cast<int>(sets_.back().fills.size());
}

int ShapeWriter::AddLineStyle(std::uint16_t widthTwips, Rgba colour) {
    sets_.back().lines.push_back({true, widthTwips, colour});
    return static_cast<int>(sets_.back().lines.size());
}

// Consecutive moves and style selections share one record, where a later value for the same field
// replaces the earlier. An edge closes that record to further changes, so selections made after it
// apply from there on. The reference holds only until records_ grows.
ShapeWriter::Record& ShapeWriter::PendingChange() {
    // A style selection after NewStyles goes in a record of its own, so its indices are written
    // with the new set's bit widths.
    if (records_.empty() || records_.back().kind != Record::Kind::Change || records_.back().newStyles)
        records_.emplace_back();
    return records_.back();
}

// Adds the set and its marker record together; WriteRecords relies on this pairing to match the
// first marker with sets_[1], the second with sets_[2]. The pen stays where it was.
ShapeWriter& ShapeWriter::NewStyles() {
    sets_.emplace_back();
    Record r;
    r.newStyles = true;
    records_.push_back(r);
    return *this;
}

ShapeWriter& ShapeWriter::MoveTo(std::int32_t x, std::int32_t y) {
    PendingChange().moveTo = TwipsPoint{x, y};
    pen_ = {x, y};
    Extend(x, y);
    return *this;
}

// The index must lie between 0 and the number of fills in the set current here, as it is written
// in a width derived from that number.
ShapeWriter& ShapeWriter::SetFill0(int index) {
    PendingChange().fill0 = index;
    return *this;
}

ShapeWriter& ShapeWriter::SetFill1(int index) {
    PendingChange().fill1 = index;
    return *this;
}

ShapeWriter& ShapeWriter::SetLine(int index) {
    PendingChange().line = index;
    return *this;
}

// From a pen at (100, 100), LineTo(400, 100) stores dx 300, dy 0. An edge that is too long is
// refused when the records are written, not here.
ShapeWriter& ShapeWriter::LineTo(std::int32_t x, std::int32_t y) {
    Record r;
    r.kind = Record::Kind::Line;
    r.dx = x - pen_.x;
    r.dy = y - pen_.y;
    records_.push_back(r);
    pen_ = {x, y};
    Extend(x, y);
    return *this;
}

// The anchor's delta counts from the control point, not the pen: from (0, 0) with control (100, 0)
// and anchor (100, 100), the record holds 100, 0 and then 0, 100.
ShapeWriter& ShapeWriter::CurveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t anchorX,
                                  std::int32_t anchorY) {
    Record r;
    r.kind = Record::Kind::Curve;
    r.dx = controlX - pen_.x;
    r.dy = controlY - pen_.y;
    r.ax = anchorX - controlX;
    r.ay = anchorY - controlY;
    records_.push_back(r);
    pen_ = {anchorX, anchorY};
    // A quadratic curve stays inside the triangle of its pen, control and anchor points, so
    // including the control point is enough to enclose it, though the box may be larger than the
    // curve.
    Extend(controlX, controlY);
    Extend(anchorX, anchorY);
    return *this;
}

// Both branches start and end at the first point. For A, B, C, D the fill 1 path runs B, C, D, A
// and the fill 0 path D, C, B, A. The unused side is set to 0 so that an earlier selection does
// not carry over.
ShapeWriter& ShapeWriter::Polygon(const std::vector<TwipsPoint>& points, int fill, bool useFill0) {
    if (points.empty()) return *this;
    MoveTo(points.front().x, points.front().y);
    if (useFill0) {
        SetFill0(fill);
        SetFill1(0);
        for (auto it = points.rbegin(); it != points.rend(); ++it) LineTo(it->x, it->y);
    } else {
        SetFill0(0);
        SetFill1(fill);
        for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
        LineTo(points.front().x, points.front().y);
    }
    return *this;
}

ShapeWriter& ShapeWriter::Rectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                    int fill, bool useFill0) {
    return Polygon({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, fill, useFill0);
}

// Returns in fillBits and lineBits the index widths that the records following this set must use.
void ShapeWriter::WriteStyles(std::vector<std::uint8_t>& out, const StyleSet& set, int shapeVersion,
                              int& fillBits, int& lineBits) const {
    const bool alpha = shapeVersion == 3;
    WriteCount(out, set.fills.size(), shapeVersion);
    for (const auto& f : set.fills) {
        out.push_back(f.type);
        if (f.type == 0x00) {
            WriteColour(out, f.colour, alpha);
        } else if (f.type == 0x10 || f.type == 0x12) {
            WriteMatrix(out, f.matrix);
            out.push_back(static_cast<std::uint8_t>(f.stops.size()));
            for (const auto& stop : f.stops) {
                out.push_back(stop.ratio);
                WriteColour(out, stop.colour, alpha);
            }
        } else {
            out.push_back(static_cast<std::uint8_t>(f.bitmap));
            out.push_back(static_cast<std::uint8_t>(f.bitmap >> 8));
            WriteMatrix(out, f.matrix);
        }
    }
    WriteCount(out, set.lines.size(), shapeVersion);
    for (const auto& l : set.lines) {
        out.push_back(static_cast<std::uint8_t>(l.width));
        out.push_back(static_cast<std::uint8_t>(l.width >> 8));
        WriteColour(out, l.colour, alpha);
    }
    // Index 0 means none, so the highest index equals the count: 3 fills fit in 2 bits, 4 need 3.
    fillBits = UnsignedBits(static_cast<std::uint32_t>(set.fills.size()));
    lineBits = UnsignedBits(static_cast<std::uint32_t>(set.lines.size()));
}

void ShapeWriter::WriteRecords(std::vector<std::uint8_t>& out, int fillBits, int lineBits,
                               int shapeVersion) const {
    out.push_back(static_cast<std::uint8_t>(fillBits << 4 | lineBits));
    std::size_t setIndex = 0;
    // Held by pointer so that it can be ended in mid-stream when whole bytes must follow.
    auto bits = std::make_unique<BitWriter>(out);
    for (const auto& r : records_) {
        if (r.kind == Record::Kind::Change) {
            const bool newStyles = r.newStyles && setIndex + 1 < sets_.size();
            // A change of nothing would read as the end record.
            if (!newStyles && !r.line && !r.fill1 && !r.fill0 && !r.moveTo) continue;
            bits->Bit(false);
            bits->Bit(newStyles);
            bits->Bit(r.line.has_value());
            bits->Bit(r.fill1.has_value());
            bits->Bit(r.fill0.has_value());
            bits->Bit(r.moveTo.has_value());
            // The values follow in another order than their flags: move, fill 0, fill 1, line. The
            // move is an absolute position, not a delta.
            if (r.moveTo) {
                const int n = std::max(SignedBits(r.moveTo->x), SignedBits(r.moveTo->y));
                bits->Unsigned(static_cast<std::uint32_t>(n), 5);
                bits->Signed(r.moveTo->x, n);
                bits->Signed(r.moveTo->y, n);
            }
            if (r.fill0) bits->Unsigned(static_cast<std::uint32_t>(*r.fill0), fillBits);
            if (r.fill1) bits->Unsigned(static_cast<std::uint32_t>(*r.fill1), fillBits);
            if (r.line) bits->Unsigned(static_cast<std::uint32_t>(*r.line), lineBits);
            // The indices above still used the old widths; from here on the new set's widths
            // apply, and they are announced in a byte after its styles.
            if (newStyles) {
                bits.reset(); // style arrays are byte aligned
                WriteStyles(out, sets_[++setIndex], shapeVersion, fillBits, lineBits);
                out.push_back(static_cast<std::uint8_t>(fillBits << 4 | lineBits));
                bits = std::make_unique<BitWriter>(out);
            }
        } else if (r.kind == Record::Kind::Line) {
            bits->Bit(true);
            bits->Bit(true);
            // For dx 300, dy 0 the width is 10, stored as 8, and the short form below writes the
            // 300 alone.
            const int n = EdgeBits({r.dx, r.dy});
            bits->Unsigned(static_cast<std::uint32_t>(n - 2), 4);
            if (r.dx != 0 && r.dy != 0) {
                bits->Bit(true);
                bits->Signed(r.dx, n);
                bits->Signed(r.dy, n);
            } else {
                bits->Bit(false);
                // An edge of no length also lands here and is written as a vertical one of 0.
                const bool vertical = r.dx == 0;
                bits->Bit(vertical);
                bits->Signed(vertical ? r.dy : r.dx, n);
            }
        } else {
            bits->Bit(true);
            bits->Bit(false);
            const int n = EdgeBits({r.dx, r.dy, r.ax, r.ay});
            bits->Unsigned(static_cast<std::uint32_t>(n - 2), 4);
            bits->Signed(r.dx, n);
            bits->Signed(r.dy, n);
            bits->Signed(r.ax, n);
            bits->Signed(r.ay, n);
        }
    }
    bits->Unsigned(0, 6); // end record
}

// A stroke reaches half its width to either side of the path, so the box grows by half the widest
// line in any set: width 40 turns 0..200 into -20..220. Without points the rectangle is all zero.
void ShapeWriter::WriteBounds(std::vector<std::uint8_t>& out) const {
    std::uint16_t widest = 0;
    for (const auto& set : sets_)
        for (const auto& l : set.lines) widest = std::max(widest, l.width);
    const std::int32_t pad = widest / 2;
    WriteRect(out, anyPoint_ ? minX_ - pad : 0, anyPoint_ ? maxX_ + pad : 0, anyPoint_ ? minY_ - pad : 0,
              anyPoint_ ? maxY_ + pad : 0);
}

std::vector<std::uint8_t> ShapeWriter::Body(std::uint16_t id, int shapeVersion) const {
    if (shapeVersion < 1 || shapeVersion > 3) throw std::invalid_argument("shape version must be 1, 2 or 3");
    if (sets_.size() > 1 && shapeVersion < 2) throw std::invalid_argument("DefineShape has no NewStyles");
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(id));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    WriteBounds(out);
    int fillBits = 0, lineBits = 0;
    WriteStyles(out, sets_[0], shapeVersion, fillBits, lineBits);
    WriteRecords(out, fillBits, lineBits, shapeVersion);
    return out;
}

// Written in the order id, both bounds, offset, styles, start edges, end edges. Only set count,
// style counts and fill types are checked; giving both shapes matching edges is up to the caller.
std::vector<std::uint8_t> ShapeWriter::MorphBody(std::uint16_t id, const ShapeWriter& end) const {
    if (sets_.size() > 1 || end.sets_.size() > 1)
        throw std::invalid_argument("a morph shape has one style set");
    const auto& a = sets_[0];
    const auto& b = end.sets_[0];
    if (a.fills.size() != b.fills.size() || a.lines.size() != b.lines.size())
        throw std::invalid_argument("the start and end of a morph shape have the same styles");
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(id));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    WriteBounds(out);
    end.WriteBounds(out);
    // Styles and edges go to buffers of their own because the offset that precedes them depends on
    // their sizes: 20 bytes of styles and 30 of start edges give 50.
    std::vector<std::uint8_t> styles;
    WriteCount(styles, a.fills.size(), 2);
    for (std::size_t i = 0; i < a.fills.size(); ++i) {
        if (a.fills[i].type != 0x00 || b.fills[i].type != 0x00)
            throw std::invalid_argument("morph shapes are written with solid fills only");
        styles.push_back(0x00);
        WriteColour(styles, a.fills[i].colour, true);
        WriteColour(styles, b.fills[i].colour, true);
    }
    WriteCount(styles, a.lines.size(), 2);
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        // Both widths come before both colours, start first in each pair.
        for (const auto w : {a.lines[i].width, b.lines[i].width}) {
            styles.push_back(static_cast<std::uint8_t>(w));
            styles.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        WriteColour(styles, a.lines[i].colour, true);
        WriteColour(styles, b.lines[i].colour, true);
    }
    std::vector<std::uint8_t> startEdges;
    WriteRecords(startEdges, UnsignedBits(static_cast<std::uint32_t>(a.fills.size())),
                 UnsignedBits(static_cast<std::uint32_t>(a.lines.size())), 3);
    std::vector<std::uint8_t> endEdges;
    end.WriteRecords(endEdges, UnsignedBits(static_cast<std::uint32_t>(b.fills.size())),
                     UnsignedBits(static_cast<std::uint32_t>(b.lines.size())), 3);
    // The offset to the end edges counts from just after itself.
    const auto offset = static_cast<std::uint32_t>(styles.size() + startEdges.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
    out.insert(out.end(), styles.begin(), styles.end());
    out.insert(out.end(), startEdges.begin(), startEdges.end());
    out.insert(out.end(), endEdges.begin(), endEdges.end());
    return out;
}

} // namespace vt::swf
