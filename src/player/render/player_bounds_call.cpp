/*
 * Asks the movie which part of the stage it draws and converts the answer to a screen rectangle.
 * RunBoundsFunction calls the movie's label, reads four variables as text through MovieNumber, and
 * passes them with the scale mode and the sizes to BoundsFunctionRect.
 */
#include "player/render/player_bounds_call.h"

#include "player/render/bounds_function.h"

namespace vt {

namespace {

std::optional<float> MovieNumber(PlayerControl& control, const std::wstring& name) {
    const std::wstring value = control.GetVariable(name);
    std::string narrow;
    narrow.reserve(value.size());
    for (wchar_t c : value) {
        // Narrowing a wider character could turn it into a digit: 0x131 would become 0x31, which
        // is "1".
        if (c > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    return ParseMovieNumber(narrow);
}

} // namespace

std::optional<Rect> RunBoundsFunction(PlayerControl& control, const BoundsFunctionCall& call,
                                      const Rect& monitor, Size player, const MovieHeader& movie) {
    if (call.function.empty() || call.argument.empty()) return std::nullopt;
    // The call has to come before the reads below, as it is what makes the movie fill in the
    // values.
    control.TCallLabel(call.target, call.function);
    MovieDrawnArea drawn;
    const auto xMin = MovieNumber(control, call.argument + L".xMin");
    const auto xMax = MovieNumber(control, call.argument + L".xMax");
    const auto yMin = MovieNumber(control, call.argument + L".yMin");
    const auto yMax = MovieNumber(control, call.argument + L".yMax");
    if (!xMin || !xMax || !yMin || !yMax) return std::nullopt;
    drawn = {*xMin, *xMax, *yMin, *yMax};
    const auto scaleMode = control.ScaleMode();
    if (!scaleMode) return std::nullopt;
    BoundsFunctionInput input;
    input.scaleMode = *scaleMode;
    input.monitor = monitor;
    input.player = player;
    input.movieTwips = {movie.FrameXMax - movie.FrameXMin, movie.FrameYMax - movie.FrameYMin};
    input.moviePixels = MovieFrameSize(movie);
    return BoundsFunctionRect(input, drawn);
}

} // namespace vt
