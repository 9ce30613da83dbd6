#include "engine/engine_globals.h"

#include "ui/gdi_object.h"

namespace vt {
namespace {

struct SystemVersion {
    bool ntFamily = true;
    DWORD major = 0;
    DWORD minor = 0;
};

// GetVersionEx is deprecated, but it is what tells the older families apart; newer systems report
// at least 6.2, which lands on none of the older flags.
SystemVersion ReadSystemVersion() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info)) return {};
#pragma GCC diagnostic pop
    return {info.dwPlatformId == VER_PLATFORM_WIN32_NT, info.dwMajorVersion, info.dwMinorVersion};
}

} // namespace

EngineGlobals& Globals() {
    static EngineGlobals globals;
    return globals;
}

void InitializeEngineGlobals() {
    EngineGlobals& g = Globals();
    g.ServerMessage = ::RegisterWindowMessageW(L"CorvaneSRunnerSvrMessage");
    const SystemVersion version = ReadSystemVersion();
    g.Os = DetectOsFlags(version.ntFamily, version.major, version.minor);
    int bitsPerPixel = 0;
    {
        ui::WindowDC screen(nullptr);
        if (screen) bitsPerPixel = ::GetDeviceCaps(screen.Get(), BITSPIXEL);
    }
    g.LayeredAvailable = LayeredAvailable(version.major, bitsPerPixel);
}

} // namespace vt
