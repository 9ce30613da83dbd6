#pragma once

// The movie and the request the painting tests of a packed projector share.

#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// The stage of the painting tests' movies, and where their blue rectangle lies on it, in pixels.
inline constexpr int kStageWidth = 200;
inline constexpr int kStageHeight = 100;
inline constexpr RECT kShape{40, 20, 120, 70};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;

// Defines a blue rectangle (in stage pixels) as shape 1 and places it.
void AddRectangle(swf::MovieWriter& movie, const RECT& r);

// A red 200 x 100 stage with one blue rectangle on it, stopped on its only frame, which sends "done".
std::vector<std::uint8_t> ShapeMovie(const RECT& shape = kShape, int version = 6);

// A borderless window that paints the movie the way chosen by the two settings.
PackRequest RenderRequest(const std::string& title, std::vector<std::uint8_t> movie, int opaquePlayer,
                          int transparentWindow);

} // namespace vt::e2e
