#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace standin {

// Appends one line to the trace file named by the setting, if any: the fields in UTF-8, separated
// by tabs. Tabs and line breaks inside a field become spaces so every event stays one line. The
// file is opened and closed per line, so each line is on disk once this returns and several
// instances or processes can share the file.
void TraceLine(std::initializer_list<std::string_view> fields);

} // namespace standin
