/*
 * Turns the trace a hook writes inside the watched program into lists of menu items, and steers
 * the open menu with posted key messages. A MenuReader has to exist before the menu is shown,
 * since the hook writes only while it is installed. ReadShownMenus parses the whole trace afresh
 * on each call, and WaitForShownMenu polls it. A menu stays a flat list in which depth alone marks
 * nesting, and both MenuText and ChooseMenuItem rely on that order.
 */
#include "tests/win/support/menu_reader.h"

#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/module_path.h"

#include <sstream>
#include <stdexcept>

namespace vt::e2e {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline yields nothing after a final tab, so "item\t0\t5\tOpen\t" (an item without marks)
    // would give four fields and be skipped by ReadShownMenus. This restores the empty fifth.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// The index is shared with the recursive calls: a nested call consumes the deeper items and leaves
// i at the first one outside its level. New, Recent, a and b at depth 1, then Exit give
// "New|Recent[a|b]|Exit".
void AppendText(const ShownMenu& menu, std::size_t& i, int depth, std::string& text) {
    bool first = true;
    while (i < menu.size() && menu[i].depth == depth) {
        const ShownMenuItem& item = menu[i++];
        if (!first) text += '|';
        first = false;
        if (item.separator) {
            text += '-';
            continue;
        }
        text += item.caption;
        if (item.checked) text += '*';
        if (item.grayed) text += '~';
        if (i < menu.size() && menu[i].depth > depth) {
            text += '[';
            AppendText(menu, i, depth + 1, text);
            text += ']';
        }
    }
}

} // namespace

MenuReader::MenuReader(HWND window) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    module_.Reset(
        LoadLibraryW((std::filesystem::path(win32::ModulePath()).parent_path() / L"vt_menu_reader.dll")
                         .wstring()
                         .c_str()));
    const auto procedure = module_ ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                         GetProcAddress(module_.Get(), "MenuReaderHook")))
                                   : nullptr;
    // A zero thread means the window was not valid. It must be refused here, because
    // SetWindowsHookExW takes thread 0 as a request to hook every thread of the desktop.
    if (!thread || !procedure ||
        !(hook_ = SetWindowsHookExW(WH_CALLWNDPROC, procedure, module_.Get(), thread)))
        throw std::runtime_error("cannot read the program's menus");
}

MenuReader::~MenuReader() {
    // Runs before module_ is destroyed, so the hook is removed while this object still holds the
    // DLL.
    if (hook_) UnhookWindowsHookEx(hook_);
}

std::vector<ShownMenu> ReadShownMenus(const std::filesystem::path& trace) {
    std::vector<ShownMenu> menus;
    std::optional<ShownMenu> current;
    for (const std::string& line : ReadLines(trace)) {
        if (line == "menu") {
            current.emplace();
        } else if (line == "end") {
            // Only a menu closed by "end" counts, so a poll that catches a half-written trace does
            // not return a partial menu.
            if (current) menus.push_back(std::move(*current));
            current.reset();
        } else if (current) {
            const std::vector<std::string> fields = Fields(line);
            if (fields.size() < 5 || fields[0] != "item") continue;
            ShownMenuItem item;
            item.depth = std::stoi(fields[1]);
            item.id = static_cast<UINT>(std::stoul(fields[2]));
            item.caption = fields[3];
            item.separator = fields[4].find('s') != std::string::npos;
            item.checked = fields[4].find('c') != std::string::npos;
            item.grayed = fields[4].find('g') != std::string::npos;
            item.submenu = fields[4].find('p') != std::string::npos;
            current->push_back(std::move(item));
        }
    }
    return menus;
}

std::optional<ShownMenu> WaitForShownMenu(const std::filesystem::path& trace, std::size_t already,
                                          std::chrono::milliseconds timeout) {
    std::optional<ShownMenu> found;
    WaitUntil(
        [&] {
            auto menus = ReadShownMenus(trace);
            // The count doubles as a zero-based index: with already = 2, the third menu is awaited
            // and menus[2] returned.
            if (menus.size() > already) found = std::move(menus[already]);
            return found.has_value();
        },
        timeout);
    return found;
}

std::string MenuText(const ShownMenu& menu) {
    std::string text;
    std::size_t i = 0;
    AppendText(menu, i, 0, text);
    return text;
}

HWND OpenMenuWindow(DWORD processId) {
    for (const WindowInfo& window : TopLevelWindows(processId))
        if (window.visible && window.className == L"#32768") return window.handle;
    return nullptr;
}

void ChooseMenuItem(HWND menuWindow, const ShownMenu& menu, std::size_t index) {
    // The keyboard passes over separators and the items of closed submenus; the first Down selects
    // the first item.
    std::size_t downs = 0;
    // For New, separator, Recent, a at depth 1, Exit and index 4, this counts New, Recent and
    // Exit: three Downs.
    for (std::size_t i = 0; i <= index && i < menu.size(); ++i)
        if (menu[i].depth == 0 && !menu[i].separator) ++downs;
    for (std::size_t i = 0; i < downs; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

void DismissMenu(HWND menuWindow) {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

} // namespace vt::e2e
