#pragma once

#include "ui/window.h"

#include <filesystem>
#include <functional>
#include <windows.h>

namespace vt {

// Registers the window class "VOR_SPLASHWINDOW" once for the process; splash and credits screens are
// windows of it.
const ui::WindowClass& RegisterSplashWindowClass();

struct PictureScreen {
    std::filesystem::path picture;
    int waitSteps = 0;
    // Runs with the screen's window before it is shown (the screen's command text).
    std::function<void(HWND)> beforeShow;
    HWND mainWindow = nullptr; // brought to the foreground afterwards
};

// Shows the picture (a bitmap or JPEG file) in a window of the splash class of its size, centred on
// the desktop, for the given wait, then destroys the window. False, showing nothing, when the file
// does not exist; a file that exists but cannot be decoded shows an empty window of no size.
bool ShowPictureScreen(const PictureScreen& screen);

} // namespace vt
