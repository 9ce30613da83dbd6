/*
 * Builds the painting tests' movie in memory and wraps a given movie in a pack request, so a
 * caller varies only the rectangle, the version and the two paint settings.
 */
#include "tests/win/engine_render/render_run.h"

namespace vt::e2e {

void AddRectangle(swf::MovieWriter& movie, const RECT& r) {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill({0, 0, 255, 255});
    // SWF coordinates are twips, 20 to a pixel, and the writer takes a width and a height: {40,
    // 20, 120, 70} becomes 800, 400, 1600, 1000.
    shape.Rectangle(r.left * 20, r.top * 20, (r.right - r.left) * 20, (r.bottom - r.top) * 20, fill);
    movie.DefineShape(1, shape).Place(1, 1);
}

std::vector<std::uint8_t> ShapeMovie(const RECT& shape, int version) {
    swf::MovieWriter movie(version, kStageWidth * 20, kStageHeight * 20, 12);
    movie.SetBackgroundColor(255, 0, 0);
    AddRectangle(movie, shape);
    movie.DoAction(swf::ActionWriter().Stop().FsCommand("done", "")).ShowFrame();
    return movie.Finish();
}

PackRequest RenderRequest(const std::string& title, std::vector<std::uint8_t> movie, int opaquePlayer,
                          int transparentWindow) {
    PackRequest request = FreeRequest(title, std::move(movie));
    request.settings.SetByName("NoWindowFrame", 1);
    request.settings.SetByName("OpaquePlayer", opaquePlayer);
    request.settings.SetByName("TransparentWindow", transparentWindow);
    return request;
}

} // namespace vt::e2e
