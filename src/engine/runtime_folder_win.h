#pragma once

#include "engine/runtime_folder.h"
#include "win32/unique_handle.h"

#include <map>
#include <string>

namespace vt {

// The runtime folder's system side on Win32: folders through the file system and the shell's delete
// operation, the in-use marks through named mutexes. Paths and names are ANSI text.
class Win32RuntimeFolderSystem : public RuntimeFolderSystem {
public:
    CreateResult CreateFolder(const std::string& path) override;
    bool IsPlainFolder(const std::string& path) override;
    bool ClaimMutex(const std::string& name) override;
    void ReleaseMutex(const std::string& name) override;
    bool AllFilesFree(const std::string& path) override;
    bool DeleteFolder(const std::string& path) override;

    // Hands over the mutex claimed under that name; empty when none is held.
    win32::UniqueHandle TakeMutex(const std::string& name);

private:
    std::map<std::string, win32::UniqueHandle> mutexes_;
};

// The system's temporary folder with its trailing "\".
std::string SystemTempFolder();

// Creates path and every missing parent; a folder that exists is no failure. False on failure.
bool CreateFolderWithParents(const std::string& path);

} // namespace vt
