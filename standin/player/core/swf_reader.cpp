#include "standin/player/core/swf_reader.h"

#include "swf/bit_reader.h"
#include "swf/movie_reader.h"
#include "swf/tag_codes.h"

#include <algorithm>
#include <map>

namespace standin {
namespace {

using vt::swf::TagCode;

ColourTransform FromRecord(const vt::swf::ColourTransform& t) {
    return {t.multR, t.multG, t.multB, t.multA, t.addR, t.addG, t.addB, t.addA};
}

std::string TagName(std::uint16_t code) {
    return vt::swf::TagName(static_cast<TagCode>(code));
}

class TagParser {
public:
    TagParser(Movie& movie, const std::function<void(const std::string&)>& report)
        : movie_(movie), report_(report) {}

    void Run(std::size_t start) {
        vt::swf::TagReader tags(movie_.data, start, report_);
        vt::swf::Tag tag;
        bool ended = false;
        while (!ended && tags.Next(tag))
            ended = Tag(static_cast<std::uint16_t>(tag.code), ByteRange{tag.offset, tag.body.size()});
        if (!ended) report_("movie ends without an End tag");
        if (!frame_.ops.empty() || !frame_.actions.empty() || !frame_.labels.empty() || movie_.frames.empty())
            movie_.frames.push_back(std::move(frame_));
        for (const auto& [code, count] : skipped_)
            report_("skipped " + TagName(code) + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    }

private:
    // True at the End tag.
    bool Tag(std::uint16_t code, ByteRange range) {
        const std::span<const std::uint8_t> body(movie_.data.data() + range.offset, range.length);
        vt::swf::BitReader in(body);
        switch (static_cast<TagCode>(code)) {
        case TagCode::End:
            return true;
        case TagCode::ShowFrame:
            movie_.frames.push_back(std::move(frame_));
            frame_ = Frame{};
            break;
        case TagCode::DefineShape:
        case TagCode::DefineShape2:
        case TagCode::DefineShape3: {
            const std::uint16_t id = in.U16();
            if (in.overrun()) {
                report_(TagName(code) + " cut short");
                break;
            }
            const int version = static_cast<TagCode>(code) == TagCode::DefineShape    ? 1
                                : static_cast<TagCode>(code) == TagCode::DefineShape2 ? 2
                                                                                      : 3;
            if (!movie_.shapes.contains(id))
                movie_.shapes.emplace(id, ReadShape(body.subspan(2), version, report_));
            break;
        }
        case TagCode::PlaceObject: {
            DisplayOp op;
            op.character = in.U16();
            op.depth = in.U16();
            op.matrix = ReadAffine(in);
            if (in.Remaining() > 0) op.colour = FromRecord(vt::swf::ReadColourTransform(in, false));
            Add(op, in, code);
            break;
        }
        case TagCode::PlaceObject2: {
            DisplayOp op;
            const std::uint8_t flags = in.U8();
            op.move = (flags & 0x01) != 0;
            op.depth = in.U16();
            if (flags & 0x02) op.character = in.U16();
            if (flags & 0x04) op.matrix = ReadAffine(in);
            if (flags & 0x08) op.colour = FromRecord(vt::swf::ReadColourTransform(in, true));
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
        case TagCode::RemoveObject: {
            DisplayOp op;
            op.remove = true;
            in.U16();
            op.depth = in.U16();
            Add(op, in, code);
            break;
        }
        case TagCode::RemoveObject2: {
            DisplayOp op;
            op.remove = true;
            op.depth = in.U16();
            Add(op, in, code);
            break;
        }
        case TagCode::SetBackgroundColor: {
            const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
            if (in.overrun())
                report_("SetBackgroundColor cut short");
            else if (!movie_.background)
                movie_.background = r << 16 | g << 8 | b;
            break;
        }
        case TagCode::DoAction:
            frame_.actions.push_back(range);
            break;
        case TagCode::FrameLabel: {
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

    void Add(const DisplayOp& op, const vt::swf::BitReader& in, std::uint16_t code) {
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
    auto file = vt::swf::OpenMovie(swf, report);
    if (!file) return std::nullopt;
    Movie movie;
    movie.compressed = file->compressed;
    movie.version = file->version;
    movie.frameTwips = {file->frame.xmin, file->frame.ymin, file->frame.xmax, file->frame.ymax};
    movie.frameRate = file->frameRateRaw / 256.0;
    movie.headerFrameCount = file->frameCount;
    movie.data = std::move(file->data);
    TagParser(movie, report).Run(file->tagsOffset);
    return movie;
}

} // namespace standin
