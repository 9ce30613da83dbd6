#pragma once

#include "window/menu/context_menu_model.h"

#include <string>

namespace vt::test {

// Latin-1 widening: the single-byte captions of the tests are plain ASCII.
inline std::u16string Wide(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

inline std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// A menu as one line: items separated by "|", "-" for a separator, "*" after a checked caption,
// "~" after a disabled one, a submenu in brackets.
inline std::string MenuText(const std::vector<ContextMenuEntry>& items) {
    std::string text;
    for (const ContextMenuEntry& item : items) {
        if (!text.empty()) text += '|';
        if (item.separator) {
            text += '-';
            continue;
        }
        text += Narrow(item.caption);
        if (item.checked) text += '*';
        if (!item.enabled) text += '~';
        if (!item.submenu.empty()) text += "[" + MenuText(item.submenu) + "]";
    }
    return text;
}

} // namespace vt::test
