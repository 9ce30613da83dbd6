/*
 * Passes both conversions to the win32 text helpers, putting them behind the AnsiCodePage
 * interface.
 */
#include "commands/ansi_code_page_win.h"

#include "win32/text.h"

namespace vt {

std::string Win32AnsiCodePage::FromUtf16(std::u16string_view text) const {
    return win32::Utf16ToAnsi(text);
}

std::u16string Win32AnsiCodePage::ToUtf16(std::string_view text) const {
    return win32::AnsiToUtf16(text);
}

} // namespace vt
