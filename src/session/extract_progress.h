#pragma once

#include <cstdint>

namespace vt {

// Items up to this size show their per-item progress full at once.
inline constexpr std::uint64_t kSmallItemSize = 500000;

// The per-item percentage the progress window shows for an item of that size at the reader's percentage.
int ShownFilePercent(std::uint64_t currentFileSize, int percentage);

// The progress window's widths for one message: W is the larger of the label's and the bar's width.
struct ProgressLayout {
    int clientWidth = 0; // 2 x the label's left margin + W
    int barWidth = 0;    // W
    int panelWidth = 0;  // W: the whole message in the normal colour
};
ProgressLayout LayoutProgressMessage(int labelWidth, int barWidth, int labelLeft);

// The width of the panel that shows the current item's progress: p x W / 100, rounded, within 0..W.
int FileProgressPanelWidth(int percentage, int messageWidth);

} // namespace vt
