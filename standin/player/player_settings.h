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
// Whether the control may be made. With STANDIN_FLASH_VERSION_FILE naming a file, the player counts
// as installed only while that file exists, and the file's text (in the syntax of
// STANDIN_FLASH_VERSION) is the version: so a test's installer can install a player, or a newer one.
bool PlayerInstalledSetting();
std::wstring TracePathSetting();

} // namespace standin
