/*
 * Turns the mode setting into a choice of folder; only mode 0 depends on the scan's result, so
 * other modes can skip the scan.
 */
#include "engine/initial_dir.h"

namespace vt {

bool InitialDirNeedsScan(std::int32_t InitialDirMode) {
    return InitialDirMode == 0;
}

InitialDirSource ChooseInitialDir(std::int32_t InitialDirMode, bool hasExtraFiles) {
    switch (InitialDirMode) {
    case 0:
        return hasExtraFiles ? InitialDirSource::RuntimeFolder : InitialDirSource::CurrentDirectory;
    case 1:
        return InitialDirSource::RuntimeFolder;
    default:
        return InitialDirSource::CurrentDirectory;
    }
}

} // namespace vt
