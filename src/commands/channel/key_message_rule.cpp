/*
 * Tests the message range first and the key second, so message 0x0108 passes even when its key
 * code is 0.
 */
#include "commands/channel/key_message_rule.h"

namespace vt {

bool DropsKeyMessage(std::uint32_t message, std::uintptr_t key, bool messageOption) {
    constexpr std::uint32_t kKeyDown = 0x0100;
    constexpr std::uint32_t kSysDeadChar = 0x0107;
    constexpr std::uintptr_t kTab = 9;
    if (message < kKeyDown || message > kSysDeadChar) return false;
    return key == 0 || (key == kTab && messageOption);
}

} // namespace vt
