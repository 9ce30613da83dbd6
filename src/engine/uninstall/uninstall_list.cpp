/*
 * Parses the text of an uninstall list into actions. UninstallActions splits it into lines and
 * walks them backwards, handing each to ActionOfLine, which goes by the first letter and leaves
 * ini and registry arguments to parsers of their own. A line that cannot be parsed gives nullopt
 * and is dropped without stopping the rest. The lines are views into the caller's text, while the
 * actions hold their own copies.
 */
#include "engine/uninstall/uninstall_list.h"

#include <algorithm>
#include <optional>

namespace vt {

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// Lines as a text file holds them: ended by CR LF, LF or CR; a last line without an end counts.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is a single line end; without this step the LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text that ends with a line end adds no empty last line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// "C:\a.ini|Main|Key" gives that path, section "Main" and name "Key". The file and the section
// must not be empty, and further bars belong to the name.
std::optional<UninstallAction> IniAction(std::string_view argument) {
    const std::size_t first = argument.find('|');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::size_t second = argument.find('|', first + 1);
    if (second == std::string_view::npos || second == first + 1) return std::nullopt;
    UninstallAction action;
    action.kind = UninstallAction::Kind::ClearIniKey;
    action.path = argument.substr(0, first);
    action.section = argument.substr(first + 1, second - first - 1);
    action.name = argument.substr(second + 1);
    return action;
}

// "HKEY_CURRENT_USER/Software/App|Ver" deletes the value "Ver" of "Software\App". Without a bar,
// or with nothing after it, the action is for the whole key.
std::optional<UninstallAction> RegistryAction(std::string_view argument) {
    const std::size_t bar = argument.find('|');
    // Without a bar the position is npos, and substr takes the whole argument.
    const std::string_view keyText = argument.substr(0, bar);
    if (keyText.empty()) return std::nullopt;
    const std::size_t slash = keyText.find('/');
    UninstallAction action;
    action.root = UninstallRootFromName(keyText.substr(0, slash));
    if (action.root == UninstallRoot::None) return std::nullopt;
    if (slash != std::string_view::npos) {
        // The limit counts from after the root name and its slash.
        action.keyPath = keyText.substr(slash + 1, kUninstallKeyPathLimit);
        std::replace(action.keyPath.begin(), action.keyPath.end(), '/', '\\');
    }
    // A root itself is never removed.
    if (action.keyPath.empty()) return std::nullopt;
    if (bar != std::string_view::npos && bar + 1 < argument.size()) {
        action.kind = UninstallAction::Kind::DeleteRegistryValue;
        action.name = argument.substr(bar + 1);
    } else {
        action.kind = UninstallAction::Kind::DeleteRegistryKey;
    }
    return action;
}

// The letter must be the line's very first character, and the argument is kept as it stands,
// blanks included.
std::optional<UninstallAction> ActionOfLine(std::string_view line) {
    if (line.size() < 2 || line[1] != ':') return std::nullopt;
    const std::string_view argument = line.substr(2);
    switch (UpperAscii(line[0])) {
    case 'D':
        return UninstallAction{.kind = UninstallAction::Kind::RemoveFolder, .path = std::string(argument)};
    case 'F':
        return UninstallAction{.kind = UninstallAction::Kind::RemoveFile, .path = std::string(argument)};
    case 'I':
        return IniAction(argument);
    case 'R':
        return RegistryAction(argument);
    default:
        return std::nullopt;
    }
}

} // namespace

UninstallRoot UninstallRootFromName(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        UninstallRoot root;
    } kRoots[] = {
        {"HKEY_CURRENT_USER", UninstallRoot::CurrentUser},
        {"HKEY_CLASSES_ROOT", UninstallRoot::ClassesRoot},
        {"HKEY_LOCAL_MACHINE", UninstallRoot::LocalMachine},
        {"HKEY_USERS", UninstallRoot::Users},
        {"HKEY_CURRENT_CONFIG", UninstallRoot::CurrentConfig},
        {"HKEY_DYN_DATA", UninstallRoot::DynData},
    };
    for (const auto& entry : kRoots) {
        if (EqualsIgnoringCase(name, entry.name)) return entry.root;
    }
    return UninstallRoot::None;
}

std::vector<UninstallAction> UninstallActions(std::string_view listText) {
    const std::vector<std::string_view> lines = Lines(listText);
    std::vector<UninstallAction> actions;
    // Backwards, so files listed after their folder go before it; a folder can only be removed
    // once it is empty.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (std::optional<UninstallAction> action = ActionOfLine(*line))
            actions.push_back(std::move(*action));
    }
    return actions;
}

} // namespace vt
