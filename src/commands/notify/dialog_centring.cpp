/*
 * Detects a changed window count on alternate timer ticks and computes the corner that centres a
 * dialog.
 */
#include "commands/notify/dialog_centring.h"

namespace vt {

bool DialogCheckSchedule::Tick(const std::function<std::size_t()>& countWindows) {
    odd_ = !odd_;
    if (odd_) return false;
    const std::size_t count = countWindows ? countWindows() : 0;
    if (count == seen_) return false;
    seen_ = count;
    return true;
}

Point CentredOn(const Rect& screen, Size size) {
    const auto middle = [](std::int32_t low, std::int32_t high, std::int32_t extent) {
        // The sum is 64-bit so that large coordinates cannot overflow; 0 to 1920 with extent 401
        // gives 960 - 200 = 760.
        return static_cast<std::int32_t>((static_cast<std::int64_t>(low) + high) / 2 - extent / 2);
    };
    return {middle(screen.left, screen.right, size.width), middle(screen.top, screen.bottom, size.height)};
}

} // namespace vt
