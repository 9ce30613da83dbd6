/*
 * Turns the engine settings into the style and extended style bits the main window is created
 * with.
 */
#include "main/main_window_style.h"

#include "config/engine_settings.h"

namespace vt {

MainWindowStyle MainWindowStyleFor(const EngineSettings& settings, bool layered) {
    MainWindowStyle result;
    result.style = WS_OVERLAPPED;
    if (layered && settings.OpaquePlayer() == 0) result.exStyle |= WS_EX_LAYERED;
    // A framed window without a caption starts from WS_POPUP, because the system gives an
    // overlapped window a title bar anyway; the border and system menu bits below are added to
    // this base.
    if (settings.NoWindowFrame() == 0 && settings.NoCaptionBar() == 1) result.style = WS_POPUP;
    if (settings.NoWindowFrame() != 1) {
        result.style |= settings.SizeableBorder() == 1 ? WS_THICKFRAME : WS_DLGFRAME;
        if (settings.NoCaptionBar() != 1) {
            result.style |= WS_CAPTION;
            if (settings.MinimizeBox()) result.style |= WS_MINIMIZEBOX;
            if (settings.MaximizeBox()) result.style |= WS_MAXIMIZEBOX;
        }
        result.style |= WS_SYSMENU;
    } else {
        // No frame at all: a bare pop-up window.
        result.style = WS_POPUP;
    }
    if (settings.DockLeft() == 1 || settings.DockTop() == 1 || settings.DockRight() == 1 ||
        settings.DockBottom() == 1) {
        result.exStyle |= WS_EX_TOOLWINDOW;
    }
    return result;
}

} // namespace vt
