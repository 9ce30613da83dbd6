/*
 * Assembles a one-frame movie from two filled shapes and a stop action, and returns its bytes.
 * Coordinates are thought of in pixels and multiplied by 20, because SWF measures in twips.
 */
#include "player/installer/success_movie.h"

#include "swf/movie_writer.h"

namespace vt {

std::vector<std::uint8_t> SuccessMovie() {
    constexpr std::int32_t kTwips = 20;
    swf::ShapeWriter disc;
    const int green = disc.AddSolidFill({0x2E, 0xA0, 0x43});
    disc.Rectangle(175 * kTwips, 100 * kTwips, 200 * kTwips, 200 * kTwips, green);
    swf::ShapeWriter tick;
    const int white = tick.AddSolidFill({0xFF, 0xFF, 0xFF});
    // The corners span x 215 to 345 and y 150 to 255 in pixels, with y growing downwards, so (265,
    // 255) is the tick's lowest point.
    tick.Polygon({{215 * kTwips, 205 * kTwips},
                  {240 * kTwips, 180 * kTwips},
                  {265 * kTwips, 205 * kTwips},
                  {320 * kTwips, 150 * kTwips},
                  {345 * kTwips, 175 * kTwips},
                  {265 * kTwips, 255 * kTwips}},
                 white);
    // The action has to be added before ShowFrame, which closes the frame it belongs to.
    swf::ActionWriter stop;
    stop.Stop();
    return swf::MovieWriter(kSuccessMovieVersion, 550 * kTwips, 400 * kTwips, 12)
        .SetBackgroundColor(0xFF, 0xFF, 0xFF)
        .DefineShape(1, disc)
        .DefineShape(2, tick)
        .Place(1, 1)
        .Place(2, 2)
        .DoAction(stop)
        .ShowFrame()
        .Finish(false);
}

} // namespace vt
