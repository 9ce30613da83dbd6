// Manifest text from anywhere: the loader may only ever answer with a PackError.

#include "tools/pack/manifest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    // Paths in the manifest are opened; keep the fuzzer away from the system's special files.
    if (json.find("/proc") != json.npos || json.find("/sys") != json.npos || json.find("/dev") != json.npos ||
        json.find('/') == 0)
        return 0;
    try {
        vt::ParseManifest(json, "fuzz.json", "/nonexistent-vt-fuzz", "/nonexistent-vt-fuzz");
    } catch (const vt::PackError&) {
    }
    return 0;
}
