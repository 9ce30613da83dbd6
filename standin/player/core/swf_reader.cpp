/*
 * Turns the bytes of an SWF movie into a Movie: header values, characters kept by id, and
 * timelines made of frames. ReadMovie opens the file, moves its data into shared storage and sends
 * a TagParser through the tags front to back. ReadTimeline cuts the tags into frames and passes
 * what lies between to Tag, which defines a character, adds to the current frame or sets something
 * on the movie; a sprite leads back into ReadTimeline for its own tags. AVM1 scripts are not
 * copied but kept as an offset and a length into movie.data, so those offsets count from the start
 * of the whole data, not of a tag.
 */
#include "standin/player/core/swf_reader.h"

#include "standin/player/core/bitmap_decoder.h"
#include "swf/bit_reader.h"
#include "swf/movie_reader.h"
#include "swf/tag_codes.h"

#include <algorithm>
#include <map>

namespace standin {
namespace {

using vt::swf::BitReader;
using vt::swf::TagCode;
using vt::swf::TagName;

// Decoded pictures of one movie may hold this many pixels together.
constexpr std::size_t kMaxMoviePixels = 1u << 25;
// Sprites inside sprites are refused below this depth.
constexpr int kMaxSpriteNesting = 1;

// Filled by position: the four multipliers in the order red, green, blue, alpha, then the four
// additions in the same order.
ColourTransform FromRecord(const vt::swf::ColourTransform& t) {
    return {t.multR, t.multG, t.multB, t.multA, t.addR, t.addG, t.addB, t.addA};
}

// Packs alpha into the top byte: a 0xFF, r 0x12, g 0x34, b 0x56 gives 0xFF123456. The casts come
// before the shifts so that a large alpha does not land in the sign bit of an int.
std::uint32_t Argb(const vt::swf::Rgba& c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Reads the clip actions of a PlaceObject2 or 3 (after the clip depth).
std::shared_ptr<const std::vector<ClipAction>> ReadClipActions(BitReader& in, std::size_t bodyOffset,
                                                               int version) {
    auto actions = std::make_shared<std::vector<ClipAction>>();
    in.U16(); // reserved
    // Event masks are 32 bits wide from version 6 on and 16 bits before. The wrong width would put
    // all the records after it out of step.
    auto flags = [&] { return version >= 6 ? in.U32() : static_cast<std::uint32_t>(in.U16()); };
    // No events at all: the list ends there, with no end record.
    if (flags() == 0) return actions;
    // The list has no count. It ends at a zero mask, or where the tag runs out.
    for (;;) {
        const std::uint32_t events = flags();
        if (events == 0 || in.overrun()) break;
        std::uint32_t length = in.U32();
        ClipAction a;
        a.events = events;
        // The key code byte is counted in the record's length, so it is taken off again: a length
        // of 10 leaves 9 bytes of code.
        if (events & kEventKeyPress) {
            a.keyCode = in.U8();
            if (length > 0) --length;
        }
        const std::size_t at = in.Position();
        // A length past the end of the tag is cut to what is left, so the code range stays inside
        // the tag: 50 with 20 bytes left becomes 20. The next mask then overruns, which ends the
        // loop and lets the caller report it.
        if (length > in.Remaining()) length = static_cast<std::uint32_t>(in.Remaining());
        // The position counts from the tag body; bodyOffset turns it into an offset into the
        // movie's data.
        a.code = {bodyOffset + at, length};
        in.Skip(length);
        actions->push_back(a);
    }
    return actions;
}

// Fills one Movie in a single pass. It keeps references to the movie and the report function, so
// both must outlive it, and the movie's data and version must be set before Run.
class TagParser {
public:
    TagParser(Movie& movie, const Report& report) : movie_(movie), report_(report) {}

    // Start is the offset of the first tag in the movie's data. Nesting 0 marks the main timeline.
    void Run(std::size_t start) { ReadTimeline(start, movie_.data->size(), movie_.root, 0); }

    // Meant for after Run, when the counts are complete. Gives one line per tag code, in order of
    // code, with tags inside sprites counted too.
    void ReportSkipped() {
        for (const auto& [code, count] : skipped_)
            report_("skipped " + TagName(static_cast<TagCode>(code)) +
                    (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    }

private:
    // Collects tags into one frame until ShowFrame closes it. The range is start up to end, both
    // offsets into the movie's data, so a sprite's tags cannot run on into those after it.
    void ReadTimeline(std::size_t start, std::size_t end, Timeline& timeline, int nesting) {
        const std::span<const std::uint8_t> all(*movie_.data);
        // The span is cut only at the back and the start passed separately, so tag offsets keep
        // counting from the start of the data. Code ranges and nested sprites rely on that.
        vt::swf::TagReader tags(all.subspan(0, end), start, report_);
        vt::swf::Tag tag;
        Frame frame;
        bool ended = false;
        while (tags.Next(tag)) {
            if (tag.code == TagCode::End) {
                ended = true;
                break;
            }
            if (tag.code == TagCode::ShowFrame) {
                // Counts ShowFrame tags only. With two of them and a script after the second,
                // shownFrames is 2 while frames holds 3.
                ++timeline.shownFrames;
                timeline.frames.push_back(std::move(frame));
                // A moved-from frame has no promised content, so the next one starts from a fresh
                // value.
                frame = Frame{};
                continue;
            }
            Tag(tag, frame, nesting);
        }
        // Only the main timeline is reported; a sprite that stops without an End tag is accepted
        // as it is.
        if (!ended && nesting == 0) report_("movie ends without an End tag");
        // Tags after the last ShowFrame still make a frame. A timeline with no frame gets an empty
        // one, so frames holds at least one entry after this.
        if (!frame.tags.empty() || !frame.initActions.empty() || !frame.labels.empty() ||
            timeline.frames.empty())
            timeline.frames.push_back(std::move(frame));
    }

    // emplace leaves an existing entry alone, so a character with a repeated id is dropped here
    // without a report.
    void Define(std::uint16_t id, Character character) {
        // The first definition of an id is the one that counts.
        movie_.characters.emplace(id, std::move(character));
    }

    // Handles one tag other than End and ShowFrame. Where a case does return cut(), it reports the
    // tag and leaves before storing anything from it, and ReadTimeline goes on with the next tag.
    void Tag(const vt::swf::Tag& tag, Frame& frame, int nesting) {
        // Positions in this reader count from the tag body; tag.offset has to be added to get an
        // offset into the movie's data.
        BitReader in(tag.body);
        const auto cut = [&] { report_(TagName(tag.code) + " cut short"); };
        switch (tag.code) {
        case TagCode::DefineShape:
        case TagCode::DefineShape2:
        case TagCode::DefineShape3:
        case TagCode::DefineShape4: {
            const std::uint16_t id = in.U16();
            if (in.overrun()) return cut();
            const int version = tag.code == TagCode::DefineShape    ? 1
                                : tag.code == TagCode::DefineShape2 ? 2
                                : tag.code == TagCode::DefineShape3 ? 3
                                                                    : 4;
            // Looks the id up first so that a repeated shape is not parsed just to be dropped by
            // Define. The overrun check above makes sure the two id bytes skipped by subspan are
            // there.
            if (!movie_.characters.contains(id))
                Define(id, ShapeDef{ReadShape(tag.body.subspan(2), version, report_)});
            break;
        }
        case TagCode::DefineMorphShape:
        case TagCode::DefineMorphShape2: {
            const std::uint16_t id = in.U16();
            if (in.overrun()) return cut();
            // Start and end shapes come out of the same record and are stored together or not at
            // all.
            MorphDef morph;
            if (ReadMorphShape(tag.body.subspan(2), tag.code == TagCode::DefineMorphShape ? 1 : 2,
                               morph.start, morph.end, report_))
                Define(id, std::move(morph));
            else
                report_("morph shape " + std::to_string(id) + " unreadable");
            break;
        }
        case TagCode::DefineSprite: {
            const std::uint16_t id = in.U16();
            const int declared = in.U16();
            if (in.overrun()) return cut();
            // A sprite on the main timeline arrives with nesting 0 and passes; its own tags are
            // read with nesting 1, so a sprite among them is refused.
            if (nesting >= kMaxSpriteNesting) {
                report_("sprite defined inside a sprite");
                return;
            }
            SpriteDef sprite;
            sprite.timeline.declaredFrames = declared;
            // The 4 skips the id and the frame count, two bytes each. Characters defined in here
            // go into the same movie-wide table as those outside.
            ReadTimeline(tag.offset + 4, tag.offset + tag.body.size(), sprite.timeline, nesting + 1);
            Define(id, std::move(sprite));
            break;
        }
        case TagCode::PlaceObject: {
            ControlTag t;
            t.kind = ControlTag::Kind::Place;
            t.place.character = in.U16();
            t.place.depth = in.U16();
            t.place.matrix = ReadAffine(in);
            // No flag says whether a colour transform follows; bytes left over after the matrix
            // are the sign. This older form has no alpha.
            if (in.Remaining() > 0) t.place.colour = FromRecord(vt::swf::ReadColourTransform(in, false));
            if (in.overrun()) return cut();
            frame.tags.push_back(std::move(t));
            break;
        }
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3: {
            ControlTag t;
            t.kind = ControlTag::Kind::Place;
            PlaceOp& op = t.place;
            const std::uint8_t flags = in.U8();
            // PlaceObject2 has no second flag byte. Zero keeps all the flags3 branches below
            // switched off for it.
            const std::uint8_t flags3 = tag.code == TagCode::PlaceObject3 ? in.U8() : 0;
            op.move = (flags & 0x01) != 0;
            op.depth = in.U16();
            if ((flags3 & 0x08) || ((flags3 & 0x10) && (flags & 0x02))) in.String(); // class name
            // The fields carry no marks of their own, so the order of these reads is the file
            // format and must stay. Flags 0x26, for example, mean a character, a matrix and a
            // name; the fields not named keep PlaceOp's defaults.
            if (flags & 0x02) op.character = in.U16();
            if (flags & 0x04) op.matrix = ReadAffine(in);
            if (flags & 0x08) op.colour = FromRecord(vt::swf::ReadColourTransform(in, true));
            if (flags & 0x10) op.ratio = in.U16();
            if (flags & 0x20) op.name = in.String();
            if (flags & 0x40) op.clipDepth = in.U16();
            if (flags3 & 0x01) SkipFilters(in);
            if (flags3 & 0x02) op.blendMode = in.U8();
            if (flags3 & 0x04) in.U8(); // bitmap cache
            if (flags3 & 0x20) {
                op.visible = in.U8() != 0;
                in.U32(); // background colour
            }
            // Has to stand before the clip actions: a tag that runs out up to here is dropped
            // whole, while one that runs out later keeps its placement.
            if (in.overrun()) return cut();
            if (flags & 0x80) {
                op.actions = ReadClipActions(in, tag.offset, movie_.version);
                // Clip actions cut short keep what came before them, and the placement.
                if (in.overrun()) report_("clip actions cut short");
            }
            frame.tags.push_back(std::move(t));
            break;
        }
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2: {
            ControlTag t;
            t.kind = ControlTag::Kind::Remove;
            // The older tag has a character id before the depth. It is read only to get past it,
            // as the depth is what gets stored.
            if (tag.code == TagCode::RemoveObject) in.U16();
            t.depth = in.U16();
            if (in.overrun()) return cut();
            frame.tags.push_back(std::move(t));
            break;
        }
        case TagCode::SetBackgroundColor: {
            const vt::swf::Rgba c = vt::swf::ReadRgb(in);
            // A background already set is kept, so later colours do not replace it. The mask takes
            // the alpha byte off.
            if (in.overrun())
                cut();
            else if (!movie_.background)
                movie_.background = Argb(c) & 0xFFFFFF;
            break;
        }
        case TagCode::DoAction: {
            ControlTag t;
            t.kind = ControlTag::Kind::Action;
            t.code = {tag.offset, tag.body.size()};
            frame.tags.push_back(std::move(t));
            break;
        }
        case TagCode::DoInitAction: {
            const std::uint16_t sprite = in.U16();
            if (in.overrun()) return cut();
            // initSprites and initActions run side by side: the entries at one index belong
            // together, so both must be pushed each time.
            frame.initSprites.push_back(sprite);
            // Steps over the sprite id. The subtraction cannot wrap, because the check above has
            // shown that two bytes exist.
            frame.initActions.push_back({tag.offset + 2, tag.body.size() - 2});
            break;
        }
        case TagCode::FrameLabel: {
            std::string label = in.String();
            if (!label.empty()) frame.labels.push_back(std::move(label));
            break;
        }
        case TagCode::ExportAssets: {
            const int count = in.U16();
            // The count comes from the file, so the loop also stops when the tag runs out, and an
            // entry cut in the middle is not stored.
            for (int i = 0; i < count && !in.overrun(); ++i) {
                const std::uint16_t id = in.U16();
                std::string name = in.String();
                if (!in.overrun()) movie_.exports.emplace(std::move(name), id);
            }
            break;
        }
        // Players run ABC only from version 9; older movies with the flag keep their AVM1 scripts.
        case TagCode::FileAttributes:
            if ((in.U8() & 0x08) && movie_.version >= 9) movie_.actionScript3 = true;
            break;
        case TagCode::DoAbc:
            if (movie_.version >= 9) movie_.actionScript3 = true;
            break;
        case TagCode::DefineButton:
        case TagCode::DefineButton2:
            ReadButton(in, tag);
            break;
        case TagCode::JpegTables:
            // A view into the movie's data, not a copy. It serves the DefineBits tags that come
            // after it, until another JpegTables tag replaces it.
            jpegTables_ = tag.body;
            break;
        case TagCode::DefineBits:
        case TagCode::DefineBitsJpeg2:
        case TagCode::DefineBitsJpeg3:
        case TagCode::DefineBitsJpeg4:
            ReadJpeg(in, tag);
            break;
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2: {
            const std::uint16_t id = in.U16();
            if (in.overrun()) return cut();
            BitmapDef bitmap;
            std::string error;
            // The budget is asked before any decoding. When it refuses, error stays empty, so
            // nothing is reported for that picture.
            if (!Budget(tag.body) ||
                !DecodeLossless(tag.body.subspan(2), tag.code == TagCode::DefineBitsLossless ? 1 : 2, bitmap,
                                error)) {
                if (!error.empty()) report_("bitmap " + std::to_string(id) + ": " + error);
                break;
            }
            Charge(bitmap);
            Define(id, std::move(bitmap));
            break;
        }
        case TagCode::DefineFont:
        case TagCode::DefineFont2:
        case TagCode::DefineFont3:
            ReadFont(in, tag);
            break;
        case TagCode::DefineFontInfo:
        case TagCode::DefineFontInfo2:
            ReadFontInfo(in, tag);
            break;
        case TagCode::DefineText:
        case TagCode::DefineText2:
            ReadText(in, tag.code == TagCode::DefineText2);
            break;
        case TagCode::DefineEditText:
            ReadEditText(in);
            break;
        // Tags that change nothing the stand-in plays or draws.
        case TagCode::Protect:
        case TagCode::EnableDebugger:
        case TagCode::EnableDebugger2:
        case TagCode::ScriptLimits:
        case TagCode::Metadata:
        case TagCode::DefineButtonCxform:
        case TagCode::DefineFontAlignZones:
        case TagCode::CsmTextSettings:
        case TagCode::DefineFontName:
        case TagCode::DefineSceneAndFrameLabelData:
        case TagCode::SetTabIndex:
        case TagCode::DefineScalingGrid:
            break;
        default:
            // Counted here and reported together by ReportSkipped, so a tag used a thousand times
            // gives one line.
            ++skipped_[static_cast<std::uint16_t>(tag.code)];
            break;
        }
    }

    // Filters are not kept. The list has no byte length, so how far to skip comes from each
    // filter's type, and the callers go on reading right after it.
    void SkipFilters(BitReader& in) {
        const int count = in.U8();
        for (int i = 0; i < count && !in.overrun(); ++i) {
            const int type = in.U8();
            switch (type) {
            case 0:
                in.Skip(16);
                break; // drop shadow
            case 1:
                in.Skip(9);
                break; // blur
            case 2:
                in.Skip(15);
                break; // glow
            case 3:
                in.Skip(27);
                break; // bevel
            case 4:
            case 7: { // gradient glow, gradient bevel
                const int colours = in.U8();
                // Five bytes per colour, four for RGBA and one for its ratio, plus 19 fixed bytes:
                // 3 colours skip 34.
                in.Skip(static_cast<std::size_t>(colours) * 5 + 19);
                break;
            }
            case 5: { // convolution
                const int w = in.U8(), h = in.U8();
                // Two floats, then w times h floats, then a colour and a flag byte: a 3 by 3
                // matrix skips 8 + 36 + 5 = 49 bytes.
                in.Skip(8 + static_cast<std::size_t>(w) * h * 4 + 5);
                break;
            }
            case 6:
                in.Skip(80);
                break; // colour matrix
            default:
                return;
            }
        }
    }

    // Reads both button tags: records up to a zero byte, then the actions. A button that is cut
    // short is reported but still defined with the records read so far.
    void ReadButton(BitReader& in, const vt::swf::Tag& tag) {
        const bool two = tag.code == TagCode::DefineButton2;
        const std::uint16_t id = in.U16();
        ButtonDef button;
        std::size_t actionsAt = 0;
        if (two) {
            button.trackAsMenu = (in.U8() & 1) != 0;
            const std::size_t offset = in.U16();
            // The offset counts from its own two-byte field, hence the minus 2. That field starts
            // at byte 3 of the body, so an offset of 20 puts the actions at byte 23. Zero means
            // there are none.
            actionsAt = offset == 0 ? 0 : in.Position() - 2 + offset;
        }
        for (;;) {
            const std::uint8_t flags = in.U8();
            if (flags == 0 || in.overrun()) break;
            ButtonRecord r;
            // The low four bits tell in which button states the record shows; the higher bits used
            // below announce extra fields.
            r.states = flags & 0x0F;
            r.character = in.U16();
            r.depth = in.U16();
            r.matrix = ReadAffine(in);
            // Only DefineButton2 records carry a colour transform, filters and a blend mode.
            if (two) {
                r.colour = FromRecord(vt::swf::ReadColourTransform(in, true));
                if (flags & 0x10) SkipFilters(in);
                if (flags & 0x20) in.U8();
            }
            if (!in.overrun()) button.records.push_back(r);
        }
        if (in.overrun()) report_(TagName(tag.code) + " cut short");
        if (!two) {
            // DefineButton has one script and no conditions: whatever follows the records is the
            // code, stored under the release condition.
            button.actions.push_back({kOverDownToOverUp, {tag.offset + in.Position(), in.Remaining()}});
        } else if (actionsAt != 0 && actionsAt < tag.body.size()) {
            std::size_t at = actionsAt;
            // The test on at makes sure the four header bytes, size and conditions, can be read.
            // The guard caps the number of blocks.
            for (int guard = 0; guard < 256 && at + 4 <= tag.body.size(); ++guard) {
                const std::size_t size = tag.body[at] | tag.body[at + 1] << 8;
                const std::uint16_t conditions =
                    static_cast<std::uint16_t>(tag.body[at + 2] | tag.body[at + 3] << 8);
                const std::size_t codeAt = at + 4;
                // The size counts from the block's own start and so leads to the next block; zero
                // marks the last one, which runs to the end of the tag. With at 30 and size 25,
                // the code is bytes 34 to 54 and the next block starts at 55.
                const std::size_t end = size == 0 ? tag.body.size() : std::min(tag.body.size(), at + size);
                // A size of 1 to 3 would end inside the block's own header. Stopping here also
                // means that at grows by at least 4 each round.
                if (end < codeAt) break;
                button.actions.push_back({conditions, {tag.offset + codeAt, end - codeAt}});
                if (size == 0) break;
                at += size;
            }
        }
        Define(id, std::move(button));
    }

    // Compares the pixels charged so far with the limit, so Charge must follow each successful
    // decode for the budget to work.
    bool Budget(std::span<const std::uint8_t>) const { return pixels_ < kMaxMoviePixels; }
    void Charge(const BitmapDef& bitmap) { pixels_ += bitmap.pixels.size(); }

    void ReadJpeg(BitReader& in, const vt::swf::Tag& tag) {
        const std::uint16_t id = in.U16();
        if (in.overrun()) return;
        std::span<const std::uint8_t> image = tag.body.subspan(2);
        std::span<const std::uint8_t> alpha;
        // These two kinds put the length of the JPEG data first, because an alpha plane follows it
        // in the same tag.
        if (tag.code == TagCode::DefineBitsJpeg3 || tag.code == TagCode::DefineBitsJpeg4) {
            const std::uint32_t size = in.U32();
            if (tag.code == TagCode::DefineBitsJpeg4) in.U16(); // deblocking
            const std::size_t at = in.Position();
            // Overrun is tested first, so the position lies inside the body and the subtraction
            // cannot wrap.
            if (in.overrun() || size > tag.body.size() - at) {
                report_("bitmap " + std::to_string(id) + ": JPEG size past the tag");
                return;
            }
            image = tag.body.subspan(at, size);
            alpha = tag.body.subspan(at + size);
        }
        // The tag code does not tell the picture format, so PNG and GIF are recognised by their
        // first bytes and turned away before the JPEG decoder.
        if (image.size() >= 8 && image[0] == 0x89 && image[1] == 'P') {
            report_("PNG pictures are not decoded");
            return;
        }
        if (image.size() >= 3 && image[0] == 'G' && image[1] == 'I' && image[2] == 'F') {
            report_("GIF pictures are not decoded");
            return;
        }
        BitmapDef bitmap;
        std::string error;
        if (!Budget(image)) return;
        // Only DefineBits leaves its tables to the JpegTables tag; the other kinds get an empty
        // span.
        const std::span<const std::uint8_t> tables =
            tag.code == TagCode::DefineBits ? jpegTables_ : std::span<const std::uint8_t>{};
        if (!DecodeJpeg(tables, image, bitmap, error)) {
            report_("bitmap " + std::to_string(id) + ": " + error);
            return;
        }
        // A failing alpha plane is reported, but the picture is still defined.
        if (!alpha.empty() && !ApplyAlphaPlane(alpha, bitmap, error))
            report_("bitmap " + std::to_string(id) + ": " + error);
        Charge(bitmap);
        Define(id, std::move(bitmap));
    }

    // DefineFont holds outlines only and is finished in the first branch. The later tags add name,
    // style, codes and, if flagged, layout.
    void ReadFont(BitReader& in, const vt::swf::Tag& tag) {
        const std::uint16_t id = in.U16();
        FontDef font;
        if (tag.code == TagCode::DefineFont) {
            // A table of glyph offsets, then the glyphs.
            const std::size_t base = in.Position();
            // The table has no count. Its first offset points just past the table, and entries are
            // two bytes, so 6 means three glyphs.
            const std::uint16_t first = in.U16();
            const std::size_t count = first / 2;
            std::vector<std::size_t> offsets{first};
            for (std::size_t i = 1; i < count && !in.overrun(); ++i) offsets.push_back(in.U16());
            if (in.overrun()) return;
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                const std::size_t from = base + offsets[i];
                // A glyph ends where the next begins, and the last one at the end of the tag.
                // Offsets that run backwards or outside stop the list, keeping the glyphs before
                // them.
                const std::size_t to = i + 1 < offsets.size() ? base + offsets[i + 1] : tag.body.size();
                if (from > to || to > tag.body.size()) break;
                Glyph g;
                g.shape = ReadGlyph(tag.body.subspan(from, to - from), report_);
                font.glyphs.push_back(std::move(g));
            }
            // Name, style and character codes are still missing here; a DefineFontInfo tag for the
            // same id fills them in.
            Define(id, std::move(font));
            return;
        }
        const std::uint8_t flags = in.U8();
        const bool hasLayout = (flags & 0x80) != 0;
        const bool wideOffsets = (flags & 0x08) != 0;
        const bool wideCodes = (flags & 0x04) != 0;
        font.italic = (flags & 0x02) != 0;
        font.bold = (flags & 0x01) != 0;
        in.U8(); // language
        const int nameLength = in.U8();
        const auto name = in.Bytes(static_cast<std::size_t>(nameLength));
        font.name.assign(name.begin(), name.end());
        while (!font.name.empty() && font.name.back() == 0) font.name.pop_back();
        const std::size_t count = in.U16();
        // DefineFont3 outlines are 20 times finer than DefineFont2's, which makes 20480 units to
        // the em.
        if (tag.code == TagCode::DefineFont3) font.unitsPerEm = 1024 * 20;
        // Glyph offsets and the code table offset both count from the start of the offset table,
        // not of the tag.
        const std::size_t base = in.Position();
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < count && !in.overrun(); ++i)
            offsets.push_back(wideOffsets ? in.U32() : in.U16());
        // Follows the glyph offsets directly and also serves as the end of the last glyph.
        const std::size_t codeTable = wideOffsets ? in.U32() : in.U16();
        if (in.overrun()) return;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const std::size_t from = base + offsets[i];
            const std::size_t to = i + 1 < offsets.size() ? base + offsets[i + 1] : base + codeTable;
            Glyph g;
            // A glyph with a bad range stays in the list empty. Codes and advances are matched by
            // index, so leaving it out would shift all those after it.
            if (from <= to && to <= tag.body.size())
                g.shape = ReadGlyph(tag.body.subspan(from, to - from), report_);
            font.glyphs.push_back(std::move(g));
        }
        // The min keeps subspan within the body; an offset past the end gives an empty reader
        // instead.
        BitReader codes(tag.body.subspan(std::min(tag.body.size(), base + codeTable)));
        for (auto& g : font.glyphs) g.code = wideCodes ? codes.U16() : codes.U8();
        // Layout follows the codes directly, so it is read only if the codes did not run out.
        if (hasLayout && !codes.overrun()) {
            font.ascent = codes.U16();
            font.descent = codes.U16();
            codes.S16(); // leading
            for (auto& g : font.glyphs) g.advance = codes.S16();
        }
        Define(id, std::move(font));
    }

    // Changes a font already in the character table in place. If the id is unknown or is not a
    // font, the tag is ignored, so it has to come after its font.
    void ReadFontInfo(BitReader& in, const vt::swf::Tag& tag) {
        const std::uint16_t id = in.U16();
        const auto it = movie_.characters.find(id);
        if (it == movie_.characters.end() || !std::holds_alternative<FontDef>(it->second)) return;
        FontDef& font = std::get<FontDef>(it->second);
        const int nameLength = in.U8();
        const auto name = in.Bytes(static_cast<std::size_t>(nameLength));
        font.name.assign(name.begin(), name.end());
        while (!font.name.empty() && font.name.back() == 0) font.name.pop_back();
        const std::uint8_t flags = in.U8();
        // The bits differ from those in ReadFont: here 0x04 is italic, 0x02 bold and 0x01 wide
        // codes.
        font.italic = (flags & 0x04) != 0;
        font.bold = (flags & 0x02) != 0;
        if (tag.code == TagCode::DefineFontInfo2) in.U8(); // language
        // DefineFontInfo2 codes are two bytes whatever the flag says.
        const bool wide = (flags & 0x01) != 0 || tag.code == TagCode::DefineFontInfo2;
        for (auto& g : font.glyphs) g.code = wide ? in.U16() : in.U8();
    }

    void ReadText(BitReader& in, bool alpha) {
        const std::uint16_t id = in.U16();
        TextDef text;
        text.bounds = vt::swf::ReadRect(in);
        text.matrix = ReadAffine(in);
        const int glyphBits = in.U8();
        const int advanceBits = in.U8();
        // Lasts across records: a record changes only the parts its head names and takes the rest
        // from those before.
        TextRun style;
        for (int guard = 0; guard < 65536 && !in.overrun(); ++guard) {
            const std::uint8_t head = in.U8();
            if (head == 0 || in.overrun()) break;
            if (head & 0x80) {
                if (head & 0x08) style.font = in.U16();
                if (head & 0x04) style.argb = Argb(alpha ? vt::swf::ReadRgba(in) : vt::swf::ReadRgb(in));
                if (head & 0x01) style.x = in.S16();
                if (head & 0x02) style.y = in.S16();
                // The height shares the font's bit but comes after the colour and both positions,
                // so it cannot be read together with the font id.
                if (head & 0x08) style.height = in.U16();
            }
            // The glyphs follow the style in the same record; without a style, the count is in the
            // head's low bits.
            const int count = (head & 0x80) ? in.U8() : head & 0x7F;
            // Copied before the advances are added, so the run keeps its starting point. From x
            // 100 with advances 200 and 150, the next run starts at 450 unless it sets its own x.
            TextRun run = style;
            run.glyphs.clear();
            for (int i = 0; i < count && !in.overrun(); ++i) {
                const std::uint32_t glyph = in.Bits(glyphBits);
                const double advance = in.SignedBits(advanceBits);
                run.glyphs.emplace_back(glyph, advance);
                style.x += advance;
            }
            // Glyph entries are packed in bits, while the next record's head starts on a whole
            // byte.
            in.Align();
            text.runs.push_back(std::move(run));
        }
        Define(id, std::move(text));
    }

    void ReadEditText(BitReader& in) {
        const std::uint16_t id = in.U16();
        EditTextDef e;
        e.bounds = vt::swf::ReadRect(in);
        // These two bytes decide which of the fields below are present, and those fields must be
        // read in this order.
        const std::uint8_t f1 = in.U8(), f2 = in.U8();
        const bool hasText = (f1 & 0x80) != 0;
        e.wordWrap = (f1 & 0x40) != 0;
        e.multiline = (f1 & 0x20) != 0;
        e.password = (f1 & 0x10) != 0;
        e.readOnly = (f1 & 0x08) != 0;
        const bool hasColour = (f1 & 0x04) != 0;
        const bool hasMaxLength = (f1 & 0x02) != 0;
        e.hasFont = (f1 & 0x01) != 0;
        const bool hasFontClass = (f2 & 0x80) != 0;
        e.autoSize = (f2 & 0x40) != 0;
        const bool hasLayout = (f2 & 0x20) != 0;
        e.noSelect = (f2 & 0x10) != 0;
        e.border = (f2 & 0x08) != 0;
        e.html = (f2 & 0x02) != 0;
        e.useOutlines = (f2 & 0x01) != 0;
        if (e.hasFont) e.font = in.U16();
        if (hasFontClass) in.String();
        // Either way of naming a font brings a height with it.
        if (e.hasFont || hasFontClass) e.height = in.U16();
        if (hasColour) e.argb = Argb(vt::swf::ReadRgba(in));
        if (hasMaxLength) e.maxLength = in.U16();
        if (hasLayout) {
            e.align = in.U8();
            e.leftMargin = in.U16();
            e.rightMargin = in.U16();
            e.indent = in.U16();
            e.leading = in.S16();
        }
        // The variable name has no flag and is read each time, even if empty; the text follows
        // only when flagged.
        e.variable = in.String();
        if (hasText) e.text = in.String();
        e.hasText = hasText;
        // Reported only if neither string was read. The field is defined in any case with what was
        // found.
        if (in.overrun() && e.variable.empty() && e.text.empty()) {
            report_("DefineEditText cut short");
        }
        Define(id, std::move(e));
    }

    Movie& movie_;
    const Report& report_;
    // How often each unhandled tag code was met.
    std::map<std::uint16_t, int> skipped_;
    // Empty until a JpegTables tag is met.
    std::span<const std::uint8_t> jpegTables_;
    // Pixels of the pictures decoded so far, across the main timeline and sprites.
    std::size_t pixels_ = 0;
};

} // namespace

std::uint32_t ColourTransform::Apply(std::uint32_t argb) const {
    auto channel = [](std::uint32_t value, int mult, int add) {
        // Multipliers are in 256ths and apply before the addition: 200 with mult 128 and add 20
        // gives 120. The result is held to 0 to 255, so 200 with mult 512 gives 255, not 400.
        const int v = static_cast<int>(value) * mult / 256 + add;
        return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    };
    return channel(argb >> 24, multA, addA) << 24 | channel((argb >> 16) & 0xFF, multR, addR) << 16 |
           channel((argb >> 8) & 0xFF, multG, addG) << 8 | channel(argb & 0xFF, multB, addB);
}

// Gives one transform for applying this one first and then o, so the order matters. The first
// addition is scaled by o's multiplier: mult 128, add 20, then mult 128, add 10 gives mult 64, add
// 20. Nothing is held to 0 to 255 between the two steps.
ColourTransform ColourTransform::Then(const ColourTransform& o) const {
    // Channels stay within what the records can hold, however deep the nesting.
    auto clamp = [](long v) { return static_cast<int>(std::clamp<long>(v, -32768, 32767)); };
    ColourTransform t;
    t.multR = clamp(static_cast<long>(multR) * o.multR / 256);
    t.multG = clamp(static_cast<long>(multG) * o.multG / 256);
    t.multB = clamp(static_cast<long>(multB) * o.multB / 256);
    t.multA = clamp(static_cast<long>(multA) * o.multA / 256);
    t.addR = clamp(static_cast<long>(addR) * o.multR / 256 + o.addR);
    t.addG = clamp(static_cast<long>(addG) * o.multG / 256 + o.addG);
    t.addB = clamp(static_cast<long>(addB) * o.multB / 256 + o.addB);
    t.addA = clamp(static_cast<long>(addA) * o.multA / 256 + o.addA);
    return t;
}

// Gives no movie only when the file cannot be opened. Trouble in single tags goes to report, and
// the rest is still read.
std::optional<Movie> ReadMovie(std::span<const std::uint8_t> swf,
                               const std::function<void(const std::string&)>& report) {
    auto file = vt::swf::OpenMovie(swf, report);
    if (!file) return std::nullopt;
    Movie movie;
    movie.compressed = file->compressed;
    movie.version = file->version;
    movie.frameTwips = {file->frame.xmin, file->frame.ymin, file->frame.xmax, file->frame.ymax};
    // The header holds the rate in 256ths of a frame: 6144 means 24 frames a second.
    movie.frameRate = file->frameRateRaw / 256.0;
    movie.headerFrameCount = file->frameCount;
    movie.root.declaredFrames = file->frameCount;
    // Must come before the parser runs, as code ranges and the JPEG tables refer to this buffer.
    // The data is moved, so file->data is not to be used after this; tagsOffset is a separate
    // value and still holds.
    movie.data = std::make_shared<std::vector<std::uint8_t>>(std::move(file->data));
    TagParser parser(movie, report);
    parser.Run(file->tagsOffset);
    parser.ReportSkipped();
    return movie;
}

} // namespace standin
