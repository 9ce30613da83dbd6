#pragma once

#include "swf/records.h"
#include "swf/tag_codes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt::swf {

// Inflated movies larger than this are cut there.
inline constexpr std::size_t kMaxMovieBytes = 64u << 20;

// A movie opened for reading: its header and its tags, inflated when the file was compressed.
struct MovieFile {
    bool compressed = false;
    int version = 0;
    std::uint32_t declaredLength = 0; // the header's file length
    TwipsRect frame;
    std::uint16_t frameRateRaw = 0; // 8.8 fixed point
    std::uint16_t frameCount = 0;
    std::vector<std::uint8_t> data; // everything after the 8-byte header
    std::size_t tagsOffset = 0;     // where the first tag header starts in data
};

using Report = std::function<void(const std::string&)>;

// Reads the header of an "FWS" movie, or a "CWS" one with zlib after the first 8 bytes. Damage
// (a compressed stream broken part way, fewer bytes than the header says) is reported and what
// came before it kept; nullopt when there is no usable header at all.
std::optional<MovieFile> OpenMovie(std::span<const std::uint8_t> swf, const Report& report);

struct Tag {
    TagCode code{};
    std::span<const std::uint8_t> body;
    std::size_t offset = 0; // of the body, in the buffer the reader walks
};

// Walks tag headers and bodies in a buffer of tags (a movie's, or a sprite's). A tag claiming more
// bytes than are left is reported and cut to what is there, and is the last one given.
class TagReader {
public:
    TagReader(std::span<const std::uint8_t> data, std::size_t offset, const Report& report)
        : data_(data), pos_(offset), report_(report) {}

    // The next tag; false at the end of the buffer or after a tag header that does not fit. An End
    // tag is given like any other.
    bool Next(Tag& tag);
    std::size_t Position() const { return pos_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_;
    const Report& report_;
    bool stopped_ = false;
};

// A name for a tag code in reports ("DefineShape", or "tag 123" for codes without a name here).
std::string TagName(TagCode code);

} // namespace vt::swf
