// Arbitrary bytes as a button picture item: a class name and the picture it names.

#include "window/skin/button_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vt::ByteViewStream item(data, size);
    try {
        const vt::ButtonStreamContent content = vt::ReadButtonStream(item);
        (void)vt::LoadButtonPicture(content.className, content.data);
    } catch (const vt::StreamError&) {
    }
    return 0;
}
