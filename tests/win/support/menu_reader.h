#pragma once

#include "win32/unique_handle.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// One item of a pop-up menu as another program showed it.
struct ShownMenuItem {
    int depth = 0; // 0 for the menu's own items, 1 for those of their submenus, ...
    UINT id = 0;
    std::string caption; // UTF-8
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    bool submenu = false;
};
using ShownMenu = std::vector<ShownMenuItem>;

// The variable that names the reader's trace file in the program that shows the menus.
inline constexpr const wchar_t* kMenuReaderTraceVariable = L"VT_MENU_READER_TRACE";

// Reads the pop-up menus a program shows on the thread of one of its windows, through the hook of
// vt_menu_reader.dll (beside the test programs), which writes each menu to the trace file the
// program's VT_MENU_READER_TRACE names. The hook goes when the reader does.
class MenuReader {
public:
    // Throws std::runtime_error when the hook cannot be set.
    explicit MenuReader(HWND window);
    MenuReader(const MenuReader&) = delete;
    MenuReader& operator=(const MenuReader&) = delete;
    ~MenuReader();

private:
    win32::UniqueModule module_;
    HHOOK hook_ = nullptr;
};

// Every menu the trace holds, in the order they were shown.
std::vector<ShownMenu> ReadShownMenus(const std::filesystem::path& trace);
// Waits until the trace holds more than `already` menus; the next one, or empty at timeout.
std::optional<ShownMenu> WaitForShownMenu(const std::filesystem::path& trace, std::size_t already,
                                          std::chrono::milliseconds timeout);

// The menu as text: top-level items separated by "|", "-" for a separator, "*" after a checked and
// "~" after a grayed caption, a submenu's items in brackets after its item.
std::string MenuText(const ShownMenu& menu);

// The open pop-up menu of a process (the system's menu window), or nullptr.
HWND OpenMenuWindow(DWORD processId);
// Chooses the menu's own item menu[index] (not one of a submenu's) of the open menu with the
// keyboard, as a user would: down to it, then Enter.
void ChooseMenuItem(HWND menuWindow, const ShownMenu& menu, std::size_t index);
// Closes the open menu without a choice.
void DismissMenu(HWND menuWindow);

} // namespace vt::e2e
