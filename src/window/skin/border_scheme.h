#pragma once

// The border scheme layout (".bsc"): the six border pictures, the transparent colour, its tolerance
// and the transparency switch, little-endian:
//
//   signature 0xF0CB170F (4 bytes)
//   six picture records: background, top corner, bottom corner, top edge, bottom edge, side
//   transparent colour (4), tolerance (4), transparent (1 byte; 0 off, anything else on)
//
// A picture record is a 32-bit byte count N and N bytes. When the first 32-bit word of those bytes is
// not 0 they are all a Windows bitmap file; when it is 0 the second word gives the kind (2 JPEG, any
// other value a bitmap) of the data from byte 8 on. N = 0 is an empty picture.

#include "base/stream.h"
#include "ui/picture_class.h"
#include "ui/pixel_image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vt {

inline constexpr std::uint32_t kBorderSchemeSignature = 0xF0CB170F;

// The scheme's pictures in the order the layout stores them.
enum class SchemePicture { Background, CornerTop, CornerBottom, EdgeTop, EdgeBottom, EdgeSide };
inline constexpr std::size_t kSchemePictureCount = 6;

// A scheme that is no scheme at all; its message is the one a user sees.
class SchemeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One picture as stored: its kind and its file bytes (empty for no picture).
struct SchemePictureRecord {
    ui::PictureClass kind = ui::PictureClass::Bitmap;
    std::vector<std::uint8_t> data;
    friend bool operator==(const SchemePictureRecord&, const SchemePictureRecord&) = default;
};

// A scheme's content. The reader fills it in layout order, so after a failed read the parts read
// before the failure are set and the others are not.
struct BorderScheme {
    std::array<std::optional<SchemePictureRecord>, kSchemePictureCount> pictures;
    std::optional<std::uint32_t> transparentColor;
    std::optional<std::uint32_t> tolerance;
    std::optional<bool> transparent;

    std::optional<SchemePictureRecord>& Picture(SchemePicture which) {
        return pictures[static_cast<std::size_t>(which)];
    }
    const std::optional<SchemePictureRecord>& Picture(SchemePicture which) const {
        return pictures[static_cast<std::size_t>(which)];
    }
    friend bool operator==(const BorderScheme&, const BorderScheme&) = default;
};

// Reads a scheme from the stream's position into out. A wrong signature throws
// SchemeFormatError("Bad border scheme format!") before out is touched; a scheme cut short throws the
// stream's StreamError, out keeping what was read.
void ReadBorderScheme(Stream& in, BorderScheme& out);

// Writes the scheme; parts not set are written as an empty picture, 0 and off.
void WriteBorderScheme(Stream& out, const BorderScheme& scheme);

// A record's bytes as they are stored after its count: the bitmap file itself, or for a JPEG the two
// words 0 and 2 followed by the JPEG file.
std::vector<std::uint8_t> EncodeSchemePicture(const SchemePictureRecord& record);
SchemePictureRecord DecodeSchemePictureBytes(std::vector<std::uint8_t> bytes);

// The record's picture; empty when it has none or its bytes cannot be decoded as its kind.
ui::PixelImage LoadSchemePicture(const SchemePictureRecord& record);

} // namespace vt
