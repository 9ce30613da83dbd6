#pragma once

#include "standin/player/core/runtime.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The characters a text field shows: for an HTML field its text without the tags (a line break for
// each <br> and paragraph end) and with the entities decoded; a star for each character of a password.
std::u16string ShownText(std::string_view text, bool html, bool password);

struct TextLine {
    std::u16string text;
    double width = 0;
};

using MeasureText = std::function<double(std::u16string_view)>;

// Breaks text into lines at its line breaks (CR, LF or CR LF) and, when wrapWidth > 0, after the
// spaces between words so that each line fits, and inside a word wider than a whole line. At most
// maxLines lines are made.
std::vector<TextLine> BreakLines(std::u16string_view text, double wrapWidth, const MeasureText& measure,
                                 std::size_t maxLines);

// More lines than this are never laid out.
inline constexpr std::size_t kMaxFieldLines = 100000;

struct FontDef;
class TextField;
class Vm;

// A text field's text set in lines, in the field's twips.
struct FieldLines {
    std::vector<TextLine> lines;
    const FontDef* outlines = nullptr; // the movie's font when it has outlines; else a system font
    FontChoice device;                 // that system font, at the scale the lines were measured for
    double ascent = 0, descent = 0;    // twips
    double leading = 0;                // twips between one line and the next
    double Advance() const { return ascent + descent + leading; }
};

// Lays out what the field shows, measured for drawing at pixelsPerTwip (1/20 at the field's own
// size). At most maxLines lines.
FieldLines LayOutField(Vm& vm, TextField* field, double pixelsPerTwip, std::size_t maxLines);

} // namespace standin
