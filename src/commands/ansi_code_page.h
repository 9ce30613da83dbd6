#pragma once

#include <string>
#include <string_view>

namespace vt {

// The conversion between UTF-16 and the single-byte code page the engine speaks towards the narrow
// system calls and the plug-ins. The command interpreter keeps the movie's texts in UTF-16 and
// converts where a narrow call takes them (command names, registry texts, key codes, the escape
// decoder, which works on single-byte text). The Win32 side converts with the system's ANSI code page;
// portable code and tests use Latin1CodePage.
class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    virtual std::string FromUtf16(std::u16string_view text) const = 0;
    virtual std::u16string ToUtf16(std::string_view text) const = 0;
};

// Code units up to 0xFF become the byte of that value, everything else "?"; bytes become the units of
// their value.
class Latin1CodePage : public AnsiCodePage {
public:
    std::string FromUtf16(std::u16string_view text) const override;
    std::u16string ToUtf16(std::string_view text) const override;
};

} // namespace vt
