#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace standin {

// Appends one line to the trace file named by the setting, if any: the fields in UTF-8, separated
// by tabs. Tabs and line breaks inside a field become spaces so every event stays one line. Each
// line is written to the system before this returns, appended at the file's end, so several
// instances or processes can share the file. Safe to call from any thread.
void TraceLine(std::initializer_list<std::string_view> fields);

} // namespace standin
