/*
 * Serialises a movie tag by tag into memory. The tag methods prepare a body and pass it to RawTag,
 * which puts a header in front and appends both to tags_, so tags land in call order and a
 * character has to be defined before it is placed. The frame rectangle, rate and count wait in
 * fields until Finish writes them ahead of the tags, so they can be set at any point before that.
 * A writer can also supply a sprite's content: DefineSprite copies its tags and leaves its header
 * values out. Whole-byte numbers go out low byte first.
 */
#include "swf/movie_writer.h"

#include "swf/bit_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <zlib.h>

namespace vt::swf {
// The rate is rounded to 8.8 fixed point and clamped to 16 bits: 12 becomes 3072, 29.97 becomes
// 7672, a negative rate becomes 0 and anything from 256 up becomes 65535. The minimum corner stays
// at 0,0 unless SetFrameRect moves it.
MovieWriter::MovieWriter(int version, std::int32_t widthTwips, std::int32_t heightTwips, double frameRate)
    : version_(version), xmax_(widthTwips), ymax_(heightTwips),
      frameRateRaw_(static_cast<std::uint16_t>(std::clamp(std::lround(frameRate * 256.0), 0L, 65535L))) {}

MovieWriter& MovieWriter::SetFrameRect(std::int32_t xmin, std::int32_t xmax, std::int32_t ymin,
                                       std::int32_t ymax) {
    xmin_ = xmin;
    xmax_ = xmax;
    ymin_ = ymin;
    ymax_ = ymax;
    return *this;
}

MovieWriter& MovieWriter::SetFrameCount(std::uint16_t count) {
    frameCount_ = count;
    return *this;
}

MovieWriter& MovieWriter::SetFrameRateRaw(std::uint16_t raw) {
    frameRateRaw_ = raw;
    return *this;
}

// Packs the code into the upper ten bits of a 16-bit head and the length into the lower six. Code
// 9 with a 3-byte body gives 0x0243, stored as 43 02. The code check comes before any append, so a
// throw leaves the stream as it was.
MovieWriter& MovieWriter::RawTag(std::uint16_t code, const std::vector<std::uint8_t>& body, bool longForm) {
    if (code > 0x3FF) throw std::invalid_argument("tag code above 1023");
    // A length field of 63 is the marker for the long form, so a body of exactly 63 bytes has to
    // use it too. With code 9 that gives 7F 02 and then 3F 00 00 00.
    if (longForm || body.size() >= 0x3F) {
        const std::uint16_t head = static_cast<std::uint16_t>(code << 6 | 0x3F);
        tags_.push_back(static_cast<std::uint8_t>(head));
        tags_.push_back(static_cast<std::uint8_t>(head >> 8));
        const auto length = static_cast<std::uint32_t>(body.size());
        for (int i = 0; i < 4; ++i) tags_.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    } else {
        const std::uint16_t head = static_cast<std::uint16_t>(code << 6 | body.size());
        tags_.push_back(static_cast<std::uint8_t>(head));
        tags_.push_back(static_cast<std::uint8_t>(head >> 8));
    }
    tags_.insert(tags_.end(), body.begin(), body.end());
    return *this;
}

// Nothing here updates frames_ or ended_, so a ShowFrame or End appended this way is not noticed
// by Finish or DefineSprite. The same holds for such tags passed straight to RawTag.
MovieWriter& MovieWriter::RawBytes(const std::vector<std::uint8_t>& bytes) {
    tags_.insert(tags_.end(), bytes.begin(), bytes.end());
    return *this;
}

MovieWriter& MovieWriter::SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return RawTag(static_cast<std::uint16_t>(TagCode::SetBackgroundColor), {r, g, b});
}

// frames_ feeds both the movie header and, through DefineSprite, the sprite's own frame count, so
// frames should be added through this method.
MovieWriter& MovieWriter::ShowFrame() {
    ++frames_;
    return RawTag(static_cast<std::uint16_t>(TagCode::ShowFrame), {});
}

MovieWriter& MovieWriter::FrameLabel(const std::string& label) {
    std::vector<std::uint8_t> body(label.begin(), label.end());
    body.push_back(0);
    return RawTag(static_cast<std::uint16_t>(TagCode::FrameLabel), body);
}

MovieWriter& MovieWriter::DoAction(const ActionWriter& actions) {
    return DoAction(actions.Finish());
}

MovieWriter& MovieWriter::DoAction(const std::vector<std::uint8_t>& actionBytes) {
    return RawTag(static_cast<std::uint16_t>(TagCode::DoAction), actionBytes);
}

// shapeVersion picks the tag code by position and must be 1, 2 or 3. The same number goes to Body,
// which keeps the body's layout and its tag code in step.
MovieWriter& MovieWriter::DefineShape(std::uint16_t id, const ShapeWriter& shape, int shapeVersion) {
    static constexpr TagCode codes[] = {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3};
    const auto body = shape.Body(id, shapeVersion);
    return RawTag(static_cast<std::uint16_t>(codes[shapeVersion - 1]), body);
}

MovieWriter& MovieWriter::DefineMorphShape(std::uint16_t id, const ShapeWriter& start,
                                           const ShapeWriter& end) {
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineMorphShape), start.MorphBody(id, end));
}

// The flags say which optional fields follow, and the fields carry no labels of their own, so
// their order below is fixed and each flag must agree with its write. The tests look at presence,
// not value: a character or ratio of 0 that is set is still written.
MovieWriter& MovieWriter::PlaceObject2(const PlaceObject& place) {
    std::vector<std::uint8_t> body;
    std::uint8_t flags = 0;
    if (place.move) flags |= 0x01;
    if (place.character) flags |= 0x02;
    if (place.matrix) flags |= 0x04;
    if (place.colour) flags |= 0x08;
    if (place.ratio) flags |= 0x10;
    if (place.name) flags |= 0x20;
    if (place.clipDepth) flags |= 0x40;
    if (!place.actions.empty()) flags |= 0x80;
    body.push_back(flags);
    // The second flag byte exists only in the PlaceObject3 layout. It must be written under the
    // same condition that picks the tag code at the end, or a reader would take it for part of the
    // depth.
    if (place.blendMode) body.push_back(0x02);
    body.push_back(static_cast<std::uint8_t>(place.depth));
    body.push_back(static_cast<std::uint8_t>(place.depth >> 8));
    if (place.character) {
        body.push_back(static_cast<std::uint8_t>(*place.character));
        body.push_back(static_cast<std::uint8_t>(*place.character >> 8));
    }
    if (place.matrix) WriteMatrix(body, *place.matrix);
    if (place.colour) WriteColourTransform(body, *place.colour, true);
    if (place.ratio) {
        body.push_back(static_cast<std::uint8_t>(*place.ratio));
        body.push_back(static_cast<std::uint8_t>(*place.ratio >> 8));
    }
    if (place.name) {
        body.insert(body.end(), place.name->begin(), place.name->end());
        body.push_back(0);
    }
    if (place.clipDepth) {
        body.push_back(static_cast<std::uint8_t>(*place.clipDepth));
        body.push_back(static_cast<std::uint8_t>(*place.clipDepth >> 8));
    }
    if (place.blendMode) body.push_back(*place.blendMode);
    if (!place.actions.empty()) {
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        body.push_back(0);
        body.push_back(0);
        // The block opens with the union of the event masks: entries for 0x01 and 0x04 give 0x05.
        // Each entry then has its own mask, the byte count of its actions and the actions
        // themselves.
        std::uint32_t all = 0;
        for (const auto& [events, code] : place.actions) all |= events;
        u32(all);
        for (const auto& [events, code] : place.actions) {
            u32(events);
            u32(static_cast<std::uint32_t>(code.size()));
            body.insert(body.end(), code.begin(), code.end());
        }
        // A zero mask ends the list, so an entry's own mask must not be 0 or the entries after it
        // would be lost to a reader.
        u32(0);
    }
    return RawTag(static_cast<std::uint16_t>(place.blendMode ? TagCode::PlaceObject3 : TagCode::PlaceObject2),
                  body);
}

MovieWriter& MovieWriter::Place(std::uint16_t depth, std::uint16_t character, std::int32_t x,
                                std::int32_t y) {
    Matrix m;
    m.translateX = x;
    m.translateY = y;
    // The braces fill depth, character, matrix and move by position, so reordering the fields of
    // PlaceObject would change what this call means.
    return PlaceObject2({depth, character, m, false});
}

MovieWriter& MovieWriter::RemoveObject2(std::uint16_t depth) {
    return RawTag(static_cast<std::uint16_t>(TagCode::RemoveObject2),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(depth >> 8)});
}

// Records that the stream has its End tag so that Finish and DefineSprite do not add a second one.
// It does not lock the writer: later calls still append, after the End.
MovieWriter& MovieWriter::End() {
    ended_ = true;
    return RawTag(static_cast<std::uint16_t>(TagCode::End), {});
}

// Works on a local body and changes no member, so it can be called repeatedly, with or without
// compression, and tags can be added between calls.
std::vector<std::uint8_t> MovieWriter::Finish(bool compress) const {
    std::vector<std::uint8_t> body;
    WriteRect(body, xmin_, xmax_, ymin_, ymax_);
    body.push_back(static_cast<std::uint8_t>(frameRateRaw_));
    body.push_back(static_cast<std::uint8_t>(frameRateRaw_ >> 8));
    // A count set explicitly wins even when it is 0, which allows a header that disagrees with the
    // frames in the stream.
    const std::uint16_t count = frameCount_.value_or(frames_);
    body.push_back(static_cast<std::uint8_t>(count));
    body.push_back(static_cast<std::uint8_t>(count >> 8));
    body.insert(body.end(), tags_.begin(), tags_.end());
    // Two zero bytes are a complete End tag: code 0 with length 0.
    if (!ended_) body.push_back(0), body.push_back(0);

    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(compress ? 'C' : 'F'), 'W', 'S',
                                  static_cast<std::uint8_t>(version_)};
    // The length is that of the uncompressed movie including the 8-byte header, even when
    // compressing. A 1000-byte body gives 1008 either way, and OpenMovie uses it as the expected
    // inflated size.
    const auto length = static_cast<std::uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    if (!compress) {
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // packedSize goes in as the room available and comes back as the bytes used. compressBound
    // gives the worst case, so incompressible data fits as well, and only the used part is copied
    // out.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the movie");
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return out;
}

// Writes the pixels row after row as alpha, red, green, blue, deflates them and puts the id and
// size in front. A size of zero or less, a side above 65535 or a pixel count other than width
// times height throws before anything is added.
MovieWriter& MovieWriter::DefineBitsLossless(std::uint16_t id, int width, int height,
                                             const std::vector<std::uint32_t>& argb) {
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("bitmap pixels do not match its size");
    std::vector<std::uint8_t> pixels;
    pixels.reserve(argb.size() * 4);
    for (const std::uint32_t p : argb) {
        const std::uint32_t a = p >> 24;
        pixels.push_back(static_cast<std::uint8_t>(a));
        // Each colour is scaled by alpha with rounding. For 0x80FF4000 alpha is 128, so red is
        // (255 * 128 + 127) / 255 = 128 and green is (64 * 128 + 127) / 255 = 32. Full alpha
        // leaves colours unchanged and zero alpha makes them 0.
        for (const int shift : {16, 8, 0})
            pixels.push_back(static_cast<std::uint8_t>((((p >> shift) & 0xFF) * a + 127) / 255));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size())) != Z_OK)
        throw std::runtime_error("zlib could not compress the bitmap");
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(id),
                                   static_cast<std::uint8_t>(id >> 8),
                                   5,
                                   static_cast<std::uint8_t>(width),
                                   static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height),
                                   static_cast<std::uint8_t>(height >> 8)};
    body.insert(body.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineBitsLossless2), body);
}

// The count written is the number of ShowFrame calls on the other writer; a SetFrameCount override
// there has no effect here. The tags are copied, so later changes to that writer do not reach this
// sprite.
MovieWriter& MovieWriter::DefineSprite(std::uint16_t id, const MovieWriter& frames) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                   static_cast<std::uint8_t>(frames.frames_),
                                   static_cast<std::uint8_t>(frames.frames_ >> 8)};
    body.insert(body.end(), frames.tags_.begin(), frames.tags_.end());
    if (!frames.ended_) body.push_back(0), body.push_back(0);
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineSprite), body);
}

MovieWriter& MovieWriter::ExportAssets(std::uint16_t id, const std::string& name) {
    // The leading 1, 0 is a 16-bit entry count: each call writes a tag of its own with a single id
    // and name.
    std::vector<std::uint8_t> body{1, 0, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    return RawTag(static_cast<std::uint16_t>(TagCode::ExportAssets), body);
}

MovieWriter& MovieWriter::DefineButton2(std::uint16_t id, const std::vector<ButtonRecord>& records,
                                        const std::vector<ButtonAction>& actions) {
    // The last two zeros hold the place of the actions offset, which is filled in once the
    // records' size is known. Left at 0, it means the button has no actions.
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 0, 0,
                                   0};
    for (const auto& r : records) {
        body.push_back(r.states);
        body.push_back(static_cast<std::uint8_t>(r.character));
        body.push_back(static_cast<std::uint8_t>(r.character >> 8));
        body.push_back(static_cast<std::uint8_t>(r.depth));
        body.push_back(static_cast<std::uint8_t>(r.depth >> 8));
        WriteMatrix(body, r.matrix);
        WriteColourTransform(body, {}, true);
    }
    // A zero states byte ends the record list, so a record's own states must not be 0.
    body.push_back(0);
    if (!actions.empty()) {
        // The offset to the first condition record counts from where the offset itself is stored.
        const std::size_t first = body.size() - 3;
        // With no button records the body is 6 bytes long here, giving 3: the two offset bytes and
        // the list's end byte. The value must be taken before the first condition record is
        // appended.
        body[3] = static_cast<std::uint8_t>(first);
        body[4] = static_cast<std::uint8_t>(first >> 8);
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // The size is the distance to the next condition record, counting its own two bytes
            // and the two of the conditions: 10 bytes of actions give 14. The last record has 0
            // instead, which marks it as the last.
            const std::size_t size = i + 1 < actions.size() ? actions[i].actions.size() + 4 : 0;
            body.push_back(static_cast<std::uint8_t>(size));
            body.push_back(static_cast<std::uint8_t>(size >> 8));
            body.push_back(static_cast<std::uint8_t>(actions[i].conditions));
            body.push_back(static_cast<std::uint8_t>(actions[i].conditions >> 8));
            body.insert(body.end(), actions[i].actions.begin(), actions[i].actions.end());
        }
    }
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineButton2), body);
}

namespace {

// Keeps only the low 16 bits, so callers must pass values that fit. The wider parameter lets sizes
// and offsets be passed without a cast to 16 bits at each call.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutString(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void PutRgba(std::vector<std::uint8_t>& out, const Rgba& colour) {
    out.insert(out.end(), {colour.r, colour.g, colour.b, colour.a});
}

} // namespace

MovieWriter& MovieWriter::DefineDeviceFont(std::uint16_t id, const std::string& name, bool bold, bool italic,
                                           const std::u16string& codes) {
    std::vector<std::uint8_t> body;
    PutU16(body, id);
    body.push_back(static_cast<std::uint8_t>(0x04 | (italic ? 0x02 : 0) | (bold ? 0x01 : 0))); // wide codes
    body.push_back(0);                                                                         // language
    // The length takes one byte, so the name can be at most 255 bytes. It is counted rather than
    // ended by a zero.
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    PutU16(body, static_cast<std::uint32_t>(codes.size()));
    // Offsets count from the offset table; each glyph is an empty shape (one fill bit, no lines, end).
    const std::size_t table = 2 * (codes.size() + 1);
    // There is one more offset than there are glyphs; the last points at the character codes
    // behind the shapes. Three codes give a table of 8 bytes and the offsets 8, 10, 12 and 14.
    // Offsets are 16 bits wide, which limits codes to 16383 entries.
    for (std::size_t i = 0; i <= codes.size(); ++i) PutU16(body, static_cast<std::uint32_t>(table + 2 * i));
    for (std::size_t i = 0; i < codes.size(); ++i) body.insert(body.end(), {0x10, 0x00});
    for (const char16_t c : codes) PutU16(body, c);
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineFont2), body);
}

MovieWriter& MovieWriter::DefineEditText(std::uint16_t id, const EditText& field) {
    std::vector<std::uint8_t> body;
    PutU16(body, id);
    WriteRect(body, field.xmin, field.xmax, field.ymin, field.ymax);
    // Alignment and leading share one optional block, so setting either writes both, along with
    // zero margins and indent. With both at 0 the block is left out and its flag stays clear.
    const bool layout = field.align != 0 || field.leading != 0;
    body.push_back(static_cast<std::uint8_t>((field.text ? 0x80 : 0) | (field.wordWrap ? 0x40 : 0) |
                                             (field.multiline ? 0x20 : 0) | (field.password ? 0x10 : 0) |
                                             (field.readOnly ? 0x08 : 0) | (field.colour ? 0x04 : 0) |
                                             (field.font ? 0x01 : 0)));
    body.push_back(static_cast<std::uint8_t>((layout ? 0x20 : 0) | (field.border ? 0x08 : 0) |
                                             (field.html ? 0x02 : 0) | (field.useOutlines ? 0x01 : 0)));
    // The height is stored only together with a font; without one, field.height is ignored.
    if (field.font) {
        PutU16(body, *field.font);
        PutU16(body, field.height);
    }
    if (field.colour) PutRgba(body, *field.colour);
    if (layout) {
        body.push_back(field.align);
        for (int i = 0; i < 3; ++i) PutU16(body, 0); // margins and indent
        // The cast keeps the bits of a negative leading: -20 is stored as 0xFFEC.
        PutU16(body, static_cast<std::uint16_t>(field.leading));
    }
    // The variable name has no flag, so it is written even when empty, as a lone zero byte. The
    // initial text does have one: an empty text that is set still adds its zero byte.
    PutString(body, field.variable);
    if (field.text) PutString(body, *field.text);
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineEditText), body);
}

MovieWriter& MovieWriter::DefineText(std::uint16_t id, const std::vector<TextRun>& runs) {
    std::vector<std::uint8_t> body;
    PutU16(body, id);
    // The bounds start at 0, so they always include the origin. A run at x 100 with advances 200
    // and 300 ends at 600; at y 400 with height 240 it reaches up to 160.
    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (const auto& run : runs) {
        std::int32_t x = run.x;
        for (const auto& glyph : run.glyphs) x += glyph.second;
        xmin = std::min<std::int32_t>(xmin, run.x);
        xmax = std::max(xmax, x);
        ymin = std::min<std::int32_t>(ymin, run.y - run.height);
        ymax = std::max<std::int32_t>(ymax, run.y);
    }
    WriteRect(body, xmin, xmax, ymin, ymax);
    WriteMatrix(body, {});
    // The two widths are stored once for the whole tag, so they must suit the widest glyph index
    // and advance of all runs. That is why the runs are scanned before any is written.
    int glyphBits = 1, advanceBits = 1;
    for (const auto& run : runs)
        for (const auto& [glyph, advance] : run.glyphs) {
            glyphBits = std::max(glyphBits, UnsignedBits(glyph));
            advanceBits = std::max(advanceBits, SignedBits(advance));
        }
    body.push_back(static_cast<std::uint8_t>(glyphBits));
    body.push_back(static_cast<std::uint8_t>(advanceBits));
    for (const auto& run : runs) {
        // Every run states its font, colour and position anew, so it does not depend on the run
        // before it. The top bit marks a run, which lets the zero byte after the loop end the
        // list.
        body.push_back(0x80 | 0x08 | 0x04 | 0x02 | 0x01); // font, colour, y, x
        PutU16(body, run.font);
        PutRgba(body, run.colour);
        PutU16(body, static_cast<std::uint16_t>(run.x));
        PutU16(body, static_cast<std::uint16_t>(run.y));
        PutU16(body, run.height);
        // The glyph count is one byte, so a run can hold at most 255 glyphs; longer text has to be
        // split into several runs.
        body.push_back(static_cast<std::uint8_t>(run.glyphs.size()));
        // Each run gets its own bit writer because the packed glyphs follow whole-byte fields and
        // the next run begins with such fields again.
        BitWriter bits(body);
        for (const auto& [glyph, advance] : run.glyphs) {
            bits.Unsigned(glyph, glyphBits);
            bits.Signed(advance, advanceBits);
        }
    }
    body.push_back(0);
    return RawTag(static_cast<std::uint16_t>(TagCode::DefineText2), body);
}

} // namespace vt::swf
