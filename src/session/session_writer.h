#pragma once

#include "base/stream.h"
#include "session/session_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct SessionItem {
    std::string fileName;  // no directory, at most 255 characters
    std::string directory; // "" or ending in "\", at most 255
    std::string tag;       // at most 255
    std::vector<std::uint8_t> data;
    std::uint64_t fileTime = 0; // Windows FILETIME; 0 for items made in memory
};

struct SessionHeader {
    std::string name = "Quorlith"; // at most 63
    std::string creator;           // at most 63
    std::string user;              // at most 35
    std::string key;               // at most 23
};

// Appends the records, their data and the trailer at the stream's current position (normally the end
// of the engine file). Items of 109 bytes or more are stored as one zlib stream (best compression).
// Throws SessionError with the fixed texts for an over-long creator/user/key/session name, and a
// SessionError naming the field and item for an over-long file name, directory or tag.
void WriteSession(Stream& out, const SessionHeader& header, std::span<const SessionItem> items);

} // namespace vt
