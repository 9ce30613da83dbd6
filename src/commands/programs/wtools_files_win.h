#pragma once

#include "commands/programs/wtools_files.h"

namespace vt {

// The WTools programs' files on the Win32 file system (ANSI paths).
class Win32WToolsFileSystem : public WToolsFileSystem {
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    bool CopyReplacing(const std::string& from, const std::string& to) override;
    DeleteResult Delete(const std::string& path) override;
    void RemoveFolder(const std::string& path) override;
    void Pause(std::chrono::milliseconds duration) override;
};

} // namespace vt
