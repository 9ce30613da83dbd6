#pragma once

// Packing a skin: border pictures and caption-button pictures, given as ordinary picture files,
// become the session items the engine reads its skin from.

#include "session/session_writer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// A picture file as the manifest names it.
struct SkinPicture {
    std::string fileName; // for messages and item names
    std::vector<std::uint8_t> bytes;
};

struct SkinSource {
    // The scheme item's file name; its lower-case extension chooses the layout: ".bsc" (the border
    // only; the buttons become items of their own) or ".bsk" (border and buttons in one file).
    std::string name = "skin.bsk";
    // Background, top corner, bottom corner, top edge, bottom edge, side: bitmaps or JPEG.
    std::array<std::optional<SkinPicture>, 6> border;
    std::uint32_t transparentColor = 0; // Windows colour values (0x00BBGGRR)
    std::uint32_t tolerance = 0;
    bool transparent = false;
    // Caption-button slots 0 to 11: bitmaps, JPEG or icons.
    std::array<std::optional<SkinPicture>, 12> buttons;
};

// The slot of a button name ("minimize", "closeHover", ...) or number ("0" to "11"); nothing for
// another text.
std::optional<std::size_t> SkinButtonSlot(const std::string& key);

// The items: the scheme tagged ":FrameScheme:" and, for a ".bsc", one item tagged ":ButtonStream:"
// + three-digit slot per button. Throws PackError naming the picture file for a picture that cannot
// be read, and for a name of another extension.
std::vector<SessionItem> PackSkin(const SkinSource& skin);

} // namespace vt
