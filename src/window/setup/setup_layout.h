#pragma once

#include "base/geometry.h"
#include "window/setup/setup_boxes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vt {

// Where the setup dialog's parts go in its client area: the about text under the header, a separator
// line, then the visible boxes two to a row, their labels beside them, spread over the dialog's height.

inline constexpr std::int32_t kSetupBoxWidth = 16;
inline constexpr std::int32_t kSetupBoxHeight = 17;
inline constexpr std::int32_t kSetupMinClientWidth = 338;

struct SetupLayoutInputs {
    Size client;
    Rect icon;       // as designed
    Point aboutText; // the about text's top-left corner, as designed
    // The height a text takes when wrapped at a width: a box's label, or the about text (nullopt).
    std::function<std::int32_t(std::optional<SetupBox> text, std::int32_t width)> textHeight;
    std::array<bool, kSetupBoxCount> visible{};
};

struct SetupLayout {
    Rect aboutText;
    Rect separator;
    std::array<Rect, kSetupBoxCount> boxes{};  // for visible boxes only
    std::array<Rect, kSetupBoxCount> labels{}; // for visible boxes only
    std::int32_t rowGap = 10;
    // The least client height that shows every row; set when more than two boxes are visible.
    std::optional<std::int32_t> minClientHeight;
};

// Four passes over the placement; the first one, with more than two boxes visible, sets the row gap
// that spreads the rows over the client height and the dialog's least client height.
SetupLayout LayOutSetupDialog(const SetupLayoutInputs& inputs);

// The client size the dialog takes when it shows: at least the least height and 338 wide.
Size ShownSetupClientSize(Size client, std::optional<std::int32_t> minClientHeight);

} // namespace vt
