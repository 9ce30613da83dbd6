// Arbitrary bytes as a skin: header, scheme and the twelve button entries are read as the engine
// reads them, each entry's picture decoded by its class name; nothing may fault.

#include "window/skin/button_stream.h"
#include "window/skin/skin_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vt::ByteViewStream in(data, size);
    try {
        const vt::SkinFileHeader header = vt::ReadSkinFileHeader(in);
        vt::BorderScheme scheme;
        try {
            vt::ReadBorderScheme(in, scheme);
        } catch (const vt::StreamError&) {
        } catch (const vt::SchemeFormatError&) {
        }
        in.Seek(header.EntriesStart(), vt::SeekOrigin::Begin);
        for (const vt::SkinButtonEntry& entry : vt::ReadSkinButtonEntries(in))
            if (!entry.className.empty() && !entry.readFailed)
                (void)vt::LoadButtonPicture(entry.className, entry.data);
    } catch (const vt::SchemeFormatError&) {
    } catch (const vt::StreamError&) {
    }
    return 0;
}
