#pragma once

#include <cstdint>

namespace vt {

// The two key messages the engine sends itself, by their system numbers.
enum class KeyMessage : std::uint32_t { Down = 0x0100, Up = 0x0101 };

// Whether a key the engine made is being sent to the main window right now. Process-wide: the input
// forwarding lets such keys through to the movie whatever the keyboard preference says.
bool EngineKeyBeingSent() noexcept;

// Marks keys as engine-made for as long as it lives, and puts the mark back as it found it, so a
// send inside a send keeps it set.
class EngineKeyScope {
public:
    EngineKeyScope() noexcept;
    ~EngineKeyScope();
    EngineKeyScope(const EngineKeyScope&) = delete;
    EngineKeyScope& operator=(const EngineKeyScope&) = delete;

private:
    bool previous_;
};

// A key press or release sent synchronously to the main window as engine-made (wParam the key,
// lParam 0).
class EngineKeys {
public:
    virtual ~EngineKeys() = default;
    virtual void SendEngineKey(KeyMessage message, std::int32_t key) = 0;
};

// The main window's private "repeat the key" message: only while an engine key is being sent, the
// key goes again as a press and a release. At any other time the message is ignored, so another
// process cannot type into the movie through it.
void RepeatEngineKey(EngineKeys& keys, std::int32_t key);

} // namespace vt
