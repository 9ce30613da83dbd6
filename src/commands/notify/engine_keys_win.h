#pragma once

#include "commands/notify/engine_key.h"

#include <windows.h>

namespace vt {

// Engine keys sent to a window with SendMessage, marked as engine-made for the send.
class WindowEngineKeys : public EngineKeys {
public:
    explicit WindowEngineKeys(HWND window) : window_(window) {}
    void SendEngineKey(KeyMessage message, std::int32_t key) override;

private:
    HWND window_;
};

} // namespace vt
