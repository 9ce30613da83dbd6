/*
 * Picks a folder under the temp directory that no running copy holds and creates it, trying
 * numbered names in turn. A number gives the folder path and the path gives the mutex name, so
 * claiming the mutex reserves exactly that folder. All system access goes through the
 * RuntimeFolderSystem passed in.
 */
#include "engine/runtime_folder.h"

namespace vt {
namespace {

// Far more copies than any machine runs; past this the folders are taken to be unusable.
constexpr int kMaxFolderNumber = 10000;

} // namespace

std::string RuntimeFolderPath(std::string_view tempDir, int number) {
    std::string path(tempDir);
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += "Wdx_Rt";
    if (number != 0) path += std::to_string(number);
    return path;
}

std::string RuntimeMarkerName(int number) {
    return number == 0 ? "_WDX_RT" : "_WDX_RT" + std::to_string(number);
}

std::string RuntimeMutexName(std::string_view folderPath) {
    std::string name(folderPath);
    // A backslash has a meaning of its own in names of kernel objects, so a path cannot serve
    // unchanged.
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

RuntimeFolder CreateRuntimeFolder(RuntimeFolderSystem& system, std::string_view tempDir) {
    using Result = RuntimeFolderSystem::CreateResult;
    for (int number = 0; number <= kMaxFolderNumber; ++number) {
        const std::string path = RuntimeFolderPath(tempDir, number);
        const std::string mutex = RuntimeMutexName(path);
        if (!system.ClaimMutex(mutex)) continue; // a running copy uses this folder

        Result result = system.CreateFolder(path);
        // If a check or the delete fails, the result stays AlreadyExists, and the loop releases
        // the mutex and moves on.
        if (result == Result::AlreadyExists && system.IsPlainFolder(path) && system.AllFilesFree(path) &&
            system.DeleteFolder(path))
            result = system.CreateFolder(path);
        if (result == Result::Created) return {path, number};
        system.ReleaseMutex(mutex);
        if (result == Result::Failed) throw RuntimeFolderError("Can't create dir " + path);
    }
    throw RuntimeFolderError("Can't create dir " + RuntimeFolderPath(tempDir, kMaxFolderNumber));
}

} // namespace vt
