#pragma once

#include "base/geometry.h"
#include "player/player_control.h"
#include "swf/movie_header.h"

#include <optional>
#include <string>

namespace vt {

// The movie function that tells the engine, in full screen, which part of the stage it draws: the
// frame label called on the target, and the movie variable (an object with xMin, xMax, yMin, yMax)
// it leaves its answer in.
struct BoundsFunctionCall {
    std::wstring target;
    std::wstring function;
    std::wstring argument;
};

// Runs the bounds function and gives the screen area the next full-screen frame covers, or nothing
// (the whole window) when no function is set, an answer is missing or not a number, or the scale
// mode has no such area.
std::optional<Rect> RunBoundsFunction(PlayerControl& control, const BoundsFunctionCall& call,
                                      const Rect& monitor, Size player, const MovieHeader& movie);

} // namespace vt
