/*
 * Turns variable writes and key messages into text lines of one shared log, so a test can check
 * their order across both interfaces.
 */
#include "tests/native/notify/recording_notices.h"

#include <stdexcept>

namespace vt::testing {

namespace {

std::string Ascii(std::u16string_view text) {
    std::string result;
    for (const char16_t unit : text) result += unit < 0x80 ? static_cast<char>(unit) : '?';
    return result;
}

} // namespace

void NoticeLog::SetVariable(std::u16string_view name, std::u16string_view value) {
    // Throws before logging, so a refused write leaves no line.
    if (failWrites) throw std::runtime_error("the player refused the variable");
    lines.push_back("var " + Ascii(name) + " " + Ascii(value));
}

void NoticeLog::SendEngineKey(KeyMessage message, std::int32_t key) {
    lines.push_back((message == KeyMessage::Down ? "down " : "up ") + std::to_string(key));
}

} // namespace vt::testing
