// The full-screen bounds function from the numbers a movie writes into its variables and the frame
// size of any movie header, on any monitor and player size the system may give: numbers are read or
// refused, and no float reaches an integer it does not fit.
//
// Input: the scale mode, the monitor, the player's size and the movie's frame size in twips as 32-bit
// numbers (nine of them; the system's are cut to 16 bits), then the four texts of the drawn area
// separated by new lines.
#include "base/bytes.h"
#include "player/render/bounds_function.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 9 * 4;
    if (size < kHeader) return 0;
    std::int32_t n[9];
    for (std::size_t i = 0; i < 9; ++i)
        n[i] = static_cast<std::int32_t>(vt::LoadU32(std::span<const std::uint8_t>(data, size), 4 * i));
    vt::BoundsFunctionInput in;
    in.scaleMode = n[0];
    in.monitor = {static_cast<std::int16_t>(n[1]), static_cast<std::int16_t>(n[2]),
                  static_cast<std::int16_t>(n[3]), static_cast<std::int16_t>(n[4])};
    in.player = {static_cast<std::uint16_t>(n[5]), static_cast<std::uint16_t>(n[6])};
    in.movieTwips = {n[7], n[8]};
    in.moviePixels = {n[7] / 20, n[8] / 20};

    std::string_view rest(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
    float values[4] = {};
    for (float& value : values) {
        const std::size_t end = rest.find('\n');
        const std::optional<float> number = vt::ParseMovieNumber(rest.substr(0, end));
        if (number && !std::isfinite(*number)) std::abort();
        value = number.value_or(0);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    vt::BoundsFunctionRect(in, {values[0], values[1], values[2], values[3]});
    return 0;
}
