/*
 * Forwards four calls to functions looked up by name in comctl32.dll. The first call loads the
 * library and fills a shared table; later calls read that table. A pointer that was not found
 * stays null, and its wrapper tests for that before calling.
 */
#include "ui/common_controls.h"

namespace vt::ui {

namespace {

struct CommonControls {
    using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    using SetSubclass = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    using RemoveSubclass = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
    using DefProcedure = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

    Init init = nullptr;
    SetSubclass setSubclass = nullptr;
    RemoveSubclass removeSubclass = nullptr;
    DefProcedure defProcedure = nullptr;

    // A null library gives a null pointer, so a failed load needs no separate handling by the
    // caller.
    template <typename Function> static Function Find(HMODULE library, const char* name) {
        return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)))
                       : nullptr;
    }
};

// Loaded once and kept for the life of the process, as an imported library would be.
const CommonControls& Library() {
    // The initialiser of a local static runs once, even with several threads calling, and its
    // result stays: a failed load is not tried again.
    static const CommonControls functions = [] {
        CommonControls f;
        HMODULE library = ::LoadLibraryW(L"comctl32.dll");
        f.init = CommonControls::Find<CommonControls::Init>(library, "InitCommonControlsEx");
        f.setSubclass = CommonControls::Find<CommonControls::SetSubclass>(library, "SetWindowSubclass");
        f.removeSubclass =
            CommonControls::Find<CommonControls::RemoveSubclass>(library, "RemoveWindowSubclass");
        f.defProcedure = CommonControls::Find<CommonControls::DefProcedure>(library, "DefSubclassProc");
        return f;
    }();
    return functions;
}

} // namespace

BOOL InitCommonControlClasses(DWORD classes) {
    // The structure's first field must hold its own size, by which the system recognises its
    // layout.
    const INITCOMMONCONTROLSEX init{sizeof init, classes};
    return Library().init ? Library().init(&init) : FALSE;
}

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    return Library().setSubclass ? Library().setSubclass(window, procedure, id, data) : FALSE;
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
    return Library().removeSubclass ? Library().removeSubclass(window, procedure, id) : FALSE;
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Falling back to the default procedure still gets the message handled.
    return Library().defProcedure ? Library().defProcedure(window, message, wParam, lParam)
                                  : ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace vt::ui
