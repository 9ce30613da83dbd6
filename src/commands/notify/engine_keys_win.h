#pragma once

#include "commands/notify/engine_key.h"

#include <windows.h>

namespace vt {

// Engine keys sent to a window with SendMessage, marked as engine-made for the send.
class WindowEngineKeys : public EngineKeys {
public:
    explicit WindowEngineKeys(HWND window) : window_(window) {}
    void SendEngineKey(KeyMessage message, std::int32_t key) override { Send(message, key, 0); }
    // The same with the key message's flags, for keys that stand for a real key press (the Print
    // Screen key of the hot keys).
    void Send(KeyMessage message, std::int32_t key, LPARAM flags);

private:
    HWND window_;
};

} // namespace vt
