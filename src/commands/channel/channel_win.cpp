/*
 * Ties the channel to Win32: it registers the query message, stores files that arrive by
 * WM_COPYDATA and maps client rectangles to the screen.
 */
#include "commands/channel/channel_win.h"

#include "commands/channel/file_delivery.h"
#include "commands/channel/query_message.h"

#include <span>

namespace vt {

UINT QueryMessageId() {
    // Registered on the first call only; later calls return the same value, even a 0 from a
    // failure.
    static const UINT id = ::RegisterWindowMessageA(kQueryMessageName);
    return id;
}

std::optional<LRESULT> ReceiveCopyData(LPARAM lParam, MemoryFileTable& files) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != kFileDeliveryData) return std::nullopt;
    // A null pointer with a count of 0 passes on to ReadFileDelivery, which refuses blocks under 8
    // bytes.
    if (!data->lpData && data->cbData != 0) return 0;
    const std::span<const std::uint8_t> block(static_cast<const std::uint8_t*>(data->lpData), data->cbData);
    const std::optional<FileDelivery> delivery = ReadFileDelivery(block);
    if (!delivery) return 0;
    files.StoreMemoryFile(delivery->name, delivery->content);
    return 1;
}

Rect ClientRectOnScreen(HWND window, const Rect& client) {
    // Mapping both corners in one call lets Windows keep left below right in a mirrored window.
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    ::MapWindowPoints(window, nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace vt
