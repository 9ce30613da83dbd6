/*
 * Turns a SkinSource into session items. ClassOf identifies each picture and proves that it
 * decodes, so a bad file stops the packing. The border pictures always go into one scheme; the
 * extension of the skin's name then decides whether each button becomes an item of its own (.bsc)
 * or joins the scheme in a single skin file (.bsk). Slot numbers tie the buttons together in both
 * layouts and come from SkinButtonSlot.
 */
#include "tools/pack/skin_pack.h"

#include "session/session_items.h"
#include "tools/pack/pack_builder.h"
#include "ui/picture_class.h"
#include "ui/picture_decode.h"
#include "window/skin/border_scheme.h"
#include "window/skin/button_stream.h"
#include "window/skin/skin_file.h"

#include <cstdio>

namespace vt {
namespace {

// The position in this list is the slot number: close is 6, closePressed 7 and closeHover 11.
// Reordering it would attach pictures to other buttons.
constexpr const char* kButtonNames[] = {"minimize",      "minimizePressed", "maximize",     "maximizePressed",
                                        "restore",       "restorePressed",  "close",        "closePressed",
                                        "minimizeHover", "maximizeHover",   "restoreHover", "closeHover"};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Keeps the dot and lowers the case: "Skin.BSK" gives ".bsk", and a name without a dot gives an
// empty text.
std::string Extension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string{} : Lower(name.substr(dot));
}

// The picture's class by its first bytes, checked by decoding it as that class.
ui::PictureClass ClassOf(const SkinPicture& picture, bool iconAllowed) {
    // The contents decide, not the file extension, so a JPEG named x.bmp is still packed as a
    // JPEG. Each size test comes before the bytes it guards, so short or empty files simply match
    // nothing.
    const std::vector<std::uint8_t>& b = picture.bytes;
    std::optional<ui::PictureClass> kind;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        kind = ui::PictureClass::Bitmap;
    else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        kind = ui::PictureClass::Jpeg;
    else if (iconAllowed && b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0)
        kind = ui::PictureClass::Icon;
    if (!kind)
        throw PackError(picture.fileName + (iconAllowed ? ": not a Windows bitmap, JPEG or icon file"
                                                        : ": not a Windows bitmap or JPEG file"));
    // A matching signature does not prove a readable picture, so it is decoded once here and the
    // result dropped. The message leaves out the first character of the class name.
    if (!ui::LoadPictureOfClass(*kind, b))
        throw PackError(picture.fileName + ": the " + std::string(ui::PictureClassName(*kind)).substr(1) +
                        " picture cannot be read");
    return *kind;
}

SessionItem Item(std::string tag, std::string fileName, std::vector<std::uint8_t> data) {
    SessionItem item;
    item.tag = std::move(tag);
    item.fileName = std::move(fileName);
    item.data = std::move(data);
    return item;
}

} // namespace

// Names are tried first, then numbers. "7" and "07" both give slot 7; "12", "007" and "-1" give
// nothing.
std::optional<std::size_t> SkinButtonSlot(const std::string& key) {
    for (std::size_t i = 0; i < std::size(kButtonNames); ++i)
        if (key == kButtonNames[i]) return i;
    // At most two characters, all digits, reach stoul, so it can neither throw nor overflow.
    if (key.empty() || key.size() > 2 || key.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::size_t slot = std::stoul(key);
    return slot < std::size(kButtonNames) ? std::optional<std::size_t>(slot) : std::nullopt;
}

std::vector<SessionItem> PackSkin(const SkinSource& skin) {
    const std::string extension = Extension(skin.name);
    if (extension != ".bsc" && extension != ".bsk")
        throw PackError("skin: name: " + skin.name + ": the extension must be .bsc or .bsk");

    BorderScheme scheme;
    for (std::size_t i = 0; i < skin.border.size(); ++i) {
        // A missing picture keeps an empty record at its position, so the pictures after it do not
        // move up. Icons are refused for the border.
        scheme.pictures[i] = SchemePictureRecord{};
        if (skin.border[i])
            scheme.pictures[i] = SchemePictureRecord{ClassOf(*skin.border[i], false), skin.border[i]->bytes};
    }
    scheme.transparentColor = skin.transparentColor;
    scheme.tolerance = skin.tolerance;
    scheme.transparent = skin.transparent;

    std::vector<SessionItem> items;
    MemoryStream out;
    if (extension == ".bsc") {
        WriteBorderScheme(out, scheme);
        items.push_back(Item(std::string(kFrameSchemeTagPrefix), skin.name, std::move(out.Bytes())));
        for (std::size_t slot = 0; slot < skin.buttons.size(); ++slot) {
            // Empty slots get no item. The later ones keep their numbers because the tag carries
            // the slot, not a running count.
            if (!skin.buttons[slot]) continue;
            const SkinPicture& picture = *skin.buttons[slot];
            const ui::PictureClass kind = ClassOf(picture, true);
            char tag[32];
            // Slot 7 gives the tag prefix followed by 007, while the file name below uses the
            // plain number, as in button7.ico.
            std::snprintf(tag, sizeof tag, "%s%03zu", std::string(kButtonStreamTagPrefix).c_str(), slot);
            items.push_back(
                Item(tag, "button" + std::to_string(slot) + Extension(picture.fileName),
                     WriteButtonStream({std::string(ui::PictureClassName(kind)), picture.bytes})));
        }
    } else {
        // Here the button's index in the file takes the place of the tag, and the result is a
        // single item however many buttons there are.
        SkinFile file;
        file.scheme = scheme;
        for (std::size_t slot = 0; slot < skin.buttons.size(); ++slot) {
            if (!skin.buttons[slot]) continue;
            const ui::PictureClass kind = ClassOf(*skin.buttons[slot], true);
            file.buttons[slot] = {std::string(ui::PictureClassName(kind)), skin.buttons[slot]->bytes, false};
        }
        WriteSkinFile(out, file);
        items.push_back(Item(std::string(kFrameSchemeTagPrefix), skin.name, std::move(out.Bytes())));
    }
    return items;
}

} // namespace vt
