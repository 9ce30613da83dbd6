#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

// The player's ScaleMode values.
enum class PlayerScaleMode : std::int32_t { ShowAll = 0, NoBorder = 1, ExactFit = 2, NoScale = 3 };

// What the full-screen bounds function needs to know about the screen, the player and the movie.
struct BoundsFunctionInput {
    std::int32_t scaleMode = 0;
    Rect monitor;     // the full-screen monitor, screen coordinates
    Size player;      // the player control's size
    Size movieTwips;  // the movie's frame size in twips
    Size moviePixels; // the same in whole pixels
};

// The area the movie reported for what it draws, in movie pixels.
struct MovieDrawnArea {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// A number as the movie writes it into a variable ("12", "-3.5", "1e2", with spaces around
// allowed); nothing for text that is not a finite number.
std::optional<float> ParseMovieNumber(std::string_view text);

// The screen rectangle the next full-screen frame has to cover: the movie's drawn area scaled and
// placed as the scale mode shows the movie, grown by 2 pixels on every side. Nothing (the whole
// window is used) for the scale mode "no border", for a movie without area, or when the numbers do
// not give a rectangle in 32-bit coordinates.
std::optional<Rect> BoundsFunctionRect(const BoundsFunctionInput& in, const MovieDrawnArea& drawn);

} // namespace vt
