/*
 * Applies the session's skin to the main window's border and sizes the client area around it.
 * ApplySkin turns the border off, configures it, loads scheme and buttons, places the caption and
 * turns the border on last. Its early returns leave the border off.
 */
#include "window/skin/window_skin.h"

#include "window/caption/caption_buttons.h"
#include "window/skin/skin_buttons.h"
#include "window/skin/skin_loader.h"

namespace vt {

WindowSkin::WindowSkin(ui::Form& window, const EngineSettings& settings, const SessionItems& items)
    : settings_(settings), items_(items), RVMFormEdge1(&window) {}

void WindowSkin::ApplySkin(CaptionButtons& caption) {
    RVMFormEdge1.SetActive(false);
    if (settings_.AlwaysFullScreen()) return;
    RVMFormEdge1.SetDrawBackground(false);
    if (settings_.SizeableBorder()) RVMFormEdge1.SetSizingWidth(settings_.SizingWidth());
    if (settings_.UseSkin() != 1 || !items_.FrameSchemeStream) return;

    MemoryStream& scheme = *items_.FrameSchemeStream;
    try {
        // The session keeps this stream, so an earlier load may have left it at another position.
        scheme.Seek(0, SeekOrigin::Begin);
        LoadSkin(RVMFormEdge1, caption.Slots(), scheme, items_.FrameSchemeExt);
    } catch (const std::exception&) {
        // A damaged scheme keeps what was read of it; a border that breaks the rules stays detached.
    }
    // A ".bsk" brings its buttons inside the file; a ".bsc" has none, so they come from the
    // session, even after a failed scheme load.
    if (items_.FrameSchemeExt == ".bsc")
        LoadButtonItems(items_.ButtonPictures, items_.ButtonStreams, caption.Slots());
    caption.Place(RVMFormEdge1);
    RVMFormEdge1.SetActive(true);
}

Size WindowSkin::ClientSizeAround(Size content) const {
    if (!RVMFormEdge1.Attached()) return content;
    // The side width counts twice: content 800 x 600 with side 5, top 30 and bottom 5 needs 810 x
    // 635.
    return {content.width + 2 * RVMFormEdge1.EdgeSide().width,
            content.height + RVMFormEdge1.EdgeTop().height + RVMFormEdge1.EdgeBottom().height};
}

} // namespace vt
