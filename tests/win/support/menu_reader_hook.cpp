// A hook the tests put on a program's user-interface thread to read the pop-up menus it shows, since
// another process cannot read a menu under Wine. When a menu is about to show, the hook writes it
// once to the file named by VT_MENU_READER_TRACE in the program's environment, in UTF-8:
//   menu
//   item <TAB> depth <TAB> id <TAB> caption <TAB> marks     (marks: s separator, c checked,
//   ...                                                      g grayed, p opens a submenu)
//   end
// Submenus follow their item with depth + 1.

#include "tests/win/support/trace_append.h"
#include "win32/text.h"

#include <string>
#include <windows.h>

namespace {

HMENU shownMenu = nullptr;

void Describe(HMENU menu, int depth, std::string& out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        wchar_t caption[512] = {};
        info.dwTypeData = caption;
        info.cch = 511;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        std::string marks;
        if (info.fType & MFT_SEPARATOR) marks += 's';
        if (info.fState & MFS_CHECKED) marks += 'c';
        if (info.fState & MFS_DISABLED) marks += 'g';
        if (info.hSubMenu) marks += 'p';
        out += "item\t" + std::to_string(depth) + "\t" + std::to_string(info.wID) + "\t" +
               vt::win32::WideToUtf8(caption) + "\t" + marks + "\n";
        if (info.hSubMenu) Describe(info.hSubMenu, depth + 1, out);
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK MenuReaderHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Once per menu loop, with the menu it began with; its submenus are written with it. A menu
        // that closes at once is written all the same.
        if (call->message == WM_INITMENU && !shownMenu) {
            shownMenu = reinterpret_cast<HMENU>(call->wParam);
            std::string text = "menu\n";
            Describe(shownMenu, 0, text);
            vt::e2e::AppendToTraceNamedBy(L"VT_MENU_READER_TRACE", text + "end\n");
        } else if (call->message == WM_EXITMENULOOP) {
            shownMenu = nullptr;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
