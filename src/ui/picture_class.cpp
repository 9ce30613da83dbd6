/*
 * Maps class names to picture kinds and sends bytes to the decoder of the chosen kind. The kind
 * alone decides: JPEG bytes loaded as a Bitmap give nothing, because the content is not used to
 * pick another decoder.
 */
#include "ui/picture_class.h"

#include "ui/picture_decode.h"

namespace vt::ui {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// FindPictureClass searches just this list; a new kind must be added here as well as to both
// switches.
constexpr PictureClass kClasses[] = {PictureClass::Icon, PictureClass::Bitmap, PictureClass::Jpeg};

} // namespace

std::string_view PictureClassName(PictureClass kind) {
    switch (kind) {
    case PictureClass::Icon:
        return "TIcon";
    case PictureClass::Bitmap:
        return "TBitmap";
    case PictureClass::Jpeg:
        return "TJPEGImage";
    }
    return {};
}

std::optional<PictureClass> FindPictureClass(std::string_view name) {
    for (PictureClass kind : kClasses)
        if (SameText(name, PictureClassName(kind))) return kind;
    return std::nullopt;
}

std::optional<PixelImage> LoadPictureOfClass(PictureClass kind, std::span<const std::uint8_t> bytes) {
    switch (kind) {
    case PictureClass::Icon:
        return DecodeIcon(bytes);
    case PictureClass::Bitmap:
        return DecodeBmp(bytes);
    case PictureClass::Jpeg:
        return DecodeJpeg(bytes);
    }
    return std::nullopt;
}

} // namespace vt::ui
