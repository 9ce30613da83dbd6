#pragma once

#include <string>
#include <string_view>

namespace vt {

// The conversion from UTF-16 to the single-byte code page the engine speaks towards the player.
// The command interpreter works on single-byte text: commands and their arguments are converted once,
// where they arrive, and the escape decoder converts what it decoded. The Win32 side converts with the
// system's ANSI code page; portable code and tests use Latin1CodePage.
class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    virtual std::string FromUtf16(std::u16string_view text) const = 0;
};

// Code units up to 0xFF become the byte of that value, everything else "?".
class Latin1CodePage : public AnsiCodePage {
public:
    std::string FromUtf16(std::u16string_view text) const override;
};

} // namespace vt
