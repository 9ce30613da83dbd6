#include "commands/ansi_code_page.h"

namespace vt {

std::string Latin1CodePage::FromUtf16(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

} // namespace vt
