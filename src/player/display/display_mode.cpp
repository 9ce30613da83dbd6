/*
 * Chooses a display mode from a FullScreenMode value and applies it through a device, with
 * retries. Enter opens the device, tries the requested mode, then substitutes; Leave undoes
 * whatever the two flags record, so it can run at any point and more than once.
 */
#include "player/display/display_mode.h"

#include "player/display/direct_draw_error.h"

namespace vt {

bool FullScreenChangesMode(std::uint32_t fullScreenMode) {
    return fullScreenMode != kFullScreenKeepsMode && fullScreenMode != kFullScreenKeepsModeToo;
}

DisplayMode RequestedDisplayMode(std::uint32_t fullScreenMode, const DisplayMode& custom) {
    const std::int32_t depth = (fullScreenMode & 0x80000000u) ? 16 : 0;
    // Dropping the top bit turns -1 into 0x7FFFFFFF, which selects the custom mode. 0x80000004
    // gives 640x480 at 16 bits.
    switch (fullScreenMode & 0x7FFFFFFFu) {
    case 1:
        return {320, 200, depth};
    case 2:
        return {320, 240, depth};
    case 3:
        return {512, 384, depth};
    case 4:
        return {640, 480, depth};
    case 5:
        return {800, 600, depth};
    case 6:
        return {1024, 768, depth};
    case 7:
        return {1280, 1024, depth};
    case 0x7FFFFFFFu:
        return custom;
    default:
        return {1600, 1200, depth};
    }
}

std::optional<std::int32_t> SiblingDepth(std::int32_t depth) {
    switch (depth) {
    case 24:
        return 32;
    case 32:
        return 24;
    case 16:
        return 15;
    case 15:
        return 16;
    default:
        break;
    }
    // The same depth comes back, so Attempt repeats an identical request.
    if (depth >= 17 && depth <= 23) return depth;
    return std::nullopt;
}

DisplayMode FallbackSize(const DisplayMode& mode) {
    DisplayMode next = mode;
    if (mode.width == 320 && mode.height == 240)
        next.height = 200;
    else if (mode.width == 320 && mode.height == 200)
        next.height = 240;
    else if (mode.width == 512 || mode.width == 800)
        next.width = 640, next.height = 480;
    else if (mode.width == 640)
        next.width = 512, next.height = 384;
    return next;
}

std::int32_t ReportedBitsPerPixel(bool mainWindowExists, std::int32_t fullScreenMode,
                                  std::int32_t fullScreenDepth) {
    if (!mainWindowExists) return 32;
    if (fullScreenMode == -1) return fullScreenDepth;
    return fullScreenMode < 0 ? 16 : 32;
}

DisplayModeSwitch::~DisplayModeSwitch() {
    Leave();
}

bool DisplayModeSwitch::Attempt(DisplayMode mode, DisplayMode& used) {
    if (device_.SetMode(mode)) {
        used = mode;
        return true;
    }
    const auto sibling = SiblingDepth(mode.depth);
    if (!sibling) return false;
    mode.depth = *sibling;
    if (!device_.SetMode(mode)) return false;
    used = mode;
    return true;
}

std::optional<DisplayMode> DisplayModeSwitch::Enter(std::uint32_t fullScreenMode, const DisplayMode& custom) {
    Leave();
    DisplayMode mode = RequestedDisplayMode(fullScreenMode, custom);
    try {
        device_.Open();
        open_ = true;
        // Resolved before the first attempt, because SiblingDepth has no partner for 0.
        if (mode.depth == 0) mode.depth = device_.CurrentDepth();
    } catch (const EDelphiDirectDrawError&) {
        device_.Close();
        open_ = false;
        device_.ShowMessage(kDirectDrawInitFailedText);
        throw;
    }
    DisplayMode used;
    bool ok = Attempt(mode, used);
    const bool positive = fullScreenMode != 0 && (fullScreenMode & 0x80000000u) == 0;
    // The original depth is kept: 800x600x32 is tried at 32 and 24, then 640x480 at 32 and 24.
    // Sizes without a substitute, such as 1024x768, are simply tried again.
    if (!ok && positive) ok = Attempt(FallbackSize(mode), used);
    if (!ok) {
        device_.Close();
        open_ = false;
        return std::nullopt;
    }
    changed_ = true;
    return used;
}

void DisplayModeSwitch::Leave() noexcept {
    // The mode is restored while the device is still open; clearing each flag makes a second call
    // do nothing.
    if (changed_) {
        try {
            device_.RestoreMode();
        } catch (...) {
            // The display is being given back; nothing more can be done about a refusal here.
        }
        changed_ = false;
    }
    if (open_) {
        device_.Close();
        open_ = false;
    }
}

} // namespace vt
