#pragma once

#include "session/session_files.h"

#include <memory>
#include <string>

namespace vt {

// Session files on Win32: the source is the running program's own file (or a named one) opened
// so that other handles may read and write it meanwhile; targets are written with CreateFileW and
// get their last-write time with SetFileTime. Session paths are ANSI text in the system code page.
class Win32SessionFiles : public SessionFiles {
public:
    Source OpenOwnFile() override;
    Source OpenFile(const std::string& path) override;
    std::unique_ptr<ExtractTarget> CreateTarget(const std::string& path) override;
};

} // namespace vt
