/*
 * Works out, in integer arithmetic, the percentage and widths that show extraction progress.
 */
#include "session/extract_progress.h"

#include <algorithm>

namespace vt {

int ShownFilePercent(std::uint64_t currentFileSize, int percentage) {
    return currentFileSize <= kSmallItemSize ? 100 : percentage;
}

ProgressLayout LayoutProgressMessage(int labelWidth, int barWidth, int labelLeft) {
    const int w = std::max(labelWidth, barWidth);
    return {2 * labelLeft + w, w, w};
}

int FileProgressPanelWidth(int percentage, int messageWidth) {
    const std::int64_t p = std::clamp(percentage, 0, 100);
    // Adding 50 rounds to nearest: 33 percent of 250 is (8250 + 50) / 100 = 83.
    return static_cast<int>((p * messageWidth + 50) / 100);
}

} // namespace vt
