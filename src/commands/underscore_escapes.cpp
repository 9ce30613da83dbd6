#include "commands/underscore_escapes.h"

#include "commands/command_text.h"

#include <cstdint>

namespace vt {

namespace {

// A multi-byte form that would run past the end is not decoded: its first byte stands for itself.
std::u16string DecodeLooseUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint8_t b = at(i);
        if ((b & 0xF0) == 0xE0 && bytes.size() - i >= 3) {
            out += static_cast<char16_t>((b & 0x0F) << 12 | (at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F));
            i += 3;
        } else if ((b & 0xE0) == 0xC0 && bytes.size() - i >= 2) {
            out += static_cast<char16_t>((b & 0x1F) << 6 | (at(i + 1) & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>(b);
            i += 1;
        }
    }
    return out;
}

} // namespace

std::string DecodeUnderscoreEscapes(std::string_view text, std::size_t start, const AnsiCodePage& codePage) {
    std::size_t first = start == 0 ? 0 : start - 1;
    if (first > text.size()) first = text.size();
    std::string out(text.substr(0, first));
    // Bytes given by escapes are UTF-8 and read as such; characters written as they are already are
    // single-byte text and are kept, so a folder name with an accented letter survives the decoding.
    std::string escaped;
    auto flush = [&] {
        if (escaped.empty()) return;
        out += codePage.FromUtf16(DecodeLooseUtf8(escaped));
        escaped.clear();
    };
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] == '_' && text.size() - i > 2) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0) return std::string(text);
            escaped += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            flush();
            out += text[i];
        }
    }
    flush();
    return out;
}

} // namespace vt
