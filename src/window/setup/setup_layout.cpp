/*
 * Computes the dialog's rectangles from the client size, the icon, the text heights and the
 * visible boxes, without touching a window. The about text and the separator are placed once; the
 * box rows are placed in repeated passes, because the row gap depends on where the last row ends
 * with the initial gap.
 */
#include "window/setup/setup_layout.h"

#include <algorithm>
#include <cstdlib>

namespace vt {
namespace {

constexpr std::int32_t kMargin = 10;
constexpr std::int32_t kSeparatorLeft = 6;
constexpr std::int32_t kFirstRowOffset = 16;
constexpr std::int32_t kLabelOffsetX = 16;
constexpr std::int32_t kLabelOffsetY = 2;
constexpr std::int32_t kLabelWidthReduction = 40;
constexpr std::int32_t kBottomSpace = 30;
constexpr std::int32_t kInitialRowGap = 10;
constexpr int kPasses = 4;

// numerator / denominator rounded to the nearest whole number, halves to the even one.
std::int32_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    // Division truncates toward zero, so a negative remainder is moved up to make the quotient a
    // floor. -5 / 2 becomes -3 with remainder 1, a tie, and the odd -3 goes up to -2; 5 / 2 stays
    // 2.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    if (remainder * 2 > denominator || (remainder * 2 == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<std::int32_t>(quotient);
}

} // namespace

SetupLayout LayOutSetupDialog(const SetupLayoutInputs& in) {
    SetupLayout layout;
    // Without a measuring function every text counts as 0 high.
    const auto height = [&](std::optional<SetupBox> text, std::int32_t width) {
        return in.textHeight ? std::max<std::int32_t>(0, in.textHeight(text, width)) : 0;
    };
    // At a client width of 338 the column is 159 wide, the right one starts at 169 and a label
    // gets 119.
    const std::int32_t column = RoundedQuotient(in.client.width, 2) - kMargin;
    const std::int32_t rightColumn = kMargin + column;
    const std::int32_t labelWidth = std::max<std::int32_t>(0, column - kLabelWidthReduction);

    const std::int32_t aboutWidth = std::max<std::int32_t>(0, in.client.width - kMargin - in.aboutText.x);
    layout.aboutText = {in.aboutText.x, in.aboutText.y, in.aboutText.x + aboutWidth,
                        in.aboutText.y + height(std::nullopt, aboutWidth)};
    const std::int32_t separatorTop = std::max(layout.aboutText.bottom, in.icon.bottom) + kMargin;
    layout.separator = {kSeparatorLeft, separatorTop,
                        kSeparatorLeft + std::max<std::int32_t>(0, in.client.width - 2 * kMargin + 8),
                        separatorTop + 1};

    const auto visibleCount = std::count(in.visible.begin(), in.visible.end(), true);
    std::int32_t gap = kInitialRowGap;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::int32_t rowTop = separatorTop + kFirstRowOffset;
        std::optional<std::int32_t> lowest;
        int placed = 0;
        for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
            if (!in.visible[i]) continue;
            const bool leftColumn = placed % 2 == 0;
            // A new row starts below the lowest label so far, so a long label in either column
            // pushes the later rows down.
            if (leftColumn && placed > 0) rowTop = lowest.value_or(rowTop) + gap;
            ++placed;
            const std::int32_t x = leftColumn ? kMargin : rightColumn;
            layout.boxes[i] = {x, rowTop, x + kSetupBoxWidth, rowTop + kSetupBoxHeight};
            const std::int32_t labelLeft = x + kLabelOffsetX;
            const std::int32_t labelTop = rowTop + kLabelOffsetY;
            layout.labels[i] = {labelLeft, labelTop, labelLeft + labelWidth,
                                labelTop + height(static_cast<SetupBox>(i), labelWidth)};
            lowest = std::max(lowest.value_or(layout.labels[i].bottom), layout.labels[i].bottom);
        }
        // Only the first pass measures with the initial gap. With nine boxes, a lowest label at
        // 300 and a client height of 400, 70 spare pixels over 4 give 17.5, rounded to 18, and the
        // gap becomes 28. A client that is too short makes the quotient negative and the gap
        // smaller than 10.
        if (pass == 0 && visibleCount > 2 && lowest) {
            gap = RoundedQuotient(static_cast<std::int64_t>(in.client.height) - *lowest - kBottomSpace,
                                  visibleCount / 2) +
                  kInitialRowGap;
            layout.minClientHeight = *lowest + kBottomSpace;
        }
    }
    layout.rowGap = gap;
    return layout;
}

Size ShownSetupClientSize(Size client, std::optional<std::int32_t> minClientHeight) {
    // Sizes are only raised; with no least height the client height stays as it is.
    if (minClientHeight && client.height < *minClientHeight) client.height = *minClientHeight;
    if (client.width < kSetupMinClientWidth) client.width = kSetupMinClientWidth;
    return client;
}

} // namespace vt
