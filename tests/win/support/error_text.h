#pragma once

#include <string>

namespace vt::e2e {

// The system's text for a Win32 error code, for failure messages.
std::string ErrorText(unsigned long code);

} // namespace vt::e2e
