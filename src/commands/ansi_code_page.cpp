#include "commands/ansi_code_page.h"

namespace vt {

std::string Latin1CodePage::FromUtf16(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

std::u16string Latin1CodePage::ToUtf16(std::string_view text) const {
    std::u16string out;
    out.reserve(text.size());
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

} // namespace vt
