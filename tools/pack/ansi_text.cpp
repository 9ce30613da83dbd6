/*
 * Converts UTF-8 to single-byte text one character at a time: the lead byte gives the length, the
 * continuation bytes complete the code point, and ToByte looks for its place in the code page. Any
 * failure gives up the whole text, so a caller never gets a partly converted string.
 */
#include "tools/pack/ansi_text.h"

#include <array>
#include <cstdint>

namespace vt {

namespace {

// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves unassigned stand for the
// control characters of the same number, as Windows converts them.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F the byte equals the code point; the rest is searched in the table, where the
// index plus 0x80 is the byte. U+20AC is at index 0 and becomes 0x80.
std::optional<char> ToByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // Checking the remaining length first keeps the reads of utf8[i + k] inside the text when
        // a sequence is cut off.
        if (length == 0 || utf8.size() - i < length) return std::nullopt;
        // The mask strips the length bits from the lead byte. For E2 82 AC it is 0x0F, leaving 2;
        // the next bytes make that 0x82 and then 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not valid UTF-8.
        constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest value allowed depends on the length: C1 81 decodes to 0x41, which is below
        // 0x80 and so refused.
        if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
        std::optional<char> byte = ToByte(c);
        if (!byte) return std::nullopt;
        out += *byte;
        i += length;
    }
    return out;
}

} // namespace vt
