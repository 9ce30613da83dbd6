// Item tags and names from anywhere: the main pass either refuses the item with a SessionItemError or
// puts it inside the runtime folder.

#include "session/session_items.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Whether path, with "\\" or "/" between folders, lies in root (or is root itself, unless strictly)
// once "." and ".." are resolved.
bool StaysIn(const std::string& path, const std::string& root, bool strictly) {
    auto normal = [](std::string text) {
        for (char& c : text)
            if (c == '\\') c = '/';
        std::string resolved = std::filesystem::path(text).lexically_normal().string();
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        return resolved;
    };
    const std::string base = normal(root);
    const std::string resolved = normal(path);
    if (resolved.compare(0, base.size(), base) != 0) return false;
    return !strictly || resolved.size() > base.size();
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
            if (!StaysIn(path, runtime, true) || d.fileName.find_first_of("\\/:") != std::string::npos)
                std::abort();
        }
        for (const auto& folder : vt::TagFolderRemovalOrder(runtime, items.CreatedSubfolders))
            if (!StaysIn(folder, runtime, false)) std::abort();
    } catch (const vt::SessionItemError&) {
    }
    return 0;
}
