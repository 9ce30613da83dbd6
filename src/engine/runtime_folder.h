#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

// The runtime folder could not be made; the message is "Can't create dir " + path.
class RuntimeFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// tempDir (with or without its trailing "\") + "Wdx_Rt", followed by the number unless it is 0.
std::string RuntimeFolderPath(std::string_view tempDir, int number);
// "_WDX_RT", followed by the number unless it is 0; names the per-run shared objects.
std::string RuntimeMarkerName(int number);
// The name of the mutex that marks a runtime folder in use: its path with every "\" made "/".
std::string RuntimeMutexName(std::string_view folderPath);

// What choosing the runtime folder needs from the system.
class RuntimeFolderSystem {
public:
    virtual ~RuntimeFolderSystem() = default;

    enum class CreateResult { Created, AlreadyExists, Failed };
    virtual CreateResult CreateFolder(const std::string& path) = 0;
    // Whether what is at path is an ordinary folder: no file, and no link, junction or other reparse
    // point, which would lead somewhere else.
    virtual bool IsPlainFolder(const std::string& path) = 0;
    // Creates and keeps the mutex of that name; false, keeping nothing, when it exists already.
    virtual bool ClaimMutex(const std::string& name) = 0;
    // Lets go of a mutex claimed for a folder that is not taken after all.
    virtual void ReleaseMutex(const std::string& name) = 0;
    // Whether every file in the folder, at any depth, can be opened for exclusive reading and writing,
    // and nothing in it leads outside it (a link or junction makes the folder no stale one to delete).
    virtual bool AllFilesFree(const std::string& path) = 0;
    // Deletes the folder with everything in it; false when that failed.
    virtual bool DeleteFolder(const std::string& path) = 0;
};

struct RuntimeFolder {
    std::string path; // without trailing "\"
    int number = 0;
    std::string Dir() const { return path + "\\"; }
    std::string MarkerName() const { return RuntimeMarkerName(number); }
    std::string MutexName() const { return RuntimeMutexName(path); }
};

// Creates the runtime folder: "Wdx_Rt", else "Wdx_Rt1", "Wdx_Rt2", ... A folder whose mutex another copy
// holds is skipped; a stale one (no mutex, no file in use) is deleted and made again; one with a file in
// use is left alone, and so is anything in a folder's place that is no plain folder (a file, a link or
// a junction to another folder): it is never followed or deleted, the next number is taken. The folder's
// mutex is claimed before the folder is looked at and stays claimed for the folder returned, so two copies
// starting at once cannot take the same folder. Throws RuntimeFolderError when a folder cannot be created for
// another reason than that it exists.
RuntimeFolder CreateRuntimeFolder(RuntimeFolderSystem& system, std::string_view tempDir);

} // namespace vt
