#pragma once

#include "engine/os_version.h"

#include <windows.h>

namespace vt {

// The process-wide values the engine settles before its main window exists.
struct EngineGlobals {
    UINT ServerMessage = 0; // registered as "CorvaneSRunnerSvrMessage"
    OsFlags Os;
    bool LayeredAvailable = false; // cleared later by settings that forbid layered drawing
};

// Registers the server message, detects the system family and whether layered windows can be used.
void InitializeEngineGlobals();
EngineGlobals& Globals();

} // namespace vt
