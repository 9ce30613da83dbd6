/*
 * Reads and builds the file delivery block: name length, name, content length, content, with each
 * length a 4-byte little-endian number. The reader checks each length against the bytes left
 * before using it, and copies the texts so the result does not depend on the block.
 */
#include "commands/channel/file_delivery.h"

#include "base/bytes.h"

namespace vt {
namespace {

// The length at offset, and the bytes it counts right after it, when both lie inside the block.
std::optional<std::span<const std::uint8_t>> LengthAndBytes(std::span<const std::uint8_t> block,
                                                            std::size_t offset) {
    if (block.size() < offset || block.size() - offset < 4) return std::nullopt;
    const std::uint32_t length = LoadU32(block, offset);
    const std::size_t start = offset + 4;
    // Compared with the bytes left instead of added to start, so a huge length cannot wrap around
    // and pass.
    if (length > block.size() - start) return std::nullopt;
    return block.subspan(start, length);
}

std::string Text(std::span<const std::uint8_t> bytes) {
    // The explicit size keeps zero bytes inside the content.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void AppendLength(std::vector<std::uint8_t>& out, std::size_t length) {
    const std::size_t at = out.size();
    // StoreU32 does not grow its buffer, so the four bytes must exist first.
    out.resize(at + 4);
    StoreU32(out, at, static_cast<std::uint32_t>(length));
}

} // namespace

std::optional<FileDelivery> ReadFileDelivery(std::span<const std::uint8_t> block) {
    // Two zero lengths, for an empty name and empty content, already take 8 bytes.
    if (block.size() < 8) return std::nullopt;
    const auto name = LengthAndBytes(block, 0);
    if (!name) return std::nullopt;
    // The second length follows the name directly: for the name "ab" it is at offset 6. Bytes
    // after the content are ignored.
    const auto content = LengthAndBytes(block, 4 + name->size());
    if (!content) return std::nullopt;
    return FileDelivery{Text(*name), Text(*content)};
}

std::vector<std::uint8_t> WriteFileDelivery(std::string_view name, std::string_view content) {
    std::vector<std::uint8_t> out;
    // Two lengths of 4 bytes plus both texts: "ab" with "xyz" takes 13 bytes.
    out.reserve(8 + name.size() + content.size());
    AppendLength(out, name.size());
    out.insert(out.end(), name.begin(), name.end());
    AppendLength(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

} // namespace vt
