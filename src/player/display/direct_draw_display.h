#pragma once

#include "base/com_ptr.h"
#include "player/display/display_mode.h"
#include "win32/unique_handle.h"

#include <string>
#include <windows.h>

struct IDirectDraw;

namespace vt {

// The display-mode device on DirectDraw: "DDraw.dll" is loaded at the first Open and
// DirectDrawCreate looked up in it; Open creates the DirectDraw object and takes the display
// exclusively in full screen for the window. A failing DirectDraw call throws EDirectDrawError; a
// library or entry point that is missing throws EDelphiDirectDrawError.
class DirectDrawDisplay final : public DisplayModeDevice {
public:
    // The cooperative level asked for: exclusive and full screen.
    static constexpr unsigned long kCooperativeLevel = 17;

    DirectDrawDisplay(HWND window, std::string messageTitle);
    ~DirectDrawDisplay() override;

    void Open() override;
    std::int32_t CurrentDepth() override;
    // False when the mode is refused.
    bool SetMode(const DisplayMode& mode) override;
    void RestoreMode() override;
    void Close() noexcept override;
    void ShowMessage(std::string_view text) override;

    bool Opened() const { return static_cast<bool>(directDraw_); }

private:
    HWND window_;
    std::string title_;
    win32::UniqueModule library_;
    ComPtr<IDirectDraw> directDraw_;
};

} // namespace vt
