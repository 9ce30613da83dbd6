/*
 * Turns a picture into a GDI region by packing each batch of pixel runs into region data, making a
 * partial region of it and merging that into the result the caller receives.
 */
#include "window/skin/picture_region_win.h"

#include "player/render/region_from_alpha.h"
#include "window/skin/region_runs.h"

#include <stdexcept>
#include <vector>

namespace vt {

ui::UniqueRegion RegionFromPicture(const ui::PixelImage& picture, const TransparentRanges& transparent) {
    // CombineRgn needs an existing destination region, so the union starts from an empty one.
    ui::UniqueRegion result(::CreateRectRgn(0, 0, 0, 0));
    if (!result) throw std::runtime_error("cannot create a region");
    std::vector<Rect> rects;
    std::vector<std::uint8_t> data;
    ForEachRegionBatch(picture, transparent, [&](std::span<const Rect> batch, const Rect&) {
        rects.assign(batch.begin(), batch.end());
        BuildRegionData(rects, data);
        ui::UniqueRegion part(::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                                reinterpret_cast<const RGNDATA*>(data.data())));
        if (!part || ::CombineRgn(result.Get(), result.Get(), part.Get(), RGN_OR) == ERROR)
            throw std::runtime_error("cannot create a region");
    });
    return result;
}

} // namespace vt
