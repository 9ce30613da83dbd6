#pragma once

// A caption-button picture carried as a session item of its own (beside a ".bsc" scheme): a 32-bit
// length L, L characters naming the picture's class ("TIcon", "TBitmap", "TJPEGImage"), then the
// picture file up to the end of the item.

#include "base/stream.h"
#include "ui/pixel_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct ButtonStreamContent {
    std::string className;
    std::vector<std::uint8_t> data;
    friend bool operator==(const ButtonStreamContent&, const ButtonStreamContent&) = default;
};

// Reads the item from its start. Throws the stream's StreamError when the name's length runs past
// the item.
ButtonStreamContent ReadButtonStream(Stream& item);
std::vector<std::uint8_t> WriteButtonStream(const ButtonStreamContent& content);

// The picture a class of that name loads from the data; nothing for an unknown class or data that
// class cannot read.
std::optional<ui::PixelImage> LoadButtonPicture(const std::string& className,
                                                std::span<const std::uint8_t> data);

} // namespace vt
