/*
 * Checks by tables how a number is read from text and how the area a movie draws in becomes a
 * screen rectangle under each scale mode. Both functions answer unusable input with an empty
 * optional, so a caller has to test the result before using it.
 */
#include "player/render/bounds_function.h"

#include <gtest/gtest.h>
#include <optional>

namespace vt {
namespace {

// The whole text must be one finite decimal number, with blanks around it allowed. "12px"
// therefore gives nothing rather than 12, and "1e99" gives nothing because it exceeds the range of
// a float.
TEST(ParseMovieNumber, NumbersAndNot) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"12", 12.0f}, {" 3.5 ", 3.5f}, {"-2", -2.0f}, {"+4", 4.0f}, {"1e2", 100.0f}, {".5", 0.5f},
        {"", {}},      {" ", {}},       {"abc", {}},   {"12px", {}}, {"nan", {}},     {"inf", {}},
        {"1e99", {}},  {"0x10", {}},    {"+-1", {}},   {"--1", {}},  {"1,5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMovieNumber(c.text), c.value) << '"' << c.text << '"';
}

// With bars at the sides the scale is the smaller of 1280/640 and 720/480, which is 1.5. The movie
// becomes 960 wide and starts at 160; two extra pixels on each side give 158..1122. The top of -2
// shows that the result is not clipped to the monitor.
TEST(BoundsFunction, RectanglesByScaleMode) {
    const Rect monitor{0, 0, 1024, 768};
    const struct {
        const char* name;
        BoundsFunctionInput in;
        // The order is left, right, top, bottom. Under exact fit {10, 20, 30, 40} gives 10 * 2 - 2
        // = 18 as left and 30 * 1.5 - 2 = 43 as top.
        MovieDrawnArea drawn;
        std::optional<Rect> rect;
    } cases[] = {
        // The movie's 10..50 on a 1024-wide monitor with a 640-wide movie shown unscaled: 200..244.
        {"no scale",
         {3, monitor, {1024, 768}, {12800, 9600}, {640, 480}},
         {10, 50, 0, 100},
         Rect{200, 142, 244, 246}},
        {"no scale, second monitor",
         {3, {1024, 0, 2048, 768}, {1024, 768}, {12800, 9600}, {640, 480}},
         {10, 50, 0, 100},
         Rect{1224, 142, 1268, 246}},
        {"no scale, rounding halves to even",
         {3, monitor, {}, {}, {640, 480}},
         {-1.5f, 2.5f, 0, 3.5f},
         Rect{189, 142, 196, 150}},
        {"show all, bars above and below",
         {0, monitor, {1024, 768}, {11000, 8000}, {550, 400}},
         {0, 550, 0, 400},
         Rect{-2, 9, 1026, 758}},
        {"show all, bars at the sides",
         {0, {0, 0, 1280, 720}, {1280, 720}, {12800, 9600}, {640, 480}},
         {0, 640, 0, 480},
         Rect{158, -2, 1122, 722}},
        {"exact fit scales each axis",
         {2, {0, 0, 1280, 720}, {1280, 720}, {12800, 9600}, {640, 480}},
         {10, 20, 30, 40},
         Rect{18, 43, 42, 62}},
        {"no border", {1, monitor, {1024, 768}, {12800, 9600}, {640, 480}}, {10, 50, 0, 100}, std::nullopt},
        {"unknown mode",
         {7, monitor, {1024, 768}, {12800, 9600}, {640, 480}},
         {10, 50, 0, 100},
         std::nullopt},
        {"movie without width",
         {0, monitor, {1024, 768}, {0, 9600}, {0, 480}},
         {10, 50, 0, 100},
         std::nullopt},
        {"too far out", {3, monitor, {}, {}, {640, 480}}, {0, 3e38f, 0, 1}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BoundsFunctionRect(c.in, c.drawn), c.rect) << c.name;
}

} // namespace
} // namespace vt
