/*
 * Answers with the signature or one edge of the player's rectangle; lParam 3 gives bottom, and
 * lParam bits above 7 are ignored.
 */
#include "commands/channel/query_message.h"

namespace vt {

std::int32_t AnswerQueryMessage(std::uintptr_t wParam, std::intptr_t lParam, const Rect& playerArea) {
    if (wParam == 0) return kEngineSignature;
    if (wParam != 1) return -1;
    const auto bits = static_cast<std::uintptr_t>(lParam);
    const bool bottomRight = (bits & 1) != 0;
    switch (bits & 0xFE) {
    case 0:
        return bottomRight ? playerArea.right : playerArea.left;
    case 2:
        return bottomRight ? playerArea.bottom : playerArea.top;
    default:
        return -1;
    }
}

} // namespace vt
