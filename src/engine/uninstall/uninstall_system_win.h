#pragma once

#include "engine/uninstall/uninstall_run.h"

#include <string>

namespace vt {

// The uninstaller's system: the current user's registry, message boxes with the product's button
// captions, the file system, ini files and the registry through the single-byte functions.
class Win32UninstallSystem : public UninstallSystem {
public:
    std::optional<std::string> ReadUserText(const std::string& keyPath,
                                            const std::string& valueName) override;
    bool Confirm(const UninstallTexts& texts) override;
    void ShowCompletion(const UninstallTexts& texts) override;
    void ShowError(const std::string& message) override;
    void CloseHandleNumber(std::uint32_t handle) override;
    std::optional<std::string> ReadListFile(const std::string& path) override;
    void Carry(const UninstallAction& action) override;
    std::optional<std::string> CreateTemporaryFile(const std::string& folder,
                                                   const std::string& prefix) override;
    void RemoveFile(const std::string& path) override;
    bool WriteTextFile(const std::string& path, const std::string& bytes) override;
    void MakeWritable(const std::string& path) override;
    bool NtFamily() override;
    void RemoveFolderAtRestart(const std::string& folder) override;
    void StartHidden(const std::string& path) override;
};

} // namespace vt
