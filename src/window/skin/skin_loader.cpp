/*
 * Dispatches on the extension to load a border scheme or a full skin; in a skin the scheme loads
 * first, so if that throws, the button slots stay unchanged.
 */
#include "window/skin/skin_loader.h"

#include "window/skin/skin_buttons.h"
#include "window/skin/skin_file.h"

namespace vt {

void LoadSkin(TRVMFormEdge& edge, ButtonSlots& slots, Stream& stream, std::string_view extension) {
    if (extension == ".bsc") {
        edge.LoadScheme(stream);
    } else if (extension == ".bsk") {
        const SkinFileHeader header = ReadSkinFileHeader(stream);
        edge.LoadScheme(stream);
        stream.Seek(header.EntriesStart(), SeekOrigin::Begin);
        ApplySkinButtonEntries(ReadSkinButtonEntries(stream), slots);
    }
}

} // namespace vt
