#pragma once

#include "commands/ansi_code_page.h"

namespace vt {

// The system's ANSI code page; characters it lacks become its default character.
class Win32AnsiCodePage : public AnsiCodePage {
public:
    std::string FromUtf16(std::u16string_view text) const override;
    std::u16string ToUtf16(std::string_view text) const override;
};

} // namespace vt
