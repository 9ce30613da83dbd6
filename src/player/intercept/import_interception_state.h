#pragma once

#include "commands/command_state.h"
#include "commands/memory_file_table.h"
#include "commands/path_macros.h"
#include "config/engine_settings.h"
#include "player/intercept/player_menu.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace vt {

// The set of virtual-key codes the main window has seen down. The main window fills it on its own
// thread; the player's key-state calls read it from any thread.
class KeysDown {
public:
    static constexpr unsigned kKeys = 256;

    void Press(unsigned key) { Set(key, true); }
    void Release(unsigned key) { Set(key, false); }
    bool IsDown(unsigned key) const { return key < kKeys && keys_[key].load(std::memory_order_relaxed); }
    void Clear() {
        for (auto& key : keys_) key.store(false, std::memory_order_relaxed);
    }

private:
    void Set(unsigned key, bool down) {
        if (key < kKeys) keys_[key].store(down, std::memory_order_relaxed);
    }
    std::array<std::atomic<bool>, kKeys> keys_{};
};

// Everything the replacements of the player's system calls need from the engine. The engine fills it
// in at start, before the redirection is installed, and empties it before it destroys what it points
// to; a replacement that finds a part missing hands its call to the system function.
class InterceptionState {
public:
    void SetMemoryFiles(MemoryFileTable* files) { files_.store(files); }
    MemoryFileTable* MemoryFiles() const { return files_.load(); }
    void SetPathMacros(PathMacros* macros) { macros_.store(macros); }
    PathMacros* Macros() const { return macros_.load(); }
    void SetSettings(const EngineSettings* settings) { settings_.store(settings); }
    const EngineSettings* Settings() const { return settings_.load(); }

    // While set, every buffer the player writes to the wave device is silenced first.
    void SetSoundMuted(bool muted) { soundMuted_.store(muted); }
    bool SoundMuted() const { return soundMuted_.load(); }

    // While a custom cursor is in use the player cannot change the cursor.
    void SetCustomCursorPath(std::string path);
    std::string CustomCursorPath() const;
    bool HasCustomCursor() const { return hasCustomCursor_.load(); }

    // The main window (a window handle value): the target of the engine's menu commands and the
    // condition of the key-state answers.
    void SetMainWindow(std::uintptr_t window) { mainWindow_.store(window); }
    std::uintptr_t MainWindow() const { return mainWindow_.load(); }

    // What the engine's menu items show right now; all zero when not set.
    void SetMenuStateSource(std::function<EngineMenuState()> source);
    EngineMenuState MenuState() const;
    // Runs the action of an extra line (ids 41000 upward) chosen in the player's menu.
    void SetExtraLineHandler(std::function<void(std::uint32_t)> handler);
    void RunExtraLine(std::uint32_t id) const;

    // The commands' state, whose full-screen mode and depth (they change at run time) answer the
    // player's question about the screen's depth. The player asks while it draws, on the thread that
    // runs the commands.
    void SetCommandState(const CommandState* state) { commandState_.store(state); }
    const CommandState* Commands() const { return commandState_.load(); }

    KeysDown& Keys() { return keys_; }
    const KeysDown& Keys() const { return keys_; }

private:
    std::atomic<MemoryFileTable*> files_{nullptr};
    std::atomic<PathMacros*> macros_{nullptr};
    std::atomic<const EngineSettings*> settings_{nullptr};
    std::atomic<bool> soundMuted_{false};
    std::atomic<bool> hasCustomCursor_{false};
    std::atomic<std::uintptr_t> mainWindow_{0};
    std::atomic<const CommandState*> commandState_{nullptr};
    mutable std::mutex lock_; // the texts and callbacks below
    std::string cursorPath_;
    std::function<EngineMenuState()> menuState_;
    std::function<void(std::uint32_t)> extraLineHandler_;
    KeysDown keys_;
};

// The one state of the process: the replacements are plain functions and cannot carry their own.
InterceptionState& Interception();

} // namespace vt
