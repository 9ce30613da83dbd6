#pragma once

// The batch file that deletes the engine once its process has ended, and then itself.

#include <string>
#include <string_view>

namespace vt {

// The four lines, each ended by CR LF: a label, the delete, a jump back while the file exists, and
// the batch file's own delete (its name after an opening quote only). A "%" in a path is doubled so
// that the command interpreter reads the name as it is instead of expanding a variable.
std::string SelfDeleteBatchText(std::string_view enginePath, std::string_view batchPath);

// A temporary file's name with its extension changed to ".bat".
std::string BatchFileName(std::string_view temporaryName);

} // namespace vt
