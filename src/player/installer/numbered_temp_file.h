#pragma once

// Files of fixed content in the temporary folder that several runs and versions share: number n is
// used when it holds the same content or does not exist yet; a file of other content is never touched.

#include <optional>
#include <string>
#include <string_view>

namespace vt {

class TemporaryFiles {
public:
    virtual ~TemporaryFiles() = default;
    virtual bool Exists(const std::string& path) = 0;
    // nullopt when the file cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    virtual bool Write(const std::string& path, const std::string& content) = 0;
};

// Numbers tried before giving up; far more than versions of a product ever leave behind.
inline constexpr int kNumberedFileLimit = 1000;

// The path of the file for pattern ("Success%d.swf") in folder (with a trailing "\"), or nullopt
// when no number up to the limit can be used or the new file cannot be written.
std::optional<std::string> NumberedTemporaryFile(TemporaryFiles& files, std::string_view folder,
                                                 std::string_view pattern, const std::string& content);

} // namespace vt
