#pragma once

#include "config/registry_store.h"

#include <windows.h>

namespace vt {

// The registry below one root key of the system, through advapi32. Names are single-byte (ANSI) text.
class Win32RegistryStore : public RegistryStore {
public:
    explicit Win32RegistryStore(HKEY root = HKEY_CURRENT_USER) : root_(root) {}

    std::unique_ptr<RegistryKey> Open(std::string_view path, OpenMode mode) override;

private:
    HKEY root_;
};

} // namespace vt
