#pragma once

// The picture kinds that can be made by their class name: a skin names the kind of each of its
// button pictures, and the picture is then loaded from its bytes as that kind.

#include "ui/pixel_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vt::ui {

enum class PictureClass { Icon, Bitmap, Jpeg };

// "TIcon", "TBitmap" or "TJPEGImage"; names compare without regard to case, as class names looked
// up by name do. Nothing for any other name.
std::optional<PictureClass> FindPictureClass(std::string_view name);
std::string_view PictureClassName(PictureClass kind);

// The picture a picture of that class loads from the bytes: an icon file, a Windows bitmap file or a
// JPEG file. Nothing for bytes that kind cannot read.
std::optional<PixelImage> LoadPictureOfClass(PictureClass kind, std::span<const std::uint8_t> bytes);

} // namespace vt::ui
