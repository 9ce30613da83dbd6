#pragma once

// The engine as its own uninstaller: confirmation, the list's removals, the self-deleting batch file.

#include "engine/uninstall/uninstall_list.h"
#include "engine/uninstall/uninstall_texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// What the uninstaller needs of the system.
class UninstallSystem {
public:
    virtual ~UninstallSystem() = default;

    // A text value of the current user's key; nullopt when the key or the value is missing.
    virtual std::optional<std::string> ReadUserText(const std::string& keyPath,
                                                    const std::string& valueName) = 0;
    // The confirmation dialog; true when the answer is Yes.
    virtual bool Confirm(const UninstallTexts& texts) = 0;
    virtual void ShowCompletion(const UninstallTexts& texts) = 0;
    // The message of a failure that ends the uninstaller.
    virtual void ShowError(const std::string& message) = 0;

    virtual void CloseHandleNumber(std::uint32_t handle) = 0;
    // The list file's bytes; nullopt when it cannot be read.
    virtual std::optional<std::string> ReadListFile(const std::string& path) = 0;
    // Carries out one action; failures are the system's business and are not reported.
    virtual void Carry(const UninstallAction& action) = 0;

    // A new empty file with a unique name in folder, or nullopt.
    virtual std::optional<std::string> CreateTemporaryFile(const std::string& folder,
                                                           const std::string& prefix) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
    virtual bool WriteTextFile(const std::string& path, const std::string& bytes) = 0;
    // Clears a read-only mark, so a file can be deleted.
    virtual void MakeWritable(const std::string& path) = 0;
    virtual bool NtFamily() = 0;
    virtual void RemoveFolderAtRestart(const std::string& folder) = 0;
    virtual void StartHidden(const std::string& path) = 0;
};

// The exit codes of uninstall mode.
inline constexpr int kUninstallDone = 0;
inline constexpr int kUninstallListUnreadable = 1;

struct UninstallRequest {
    std::vector<std::string> params; // the command line's parameters, "/UNINSTALL" first
    std::string enginePath;          // the engine's own file, full path
};

// Runs uninstall mode to its end and gives the process's exit code.
int RunUninstall(const UninstallRequest& request, UninstallSystem& system);

// The message of a list file that cannot be read.
std::string UninstallListErrorMessage(const std::string& path);

} // namespace vt
