#pragma once

#include "base/stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vt {

// A file the session reader writes one item into.
class ExtractTarget : public Stream {
public:
    // Sets the last-write time (a Windows FILETIME; 0 leaves it as it is), keeps the creation and
    // access times, and closes the file.
    virtual void Finish(std::uint64_t fileTime) = 0;
    // Closes the file if still open and deletes it. Never throws.
    virtual void Discard() noexcept = 0;
};

// Where the session reader gets its source and puts its files. Paths are the session's own ANSI
// text with "\" between folders; each implementation maps them to its system.
class SessionFiles {
public:
    struct Source {
        std::unique_ptr<Stream> stream;
        std::string path; // as shown in error messages
    };

    virtual ~SessionFiles() = default;

    // The running program's own file, opened for reading while others may read and write it.
    virtual Source OpenOwnFile() = 0;
    // A named file, opened the same way.
    virtual Source OpenFile(const std::string& path) = 0;
    // Creates the file, or truncates it, for writing; failures throw.
    virtual std::unique_ptr<ExtractTarget> CreateTarget(const std::string& path) = 0;
};

} // namespace vt
