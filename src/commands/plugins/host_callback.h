#pragma once

#include "commands/memory_file_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The codes of the host callback the plug-ins get with "WendrixInit".
enum HostCallbackCode : std::int32_t {
    kHostApplicationWindow = -1,
    kHostMainWindow = 0,
    kHostReserved = 1,
    kHostFullScreen = 2,
    kHostPlayerInterface = 3,
    kHostSetVariable = 4,       // p1 name, p2 value
    kHostGetVariable = 5,       // p1 where the value's block goes, p2 name
    kHostStoreFile = 101,       // p1 name, p2 zero-terminated content
    kHostReadFile = 102,        // p1 name, p2 buffer or 0
    kHostStoreBinaryFile = 103, // p1 name, p2 counted block
    kHostRenameFile = 104,      // p1 old name, p2 counted block with the new name, or 0 to delete
};

// What 104 answers when a pointer it was given cannot be read (ERROR_INVALID_PARAMETER).
inline constexpr std::int32_t kHostBadParameter = 87;

// The movie's variables as the plug-ins reach them: names and values in the ANSI code page, which is
// what a plug-in passes and expects back.
class PluginVariables {
public:
    virtual ~PluginVariables() = default;
    // nullopt when there is no player or it raised an error.
    virtual std::optional<std::string> GetVariable(std::string_view name) = 0;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
};

// The engine as the host callback reaches it.
class PluginHostServices {
public:
    virtual ~PluginHostServices() = default;
    virtual std::uintptr_t ApplicationWindow() = 0;
    virtual std::uintptr_t MainWindow() = 0;
    virtual bool IsFullScreen() = 0;
    // The player control's automation interface, not AddRef'd; 0 without a player.
    virtual std::uintptr_t PlayerInterface() = 0;
    virtual PluginVariables& Variables() = 0;
    virtual MemoryFileTable& MemoryFiles() = 0;
    // The movie's variables are the player's, which lives on the UI thread.
    virtual bool OnUiThread() = 0;
};

// The plug-in's memory, reached through the addresses it passes: nothing is read or written before the
// range has been found readable or writable.
class PluginMemory {
public:
    virtual ~PluginMemory() = default;
    virtual bool Readable(std::uintptr_t address, std::size_t count) = 0;
    virtual bool Writable(std::uintptr_t address, std::size_t count) = 0;
    // A fixed block of global memory that the plug-in frees with the system's global free; 0 when the
    // allocation fails.
    virtual std::uintptr_t AllocateGlobal(std::size_t size) = 0;
};

// The zero-terminated text at address; nullopt for address 0 or a text that runs into memory that
// cannot be read.
std::optional<std::string> ReadPluginText(PluginMemory& memory, std::uintptr_t address);
// A counted block: a 32-bit length, then that many bytes; nullopt when it cannot all be read.
std::optional<std::string> ReadPluginCountedBlock(PluginMemory& memory, std::uintptr_t address);

// The host callback's answer to one call. Codes the engine does not know answer 0; so do the movie's
// variables asked for off the UI thread, and calls whose pointers cannot be read (103 then answers 0
// rather than 1, and 104 answers kHostBadParameter). Never throws.
std::int32_t AnswerHostCallback(std::int32_t code, std::uintptr_t p1, std::uintptr_t p2,
                                PluginHostServices& host, PluginMemory& memory) noexcept;

} // namespace vt
