#pragma once

#include <windows.h>

namespace vt {

class EngineSettings;

struct MainWindowStyle {
    DWORD style = 0;
    DWORD exStyle = 0;
};

// The main window's styles from the settings: a frame and caption as the settings ask, layered when
// layered drawing is used for a transparent player, a tool window when it docks to an edge.
MainWindowStyle MainWindowStyleFor(const EngineSettings& settings, bool layered);

} // namespace vt
