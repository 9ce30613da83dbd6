#pragma once

// Bitmap files for the picture tests of both trees, well-formed or not: a 14-byte file header, a
// 40-byte info header, what that header calls for after it (a colour table or bit masks), then the rows.

#include "base/bytes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vt::test {

struct BmpSpec {
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0; // BI_RGB
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint8_t> table;  // between the header and the rows
    std::vector<std::uint8_t> pixels; // empty: zero-filled rows of the right size
};

inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec) {
    const std::uint64_t width = spec.width > 0 ? static_cast<std::uint64_t>(spec.width) : 0;
    const std::uint64_t stride = ((width * spec.bitCount + 31) / 32) * 4;
    const std::int64_t height = spec.height;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    const std::vector<std::uint8_t> pixels =
        spec.pixels.empty() ? std::vector<std::uint8_t>(static_cast<std::size_t>(stride * rows), 0)
                            : spec.pixels;
    std::vector<std::uint8_t> b(54 + spec.table.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    StoreU32(b, 10, static_cast<std::uint32_t>(54 + spec.table.size()));
    StoreU32(b, 14, 40);
    StoreU32(b, 18, static_cast<std::uint32_t>(spec.width));
    StoreU32(b, 22, static_cast<std::uint32_t>(spec.height));
    StoreU16(b, 26, 1);
    StoreU16(b, 28, spec.bitCount);
    StoreU32(b, 30, spec.compression);
    StoreU32(b, 46, spec.colorsUsed);
    if (!spec.table.empty()) std::memcpy(b.data() + 54, spec.table.data(), spec.table.size());
    b.insert(b.end(), pixels.begin(), pixels.end());
    StoreU32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

} // namespace vt::test
