// Arbitrary bytes as a border scheme: the reader ends in its own errors, never reads past the input
// or allocates what a lying count asks for, and every picture it reads decodes or comes out empty.

#include "window/skin/border_scheme.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vt::ByteViewStream in(data, size);
    vt::BorderScheme scheme;
    try {
        vt::ReadBorderScheme(in, scheme);
    } catch (const vt::SchemeFormatError&) {
    } catch (const vt::StreamError&) {
    }
    for (const auto& picture : scheme.pictures)
        if (picture) (void)vt::LoadSchemePicture(*picture);
    return 0;
}
