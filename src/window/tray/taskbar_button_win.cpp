/*
 * Adds or removes a window's taskbar button, using a shell object made for the one call.
 */
#include "window/tray/taskbar_button_win.h"

#include "base/com_ptr.h"
#include "win32/late_com.h"

#include <objbase.h>
#include <shobjidl.h>

namespace vt {

bool ShowTaskbarButton(HWND window, bool show) {
    ComPtr<ITaskbarList> taskbar;
    // HrInit has to succeed before the list takes AddTab or DeleteTab.
    if (FAILED(late::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList,
                                      taskbar.PutVoid())) ||
        FAILED(taskbar->HrInit()))
        return false;
    return SUCCEEDED(show ? taskbar->AddTab(window) : taskbar->DeleteTab(window));
}

} // namespace vt
