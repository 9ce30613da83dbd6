#include "standin/player/core/shape.h"

#include "swf/bit_reader.h"
#include "standin/player/core/matrix.h"

namespace standin {
namespace {

// More edges than this in one shape are not drawn; they would only make every frame slow.
constexpr std::size_t kMaxShapeEdges = 1u << 16;

std::uint32_t ReadColour(vt::swf::BitReader& in, bool alpha) {
    const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    const std::uint32_t a = alpha ? in.U8() : 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

std::size_t ReadCount(vt::swf::BitReader& in, int shapeVersion) {
    std::size_t count = in.U8();
    if (count == 0xFF && shapeVersion >= 2) count = in.U16();
    return count;
}

struct StyleReader {
    int shapeVersion;
    const std::function<void(const std::string&)>& report;
    bool reportedGradient = false, reportedBitmap = false, reportedUnknown = false;

    // Appends the set's styles to the shape; false when the set could not be read.
    bool Read(vt::swf::BitReader& in, Shape& shape) {
        const bool alpha = shapeVersion >= 3;
        const std::size_t fills = ReadCount(in, shapeVersion);
        for (std::size_t i = 0; i < fills && !in.overrun(); ++i) {
            const std::uint8_t type = in.U8();
            if (type == 0x00) {
                shape.fills.push_back(ReadColour(in, alpha));
            } else if (type == 0x10 || type == 0x12 || type == 0x13) {
                ReadAffine(in);
                const int stops = in.U8() & 0x0F;
                std::vector<std::uint32_t> colours;
                for (int s = 0; s < stops; ++s) {
                    in.U8(); // ratio
                    colours.push_back(ReadColour(in, alpha));
                }
                if (type == 0x13) in.U16(); // focal point
                shape.fills.push_back(colours.empty() ? 0u : colours[colours.size() / 2]);
                if (!reportedGradient) report("gradient fill drawn in one colour");
                reportedGradient = true;
            } else if (type >= 0x40 && type <= 0x43) {
                in.U16(); // bitmap id
                ReadAffine(in);
                shape.fills.push_back(0); // fully transparent: not drawn
                if (!reportedBitmap) report("bitmap fill not drawn");
                reportedBitmap = true;
            } else {
                if (!reportedUnknown) report("unknown fill style type " + std::to_string(type));
                reportedUnknown = true;
                return false;
            }
        }
        const std::size_t lines = ReadCount(in, shapeVersion);
        for (std::size_t i = 0; i < lines && !in.overrun(); ++i) {
            LineStyle line;
            line.width = in.U16();
            line.argb = ReadColour(in, alpha);
            shape.lines.push_back(line);
        }
        return !in.overrun();
    }
};

} // namespace

Shape ReadShape(std::span<const std::uint8_t> body, int shapeVersion,
                const std::function<void(const std::string&)>& report) {
    Shape shape;
    vt::swf::BitReader in(body);
    // Bounds.
    const int rectBits = static_cast<int>(in.Bits(5));
    in.Bits(rectBits * 4);
    in.Align();

    StyleReader styles{shapeVersion, report};
    int fillBase = 0, lineBase = 0;
    if (!styles.Read(in, shape)) {
        report("shape styles cut short");
        return shape;
    }
    int fillBits = static_cast<int>(in.Bits(4));
    int lineBits = static_cast<int>(in.Bits(4));
    int setFills = static_cast<int>(shape.fills.size());
    int setLines = static_cast<int>(shape.lines.size());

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
    // Every record costs at least 6 bits, so a sane shape has no more records than this.
    const std::size_t maxRecords = body.size() * 2 + 16;
    for (std::size_t n = 0; n < maxRecords; ++n) {
        const bool edge = in.Flag();
        if (in.overrun()) {
            report("shape records cut short");
            break;
        }
        if (!edge) {
            const bool newStyles = in.Flag();
            const bool hasLine = in.Flag();
            const bool hasFill1 = in.Flag();
            const bool hasFill0 = in.Flag();
            const bool moveTo = in.Flag();
            if (!newStyles && !hasLine && !hasFill1 && !hasFill0 && !moveTo) break; // end of shape
            if (moveTo) {
                const int bits = static_cast<int>(in.Bits(5));
                x = in.SignedBits(bits);
                y = in.SignedBits(bits);
            }
            const std::uint32_t raw0 = hasFill0 ? in.Bits(fillBits) : 0;
            const std::uint32_t raw1 = hasFill1 ? in.Bits(fillBits) : 0;
            const std::uint32_t rawLine = hasLine ? in.Bits(lineBits) : 0;
            if (newStyles) {
                in.Align();
                fillBase = static_cast<int>(shape.fills.size());
                lineBase = static_cast<int>(shape.lines.size());
                if (!styles.Read(in, shape)) {
                    report("shape styles cut short");
                    break;
                }
                setFills = static_cast<int>(shape.fills.size()) - fillBase;
                setLines = static_cast<int>(shape.lines.size()) - lineBase;
                fillBits = static_cast<int>(in.Bits(4));
                lineBits = static_cast<int>(in.Bits(4));
                fill0 = fill1 = line = -1;
            }
            // Selections in the record that brings new styles pick from the new styles.
            if (hasFill0) fill0 = fillIndex(raw0);
            if (hasFill1) fill1 = fillIndex(raw1);
            if (hasLine) line = lineIndex(rawLine);
            if (in.overrun()) {
                report("shape records cut short");
                break;
            }
            continue;
        }
        const bool straight = in.Flag();
        const int bits = static_cast<int>(in.Bits(4)) + 2;
        ShapeEdge e;
        e.x0 = x;
        e.y0 = y;
        if (straight) {
            double dx = 0, dy = 0;
            if (in.Flag()) {
                dx = in.SignedBits(bits);
                dy = in.SignedBits(bits);
            } else if (in.Flag()) {
                dy = in.SignedBits(bits);
            } else {
                dx = in.SignedBits(bits);
            }
            e.x1 = x + dx;
            e.y1 = y + dy;
        } else {
            e.curved = true;
            e.cx = x + in.SignedBits(bits);
            e.cy = y + in.SignedBits(bits);
            e.x1 = e.cx + in.SignedBits(bits);
            e.y1 = e.cy + in.SignedBits(bits);
        }
        if (in.overrun()) {
            report("shape records cut short");
            break;
        }
        if (shape.edges.size() == kMaxShapeEdges) {
            report("shape cut at " + std::to_string(kMaxShapeEdges) + " edges");
            break;
        }
        e.fill0 = fill0;
        e.fill1 = fill1;
        e.line = line;
        x = e.x1;
        y = e.y1;
        shape.edges.push_back(e);
    }
    return shape;
}

} // namespace standin
