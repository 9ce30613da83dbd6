#include "ui/picture.h"

#include "win32/dib_section.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <vector>

namespace vt::ui {
namespace {

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// A top-down 32-bit DIB section of that size; bits receives its pixel memory.
UniqueBitmap CreateTopDownBitmap(int width, int height, void** bits) {
    return UniqueBitmap(win32::CreateDibSection(nullptr, width, height, 32, win32::DibRows::TopDown, bits));
}

UniqueBitmap LoadBmp(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kFileHeader = 14;
    constexpr std::size_t kInfoHeader = 40;
    if (bytes.size() < kFileHeader + kInfoHeader) return {};
    const std::uint32_t bitsOffset = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, kFileHeader);
    const auto width = static_cast<std::int32_t>(U32(bytes, kFileHeader + 4));
    const auto height = static_cast<std::int32_t>(U32(bytes, kFileHeader + 8));
    const std::uint32_t bitCount = U16(bytes, kFileHeader + 14);
    const std::uint32_t compression = U32(bytes, kFileHeader + 16);
    std::uint32_t colorsUsed = U32(bytes, kFileHeader + 32);

    if (headerSize < kInfoHeader || headerSize > bytes.size() - kFileHeader) return {};
    if (width <= 0 || height == 0 || height == INT32_MIN) return {};
    const std::uint64_t rows =
        static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    if (static_cast<std::uint64_t>(width) * rows > kMaxPicturePixels) return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return {};

    // Colour table (or the three bit-field masks of a 40-byte header) between header and pixels.
    std::size_t tableBytes = 0;
    if (bitCount <= 8) {
        const std::uint32_t maxColors = 1u << bitCount;
        if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
        tableBytes = std::size_t{colorsUsed} * 4;
    } else if (compression == BI_BITFIELDS && headerSize == kInfoHeader) {
        tableBytes = 12;
    } else {
        colorsUsed = 0;
    }
    const std::uint64_t infoBytes = std::uint64_t{headerSize} + tableBytes;
    if (kFileHeader + infoBytes > bytes.size()) return {};

    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t imageBytes = stride * rows;
    if (bitsOffset < kFileHeader + infoBytes || bitsOffset > bytes.size() ||
        imageBytes > bytes.size() - bitsOffset)
        return {};

    // The header and its table copied out, so GDI reads only bytes that were checked; the header's own
    // colour count is written back as the one used for the table.
    std::vector<std::uint8_t> info(static_cast<std::size_t>(infoBytes));
    std::memcpy(info.data(), bytes.data() + kFileHeader, info.size());
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = kInfoHeader;
    header->biClrUsed = colorsUsed;
    header->biSizeImage = static_cast<DWORD>(imageBytes);
    if (headerSize > kInfoHeader) {
        // Longer headers: keep the first 40 bytes, then the table (for bit fields the masks sit in the
        // header itself, at offset 40).
        std::vector<std::uint8_t> trimmed(kInfoHeader + (compression == BI_BITFIELDS ? 12 : tableBytes));
        std::memcpy(trimmed.data(), info.data(), kInfoHeader);
        const std::size_t tableAt = compression == BI_BITFIELDS ? kInfoHeader : headerSize;
        std::memcpy(trimmed.data() + kInfoHeader, info.data() + tableAt, trimmed.size() - kInfoHeader);
        info = std::move(trimmed);
    }

    void* bits = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                           DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return {};
    std::memcpy(bits, bytes.data() + bitsOffset, static_cast<std::size_t>(imageBytes));
    ::GdiFlush();
    return bitmap;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Decodes into pixels (RGB triples) and reports the size; false for data libjpeg refuses. Only plain
// values live in this frame, because a decoding error leaves it by a long jump.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels, int& width,
                int& height) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JpegFail;
    error.manager.emit_message = &JpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        std::uint64_t{info.image_width} * info.image_height > kMaxPicturePixels || info.image_width == 0 ||
        info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    pixels.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

UniqueBitmap LoadJpeg(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!DecodeJpeg(bytes, pixels, width, height)) return {};
    void* bits = nullptr;
    UniqueBitmap bitmap = CreateTopDownBitmap(width, height, &bits);
    if (!bitmap || !bits) return {};
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        out[i * 4 + 0] = pixels[i * 3 + 2];
        out[i * 4 + 1] = pixels[i * 3 + 1];
        out[i * 4 + 2] = pixels[i * 3 + 0];
        out[i * 4 + 3] = 0xFF;
    }
    ::GdiFlush();
    return bitmap;
}

// An icon picture in DIB form: header, colour table, colour mask and the 1-bit transparency mask,
// the header's height counting both masks.
bool IconPictureFits(std::span<const std::uint8_t> picture) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (picture.size() >= 4 && std::memcmp(picture.data(), kPng, 4) == 0) return true;
    const std::uint32_t headerSize = U32(picture, 0);
    const auto width = static_cast<std::int32_t>(U32(picture, 4));
    const auto doubleHeight = static_cast<std::int32_t>(U32(picture, 8));
    const std::uint32_t bitCount = U16(picture, 14);
    std::uint32_t colorsUsed = U32(picture, 32);
    if (headerSize < 40 || width <= 0 || doubleHeight <= 0 || width > 1024 || doubleHeight > 2048)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    if (bitCount <= 8 && (colorsUsed == 0 || colorsUsed > (1u << bitCount))) colorsUsed = 1u << bitCount;
    if (bitCount > 8) colorsUsed = 0;
    const std::uint64_t rows = static_cast<std::uint64_t>(doubleHeight) / 2;
    const std::uint64_t colorStride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t maskStride = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
    return std::uint64_t{headerSize} + std::uint64_t{colorsUsed} * 4 + (colorStride + maskStride) * rows <=
           picture.size();
}

} // namespace

UniqueBitmap LoadBitmapPicture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return LoadBmp(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return LoadJpeg(bytes);
    return {};
}

UniqueBitmap LoadBitmapFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadBitmapPicture(bytes);
}

UniqueIcon LoadIconPicture(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    if (bytes.size() < kHeader + kEntry || U16(bytes, 0) != 0 || U16(bytes, 2) != 1 || U16(bytes, 4) == 0)
        return {};
    const int width = bytes[kHeader] == 0 ? 256 : bytes[kHeader];
    const int height = bytes[kHeader + 1] == 0 ? 256 : bytes[kHeader + 1];
    const std::uint32_t size = U32(bytes, kHeader + 8);
    const std::uint32_t offset = U32(bytes, kHeader + 12);
    if (size < 40 || offset > bytes.size() || size > bytes.size() - offset) return {};
    // The system reads the picture's own header: it must not promise more pixels than the entry holds.
    if (!IconPictureFits(bytes.subspan(offset, size))) return {};
    std::vector<std::uint8_t> picture(bytes.begin() + offset, bytes.begin() + offset + size);
    return UniqueIcon(
        ::CreateIconFromResourceEx(picture.data(), size, TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR));
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

} // namespace vt::ui
