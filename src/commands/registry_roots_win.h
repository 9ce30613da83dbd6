#pragma once

#include "commands/registry_roots.h"

namespace vt {

// The registry commands' keys in the system registry, through the single-byte functions.
// Keys are opened for reading, or for reading and writing (never with full access, so a movie that
// writes below the local machine without the right to do so is simply refused).
class Win32RegistryRoots : public RegistryRoots {
public:
    std::unique_ptr<RegValueKey> OpenKey(RegRoot root, std::string_view keyPath, Access access) override;
};

} // namespace vt
