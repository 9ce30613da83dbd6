/*
 * Turns a field's raw text into measured lines in two steps. ShownText converts UTF-8 to UTF-16,
 * drops markup and masks passwords; BreakLines then splits the result at hard breaks and wraps
 * each paragraph. Markup that ends a line becomes a carriage return, which is how the first step
 * passes line breaks to the second. Widths come only from the caller's measure function, so the
 * wrap width must be in the same unit. No state is kept between calls.
 */
#include "standin/player/core/text_layout.h"

#include "standin/player/core/text_util.h"

#include <array>
#include <cstdint>

namespace standin {
namespace {

// Decodes the entity that starts at text[i] ('&') into out; false when it is none.
bool DecodeEntity(std::u16string_view text, std::size_t& i, std::u16string& out) {
    const std::size_t end = text.find(u';', i);
    // The limit keeps a stray ampersand from pairing with a distant semicolon. On failure i and
    // out are untouched, so the caller can show the ampersand as plain text.
    if (end == std::u16string_view::npos || end - i > 10) return false;
    const std::u16string_view name = text.substr(i + 1, end - i - 1);
    struct Named {
        std::u16string_view name;
        char16_t ch;
    };
    static constexpr std::array<Named, 6> named = {{{u"lt", u'<'},
                                                    {u"gt", u'>'},
                                                    {u"amp", u'&'},
                                                    {u"quot", u'"'},
                                                    {u"apos", u'\''},
                                                    {u"nbsp", u'\u00A0'}}};
    for (const auto& n : named) {
        if (name == n.name) {
            out.push_back(n.ch);
            i = end + 1;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != u'#') return false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    std::uint32_t value = 0;
    const std::size_t first = hex ? 2 : 1;
    // A bare "#x" has no digits and is no entity.
    if (first >= name.size()) return false;
    for (std::size_t k = first; k < name.size(); ++k) {
        const char16_t c = name[k];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // For "#x41" value goes 4, then 4 * 16 + 1 = 65, the letter A. Checking the range after
        // each digit keeps the product from overflowing and the result within one char16_t.
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (value > 0xFFFF) return false;
    }
    out.push_back(static_cast<char16_t>(value));
    i = end + 1;
    return true;
}

// The tag's name in lower case, without its attributes; a closing tag keeps its '/'.
std::u16string TagName(std::u16string_view tag) {
    std::u16string name;
    for (const char16_t c : tag) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>') break;
        name.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    // This makes "br/" equal to "br". A closing tag's slash is at the front, so "/p" keeps it.
    if (!name.empty() && name.back() == u'/') name.pop_back();
    return name;
}

// Works in a single pass, so decoded characters are not scanned again: "&amp;lt;" shows as "&lt;",
// and "&lt;b&gt;" shows as "<b>" instead of becoming a tag. "<p>a</p><p>b</p>" gives a, a carriage
// return, then b.
std::u16string StripTags(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'<') {
            const std::size_t end = text.find(u'>', i);
            if (end == std::u16string_view::npos) break; // an unfinished tag shows nothing
            const std::u16string name = TagName(text.substr(i + 1, end - i - 1));
            if (name == u"br" || name == u"/p" || name == u"/li") out.push_back(u'\r');
            i = end + 1;
            continue;
        }
        if (c == u'&' && DecodeEntity(text, i, out)) continue;
        out.push_back(c);
        ++i;
    }
    // The last paragraph's end makes no empty line after it.
    if (!out.empty() && out.back() == u'\r') out.pop_back();
    return out;
}

bool IsBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// A wrapped line is as wide as its ink: the spaces it ends with do not count.
TextLine Trimmed(TextLine line, const MeasureText& measure) {
    // Only the width is cut back; the text keeps its trailing spaces.
    if (!line.text.empty() && line.text.back() == u' ') {
        std::size_t n = line.text.size();
        while (n > 0 && line.text[n - 1] == u' ') --n;
        line.width = n ? measure(std::u16string_view(line.text).substr(0, n)) : 0;
    }
    return line;
}

// Adds the paragraph's lines, wrapped to width when it is positive.
void WrapParagraph(std::u16string_view text, double width, const MeasureText& measure, std::size_t maxLines,
                   std::vector<TextLine>& lines) {
    // An empty paragraph still adds a line of width 0, so blank lines keep their place.
    if (width <= 0 || text.empty()) {
        lines.push_back({std::u16string(text), text.empty() ? 0 : measure(text)});
        return;
    }
    TextLine line;
    std::size_t i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        // The next word with the spaces after it.
        std::size_t end = i;
        while (end < text.size() && text[end] != u' ') ++end;
        while (end < text.size() && text[end] == u' ') ++end;
        const std::u16string_view word = text.substr(i, end - i);
        std::size_t inked = word.size();
        while (inked > 0 && word[inked - 1] == u' ') --inked;
        const double wordWidth = measure(word);
        const double inkWidth = inked == word.size() ? wordWidth : measure(word.substr(0, inked));
        // A word is tested by its ink but added with its spaces. At width 100, a line at 60 takes
        // a word of 40 plus a space of 10 and reaches 110; Trimmed later brings it back to 100.
        if (line.width + inkWidth <= width || (line.text.empty() && inkWidth <= width)) {
            line.text.append(word);
            line.width += wordWidth;
            i = end;
            continue;
        }
        if (!line.text.empty()) {
            lines.push_back(Trimmed(std::move(line), measure));
            // The line was moved from, so it is reset. i has not advanced, so the same word is
            // tried again on the empty line.
            line = {};
            continue;
        }
        // A word wider than a line is broken between its characters, at least one to a line.
        std::size_t k = i;
        double w = 0;
        while (k < end) {
            const double cw = measure(text.substr(k, 1));
            // The k > i test takes one character even if it is too wide, or the loop would never
            // advance. With width 25 and characters of 10, "abcdef" gives "ab" and "cd"; "ef" then
            // fits and starts a line that later words can join.
            if (k > i && w + cw > width) break;
            w += cw;
            ++k;
        }
        lines.push_back({std::u16string(text.substr(i, k - i)), w});
        i = k;
    }
    if (!line.text.empty() && lines.size() < maxLines) lines.push_back(Trimmed(std::move(line), measure));
}

} // namespace

std::u16string ShownText(std::string_view text, bool html, bool password) {
    std::u16string shown = Utf8ToUtf16(text);
    // Tags go before masking, or their characters would turn into stars too. Breaks are left
    // unmasked so the lines stay the same.
    if (html) shown = StripTags(shown);
    if (password)
        for (char16_t& c : shown)
            if (!IsBreak(c)) c = u'*';
    return shown;
}

// Empty text gives one empty line, and so does the end of text that finishes with a break. A
// maxLines of 0 gives none.
std::vector<TextLine> BreakLines(std::u16string_view text, double wrapWidth, const MeasureText& measure,
                                 std::size_t maxLines) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (lines.size() < maxLines) {
        std::size_t end = start;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        WrapParagraph(text.substr(start, end - start), wrapWidth, measure, maxLines, lines);
        if (end >= text.size()) break;
        // A carriage return and line feed together are one break: in "a\r\nb" the next paragraph
        // starts at 3, not 2, which would add an empty line.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    if (lines.size() > maxLines) lines.resize(maxLines);
    return lines;
}

} // namespace standin
