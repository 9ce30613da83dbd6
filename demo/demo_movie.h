#pragma once

#include <cstdint>
#include <vector>

namespace vt::demo {

// The demo movie: a few solid shapes moving about a stage whose background a shaped window leaves
// out, so the desktop shows around them and through the ring's hole.
inline constexpr int kStageWidth = 400; // pixels
inline constexpr int kStageHeight = 300;
inline constexpr int kFrameCount = 48; // one loop
inline constexpr double kFrameRate = 24;

enum class DemoShape { Ring, Star, Dot, Badge, Stripe };
inline constexpr DemoShape kDemoShapes[] = {DemoShape::Ring, DemoShape::Star, DemoShape::Dot,
                                            DemoShape::Badge, DemoShape::Stripe};

// Where a shape sits in a frame: its centre in stage pixels, its rotation (radians, clockwise on
// screen) and its horizontal scale.
struct Placement {
    double x = 0, y = 0;
    double angle = 0;
    double scaleX = 1;
};

Placement PlaceShape(DemoShape shape, int frame);
std::uint32_t ShapeColour(DemoShape shape); // 0xRRGGBB

// Outer and inner radius of the ring, in pixels.
inline constexpr double kRingOuter = 55;
inline constexpr double kRingInner = 22;

// The whole movie, uncompressed.
std::vector<std::uint8_t> BuildDemoMovie();

} // namespace vt::demo
