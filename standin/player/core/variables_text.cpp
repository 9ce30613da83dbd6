/*
 * Reads URL-encoded variables into name and value pairs. ParseVariables cuts the text at "&" and
 * at the first "=", then passes both halves to UrlDecode, which uses HexDigit to test and to read
 * escapes.
 */
#include "standin/player/core/variables_text.h"

namespace standin {
namespace {

// Gives -1 for a character that is not a hex digit; UrlDecode tests for that before it uses the
// result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // The decoded byte is not looked at again, so "%2541" gives "%41" and not "A".
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseVariables(const std::string& text) {
    std::string body = text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // An end at the text's size moves start one past it, which ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string piece = body.substr(start, end - start);
        const std::size_t eq = piece.find('=');
        // Decoding follows the split, so "%26" in a value stays an "&" of that value. Later "="
        // signs stay too: "a=b=c" gives "b=c".
        std::string name = UrlDecode(piece.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : UrlDecode(piece.substr(eq + 1));
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
        start = end + 1;
    }
    return out;
}

} // namespace standin
