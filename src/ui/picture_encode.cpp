/*
 * Turns a PixelImage into the bytes of a complete bitmap, icon or JPEG file. The bitmap and icon
 * writers allocate the whole file filled with zeros and then store fields and rows at fixed
 * offsets, so a field that is not written stays 0. They share the header and pixel-row helpers,
 * which write at an offset into a buffer the caller has already made large enough. The JPEG writer
 * instead hands libjpeg one row at a time and copies the finished stream out of the library's
 * buffer.
 */
#include "ui/picture_encode.h"

#include "base/bytes.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>

namespace vt::ui {
namespace {

// Bytes per row, rounded up to whole 32-bit words as bitmap rows must be: 3 pixels of 24 bits are
// 72 bits, (72 + 31) / 32 = 3 words, 12 bytes.
std::size_t Stride(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// A 40-byte info header of height rows (the icon's counts both masks).
void PutInfoHeader(std::vector<std::uint8_t>& b, std::size_t at, int width, int height, int bitCount,
                   std::size_t imageBytes) {
    // The fields skipped here keep the buffer's zeros; at offset 16 that zero means uncompressed
    // (BI_RGB).
    StoreU32(b, at, 40);
    StoreU32(b, at + 4, static_cast<std::uint32_t>(width));
    StoreU32(b, at + 8, static_cast<std::uint32_t>(height));
    StoreU16(b, at + 12, 1);
    StoreU16(b, at + 14, static_cast<std::uint16_t>(bitCount));
    StoreU32(b, at + 20, static_cast<std::uint32_t>(imageBytes));
}

void PutPixelRows(std::vector<std::uint8_t>& b, std::size_t at, const PixelImage& image, int bitCount) {
    const std::size_t stride = Stride(image.width, bitCount);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stored bottom first: in a picture 3 high, y = 0 goes to file row 2. Starting
        // each row from its own stride leaves the padding bytes at zero.
        std::size_t p = at + static_cast<std::size_t>(image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.At(x, y);
            b[p++] = static_cast<std::uint8_t>(pixel);
            b[p++] = static_cast<std::uint8_t>(pixel >> 8);
            b[p++] = static_cast<std::uint8_t>(pixel >> 16);
            if (bitCount == 32) b[p++] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const PixelImage& image, int bitCount) {
    if (bitCount != 24 && bitCount != 32) throw std::invalid_argument("EncodeBmp: 24 or 32 bits per pixel");
    const std::size_t imageBytes = Stride(image.width, bitCount) * static_cast<std::size_t>(image.height);
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels stored at byte 10.
    std::vector<std::uint8_t> b(54 + imageBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    StoreU32(b, 2, static_cast<std::uint32_t>(b.size()));
    StoreU32(b, 10, 54);
    PutInfoHeader(b, 14, image.width, image.height, bitCount, imageBytes);
    PutPixelRows(b, 54, image, bitCount);
    return b;
}

std::vector<std::uint8_t> EncodeIcon(const PixelImage& image) {
    const std::size_t colourBytes = Stride(image.width, 32) * static_cast<std::size_t>(image.height);
    const std::size_t maskStride = Stride(image.width, 1);
    const std::size_t maskBytes = maskStride * static_cast<std::size_t>(image.height);
    const std::size_t picture = 40 + colourBytes + maskBytes;
    // The 6-byte directory header and its single 16-byte entry come before the picture.
    constexpr std::size_t kPictureAt = 6 + 16;
    std::vector<std::uint8_t> b(kPictureAt + picture, 0);
    // Type 1 marks an icon rather than a cursor; the next field is the number of pictures.
    StoreU16(b, 2, 1);
    StoreU16(b, 4, 1);
    // The directory has one byte for each side, so 256 does not fit and is written as 0.
    b[6] = static_cast<std::uint8_t>(image.width >= 256 ? 0 : image.width);
    b[7] = static_cast<std::uint8_t>(image.height >= 256 ? 0 : image.height);
    StoreU16(b, 6 + 4, 1);
    StoreU16(b, 6 + 6, 32);
    StoreU32(b, 6 + 8, static_cast<std::uint32_t>(picture));
    StoreU32(b, 6 + 12, kPictureAt);
    // The height covers the colour rows and the mask rows together: an icon 32 high gets 64 here.
    PutInfoHeader(b, kPictureAt, image.width, image.height * 2, 32, colourBytes + maskBytes);
    PutPixelRows(b, kPictureAt + 40, image, 32);
    const std::size_t maskAt = kPictureAt + 40 + colourBytes;
    // The mask has one bit per pixel with the leftmost in the high bit: x = 10 sets 0x80 >> 2 =
    // 0x20 in byte 1 of its row. Partly transparent pixels leave their bit at 0 and rely on their
    // alpha.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.At(x, y) >> 24) == 0)
                b[maskAt + static_cast<std::size_t>(image.height - 1 - y) * maskStride +
                  static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return b;
}

std::vector<std::uint8_t> EncodeJpeg(const PixelImage& image, int quality) {
    if (image.Empty()) throw std::invalid_argument("EncodeJpeg: an empty picture");
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // Must come before jpeg_create_compress, which already reports its errors through info.err.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself with malloc, hence the
    // std::free at the end.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(p);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // out and size are final only after jpeg_finish_compress has flushed the last bytes.
    std::vector<std::uint8_t> result(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return result;
}

} // namespace vt::ui
