#include "base/relative_path.h"

namespace vt {
namespace {

// The system drops trailing dots and spaces from the parts of a path, so a part made of nothing else
// but two or more dots is a way up; one that is nothing but dots and spaces names no file.
bool OnlyDotsAndSpaces(std::string_view part, std::size_t minimumDots) {
    std::size_t dots = 0;
    for (const char c : part) {
        if (c == '.') {
            ++dots;
        } else if (c != ' ') {
            return false;
        }
    }
    return dots >= minimumDots;
}

} // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && !OnlyDotsAndSpaces(name, 0) &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

bool IsPathBelowFolder(std::string_view path) {
    if (path.find(':') != std::string_view::npos) return false;
    if (!path.empty() && (path.front() == '\\' || path.front() == '/')) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        if (OnlyDotsAndSpaces(path.substr(start, end - start), 2)) return false;
        start = end + 1;
    }
    return true;
}

} // namespace vt
