#pragma once

#include "standin/player/core/movie.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace standin {

// Reads a whole movie ("FWS", or "CWS" zlib after the header). Everything that could not be read is
// reported and skipped; what was read before it plays. nullopt when the header itself is unusable
// (wrong signature, fewer bytes than a header, no inflatable data).
std::optional<Movie> ReadMovie(std::span<const std::uint8_t> swf,
                               const std::function<void(const std::string&)>& report);

} // namespace standin
