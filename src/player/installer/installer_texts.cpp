/*
 * Builds the strings of the installer fallback from values handed in, without touching files,
 * registry or windows. Version prompts and numbered names come from patterns with a "%d", which
 * are scanned as plain text and never passed to a printf function. The page text joins a download
 * address and a movie file name into one HTML object, and both are inserted as given, with no
 * escaping.
 */
#include "player/installer/installer_texts.h"

namespace vt {

// One pass from left to right: "100%% ready for %d, %d" with version 8 gives "100% ready for 8,
// %d", since a later "%d" stays as text. A "%" at the very end is kept too.
std::string FormatVersionPrompt(std::string_view prompt, int version) {
    std::string text;
    bool numberGiven = false;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] == '%' && i + 1 < prompt.size()) {
            if (prompt[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (prompt[i + 1] == 'd' && !numberGiven) {
                text += std::to_string(version);
                numberGiven = true;
                ++i;
                continue;
            }
        }
        text += prompt[i];
    }
    return text;
}

std::string NoPlayerMessage(int version) {
    return "This product needs the Shockwave Flash player, version " + std::to_string(version) +
           " or later, and none is installed.";
}

std::string PlayerDownloadAddress(const std::optional<std::string>& stored) {
    if (stored && !stored->empty()) return *stored;
    return std::string(kDefaultPlayerDownloadAddress);
}

std::string DownloadPageText(std::string_view downloadAddress, std::string_view movieFileName) {
    const std::string q = "\"";
    std::string page = "<HTML>\r\n";
    page += "<OBJECT classid=" + q + "clsid:D27CDB6E-AE6D-11cf-96B8-444553540000" + q;
    page += "codebase=" + q + std::string(downloadAddress) + "#version=77,0,99,0" + q;
    page += "WIDTH=" + q + "550" + q + " HEIGHT=" + q + "400" + q + " id=" + q + "success loading flash" + q +
            "><PARAM NAME=movie VALUE=" + q;
    page += movieFileName;
    page += q + "> <PARAM NAME=quality VALUE=high>\r\n";
    page += "<PARAM NAME=bgcolor VALUE=#FFFFFF>\r\n";
    page += "</OBJECT></HTML>";
    return page;
}

std::string QuotedIfSpaced(std::string_view path) {
    if (path.find(' ') == std::string_view::npos) return std::string(path);
    return "\"" + std::string(path) + "\"";
}

// The first "%d" alone is replaced, so "Success%d.swf" with 3 gives "Success3.swf". A pattern
// without one comes back unchanged, the same name for each n.
std::string NumberedFileName(std::string_view pattern, int n) {
    std::string name(pattern);
    if (const std::size_t at = name.find("%d"); at != std::string::npos)
        name.replace(at, 2, std::to_string(n));
    return name;
}

} // namespace vt
