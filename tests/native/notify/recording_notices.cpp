#include "tests/native/notify/recording_notices.h"

#include <stdexcept>

namespace vt::testing {

void NoticeLog::SetVariable(std::string_view name, std::string_view value) {
    if (failWrites) throw std::runtime_error("the player refused the variable");
    lines.push_back("var " + std::string(name) + " " + std::string(value));
}

void NoticeLog::SendEngineKey(KeyMessage message, std::int32_t key) {
    lines.push_back((message == KeyMessage::Down ? "down " : "up ") + std::to_string(key));
}

} // namespace vt::testing
