#pragma once

#include "base/stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct ListedItem {
    std::string fileName, directory, tag;
    std::uint32_t size = 0, storedSize = 0;
    std::uint64_t fileTime = 0;
    bool compressed = false;
    std::uint64_t dataOffset = 0;
};

struct ListedSession {
    std::string name;
    std::uint64_t recordsOffset = 0, trailerOffset = 0;
    std::uint32_t totalSize = 0;
    std::vector<ListedItem> items;
};

// Every session in the file, last appended first; throws SessionError like the reader for a corrupt file.
std::vector<ListedSession> ListSessions(Stream& source, const std::string& sourcePath);

} // namespace vt
