#pragma once

#include "commands/path_macros.h"

#include <mutex>
#include <string>

namespace vt {

// The path macros' folders from the system: the shell's special folders, the engine's own file and
// the drives. The per-run folder is made by start-up, which hands it over with SetRuntimeFolder.
class Win32MacroFolders : public MacroFolderSource {
public:
    std::string ExecutablePath() override;
    std::string DocumentsFolder() override;
    std::string AppDataFolder() override;
    std::string RuntimeFolder() override;
    std::string FirstCdromDrive() override;

    void SetRuntimeFolder(std::string folder);

private:
    std::mutex lock_;
    std::string runtimeFolder_;
};

} // namespace vt
