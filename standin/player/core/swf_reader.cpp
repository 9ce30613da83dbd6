#include "standin/player/core/swf_reader.h"

#include "standin/player/core/bit_reader.h"

#include <algorithm>
#include <map>
#include <zlib.h>

namespace standin {
namespace {

// Inflated movies larger than this are cut there; nothing the stand-in plays comes near it.
constexpr std::size_t kMaxMovieBytes = 64u << 20;

enum : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kSetBackgroundColor = 9,
    kDoAction = 12,
    kDefineShape2 = 22,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kFrameLabel = 43,
};

// Inflates what it can; false when the stream is damaged before its end.
bool Inflate(std::span<const std::uint8_t> packed, std::size_t expected, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), 0xFFFFFFFFu));
    out.resize(std::clamp<std::size_t>(expected, 1024, 1u << 20));
    std::size_t produced = 0;
    bool ok = false;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= kMaxMovieBytes) break;
            out.resize(std::min(out.size() * 2, kMaxMovieBytes));
        }
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(out.size() - produced);
        const int rc = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_out == 0)) break;
    }
    inflateEnd(&z);
    out.resize(produced);
    return ok;
}

ColourTransform ReadColourTransform(BitReader& in, bool alpha) {
    ColourTransform t;
    in.Align();
    const bool hasAdd = in.Flag();
    const bool hasMult = in.Flag();
    const int n = static_cast<int>(in.Bits(4));
    if (hasMult) {
        t.multR = in.SignedBits(n);
        t.multG = in.SignedBits(n);
        t.multB = in.SignedBits(n);
        if (alpha) t.multA = in.SignedBits(n);
    }
    if (hasAdd) {
        t.addR = in.SignedBits(n);
        t.addG = in.SignedBits(n);
        t.addB = in.SignedBits(n);
        if (alpha) t.addA = in.SignedBits(n);
    }
    in.Align();
    return t;
}

std::string TagName(std::uint16_t code) {
    switch (code) {
    case 2:
        return "DefineShape";
    case 4:
        return "PlaceObject";
    case 22:
        return "DefineShape2";
    case 26:
        return "PlaceObject2";
    case 32:
        return "DefineShape3";
    default:
        return "tag " + std::to_string(code);
    }
}

class TagParser {
public:
    TagParser(Movie& movie, const std::function<void(const std::string&)>& report)
        : movie_(movie), report_(report) {}

    void Run(std::size_t start) {
        const std::span<const std::uint8_t> data(movie_.data);
        std::size_t pos = start;
        bool ended = false;
        while (!ended) {
            if (data.size() - pos < 2) {
                if (data.size() != pos)
                    report_("movie ends inside a tag header");
                else
                    report_("movie ends without an End tag");
                break;
            }
            const std::uint16_t head = static_cast<std::uint16_t>(data[pos] | data[pos + 1] << 8);
            pos += 2;
            const std::uint16_t code = head >> 6;
            std::size_t length = head & 0x3F;
            if (length == 0x3F) {
                if (data.size() - pos < 4) {
                    report_("movie ends inside a tag header");
                    break;
                }
                length = static_cast<std::uint32_t>(data[pos] | data[pos + 1] << 8 | data[pos + 2] << 16) |
                         static_cast<std::uint32_t>(data[pos + 3]) << 24;
                pos += 4;
            }
            bool cut = false;
            if (length > data.size() - pos) {
                report_(TagName(code) + " claims " + std::to_string(length) + " bytes but only " +
                        std::to_string(data.size() - pos) + " are left");
                length = data.size() - pos;
                cut = true;
            }
            ended = Tag(code, ByteRange{pos, length});
            pos += length;
            if (cut) break;
        }
        if (!frame_.ops.empty() || !frame_.actions.empty() || !frame_.labels.empty() || movie_.frames.empty())
            movie_.frames.push_back(std::move(frame_));
        for (const auto& [code, count] : skipped_)
            report_("skipped " + TagName(code) + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    }

private:
    // True at the End tag.
    bool Tag(std::uint16_t code, ByteRange range) {
        const std::span<const std::uint8_t> body(movie_.data.data() + range.offset, range.length);
        BitReader in(body);
        switch (code) {
        case kEnd:
            return true;
        case kShowFrame:
            movie_.frames.push_back(std::move(frame_));
            frame_ = Frame{};
            break;
        case kDefineShape:
        case kDefineShape2:
        case kDefineShape3: {
            const std::uint16_t id = in.U16();
            if (in.overrun()) {
                report_(TagName(code) + " cut short");
                break;
            }
            const int version = code == kDefineShape ? 1 : code == kDefineShape2 ? 2 : 3;
            if (!movie_.shapes.contains(id))
                movie_.shapes.emplace(id, ReadShape(body.subspan(2), version, report_));
            break;
        }
        case kPlaceObject: {
            DisplayOp op;
            op.character = in.U16();
            op.depth = in.U16();
            op.matrix = ReadMatrix(in);
            if (in.Remaining() > 0) op.colour = ReadColourTransform(in, false);
            Add(op, in, code);
            break;
        }
        case kPlaceObject2: {
            DisplayOp op;
            const std::uint8_t flags = in.U8();
            op.move = (flags & 0x01) != 0;
            op.depth = in.U16();
            if (flags & 0x02) op.character = in.U16();
            if (flags & 0x04) op.matrix = ReadMatrix(in);
            if (flags & 0x08) op.colour = ReadColourTransform(in, true);
            if (flags & 0x10) in.U16();    // ratio
            if (flags & 0x20) in.String(); // instance name
            // A clipping layer masks the depths above it; the stand-in does not mask, but it must
            // not paint the mask itself over them either. Clip actions change nothing drawn.
            if (flags & 0x40) {
                in.U16();
                op.mask = true;
            }
            Add(op, in, code);
            break;
        }
        case kRemoveObject: {
            DisplayOp op;
            op.remove = true;
            in.U16();
            op.depth = in.U16();
            Add(op, in, code);
            break;
        }
        case kRemoveObject2: {
            DisplayOp op;
            op.remove = true;
            op.depth = in.U16();
            Add(op, in, code);
            break;
        }
        case kSetBackgroundColor: {
            const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
            if (in.overrun())
                report_("SetBackgroundColor cut short");
            else if (!movie_.background)
                movie_.background = r << 16 | g << 8 | b;
            break;
        }
        case kDoAction:
            frame_.actions.push_back(range);
            break;
        case kFrameLabel: {
            std::string label = in.String();
            if (!label.empty()) frame_.labels.push_back(std::move(label));
            break;
        }
        default:
            ++skipped_[code];
            break;
        }
        return false;
    }

    void Add(const DisplayOp& op, const BitReader& in, std::uint16_t code) {
        if (in.overrun()) {
            report_(TagName(code) + " cut short");
            return;
        }
        frame_.ops.push_back(op);
    }

    Movie& movie_;
    const std::function<void(const std::string&)>& report_;
    Frame frame_;
    std::map<std::uint16_t, int> skipped_;
};

} // namespace

std::uint32_t ColourTransform::Apply(std::uint32_t argb) const {
    auto channel = [](std::uint32_t value, int mult, int add) {
        const int v = static_cast<int>(value) * mult / 256 + add;
        return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    };
    return channel(argb >> 24, multA, addA) << 24 | channel((argb >> 16) & 0xFF, multR, addR) << 16 |
           channel((argb >> 8) & 0xFF, multG, addG) << 8 | channel(argb & 0xFF, multB, addB);
}

std::optional<Movie> ReadMovie(std::span<const std::uint8_t> swf,
                               const std::function<void(const std::string&)>& report) {
    if (swf.size() < 8) {
        report("movie shorter than its header");
        return std::nullopt;
    }
    if (!(swf[1] == 'W' && swf[2] == 'S' && (swf[0] == 'F' || swf[0] == 'C'))) {
        report("not a movie: wrong signature");
        return std::nullopt;
    }
    Movie movie;
    movie.compressed = swf[0] == 'C';
    movie.version = swf[3];
    const std::uint32_t declared = static_cast<std::uint32_t>(swf[4] | swf[5] << 8 | swf[6] << 16) |
                                   static_cast<std::uint32_t>(swf[7]) << 24;
    const std::size_t expected = declared >= 8 ? declared - 8 : 0;
    if (movie.compressed) {
        const bool whole = Inflate(swf.subspan(8), expected, movie.data);
        if (!whole)
            report("compressed movie data is damaged after " + std::to_string(movie.data.size()) + " bytes");
    } else {
        movie.data.assign(swf.begin() + 8, swf.end());
        if (movie.data.size() > kMaxMovieBytes) movie.data.resize(kMaxMovieBytes);
    }
    if (movie.data.size() < expected) report("movie is shorter than its header says");

    BitReader in(movie.data);
    const int bits = static_cast<int>(in.Bits(5));
    movie.frameTwips.left = in.SignedBits(bits);
    movie.frameTwips.right = in.SignedBits(bits);
    movie.frameTwips.top = in.SignedBits(bits);
    movie.frameTwips.bottom = in.SignedBits(bits);
    movie.frameRate = in.U16() / 256.0;
    movie.headerFrameCount = in.U16();
    if (in.overrun()) {
        report("movie header cut short");
        return std::nullopt;
    }
    TagParser(movie, report).Run(in.Position());
    return movie;
}

} // namespace standin
