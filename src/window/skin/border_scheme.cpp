/*
 * Reads and writes a border scheme as a signature, a run of counted picture blocks and three
 * transparency values. The picture functions translate between a block and a record, with an
 * 8-byte prefix where the kind has to be marked, and LoadSchemePicture turns a record into pixels.
 */
#include "window/skin/border_scheme.h"

#include "base/bytes.h"
#include "window/skin/scheme_stream_io.h"

namespace vt {
namespace {

constexpr std::uint32_t kJpegKind = 2;

} // namespace

SchemePictureRecord DecodeSchemePictureBytes(std::vector<std::uint8_t> bytes) {
    SchemePictureRecord record;
    // A first word other than zero means bare picture data, kept whole with the record's default
    // kind.
    if (bytes.empty() || LoadU32(bytes, 0) != 0) {
        record.data = std::move(bytes);
        return record;
    }
    if (LoadU32(bytes, 4) == kJpegKind) record.kind = ui::PictureClass::Jpeg;
    // A marked block of eight bytes or fewer holds no picture and leaves the data empty.
    if (bytes.size() > 8) record.data.assign(bytes.begin() + 8, bytes.end());
    return record;
}

std::vector<std::uint8_t> EncodeSchemePicture(const SchemePictureRecord& record) {
    // The kind is not written for an empty record, so it is lost on reading back.
    if (record.data.empty()) return {};
    // A bitmap file begins with "BM" and so never with a zero word; anything else is marked with its kind.
    if (record.kind == ui::PictureClass::Bitmap && LoadU32(record.data, 0) != 0) return record.data;
    std::vector<std::uint8_t> bytes(8, 0);
    StoreU32(bytes, 4, record.kind == ui::PictureClass::Jpeg ? kJpegKind : 1);
    bytes.insert(bytes.end(), record.data.begin(), record.data.end());
    return bytes;
}

void ReadBorderScheme(Stream& in, BorderScheme& out) {
    if (ReadU32(in) != kBorderSchemeSignature) throw SchemeFormatError("Bad border scheme format!");
    // Cleared only after the signature matches, so a wrong one leaves the scheme as it was. If a
    // later read throws, the fields not yet reached stay empty.
    for (std::optional<SchemePictureRecord>& picture : out.pictures) picture.reset();
    out.transparentColor.reset();
    out.tolerance.reset();
    out.transparent.reset();
    // An empty block still yields a record, one without data, so a picture missing at writing is
    // present but empty after reading.
    for (std::optional<SchemePictureRecord>& picture : out.pictures)
        picture = DecodeSchemePictureBytes(ReadCountedBytes(in));
    out.transparentColor = ReadU32(in);
    out.tolerance = ReadU32(in);
    out.transparent = ReadU8(in) != 0;
}

void WriteBorderScheme(Stream& out, const BorderScheme& scheme) {
    WriteU32(out, kBorderSchemeSignature);
    for (const std::optional<SchemePictureRecord>& picture : scheme.pictures) {
        const std::vector<std::uint8_t> bytes =
            picture ? EncodeSchemePicture(*picture) : std::vector<std::uint8_t>{};
        WriteCountedBytes(out, bytes.data(), bytes.size());
    }
    // The format has no mark for an unset value: it is written as 0 or false and reads back as
    // set.
    WriteU32(out, scheme.transparentColor.value_or(0));
    WriteU32(out, scheme.tolerance.value_or(0));
    WriteU8(out, scheme.transparent.value_or(false) ? 1 : 0);
}

ui::PixelImage LoadSchemePicture(const SchemePictureRecord& record) {
    // No data and data that cannot be loaded both give an empty image, so a caller cannot tell
    // them apart.
    if (record.data.empty()) return {};
    std::optional<ui::PixelImage> image = ui::LoadPictureOfClass(record.kind, record.data);
    return image ? std::move(*image) : ui::PixelImage{};
}

} // namespace vt
