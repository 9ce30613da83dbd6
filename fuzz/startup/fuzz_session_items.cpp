// Item tags and names from anywhere: the main pass either refuses the item with a SessionItemError or
// puts it inside the runtime folder.

#include "session/session_items.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool HasParentStep(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto cut = input.find('\0');
    std::string_view tag = input.substr(0, cut);
    std::string_view name = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    const std::string runtime = "C:\\Temp\\Wdx_Rt\\";
    vt::SessionItems items;
    vt::ExtractContext context{vt::ExtractMode::MainPass, runtime, "C:\\Temp\\", true};
    try {
        vt::ExtractDecision d = items.OnExtractFile(context, tag, name, runtime);
        if (!d.ignore && d.extractToStream == nullptr) {
            const std::string path = d.directory + d.fileName;
            if (path.compare(0, runtime.size(), runtime) != 0 || HasParentStep(path.substr(runtime.size())) ||
                d.fileName.find_first_of("\\/:") != std::string::npos)
                std::abort();
        }
        for (const auto& folder : vt::TagFolderRemovalOrder(runtime, items.CreatedSubfolders))
            if (folder.compare(0, runtime.size(), runtime) != 0 || HasParentStep(folder)) std::abort();
    } catch (const vt::SessionItemError&) {
    }
    return 0;
}
