// Text: what fields show, how their lines are broken and laid out, and text in system fonts drawn
// through the host's fonts.
#include "recording_host.h"
#include "standin/player/core/text_layout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using standin::PixelRect;
using vt::swf::ActionCode;
using vt::swf::ActionWriter;
using vt::swf::MovieWriter;

// --- what a field shows ----------------------------------------------------------------------

struct ShownCase {
    // Ends up as the gtest parameter name, so it has to be unique in its table and hold just
    // letters, digits and underscores.
    const char* name;
    const char* text;
    bool html, password;
    std::u16string shown;
};

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, TextOfTheField) {
    const ShownCase& c = GetParam();
    // Calls the conversion directly, with no movie or runtime, so a failure here points at the
    // text rules and not at layout.
    EXPECT_EQ(standin::ShownText(c.text, c.html, c.password), c.shown);
}

// HTML is resolved before the stars are put in: "<b>ab</b>" has nine characters but gives two
// stars. A paragraph end breaks the line between paragraphs, yet the last one leaves no trailing
// "\r". Entities that can't be decoded stay as typed, and the five UTF-8 bytes of the last row
// become two UTF-16 units.
const ShownCase kShown[] = {
    {"plain_text_as_it_is", "a <b>&amp;", false, false, u"a <b>&amp;"},
    {"html_tags_go", "<font face=\"x\">a<b>b</b></font>", true, false, u"ab"},
    {"html_entities_decode", "&lt;&gt;&amp;&quot;&apos;&#65;&#x42;", true, false, u"<>&\"'AB"},
    {"unknown_entities_stay", "&bogus; &#xZZ;", true, false, u"&bogus; &#xZZ;"},
    {"breaks_and_paragraph_ends_are_new_lines", "<p>one</p><p>two<br/>three</p>", true, false,
     u"one\rtwo\rthree"},
    {"tag_names_in_any_case", "a<BR>b</P >", true, false, u"a\rb"},
    {"unfinished_tag_shows_nothing_after_it", "ab<font", true, false, u"ab"},
    {"password_stars_all_but_line_breaks", "ab\rc", false, true, u"**\r*"},
    {"html_password_stars_what_shows", "<b>ab</b>", true, true, u"**"},
    {"utf8_becomes_utf16", "\xC3\xA9\xE2\x82\xAC", false, false, u"\u00E9\u20AC"},
};
INSTANTIATE_TEST_SUITE_P(Text, Shown, ::testing::ValuesIn(kShown),
                         [](const auto& p) { return std::string(p.param.name); });

// --- breaking lines --------------------------------------------------------------------------

struct BreakCase {
    const char* name;
    std::u16string text;
    // Zero turns wrapping off, as the "no_wrap_keeps_long_lines" row relies on; explicit line
    // breaks still count.
    double wrap; // 10 a character
    // Lines beyond this number are dropped. Rows that don't test the limit use 100, far more than
    // they produce.
    std::size_t maxLines;
    std::vector<std::u16string> lines;
    // Width of each line without the spaces it was wrapped after: "abc def " has eight characters
    // but measures 70.
    std::vector<double> widths;
};

class Breaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaks, LinesAndTheirWidths) {
    const BreakCase& c = GetParam();
    // The measuring function is passed in, so a flat 10 per UTF-16 unit keeps the expected widths
    // easy to work out and independent of any font.
    const auto lines = standin::BreakLines(
        c.text, c.wrap, [](std::u16string_view s) { return 10.0 * static_cast<double>(s.size()); },
        c.maxLines);
    // Split into two parallel lists so that a failure prints all texts or all widths at once; a
    // wrong number of lines also shows up as a mismatch.
    std::vector<std::u16string> texts;
    std::vector<double> widths;
    for (const auto& l : lines) {
        texts.push_back(l.text);
        widths.push_back(l.width);
    }
    EXPECT_EQ(texts, c.lines);
    EXPECT_EQ(widths, c.widths);
}

// With a wrap of 75, "abc def" takes 70 and fits, while adding " ghi" makes 110, so the break
// falls after the second space. A width equal to the wrap still fits: "ab" is 20 of 20. A wrap of
// 5 is narrower than any character, and one is placed per line regardless, so the breaking always
// moves forward. The line limit counts wrapped lines as well as paragraphs.
const BreakCase kBreaks[] = {
    {"one_line", u"abc", 0, 100, {u"abc"}, {30}},
    {"empty_text_is_one_empty_line", u"", 0, 100, {u""}, {0}},
    {"cr_lf_and_crlf_each_break_once", u"a\rb\nc\r\nd", 0, 100, {u"a", u"b", u"c", u"d"}, {10, 10, 10, 10}},
    {"a_break_at_the_end_starts_an_empty_line", u"ab\r", 0, 100, {u"ab", u""}, {20, 0}},
    {"no_wrap_keeps_long_lines", u"abc def ghi", 0, 100, {u"abc def ghi"}, {110}},
    {"wrap_after_spaces_ink_width", u"abc def ghi", 75, 100, {u"abc def ", u"ghi"}, {70, 30}},
    {"a_word_that_fits_exactly", u"ab cd", 20, 100, {u"ab ", u"cd"}, {20, 20}},
    {"long_word_breaks_between_characters", u"abcdefg", 30, 100, {u"abc", u"def", u"g"}, {30, 30, 10}},
    {"at_least_one_character_a_line", u"ab", 5, 100, {u"a", u"b"}, {10, 10}},
    {"wrapping_each_paragraph", u"ab cd\ref", 30, 100, {u"ab ", u"cd", u"ef"}, {20, 20, 20}},
    {"at_most_max_lines", u"a\rb\rc\rd", 0, 2, {u"a", u"b"}, {10, 10}},
    {"max_lines_inside_a_wrapped_paragraph", u"aa bb cc dd", 30, 2, {u"aa ", u"bb "}, {20, 20}},
};
INSTANTIATE_TEST_SUITE_P(Text, Breaks, ::testing::ValuesIn(kBreaks),
                         [](const auto& p) { return std::string(p.param.name); });

// --- system fonts ----------------------------------------------------------------------------

constexpr std::uint32_t kRed = 0xFFFF0000;

// Each character is a cell three quarters of an em wide, inked solid from the ascent to the
// baseline but for the cell's last column; spaces are not inked.
class BoxFonts : public standin::DeviceFonts {
public:
    // Ascent and descent add up to the font's pixel size, so lines without leading are exactly
    // that far apart: 9 + 3 for 12 px.
    standin::FontMetrics Metrics(const standin::FontChoice& font) const override {
        return {font.pixels * 0.75, font.pixels * 0.25};
    }
    // Uses the same rounded cell as Draw, so measured widths and drawn widths agree to the pixel.
    double Width(const standin::FontChoice& font, std::u16string_view text) const override {
        return static_cast<double>(text.size()) * Cell(font);
    }
    bool Draw(const standin::FontChoice& font, std::u16string_view text, int maxWidth,
              standin::TextCoverage& out) const override {
        // Recorded before the check for an empty result, so tests that count entries see each
        // request, even one that ends up returning false.
        drawn.push_back({font, std::u16string(text), maxWidth});
        const int cell = Cell(font);
        // Cut to maxWidth, which can end in the middle of a cell: "abcd" at 12 px needs 36 px but
        // gets 22 when the field ends there.
        out.width = std::min(cell * static_cast<int>(text.size()), maxWidth);
        out.baseline = static_cast<int>(std::lround(font.pixels * 0.75));
        out.height = static_cast<int>(std::lround(font.pixels));
        // Leaving here on an empty size also protects the loop below: a positive width implies a
        // positive cell, so the division and remainder by it are valid.
        if (out.width <= 0 || out.height <= 0) return false;
        // One byte a pixel, row after row. Starting from zero leaves the rows below the baseline,
        // the gap columns and the spaces without ink.
        out.alpha.assign(static_cast<std::size_t>(out.width * out.height), 0);
        for (int y = 0; y < out.baseline; ++y)
            for (int x = 0; x < out.width; ++x)
                if (x % cell != cell - 1 && text[static_cast<std::size_t>(x / cell)] != u' ')
                    out.alpha[static_cast<std::size_t>(y * out.width + x)] = 255;
        return true;
    }
    // Rounded to whole pixels: 9 for 12 px, 15 for 20 px and 18 for 24 px.
    static int Cell(const standin::FontChoice& font) {
        return static_cast<int>(std::lround(font.pixels * 0.75));
    }

    // Owns a copy of the text, because the view handed to Draw need not outlive the call.
    struct Line {
        standin::FontChoice font;
        std::u16string text;
        int maxWidth;
    };
    // Mutable because Draw is const in the interface; tests read it after rendering to see which
    // font, text and room were asked for.
    mutable std::vector<Line> drawn;
};

class FontHost : public RecordingHost {
public:
    // A null result stands for a host that has no fonts at all.
    const standin::DeviceFonts* Fonts() const override { return withFonts ? &fonts : nullptr; }
    BoxFonts fonts;
    bool withFonts = true;
};

// A 100x100 px stage (one pixel 20 twips) with a red field of 12 px text bound to `msg`, placed at
// depth 1, and a frame script that sets msg.
std::vector<std::uint8_t> FieldMovie(const MovieWriter::EditText& field, const std::string& message,
                                     const vt::swf::PlaceObject* place = nullptr) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineDeviceFont(1, "Arial").DefineEditText(2, field);
    // Without a placement of its own the field goes to depth 1 untransformed; the colour transform
    // test passes one in.
    if (place)
        w.PlaceObject2(*place);
    else
        w.Place(1, 2);
    ActionWriter a;
    // The text reaches the field through its bound variable, so nothing is shown until the frame
    // script has run.
    a.SetVariable("msg", message);
    return w.DoAction(a).ShowFrame().Finish();
}

// A field of 80 x 40 px. With 2 px kept free on each side, 76 px of width are left for text, the
// figure the alignment cases build on.
MovieWriter::EditText RedField() {
    MovieWriter::EditText f;
    f.xmin = 200;  // 10 px
    f.xmax = 1800; // 90 px
    f.ymin = 200;  // 10 px
    f.ymax = 1000; // 50 px
    f.font = 1;
    f.height = 240; // 12 px
    f.colour = vt::swf::Rgba{255, 0, 0, 255};
    f.variable = "msg";
    return f;
}

// The host is declared before the runtime because members are built in declaration order and the
// runtime is constructed from it.
struct Played {
    FontHost host;
    standin::Runtime runtime{host};
    Canvas canvas{100, 100};
    explicit Played(const std::vector<std::uint8_t>& movie, bool withFonts = true) {
        // Set before loading, since scripts may measure text while the movie runs, before anything
        // is rendered.
        host.withFonts = withFonts;
        // An EXPECT and not an ASSERT: the fatal gtest macros return from the function, which a
        // constructor doesn't allow.
        EXPECT_TRUE(runtime.Load(movie));
        runtime.Tick();
    }
    // Reads the canvas size on each call, so a test can swap in a clean or larger canvas first;
    // the stage is then scaled to fit it.
    void Render() {
        auto surface = canvas.Surface();
        runtime.Render(surface, {{0, 0, canvas.width, canvas.height}, standin::ScaleMode::ShowAll, true});
    }
};

// In these fields the text starts 2 px inside the field: at x 12 px; its first baseline at
// 10 + 2 + 9 px (the ascent of 12 px), so the ink of the first line spans rows 12 to 20. Cells are
// 9 px, inked 8 px wide.
struct LayoutCase {
    const char* name;
    // Changes RedField for this case; null leaves it as it is.
    std::function<void(MovieWriter::EditText&)> setUp;
    std::string text;
    // Right and bottom are one past the last inked pixel. "ab" starts at 12 and is 18 px wide, but
    // its last column is blank, so the box ends at 29.
    PixelRect ink;
};

class FieldLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FieldLayout, InkLandsWhereTheLinesGo) {
    const LayoutCase& c = GetParam();
    MovieWriter::EditText field = RedField();
    if (c.setUp) c.setUp(field);
    Played p(FieldMovie(field, c.text));
    p.Render();
    EXPECT_EQ(p.canvas.BoxOf(kRed), c.ink);
    // The ink alone could match while something else was passed over, so anything the host noted
    // as skipped fails the case too.
    for (const auto& s : p.host.skipped) ADD_FAILURE() << "skipped: " << s;
}

// Right alignment moves the text by 76 - 18 = 58 px, from 12 to 70, and centring by half of that,
// to 41. A leading of 100 twips adds 5 px, taking the bottom from 33 to 38. Unwrapped text is cut
// at the field's edge, 34 px, and not at the 2 px margin inside it. With ymax at 25 px just row 24
// of the second line remains. The last row is the box BoxOf gives on this canvas when no pixel
// matches.
const LayoutCase kLayouts[] = {
    {"left", nullptr, "ab", {12, 12, 29, 21}},
    // 76 px of room less the 18 px of text.
    {"right", [](MovieWriter::EditText& f) { f.align = 1; }, "ab", {70, 12, 87, 21}},
    {"centre", [](MovieWriter::EditText& f) { f.align = 2; }, "ab", {41, 12, 58, 21}},
    // A line after each break, 12 px (ascent and descent) further down.
    {"line_breaks", nullptr, "ab\rcd", {12, 12, 29, 33}},
    {"leading_moves_lines_apart",
     [](MovieWriter::EditText& f) { f.leading = 100; },
     "ab\rcd",
     {12, 12, 29, 38}},
    // 20 px of room: "ab " and "cd" do not fit on one line.
    {"word_wrap",
     [](MovieWriter::EditText& f) {
         // 680 twips is 34 px, so the field is 24 px wide and has 20 px of room after the margins;
         // "ab cd" needs 45.
         f.xmax = 680;
         f.wordWrap = true;
         f.multiline = true;
     },
     "ab cd",
     {12, 12, 29, 33}},
    {"without_word_wrap_one_line_cut_at_the_right_edge",
     [](MovieWriter::EditText& f) { f.xmax = 680; },
     "abcd",
     {12, 12, 34, 21}},
    {"cut_at_the_bottom_edge", [](MovieWriter::EditText& f) { f.ymax = 500; }, "ab\rcd", {12, 12, 29, 25}},
    {"empty_text_draws_nothing", nullptr, "", {100, 100, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Text, FieldLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DeviceText, FollowsTheVariableItShows) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineDeviceFont(1, "Arial").DefineEditText(2, RedField()).Place(1, 2);
    ActionWriter first, second;
    first.SetVariable("msg", "a");
    // Stops on the second frame, so that the movie doesn't loop back to the script that sets "a".
    second.SetVariable("msg", "abc").Stop();
    w.DoAction(first).ShowFrame().DoAction(second).ShowFrame();
    Played p(w.Finish());
    p.Render();
    EXPECT_EQ(p.canvas.BoxOf(kRed), (PixelRect{12, 12, 20, 21}));
    p.runtime.Tick();
    // A clean canvas, so the box measures the second render alone.
    p.canvas = Canvas(100, 100);
    p.Render();
    EXPECT_EQ(p.canvas.BoxOf(kRed), (PixelRect{12, 12, 38, 21}));
}

TEST(DeviceText, TheFontTheFieldAsksForAtTheDrawnSize) {
    MovieWriter w(8, 2000, 2000, 12);
    w.DefineDeviceFont(1, "Verdana", true, true).DefineEditText(2, RedField()).Place(1, 2);
    ActionWriter a;
    a.SetVariable("msg", "x");
    Played p(w.DoAction(a).ShowFrame().Finish());
    p.canvas = Canvas(200, 200); // two pixels a stage pixel
    p.Render();
    // Fatal on a mismatch, because the first entry is read right after.
    ASSERT_EQ(p.host.fonts.drawn.size(), 1u);
    const auto& line = p.host.fonts.drawn[0];
    EXPECT_EQ(line.font.name, "Verdana");
    EXPECT_TRUE(line.font.bold);
    EXPECT_TRUE(line.font.italic);
    EXPECT_DOUBLE_EQ(line.font.pixels, 24);
    EXPECT_EQ(line.text, u"x");
    EXPECT_EQ(line.maxWidth, 180 - 24); // from the text's start to the field's right edge
}

TEST(DeviceText, FieldsMadeByScriptsTakeTheirFormat) {
    // createTextField("t", 5, 10, 10, 80, 30); t.text = "ab";
    // t.setTextFormat(new TextFormat("Courier New", 20, 0x00FF00, true));
    ActionWriter a;
    Method(a, "_root", "createTextField", 6, [](ActionWriter& b) {
        // Arguments go on the stack last first, so the name "t" ends on top and the height lies
        // deepest.
        b.PushNumber(30).PushNumber(80).PushNumber(10).PushNumber(10).PushNumber(5).PushString("t");
    }).Pop();
    Get(a, "t").PushString("text").PushString("ab").Op(ActionCode::SetMember);
    Method(a, "t", "setTextFormat", 1, [](ActionWriter& b) {
        // The constructor's arguments are also pushed in reverse, followed by their count and then
        // the class name, which is the order NewObject pops them in.
        b.PushBool(true).PushNumber(0x00FF00).PushNumber(20).PushString("Courier New").PushNumber(4);
        b.PushString("TextFormat").Op(ActionCode::NewObject);
    }).Pop();
    Member(a, "t", "textWidth").Trace();
    Member(a, "t", "textHeight").Trace();
    Played p(ScriptMovie(a));
    EXPECT_EQ(p.host.traces, (std::vector<std::string>{"30", "20"})); // 2 cells of 15 px; 15 + 5 px
    p.Render();
    ASSERT_EQ(p.host.fonts.drawn.size(), 1u);
    EXPECT_EQ(p.host.fonts.drawn[0].font.name, "Courier New");
    EXPECT_DOUBLE_EQ(p.host.fonts.drawn[0].font.pixels, 20);
    EXPECT_TRUE(p.host.fonts.drawn[0].font.bold);
    // Ink from x 12 px, rows 12 to 26 (the ascent of 20 px is 15 px), in green.
    EXPECT_EQ(p.canvas.BoxOf(0xFF00FF00), (PixelRect{12, 12, 41, 27}));
}

// The script sets no format, so name, weight and size must all come from the player's defaults.
TEST(DeviceText, FieldsWithoutAFontUseTheDefaultOne) {
    ActionWriter a;
    Method(a, "_root", "createTextField", 6, [](ActionWriter& b) {
        b.PushNumber(30).PushNumber(80).PushNumber(10).PushNumber(10).PushNumber(5).PushString("t");
    }).Pop();
    Get(a, "t").PushString("text").PushString("ab").Op(ActionCode::SetMember);
    Played p(ScriptMovie(a));
    p.Render();
    ASSERT_EQ(p.host.fonts.drawn.size(), 1u);
    EXPECT_EQ(p.host.fonts.drawn[0].font.name, "Times New Roman");
    EXPECT_FALSE(p.host.fonts.drawn[0].font.bold);
    EXPECT_DOUBLE_EQ(p.host.fonts.drawn[0].font.pixels, 12);
}

TEST(DeviceText, MeasuredByTheHostOrByAnEstimateWithoutFonts) {
    ActionWriter a;
    Method(a, "_root", "createTextField", 6, [](ActionWriter& b) {
        b.PushNumber(30).PushNumber(80).PushNumber(10).PushNumber(10).PushNumber(5).PushString("t");
    }).Pop();
    Get(a, "t").PushString("text").PushString("abc").Op(ActionCode::SetMember);
    Member(a, "t", "textWidth").Trace();
    Member(a, "t", "textHeight").Trace();
    Played withFonts(ScriptMovie(a));
    EXPECT_EQ(withFonts.host.traces, (std::vector<std::string>{"27", "12"}));
    // The same script without host fonts: measuring still has to answer, with 3 x 6 px of width,
    // even though nothing can be drawn.
    Played without(ScriptMovie(a), false);
    EXPECT_EQ(without.host.traces, (std::vector<std::string>{"18", "14"})); // half an em a character
    without.Render();
    EXPECT_EQ(without.canvas.BoxOf(0xFF000000), (PixelRect{100, 100, 0, 0})); // nothing in black
}

// Fields that size themselves to their text: 2 px of gutter around the 27 x 12 px of "abc"; the
// side the mode names stays where it was. The field is 100 x 100 px at (0, 10).
TEST(DeviceText, AutoSizedFieldsFitTheirText) {
    // The new width is 27 + 4 = 31. For "right" the edge at 100 stays, so the field starts at 69
    // and its text at 71. For "center" the middle at 50 stays: the field starts at 34.5, the text
    // at 36.5, and the ink lands on column 37. True acts like "left", and "none" keeps the 100 x
    // 100 px.
    const struct {
        const char* name;
        std::function<void(ActionWriter&)> mode;
        std::vector<std::string> size;
        PixelRect ink;
    } cases[] = {
        {"true", [](ActionWriter& b) { b.PushBool(true); }, {"31", "16"}, {2, 12, 28, 21}},
        {"left", [](ActionWriter& b) { b.PushString("left"); }, {"31", "16"}, {2, 12, 28, 21}},
        {"right", [](ActionWriter& b) { b.PushString("right"); }, {"31", "16"}, {71, 12, 97, 21}},
        {"center", [](ActionWriter& b) { b.PushString("center"); }, {"31", "16"}, {37, 12, 63, 21}},
        {"none", [](ActionWriter& b) { b.PushString("none"); }, {"100", "100"}, {2, 12, 28, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActionWriter a;
        Method(a, "_root", "createTextField", 6, [](ActionWriter& b) {
            b.PushNumber(100).PushNumber(100).PushNumber(10).PushNumber(0).PushNumber(5).PushString("t");
        }).Pop();
        Get(a, "t").PushString("textColor").PushNumber(0xFF0000).Op(ActionCode::SetMember);
        // Set while the field is still empty, so the traced size must follow the text assigned
        // afterwards.
        Get(a, "t").PushString("autoSize");
        // Pushes just the value, which has to sit between the member name and SetMember.
        c.mode(a);
        a.Op(ActionCode::SetMember);
        Get(a, "t").PushString("text").PushString("abc").Op(ActionCode::SetMember);
        Member(a, "t", "_width").Trace();
        Member(a, "t", "_height").Trace();
        Played p(ScriptMovie(a));
        EXPECT_EQ(p.host.traces, c.size);
        p.Render();
        EXPECT_EQ(p.canvas.BoxOf(kRed), c.ink);
    }
}

TEST(DeviceText, ShowsWhatHtmlAndPasswordFieldsShow) {
    MovieWriter::EditText html = RedField();
    html.html = true;
    Played a(FieldMovie(html, "<p>a&amp;b</p><p>c</p>"));
    a.Render();
    // Each laid out line is its own Draw call, so two paragraphs give two entries.
    ASSERT_EQ(a.host.fonts.drawn.size(), 2u);
    EXPECT_EQ(a.host.fonts.drawn[0].text, u"a&b");
    EXPECT_EQ(a.host.fonts.drawn[1].text, u"c");
    MovieWriter::EditText password = RedField();
    password.password = true;
    Played b(FieldMovie(password, "abc"));
    b.Render();
    ASSERT_EQ(b.host.fonts.drawn.size(), 1u);
    EXPECT_EQ(b.host.fonts.drawn[0].text, u"***");
}

TEST(DeviceText, ColourTransformsApply) {
    vt::swf::PlaceObject place{1, std::uint16_t{2}};
    // Four multipliers, where 256 means unchanged, then four amounts to add. Red is halved and
    // blue raised from 0 to 255, while alpha stays opaque.
    place.colour = vt::swf::ColourTransform{128, 256, 256, 256, 0, 0, 255, 0}; // half red, full blue
    Played p(FieldMovie(RedField(), "a", &place));
    p.Render();
    // The point lies inside the first cell's ink, columns 12 to 19 and rows 12 to 20.
    EXPECT_EQ(p.canvas.At(13, 15), 0xFF7F00FFu); // 255 * 128 / 256 rounded down
}

TEST(DeviceText, StaticTextInASystemFontDrawsItsCharacters) {
    MovieWriter w(8, 2000, 2000, 12);
    // The last argument lists the font's characters in glyph order, which lets glyph indexes be
    // turned back into text for the host.
    w.DefineDeviceFont(1, "Verdana", false, true, u"xy");
    MovieWriter::TextRun run;
    run.font = 1;
    run.height = 240;
    run.colour = {255, 0, 0, 255};
    run.x = 200;
    run.y = 600;
    // Indexes 0, 1, 0 into "xy" spell "xyx". Each advance of 180 twips is 9 px, the same as a cell
    // at 12 px, so the whole run can be compared with one drawn string.
    run.glyphs = {{0, 180}, {1, 180}, {0, 180}};
    w.DefineText(2, {run}).Place(1, 2).ShowFrame();
    Played p(w.Finish());
    p.Render();
    ASSERT_EQ(p.host.fonts.drawn.size(), 1u);
    EXPECT_EQ(p.host.fonts.drawn[0].text, u"xyx");
    EXPECT_EQ(p.host.fonts.drawn[0].font.name, "Verdana");
    EXPECT_TRUE(p.host.fonts.drawn[0].font.italic);
    // Baseline at 30 px, start at 10 px.
    EXPECT_EQ(p.canvas.BoxOf(kRed), (PixelRect{10, 21, 36, 30}));
}

TEST(DeviceText, HostCoverageOfTheWrongSizeIsIgnored) {
    class LyingFonts : public BoxFonts {
    public:
        // Claims a million pixels but supplies ten bytes of coverage, and returns true so that the
        // result isn't simply taken as a refusal to draw.
        bool Draw(const standin::FontChoice&, std::u16string_view, int,
                  standin::TextCoverage& out) const override {
            out.width = 1000;
            out.height = 1000;
            out.baseline = 5;
            out.alpha.assign(10, 255);
            return true;
        }
    };
    class LyingHost : public RecordingHost {
    public:
        const standin::DeviceFonts* Fonts() const override { return &fonts; }
        LyingFonts fonts;
    } host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(FieldMovie(RedField(), "ab")));
    runtime.Tick();
    Canvas canvas(100, 100);
    auto surface = canvas.Surface();
    runtime.Render(surface, {{0, 0, 100, 100}, standin::ScaleMode::ShowAll, true});
    // The mismatched coverage must be dropped whole: not even the ten bytes supplied may leave red
    // on the canvas.
    EXPECT_EQ(canvas.BoxOf(kRed), (PixelRect{100, 100, 0, 0}));
}

} // namespace
