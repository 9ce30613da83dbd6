#pragma once

#include "standin/player/core/movie.h"

#include <cstdint>
#include <span>
#include <string>

namespace standin {

// Limits on the pictures one movie may decode, so that a small file cannot ask for gigabytes.
inline constexpr std::size_t kMaxBitmapPixels = 1u << 24;

// A JPEG stream (with its tables first when they are kept apart, as DefineBits does). Pixels come
// out opaque. False, with error set, for data libjpeg cannot read or a picture above the limit.
bool DecodeJpeg(std::span<const std::uint8_t> tables, std::span<const std::uint8_t> image, BitmapDef& out,
                std::string& error);

// Applies DefineBitsJPEG3's alpha plane (zlib, one byte a pixel) and premultiplies.
bool ApplyAlphaPlane(std::span<const std::uint8_t> packed, BitmapDef& bitmap, std::string& error);

// A DefineBitsLossless (1) or DefineBitsLossless2 (2) body after the character id.
bool DecodeLossless(std::span<const std::uint8_t> body, int version, BitmapDef& out, std::string& error);

} // namespace standin
