#pragma once

// The movie the download page shows once the player works: a green tick on a white 550 x 400 stage,
// uncompressed, version 6. It is written at build time and carried by the engine as the raw
// resource "SUCCESSSWF".

#include <cstdint>
#include <vector>

namespace vt {

inline constexpr int kSuccessMovieVersion = 6;

std::vector<std::uint8_t> SuccessMovie();

} // namespace vt
