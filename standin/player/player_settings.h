#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

inline constexpr std::uint32_t kDefaultFlashVersion = 0x000A0000;

// The FlashVersion value from its setting text: decimal, or hexadecimal after "0x"; anything else,
// an empty text or a value beyond 32 bits gives the default.
std::uint32_t ParseFlashVersion(std::string_view text);

// The settings come from the environment of the loading process, read when they are needed so a
// host may change them between instances.
std::uint32_t FlashVersionSetting();
std::wstring TracePathSetting();

} // namespace standin
