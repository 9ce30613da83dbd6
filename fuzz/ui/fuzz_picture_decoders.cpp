// Arbitrary bytes as a bitmap, a JPEG and an icon file: each decoder either gives a picture whose
// pixel count matches its size or nothing, and never reads outside the input.

#include "ui/picture_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// Small enough that a lying header cannot make one run take long.
constexpr std::uint64_t kFuzzMaxPixels = 1u << 20;

void Check(const std::optional<vt::ui::PixelImage>& image) {
    if (image && image->pixels.size() !=
                     static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(vt::ui::DecodeBmp(bytes, kFuzzMaxPixels));
    Check(vt::ui::DecodeJpeg(bytes, kFuzzMaxPixels));
    Check(vt::ui::DecodeIcon(bytes, kFuzzMaxPixels));
    (void)vt::ui::FirstIconEntry(bytes);
    return 0;
}
