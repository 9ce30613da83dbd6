/*
 * Opens the named shared memory block for reading, maps it and copies both names out before view
 * and handle are released. When the block cannot be opened or mapped both names come back empty,
 * and ParseDdeRequest then accepts nothing.
 */
#include "commands/programs/dde_names_win.h"

#include "player/hookbridge/shared_block_layout.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <windows.h>

namespace vt {
namespace {

struct ViewUnmapper {
    const void* view;
    ~ViewUnmapper() {
        if (view) ::UnmapViewOfFile(view);
    }
};

} // namespace

DdeNames ReadPublishedDdeNames(std::string_view runtimeMarkerName) {
    const std::wstring name = win32::AnsiToWide(shared_block::MappingName(runtimeMarkerName));
    const win32::UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
    if (!mapping) return {};
    // Declared after the mapping, so it is destroyed first: the view goes before its handle
    // closes.
    const ViewUnmapper view{::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, shared_block::kViewSize)};
    if (!view.view) return {};
    return DdeNamesFromSharedBlock(
        std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(view.view), shared_block::kViewSize));
}

} // namespace vt
