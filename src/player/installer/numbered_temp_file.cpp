/*
 * Counts up from 1 and settles on the first number whose file already holds the content or is
 * still free, writing the file in the second case.
 */
#include "player/installer/numbered_temp_file.h"

#include "player/installer/installer_texts.h"

namespace vt {

std::optional<std::string> NumberedTemporaryFile(TemporaryFiles& files, std::string_view folder,
                                                 std::string_view pattern, const std::string& content) {
    for (int n = 1; n <= kNumberedFileLimit; ++n) {
        const std::string path = std::string(folder) + NumberedFileName(pattern, n);
        if (files.Exists(path)) {
            // An unreadable file gives nullopt, which never equals the content, so its number is
            // passed over.
            if (files.Read(path) == content) return path;
            continue;
        }
        // A failed write ends the search instead of trying the next number.
        if (!files.Write(path, content)) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

} // namespace vt
