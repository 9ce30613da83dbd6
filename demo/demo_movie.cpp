/*
 * Draws five simple vector shapes and writes them as a looping SWF animation, returned as bytes.
 * BuildDemoMovie defines each shape once, then for each frame asks PlaceShape for a position and
 * turns it into a matrix with MatrixFor. Shape builders work in pixels around the origin and
 * convert to twips on output, so placement alone decides where a shape appears. PlaceShape and
 * ShapeColour depend on nothing but their arguments, so other code can work out the same picture.
 */
#include "demo/demo_movie.h"

#include "swf/movie_writer.h"
#include "swf/shape_writer.h"

#include <cmath>
#include <numbers>

namespace vt::demo {
namespace {

constexpr std::int32_t kTwips = 20;
constexpr double kPi = std::numbers::pi;

std::int32_t Twips(double pixels) {
    // Rounds to the nearest twip instead of truncating, which keeps points on both sides of the
    // origin symmetric.
    return static_cast<std::int32_t>(std::lround(pixels * kTwips));
}

swf::Rgba Colour(DemoShape shape) {
    const std::uint32_t rgb = ShapeColour(shape);
    // The narrowing casts keep the low byte: 0xF07A1E gives F0, 7A and 1E, with full opacity.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 0xFF};
}

// Points on a circle, clockwise on screen (y grows downwards) unless reversed.
std::vector<swf::TwipsPoint> Circle(double radius, int corners, bool reversed = false) {
    std::vector<swf::TwipsPoint> points;
    for (int i = 0; i < corners; ++i) {
        // Reversed, the walk starts at a full turn, which is the same first point (radius, 0), and
        // goes back from there.
        const double a = 2 * kPi * (reversed ? corners - i : i) / corners;
        points.push_back({Twips(radius * std::cos(a)), Twips(radius * std::sin(a))});
    }
    return points;
}

swf::ShapeWriter Ring() {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill(Colour(DemoShape::Ring));
    // The inner outline runs the other way with the fill on the same side, which leaves a hole.
    shape.Polygon(Circle(kRingOuter, 40), fill);
    shape.Polygon(Circle(kRingInner, 24, true), fill);
    return shape;
}

swf::ShapeWriter Star() {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill(Colour(DemoShape::Star));
    std::vector<swf::TwipsPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between tips at 60 pixels and notches at 25. The
        // first is (0, -60), or (0, -1200) in twips.
        const double radius = i % 2 == 0 ? 60 : 25;
        const double a = -kPi / 2 + kPi * i / 5; // first point straight up
        points.push_back({Twips(radius * std::cos(a)), Twips(radius * std::sin(a))});
    }
    shape.Polygon(points, fill);
    return shape;
}

// A disc of eight curves through points on the circle; the control points lie where the
// tangents at neighbouring points meet.
swf::ShapeWriter Dot() {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill(Colour(DemoShape::Dot));
    constexpr double radius = 14;
    constexpr int segments = 8;
    // Tangents 45 degrees apart meet at 14 / cos(22.5°), about 15.15 pixels from the centre. The
    // first curve runs from (280, 0) by way of (280, 116) to (198, 198) in twips.
    const double control = radius / std::cos(kPi / segments);
    // The outline runs clockwise on screen, so its inside is on the right, the side that fill 1
    // colours. The last curve rounds back to (280, 0) and closes the outline.
    shape.MoveTo(Twips(radius), 0).SetFill0(0).SetFill1(fill);
    for (int i = 0; i < segments; ++i) {
        const double mid = 2 * kPi * (i + 0.5) / segments;
        const double end = 2 * kPi * (i + 1) / segments;
        shape.CurveTo(Twips(control * std::cos(mid)), Twips(control * std::sin(mid)),
                      Twips(radius * std::cos(end)), Twips(radius * std::sin(end)));
    }
    return shape;
}

// A rectangle with corners rounded by curves, centred on the origin.
swf::ShapeWriter RoundedRectangle(DemoShape colour, double width, double height, double radius) {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill(Colour(colour));
    const std::int32_t l = Twips(-width / 2), r = Twips(width / 2);
    const std::int32_t t = Twips(-height / 2), b = Twips(height / 2);
    // The radius must not exceed half the shorter side, or the straight edges would run backwards.
    // The stripe is at that limit: height 14 and radius 7 leave its left and right edges with no
    // length.
    const std::int32_t k = Twips(radius);
    shape.MoveTo(l + k, t).SetFill0(0).SetFill1(fill);
    // Each corner curve uses the sharp corner as its control point, so it leaves and joins the
    // straight edges without a kink.
    shape.LineTo(r - k, t).CurveTo(r, t, r, t + k);
    shape.LineTo(r, b - k).CurveTo(r, b, r - k, b);
    shape.LineTo(l + k, b).CurveTo(l, b, l, b - k);
    shape.LineTo(l, t + k).CurveTo(l, t, l + k, t);
    return shape;
}

std::uint16_t CharacterId(DemoShape shape) {
    // Adding one keeps the enumerator with value 0 from getting id 0. The result is also the depth
    // in BuildDemoMovie, so the enum's order decides which shape covers which.
    return static_cast<std::uint16_t>(static_cast<int>(shape) + 1);
}

swf::Matrix MatrixFor(const Placement& p) {
    swf::Matrix m;
    // Stretches along the shape's own x axis first, then rotates, then moves. At a quarter turn
    // with scaleX 1 the star's top point (0, -60) goes to (60, 0), which is clockwise on screen.
    m.scaleX = std::cos(p.angle) * p.scaleX;
    m.rotateSkew0 = std::sin(p.angle) * p.scaleX;
    m.rotateSkew1 = -std::sin(p.angle);
    m.scaleY = std::cos(p.angle);
    m.translateX = Twips(p.x);
    m.translateY = Twips(p.y);
    return m;
}

} // namespace

Placement PlaceShape(DemoShape shape, int frame) {
    // One full turn over kFrameCount frames, so frame kFrameCount matches frame 0 and the loop has
    // no jump.
    const double phase = 2 * kPi * (frame % kFrameCount) / kFrameCount;
    switch (shape) {
    case DemoShape::Ring:
        return {100 + 40 * std::sin(phase), 95, 0, 1};
    case DemoShape::Star:
        return {290, 100, phase, 1};
    case DemoShape::Dot:
        // Circles the star's centre at 80 pixels. With a radius of 14 the dot comes no nearer than
        // 66, clear of the star's tips at 60.
        return {290 + 80 * std::cos(phase), 100 + 80 * std::sin(phase), 0, 1};
    case DemoShape::Badge:
    case DemoShape::Stripe:
        // Badge and stripe share one placement so that they move as a single object. The width
        // swings between 0.9 and 1.1 twice per loop, while the height moves 15 pixels either way
        // once.
        return {200, 235 + 15 * std::sin(phase), 0, 1 + 0.1 * std::sin(2 * phase)};
    }
    return {};
}

std::uint32_t ShapeColour(DemoShape shape) {
    switch (shape) {
    case DemoShape::Ring:
        return 0xF07A1E;
    case DemoShape::Star:
        return 0xFFC81E;
    case DemoShape::Dot:
        return 0x3CC850;
    case DemoShape::Badge:
        return 0x2A7FE0;
    case DemoShape::Stripe:
        return 0xF5F5F5;
    }
    return 0;
}

std::vector<std::uint8_t> BuildDemoMovie() {
    swf::MovieWriter movie(8, kStageWidth * kTwips, kStageHeight * kTwips, kFrameRate);
    // A shaped window never shows the background; a player drawing opaquely does, so it is dark.
    movie.SetBackgroundColor(0x20, 0x28, 0x38);
    // The definitions come before the frames because PlaceObject2 refers to a character by its id.
    movie.DefineShape(CharacterId(DemoShape::Ring), Ring());
    movie.DefineShape(CharacterId(DemoShape::Star), Star());
    movie.DefineShape(CharacterId(DemoShape::Dot), Dot());
    movie.DefineShape(CharacterId(DemoShape::Badge), RoundedRectangle(DemoShape::Badge, 150, 64, 20));
    movie.DefineShape(CharacterId(DemoShape::Stripe), RoundedRectangle(DemoShape::Stripe, 110, 14, 7));
    for (int frame = 0; frame < kFrameCount; ++frame) {
        for (const DemoShape shape : kDemoShapes) {
            swf::PlaceObject place;
            place.depth = CharacterId(shape); // one depth per shape, in drawing order
            place.matrix = MatrixFor(PlaceShape(shape, frame));
            // Frame 0 puts each character at its depth. Later frames give no character and set
            // move, which changes the matrix of what already stands at that depth.
            if (frame == 0)
                place.character = CharacterId(shape);
            else
                place.move = true;
            movie.PlaceObject2(place);
        }
        movie.ShowFrame();
    }
    return movie.Finish();
}

} // namespace vt::demo
