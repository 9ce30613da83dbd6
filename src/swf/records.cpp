/*
 * Converts bit-packed rectangle, matrix and colour transform records to structs and back, and
 * reads plain byte colours. Packed fields sit behind a stored width, so a reader must take them in
 * exactly the order the writer puts them. The writers derive that width from the values and drop a
 * group that equals the struct's defaults, which is what the reader then leaves in place.
 */
#include "swf/records.h"

#include "swf/bit_writer.h"

#include <algorithm>
#include <cmath>

namespace vt::swf {
namespace {

// Rounds to the nearest 1/65536, so 1.5 becomes 98304 and -0.25 becomes -16384.
std::int32_t Fixed16(double value) {
    return static_cast<std::int32_t>(std::lround(value * 65536.0));
}

// A pair of signed fields behind a 5-bit width, as the matrix records store them.
void WritePair(BitWriter& bits, std::int32_t first, std::int32_t second) {
    // Two zeros get width 0, so a matrix without translation spends just the 5-bit count on it.
    const int n = first == 0 && second == 0 ? 0 : std::max(SignedBits(first), SignedBits(second));
    bits.Unsigned(static_cast<std::uint32_t>(n), 5);
    bits.Signed(first, n);
    bits.Signed(second, n);
}

} // namespace

TwipsRect ReadRect(BitReader& in) {
    in.Align();
    TwipsRect r;
    const int n = static_cast<int>(in.Bits(5));
    r.xmin = in.SignedBits(n);
    r.xmax = in.SignedBits(n);
    r.ymin = in.SignedBits(n);
    r.ymax = in.SignedBits(n);
    in.Align();
    return r;
}

Matrix ReadMatrix(BitReader& in) {
    Matrix m;
    in.Align();
    if (in.Flag()) {
        const int n = static_cast<int>(in.Bits(5));
        m.scaleX = in.FixedBits(n);
        m.scaleY = in.FixedBits(n);
    }
    if (in.Flag()) {
        const int n = static_cast<int>(in.Bits(5));
        m.rotateSkew0 = in.FixedBits(n);
        m.rotateSkew1 = in.FixedBits(n);
    }
    // Translation has no flag in front of it, so its width is read even when both values are zero.
    const int n = static_cast<int>(in.Bits(5));
    m.translateX = in.SignedBits(n);
    m.translateY = in.SignedBits(n);
    in.Align();
    return m;
}

ColourTransform ReadColourTransform(BitReader& in, bool withAlpha) {
    ColourTransform t;
    in.Align();
    // The add flag comes first, yet the multiply fields precede the add fields below.
    const bool hasAdd = in.Flag();
    const bool hasMult = in.Flag();
    const int n = static_cast<int>(in.Bits(4));
    // A 4-bit width is at most 15, so narrowing to 16 bits loses nothing.
    auto field = [&] { return static_cast<std::int16_t>(in.SignedBits(n)); };
    if (hasMult) {
        t.multR = field();
        t.multG = field();
        t.multB = field();
        if (withAlpha) t.multA = field();
    }
    if (hasAdd) {
        t.addR = field();
        t.addG = field();
        t.addB = field();
        if (withAlpha) t.addA = field();
    }
    in.Align();
    return t;
}

Rgba ReadRgb(BitReader& in) {
    Rgba c;
    c.r = in.U8();
    c.g = in.U8();
    c.b = in.U8();
    return c;
}

Rgba ReadRgba(BitReader& in) {
    Rgba c = ReadRgb(in);
    c.a = in.U8();
    return c;
}

void WriteRect(std::vector<std::uint8_t>& out, std::int32_t xmin, std::int32_t xmax, std::int32_t ymin,
               std::int32_t ymax) {
    // One width serves all four sides: for 0, 11000, 0, 8000 it is 15, as 11000 takes 14 bits and
    // a sign, and the record takes 5 + 4 * 15 = 65 bits.
    const int n = std::max({SignedBits(xmin), SignedBits(xmax), SignedBits(ymin), SignedBits(ymax)});
    BitWriter bits(out);
    bits.Unsigned(static_cast<std::uint32_t>(n), 5);
    bits.Signed(xmin, n);
    bits.Signed(xmax, n);
    bits.Signed(ymin, n);
    bits.Signed(ymax, n);
}

void WriteMatrix(std::vector<std::uint8_t>& out, const Matrix& matrix) {
    BitWriter bits(out);
    const bool hasScale = matrix.scaleX != 1 || matrix.scaleY != 1;
    bits.Bit(hasScale);
    if (hasScale) WritePair(bits, Fixed16(matrix.scaleX), Fixed16(matrix.scaleY));
    const bool hasRotate = matrix.rotateSkew0 != 0 || matrix.rotateSkew1 != 0;
    bits.Bit(hasRotate);
    if (hasRotate) WritePair(bits, Fixed16(matrix.rotateSkew0), Fixed16(matrix.rotateSkew1));
    WritePair(bits, matrix.translateX, matrix.translateY);
}

void WriteColourTransform(std::vector<std::uint8_t>& out, const ColourTransform& t, bool withAlpha) {
    // Alpha counts only if it will be written; otherwise a change in alpha alone would set a flag
    // for fields that all hold defaults.
    const bool hasMult = t.multR != 256 || t.multG != 256 || t.multB != 256 || (withAlpha && t.multA != 256);
    const bool hasAdd = t.addR != 0 || t.addG != 0 || t.addB != 0 || (withAlpha && t.addA != 0);
    int n = 1;
    // The widest field written sets the width of all: 256 takes 10 bits with its sign, so a
    // multiplier of 128 beside it takes 10 too.
    auto widen = [&](std::int32_t v) { n = std::max(n, SignedBits(v)); };
    if (hasMult) {
        for (const std::int32_t v : {t.multR, t.multG, t.multB}) widen(v);
        if (withAlpha) widen(t.multA);
    }
    if (hasAdd) {
        for (const std::int32_t v : {t.addR, t.addG, t.addB}) widen(v);
        if (withAlpha) widen(t.addA);
    }
    BitWriter bits(out);
    bits.Bit(hasAdd);
    bits.Bit(hasMult);
    bits.Unsigned(static_cast<std::uint32_t>(n), 4);
    if (hasMult) {
        bits.Signed(t.multR, n);
        bits.Signed(t.multG, n);
        bits.Signed(t.multB, n);
        if (withAlpha) bits.Signed(t.multA, n);
    }
    if (hasAdd) {
        bits.Signed(t.addR, n);
        bits.Signed(t.addG, n);
        bits.Signed(t.addB, n);
        if (withAlpha) bits.Signed(t.addA, n);
    }
}

} // namespace vt::swf
