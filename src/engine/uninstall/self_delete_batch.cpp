/*
 * Builds the text and the file name of a batch file that deletes a program and then itself.
 */
#include "engine/uninstall/self_delete_batch.h"

namespace vt {

namespace {

std::string BatchLiteral(std::string_view path) {
    std::string text;
    for (char c : path) {
        text += c;
        if (c == '%') text += '%';
    }
    return text;
}

} // namespace

std::string SelfDeleteBatchText(std::string_view enginePath, std::string_view batchPath) {
    const std::string engine = "\"" + BatchLiteral(enginePath) + "\"";
    std::string text = ":f\r\n";
    text += "del " + engine + "\r\n";
    // The delete fails while the program still runs, so the batch file tries again until the file
    // is gone.
    text += "if exist " + engine + " goto f\r\n";
    text += "del \"" + BatchLiteral(batchPath) + "\r\n";
    return text;
}

std::string BatchFileName(std::string_view temporaryName) {
    const std::size_t slash = temporaryName.find_last_of("\\/");
    const std::size_t dot = temporaryName.find_last_of('.');
    // A dot counts only after the last slash: "C:\a.b\x" becomes "C:\a.b\x.bat", not "C:\a.bat".
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string name(hasExtension ? temporaryName.substr(0, dot) : temporaryName);
    return name + ".bat";
}

} // namespace vt
