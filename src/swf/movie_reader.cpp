/*
 * Turns the raw bytes of a movie into header fields plus one flat buffer of tags, then walks that
 * buffer tag by tag. OpenMovie comes first: it checks the signature, copies or inflates what
 * follows the 8-byte header, and reads the frame rectangle, rate and count from the start of the
 * result. A TagReader started at tagsOffset over the same data then hands out tags whose bodies
 * are views, so the buffer must outlive them.
 */
#include "swf/movie_reader.h"

#include "swf/tag_codes.h"

#include <algorithm>
#include <zlib.h>

namespace vt::swf {
namespace {

// Inflates what it can, at most kMaxMovieBytes; false when the stream is damaged before its end.
bool Inflate(std::span<const std::uint8_t> packed, std::size_t expected, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), 0xFFFFFFFFu));
    // The header's length is only a hint: a lying one must not make a large buffer for a small file.
    out.resize(std::clamp<std::size_t>(std::min(expected, packed.size() * 8 + 1024), 1024, 1u << 20));
    std::size_t produced = 0;
    bool ok = false;
    for (;;) {
        // The buffer doubles only when it is full. Hitting the size cap before the stream's end
        // leaves ok false, with the bytes so far kept.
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
        // Z_OK means progress, so the loop goes on. Z_BUF_ERROR with output room left means the
        // input ran out before the end marker, and the result is false.
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_out == 0)) break;
    }
    inflateEnd(&z);
    out.resize(produced);
    return ok;
}

} // namespace

std::optional<MovieFile> OpenMovie(std::span<const std::uint8_t> swf, const Report& report) {
    if (swf.size() < 8) {
        report("movie shorter than its header");
        return std::nullopt;
    }
    if (!(swf[1] == 'W' && swf[2] == 'S' && (swf[0] == 'F' || swf[0] == 'C'))) {
        report("not a movie: wrong signature");
        return std::nullopt;
    }
    MovieFile movie;
    movie.compressed = swf[0] == 'C';
    movie.version = swf[3];
    // Low byte first: 10 27 00 00 gives 10000. The top byte is widened before its shift because a
    // value of 0x80 or more would not fit a signed int.
    movie.declaredLength = static_cast<std::uint32_t>(swf[4] | swf[5] << 8 | swf[6] << 16) |
                           static_cast<std::uint32_t>(swf[7]) << 24;
    // The declared length counts the 8-byte header, so 10000 means 9992 bytes here; below 8 the
    // subtraction would wrap around.
    const std::size_t expected = movie.declaredLength >= 8 ? movie.declaredLength - 8 : 0;
    if (movie.compressed) {
        if (!Inflate(swf.subspan(8), expected, movie.data))
            report("compressed movie data is damaged after " + std::to_string(movie.data.size()) + " bytes");
    } else {
        movie.data.assign(swf.begin() + 8, swf.begin() + 8 + std::min(swf.size() - 8, kMaxMovieBytes));
    }
    if (movie.data.size() < expected) report("movie is shorter than its header says");

    BitReader in(movie.data);
    movie.frame = ReadRect(in);
    movie.frameRateRaw = in.U16();
    movie.frameCount = in.U16();
    if (in.overrun()) {
        report("movie header cut short");
        return std::nullopt;
    }
    // The rectangle is bit-packed and varies in size, so the first tag's place is known only after
    // reading it.
    movie.tagsOffset = in.Position();
    return movie;
}

bool TagReader::Next(Tag& tag) {
    if (stopped_) return false;
    // The starting offset comes from the caller and may lie past the end; the min turns that into
    // zero bytes left.
    const std::size_t left = data_.size() - std::min(pos_, data_.size());
    if (left < 2) {
        if (left != 0) report_("movie ends inside a tag header");
        stopped_ = true;
        return false;
    }
    const std::uint16_t head = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    tag.code = static_cast<TagCode>(head >> 6);
    std::size_t length = head & 0x3F;
    // The low six bits hold the length, and 63 means that a 32-bit length follows.
    if (length == 0x3F) {
        if (data_.size() - pos_ < 4) {
            report_("movie ends inside a tag header");
            stopped_ = true;
            return false;
        }
        length = static_cast<std::uint32_t>(data_[pos_] | data_[pos_ + 1] << 8 | data_[pos_ + 2] << 16) |
                 static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
    }
    if (length > data_.size() - pos_) {
        report_(TagName(tag.code) + " claims " + std::to_string(length) + " bytes but only " +
                std::to_string(data_.size() - pos_) + " are left");
        // The cut tag is still returned with true; stopped_ makes the next call return false.
        length = data_.size() - pos_;
        stopped_ = true;
    }
    tag.offset = pos_;
    tag.body = data_.subspan(pos_, length);
    pos_ += length;
    return true;
}

std::string TagName(TagCode code) {
    switch (code) {
    case TagCode::DefineShape:
        return "DefineShape";
    case TagCode::PlaceObject:
        return "PlaceObject";
    case TagCode::DefineShape2:
        return "DefineShape2";
    case TagCode::PlaceObject2:
        return "PlaceObject2";
    case TagCode::DefineShape3:
        return "DefineShape3";
    default:
        return "tag " + std::to_string(static_cast<unsigned>(code));
    }
}

} // namespace vt::swf
