/*
 * Switches on the window settings for a sizeable skin without a frame, draws the skin's pictures
 * in memory as flat BMPs, and appends the items PackSkin makes of them to the request, so no
 * picture files are needed.
 */
#include "tests/win/robust/skinned_request.h"

#include "tools/pack/skin_pack.h"
#include "ui/picture_encode.h"
#include "ui/pixel_image.h"

namespace vt::e2e {

void WearSkin(PackRequest& request) {
    request.settings.SetByName("NoWindowFrame", 1);
    request.settings.SetByName("UseSkin", 1);
    request.settings.SetByName("SizeableBorder", 1);
    request.settings.SetByName("SizingWidth", 5);
    const auto picture = [](const char* name, int width, int height) {
        ui::PixelImage image(width, height, 0xFF336699);
        image.At(0, 0) = 0xFFFF00FF; // the key colour, cut from the region
        return SkinPicture{name, ui::EncodeBmp(image)};
    };
    SkinSource skin;
    skin.name = "robust.bsk";
    skin.border[1] = picture("corner_top.bmp", 30, 24);
    skin.border[2] = picture("corner_bottom.bmp", 20, 10);
    skin.border[3] = picture("edge_top.bmp", 16, 24);
    skin.border[4] = picture("edge_bottom.bmp", 16, 10);
    skin.border[5] = picture("side.bmp", 6, 12);
    // The same magenta as each picture's pixel at (0, 0), without its alpha byte; if the two
    // differ, that pixel no longer carries the key colour.
    skin.transparentColor = 0xFF00FF;
    skin.transparent = true;
    for (std::size_t slot = 0; slot < skin.buttons.size(); ++slot)
        skin.buttons[slot] = picture("button.bmp", 12, 12);
    for (SessionItem& item : PackSkin(skin)) request.items.push_back(std::move(item));
}

} // namespace vt::e2e
