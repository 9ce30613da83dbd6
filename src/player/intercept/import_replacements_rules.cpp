/*
 * Turns file names into the text the replacements act on.
 */
#include "player/intercept/import_replacements_rules.h"

namespace vt {

PreparedName PrepareFileName(std::string_view name, PathMacros* macros) {
    PreparedName prepared;
    prepared.name.assign(name);
    for (char& c : prepared.name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (macros) prepared.macro = macros->ExpandPathMacros(prepared.name, 1);
    return prepared;
}

// With "C:\" the separator is dropped and the answer is "C:\reduvedu.swf", 15 characters; a buffer
// of 10 cuts it to the 9 characters "C:\reduve".
std::string ModuleFileNameAnswer(std::string_view currentDirectory, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    std::string answer(currentDirectory);
    if (!answer.empty() && (answer.back() == '\\' || answer.back() == '/')) answer.pop_back();
    answer += "\\reduvedu.swf";
    if (answer.size() > bufferSize - 1) answer.resize(bufferSize - 1);
    return answer;
}

} // namespace vt
