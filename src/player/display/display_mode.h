#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

struct DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0; // bits per pixel; 0 is the screen's current depth
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// FullScreenMode values that leave the display mode as it is.
constexpr std::uint32_t kFullScreenKeepsMode = 0;
constexpr std::uint32_t kFullScreenKeepsModeToo = 0x80000000u;
bool FullScreenChangesMode(std::uint32_t fullScreenMode);

// The mode a FullScreenMode value asks for; `custom` holds FullScreenWidth, FullScreenHeight and
// FullScreenDepth for the value -1. The top bit asks for 16 bits per pixel.
DisplayMode RequestedDisplayMode(std::uint32_t fullScreenMode, const DisplayMode& custom);

// The depth tried when a mode is refused: 24 and 32, 16 and 15 stand in for each other, 17 to 23 are
// tried again as they are; other depths have none.
std::optional<std::int32_t> SiblingDepth(std::int32_t depth);

// The size tried when the asked one cannot be set in any depth.
DisplayMode FallbackSize(const DisplayMode& mode);

// The colour depth the player is told the screen has (its GetDeviceCaps query for bits per pixel on
// the display): the depth full screen will use, so the player draws in it from the start.
std::int32_t ReportedBitsPerPixel(bool mainWindowExists, std::int32_t fullScreenMode,
                                  std::int32_t fullScreenDepth);

// The box shown when the display cannot be prepared for a mode change.
constexpr std::string_view kDirectDrawInitFailedText = "DirectDraw Init failed";

// The display the full-screen switch changes; the engine's DirectDraw code implements it.
class DisplayModeDevice {
public:
    virtual ~DisplayModeDevice() = default;
    // Creates the DirectDraw object and takes exclusive full-screen use of the display for the main
    // window. Throws EDelphiDirectDrawError (or a kind derived from it) when that fails.
    virtual void Open() = 0;
    virtual std::int32_t CurrentDepth() = 0;
    virtual bool SetMode(const DisplayMode& mode) = 0;
    virtual void RestoreMode() = 0;
    // Frees the DirectDraw object. Never throws.
    virtual void Close() noexcept = 0;
    virtual void ShowMessage(std::string_view text) = 0;
};

// Changes the display mode for full screen and puts it back. Leaving full screen and destroying
// the window both call Leave; the destructor does it too.
class DisplayModeSwitch {
public:
    explicit DisplayModeSwitch(DisplayModeDevice& device) : device_(device) {}
    ~DisplayModeSwitch();
    DisplayModeSwitch(const DisplayModeSwitch&) = delete;
    DisplayModeSwitch& operator=(const DisplayModeSwitch&) = delete;

    // Sets the mode FullScreenMode asks for, trying the sibling depth and then, for a positive
    // value, a fallback size. Gives the mode set (to be stored back into FullScreenWidth,
    // FullScreenHeight and FullScreenDepth), or nothing when no mode could be set. Failing to open
    // the display shows kDirectDrawInitFailedText and throws.
    std::optional<DisplayMode> Enter(std::uint32_t fullScreenMode, const DisplayMode& custom);
    void Leave() noexcept;

    bool DisplayModeChanged() const { return changed_; }

private:
    bool Attempt(DisplayMode mode, DisplayMode& used);

    DisplayModeDevice& device_;
    bool open_ = false;
    bool changed_ = false;
};

} // namespace vt
