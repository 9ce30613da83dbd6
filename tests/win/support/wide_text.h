#pragma once

#include <string>
#include <string_view>

namespace vt::e2e {

// UTF-8 <-> UTF-16 for test code that mixes file contents with Win32 names.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The system's text for a Win32 error code, for failure messages.
std::string ErrorText(unsigned long code);

} // namespace vt::e2e
