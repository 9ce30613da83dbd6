/*
 * Converts a caption button's picture between a session item and its two parts, the class name and
 * the raw file bytes. Reading and writing carry both as they stand; the name is looked up and the
 * bytes decoded only when the picture is loaded.
 */
#include "window/skin/button_stream.h"

#include "ui/picture_class.h"
#include "window/skin/scheme_stream_io.h"

namespace vt {

ButtonStreamContent ReadButtonStream(Stream& item) {
    item.Seek(0, SeekOrigin::Begin);
    ButtonStreamContent content;
    content.className = ReadCountedString(item);
    const std::int64_t rest = item.Size() - item.Position();
    // ReadBlock is given a 32-bit count, so a longer remainder is refused before the cast could
    // cut it.
    if (rest > static_cast<std::int64_t>(UINT32_MAX)) throw StreamError("Stream read error");
    if (rest > 0) content.data = ReadBlock(item, static_cast<std::uint32_t>(rest));
    return content;
}

std::vector<std::uint8_t> WriteButtonStream(const ButtonStreamContent& content) {
    MemoryStream out;
    WriteCountedString(out, content.className);
    if (!content.data.empty()) out.Write(content.data.data(), content.data.size());
    return std::move(out.Bytes());
}

std::optional<ui::PixelImage> LoadButtonPicture(const std::string& className,
                                                std::span<const std::uint8_t> data) {
    const std::optional<ui::PictureClass> kind = ui::FindPictureClass(className);
    if (!kind) return std::nullopt;
    return ui::LoadPictureOfClass(*kind, data);
}

} // namespace vt
