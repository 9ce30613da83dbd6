#pragma once

// Packing a projector: a copy of the engine with one session appended that carries the movie, the
// settings record and any further items.

#include "config/engine_settings.h"
#include "session/session_writer.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt {

// A packing failure; the message names the file and the problem.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tags and the settings item's file name the builder writes.
inline constexpr const char* kMovieTag = "Main Flash Movie";
inline constexpr const char* kSettingsTag = "Ini information";
inline constexpr const char* kSettingsFileName = "settings.bin";

struct PackRequest {
    std::filesystem::path engine;    // the engine executable to copy
    std::vector<std::uint8_t> movie; // stored as the item tagged "Main Flash Movie"
    std::string movieName = "movie.swf";
    std::uint64_t movieFileTime = 0; // Windows FILETIME of the movie, 0 when unknown
    EngineSettings settings;         // stored as the item tagged "Ini information"
    std::vector<SessionItem> items;  // further items, after the movie and the settings
    std::string sessionName = "Quorlith";
};

// The session items of a request in the order they are written: movie, settings, then the others.
std::vector<SessionItem> PackItems(const PackRequest& request);

// Writes the engine with the session appended to out. The result is written to a temporary file next to
// out and renamed at the end, so a failure leaves no file behind (and an existing out untouched).
// Throws PackError.
void BuildProjector(const PackRequest& request, const std::filesystem::path& out);

} // namespace vt
