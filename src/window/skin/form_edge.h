#pragma once

#include "base/geometry.h"
#include "base/stream.h"
#include "ui/form.h"
#include "ui/pixel_image.h"
#include "window/skin/edge_tiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <windows.h>

namespace vt {

class TRVMFormEdge;

// Asked before a press on the form becomes a window drag: control is the control without a window
// of its own under the cursor (disabled ones included), or nullptr for the form itself.
using TRVMFormEdgeDragQuery =
    std::function<void(TRVMFormEdge& sender, ui::GraphicControl* control, bool& allowDragging)>;

// The skinned border of a borderless form: six border pictures around the client area and a tiled
// background, a drag from any empty spot, resizing from the edges, and a window region cut by a
// transparent colour. While the border is valid the component is attached: it sees the form's
// messages first (hit tests, sizing, erasing and painting) and passes the rest on.
//
// Every change of a picture, turning it active, sizing the form and loading a scheme rebuild it:
// the strips are rebuilt for the client size, the component attaches (or, attached already,
// recomputes the window region) when the border is valid and detaches when it is not.
class TRVMFormEdge {
public:
    // A component owned by a form, or by nothing when owner is null (it then never attaches).
    // Made at run time, it rebuilds at once; a form without its window yet calls Loaded when it has one.
    explicit TRVMFormEdge(ui::Form* owner);
    TRVMFormEdge(const TRVMFormEdge&) = delete;
    TRVMFormEdge& operator=(const TRVMFormEdge&) = delete;
    virtual ~TRVMFormEdge();

    bool Active() const { return active_; }
    void SetActive(bool active);
    bool DrawBackground() const { return drawBackground_; }
    void SetDrawBackground(bool draw);
    const ui::PixelImage& Background() const { return pictures_.background; }
    void SetBackground(const ui::PixelImage& picture);
    const ui::PixelImage& CornerTop() const { return pictures_.cornerTop; }
    void SetCornerTop(const ui::PixelImage& picture);
    const ui::PixelImage& CornerBottom() const { return pictures_.cornerBottom; }
    void SetCornerBottom(const ui::PixelImage& picture);
    const ui::PixelImage& EdgeTop() const { return pictures_.edgeTop; }
    void SetEdgeTop(const ui::PixelImage& picture);
    const ui::PixelImage& EdgeBottom() const { return pictures_.edgeBottom; }
    void SetEdgeBottom(const ui::PixelImage& picture);
    const ui::PixelImage& EdgeSide() const { return pictures_.edgeSide; }
    void SetEdgeSide(const ui::PixelImage& picture);
    bool WindowDragging() const { return windowDragging_; }
    void SetWindowDragging(bool dragging) { windowDragging_ = dragging; }
    // Windows colour values (0x00BBGGRR); the tolerance's bytes are the three channels' widths.
    std::uint32_t TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(std::uint32_t color) { transparentColor_ = color; }
    std::uint32_t TransparentColorTolerance() const { return tolerance_; }
    void SetTransparentColorTolerance(std::uint32_t tolerance) { tolerance_ = tolerance; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    // A negative width is ignored; the corner zone follows the width.
    int SizingWidth() const { return sizingWidth_; }
    void SetSizingWidth(int width);
    int CornerZone() const { return cornerZone_; }

    TRVMFormEdgeDragQuery OnDragQuery;

    // The owner's window exists now: rebuild.
    void Loaded();
    // The owner lets the component go: detach and forget the form.
    void RemoveFromOwner();
    bool Attached() const { return attached_; }

    // Reads a border scheme from the stream's position into the pictures, the colours and the
    // transparency switch, then rebuilds, also when reading fails part-way; the error goes on to the
    // caller (SchemeFormatError or StreamError).
    void LoadScheme(Stream& in);

    // The rectangle inside the border as of the last rebuild while the border is active and attached;
    // otherwise the owner's client rectangle, or all zero without an owner.
    Rect InnerRect() const;

    // The hit-test code of a client point (the border's rules; the form's outer size).
    virtual int HitTest(Point client) const;
    // The screen point of the hit test being answered (the last one answered afterwards): the point
    // the drag query is about, where the cursor is whenever the system asks.
    Point HitTestPoint() const { return hitTestPoint_; }

    // The border and, when asked, the background painted into dc as the window's own painting does.
    // For the region the background is always painted, with the form's colour where there is no
    // background picture.
    void PaintEdge(HDC dc, bool background, bool forRegion);
    // The client area as painted for the window region.
    ui::PixelImage RenderForRegion() const;

private:
    struct SubclassLink;
    static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR data);
    LRESULT HandleAttached(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnHitTest(HWND window, WPARAM wParam, LPARAM lParam);
    void OnHostDestroyed();

    void SetPicture(ui::PixelImage& slot, const ui::PixelImage& picture);
    void Rebuild();
    void Attach();
    void Detach(bool destroying);
    void UpdateRegion();
    HWND HostWindow() const;
    Size ClientSize() const;
    std::uint32_t FormColor() const;
    bool IsFirstPainter() const;

    ui::Form* owner_;
    EdgePictures pictures_;
    EdgeCaches caches_;
    Size cacheClient_;
    Rect innerRect_;
    bool active_ = true;
    bool drawBackground_ = true;
    bool windowDragging_ = true;
    bool transparent_ = false;
    std::uint32_t transparentColor_ = 0;
    std::uint32_t tolerance_ = 0;
    int sizingWidth_ = 0;
    int cornerZone_ = 40;
    bool attached_ = false;
    Point hitTestPoint_;
    SubclassLink* link_ = nullptr; // lives with the window's subclass, not with the component
};

} // namespace vt
