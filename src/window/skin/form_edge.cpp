/*
 * Keeps a form's skinned border in step with its window. Changes to the pictures, the size or the
 * active state end in Rebuild, which refreshes the strips and the inner rectangle, then attaches,
 * reshapes or detaches. Attaching hooks the window through a small heap link that outlives the
 * component if need be, and while attached the hook routes hit tests, sizing, erasing and painting
 * to HandleAttached. Painting and the window region work from the strips and client size of the
 * last rebuild, so those must be current before either runs.
 */
#include "window/skin/form_edge.h"

#include "ui/common_controls.h"
#include "ui/forged_messages.h"
#include "ui/picture.h"
#include "window/skin/border_scheme.h"
#include "window/skin/picture_region_win.h"

#include <windowsx.h>

namespace vt {
namespace {

// Names the first border component attached to a window: only it paints in the window's paint step.
constexpr wchar_t kPainterProperty[] = L"Vantrope.FormEdge.Painter";

// The device-context counterpart of PaintEdgePlan: the same plan and pieces, drawn in the same
// order.
void DrawPlan(HDC dc, const std::vector<EdgeDraw>& plan, const EdgePictures& pictures,
              const EdgeCaches& caches) {
    for (const EdgeDraw& draw : plan)
        ui::DrawPixels(dc, EdgePieceImage(draw.piece, pictures, caches), draw.at.x, draw.at.y);
}

void FillWithColor(HDC dc, const RECT& area, std::uint32_t color) {
    ui::UniqueBrush brush(::CreateSolidBrush(color));
    if (brush) ::FillRect(dc, &area, brush.Get());
}

} // namespace

// The window's side of the subclass. It stays with the window until the window is destroyed, so
// that taking the component away never unhooks procedures put in after it; without its component it
// passes every message on.
struct TRVMFormEdge::SubclassLink {
    // Null once the component has been destroyed or removed from its owner; SubclassProcedure has
    // to check it before use.
    TRVMFormEdge* edge;
};

TRVMFormEdge::TRVMFormEdge(ui::Form* owner) : owner_(owner) {
    Rebuild();
}

TRVMFormEdge::~TRVMFormEdge() {
    try {
        Detach(false);
    } catch (...) {
        // Going away regardless.
    }
    // The link is only cleared, not freed: the window's hook still holds its address and frees it
    // at WM_NCDESTROY.
    if (link_) link_->edge = nullptr;
}

void TRVMFormEdge::SetActive(bool active) {
    if (active == active_) return;
    // Set before Rebuild, which does nothing while the border is inactive.
    active_ = active;
    if (active)
        Rebuild();
    else
        Detach(false);
}

void TRVMFormEdge::SetDrawBackground(bool draw) {
    drawBackground_ = draw;
}

// The slot is one of the members of pictures_, so the rebuild already sees the new picture. Each
// call rebuilds everything; LoadScheme fills the slots directly to rebuild only once.
void TRVMFormEdge::SetPicture(ui::PixelImage& slot, const ui::PixelImage& picture) {
    slot = picture;
    Rebuild();
}

void TRVMFormEdge::SetBackground(const ui::PixelImage& picture) {
    SetPicture(pictures_.background, picture);
}
void TRVMFormEdge::SetCornerTop(const ui::PixelImage& picture) {
    SetPicture(pictures_.cornerTop, picture);
}
void TRVMFormEdge::SetCornerBottom(const ui::PixelImage& picture) {
    SetPicture(pictures_.cornerBottom, picture);
}
void TRVMFormEdge::SetEdgeTop(const ui::PixelImage& picture) {
    SetPicture(pictures_.edgeTop, picture);
}
void TRVMFormEdge::SetEdgeBottom(const ui::PixelImage& picture) {
    SetPicture(pictures_.edgeBottom, picture);
}
void TRVMFormEdge::SetEdgeSide(const ui::PixelImage& picture) {
    SetPicture(pictures_.edgeSide, picture);
}

// A width of 0 is accepted and makes OnHitTest leave the border's own sizing rules out.
void TRVMFormEdge::SetSizingWidth(int width) {
    if (width < 0) return;
    sizingWidth_ = width;
    cornerZone_ = CornerZoneFor(width);
}

void TRVMFormEdge::Loaded() {
    Rebuild();
}

void TRVMFormEdge::RemoveFromOwner() {
    // Detach finds the window through owner_, so the owner is forgotten last.
    Detach(false);
    if (link_) link_->edge = nullptr;
    link_ = nullptr;
    owner_ = nullptr;
}

void TRVMFormEdge::LoadScheme(Stream& in) {
    BorderScheme scheme;
    auto apply = [&] {
        // The order must match SchemePicture, since the loop pairs the two by index.
        ui::PixelImage* targets[] = {&pictures_.background, &pictures_.cornerTop,  &pictures_.cornerBottom,
                                     &pictures_.edgeTop,    &pictures_.edgeBottom, &pictures_.edgeSide};
        for (std::size_t i = 0; i < kSchemePictureCount; ++i)
            if (scheme.pictures[i]) *targets[i] = LoadSchemePicture(*scheme.pictures[i]);
        if (scheme.transparentColor) transparentColor_ = *scheme.transparentColor;
        if (scheme.tolerance) tolerance_ = *scheme.tolerance;
        if (scheme.transparent) transparent_ = *scheme.transparent;
    };
    try {
        ReadBorderScheme(in, scheme);
    } catch (...) {
        // Parts read before the failure take effect and the rest keep their old values: if the
        // stream ends inside the third picture, the background and top corner are new. After a
        // wrong signature nothing is set, so only the rebuild happens.
        apply();
        Rebuild();
        throw;
    }
    apply();
    Rebuild();
}

Rect TRVMFormEdge::InnerRect() const {
    // Only a border that is there takes room: an active border whose pictures break the rules leaves
    // the whole client area to the content.
    if (active_ && attached_) return innerRect_;
    if (!owner_) return {};
    const Size client = ClientSize();
    return {0, 0, client.width, client.height};
}

int TRVMFormEdge::HitTest(Point client) const {
    HWND window = HostWindow();
    RECT outer{};
    if (window) ::GetWindowRect(window, &outer);
    // The point is in client coordinates while the size is that of the whole window; for a window
    // without a frame the two share an origin.
    EdgeHitTestInput in;
    in.point = client;
    in.window = {outer.right - outer.left, outer.bottom - outer.top};
    in.sizingWidth = sizingWidth_;
    in.cornerZone = cornerZone_;
    in.edgeTopHeight = pictures_.edgeTop.height;
    in.enabledControlAtPoint = owner_ && owner_->Controls().ControlAt(client, false) != nullptr;
    in.maximized = window && ::IsZoomed(window);
    return EdgeHitTest(in);
}

HWND TRVMFormEdge::HostWindow() const {
    return owner_ ? owner_->Handle() : nullptr;
}

Size TRVMFormEdge::ClientSize() const {
    RECT client{};
    if (HWND window = HostWindow()) ::GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

std::uint32_t TRVMFormEdge::FormColor() const {
    const COLORREF color = owner_ ? owner_->Color() : CLR_INVALID;
    // CLR_INVALID stands for no colour, with or without an owner, and falls back to the system's
    // button face.
    return color == CLR_INVALID ? ::GetSysColor(COLOR_BTNFACE) : color;
}

// Several border components may hook one window; the property holds the address of the one that
// paints in WM_PAINT.
bool TRVMFormEdge::IsFirstPainter() const {
    HWND window = HostWindow();
    return window && ::GetPropW(window, kPainterProperty) == this;
}

void TRVMFormEdge::Rebuild() {
    if (!active_) return;
    const EdgePictureSizes sizes = pictures_.Sizes();
    if (EdgeBorderValid(sizes, owner_ != nullptr)) {
        const Size client = ClientSize();
        // The strips, their client size and the inner rectangle are set before attaching or
        // updating the region, because RenderForRegion reads the strips and that size.
        caches_ = BuildEdgeCaches(pictures_, client);
        cacheClient_ = client;
        innerRect_ = EdgeInnerRect(sizes, client);
        if (attached_)
            UpdateRegion();
        else
            Attach();
    } else {
        Detach(false);
    }
    if (HWND window = HostWindow()) ::InvalidateRect(window, nullptr, TRUE);
}

// Without a window nothing is attached, and Loaded has to rebuild once there is one. After an
// earlier Detach the hook and link are still in place, so attaching again only sets the flag, the
// painter property and the region.
void TRVMFormEdge::Attach() {
    HWND window = HostWindow();
    if (!window) return;
    if (!link_) {
        auto link = std::make_unique<SubclassLink>(SubclassLink{this});
        // The link's address serves as the subclass id, so several components can hook the same
        // window with the same procedure and stay distinct.
        const auto id = reinterpret_cast<UINT_PTR>(link.get());
        if (!ui::SetWindowSubclass(window, &SubclassProcedure, id, reinterpret_cast<DWORD_PTR>(link.get())))
            return;
        // From here the window's subclass owns the link; it is freed when the window is destroyed.
        link_ = link.release();
    }
    attached_ = true;
    if (!::GetPropW(window, kPainterProperty)) ::SetPropW(window, kPainterProperty, this);
    UpdateRegion();
}

// Stops the border's work but leaves the hook installed; SubclassProcedure passes messages on
// while attached_ is false. With destroying set, the region and repaint are skipped because the
// window is going away.
void TRVMFormEdge::Detach(bool destroying) {
    if (!attached_) return;
    attached_ = false;
    HWND window = HostWindow();
    if (!window) return;
    // Another component's claim to paint is left alone.
    if (::GetPropW(window, kPainterProperty) == this) ::RemovePropW(window, kPainterProperty);
    if (destroying) return;
    if (transparent_) ::SetWindowRgn(window, nullptr, TRUE);
    ::InvalidateRect(window, nullptr, TRUE);
}

void TRVMFormEdge::OnHostDestroyed() {
    Detach(true);
    // Only the pointer is dropped; SubclassProcedure holds the link and frees it when it returns.
    link_ = nullptr;
}

void TRVMFormEdge::UpdateRegion() {
    HWND window = HostWindow();
    if (!window) return;
    // A null region gives the window back its full rectangle.
    if (!transparent_) {
        ::SetWindowRgn(window, nullptr, TRUE);
        return;
    }
    // The border is rendered into an image first and the region cut from that, so the transparent
    // colour applies to the finished border and not to single pictures.
    ui::UniqueRegion region =
        RegionFromPicture(RenderForRegion(), TransparentRangesFor(ui::ColorToRgb(transparentColor_),
                                                                  ui::ColorToRgb(tolerance_)));
    // The system owns a region it accepted.
    if (::SetWindowRgn(window, region.Get(), TRUE)) region.Release();
}

ui::PixelImage TRVMFormEdge::RenderForRegion() const {
    const Size client = cacheClient_;
    const bool tiles = !pictures_.background.Empty();
    // With a background picture the canvas starts opaque black and the plan tiles over it; without
    // one it starts in the form's colour, which can then itself match the transparent colour.
    ui::PixelImage canvas(client.width, client.height,
                          tiles ? ui::Argb(0xFF, 0, 0, 0) : ui::PixelFromColorRef(FormColor()));
    RECT outer{};
    if (HWND window = HostWindow()) ::GetWindowRect(window, &outer);
    PaintEdgePlan(
        canvas, PlanEdgePaint(EdgePaintInputFor(pictures_, caches_, client, outer.bottom - outer.top, tiles)),
        pictures_, caches_);
    return canvas;
}

void TRVMFormEdge::PaintEdge(HDC dc, bool background, bool forRegion) {
    RECT outer{};
    HWND window = HostWindow();
    if (window) ::GetWindowRect(window, &outer);
    const bool tiles = background && !pictures_.background.Empty();
    // The form's colour is filled in here only for the region; in window painting HandleAttached
    // has already laid the background before calling.
    if (background && !tiles && forRegion) {
        const RECT client{0, 0, cacheClient_.width, cacheClient_.height};
        FillWithColor(dc, client, FormColor());
    }
    DrawPlan(
        dc,
        PlanEdgePaint(EdgePaintInputFor(pictures_, caches_, cacheClient_, outer.bottom - outer.top, tiles)),
        pictures_, caches_);
}

LRESULT CALLBACK TRVMFormEdge::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 UINT_PTR id, DWORD_PTR data) {
    auto* link = reinterpret_cast<SubclassLink*>(data);
    // Comes first so that a message reported here never reaches the branch below, which frees the
    // link.
    if (ui::IsForgedLifetimeMessage(window, message)) return 0;
    if (message == WM_NCDESTROY) {
        // Frees the link on leaving this block. The component is told first so that it drops its
        // pointer, and the message still goes down the chain after the hook is removed.
        const std::unique_ptr<SubclassLink> owned(link);
        if (owned->edge) owned->edge->OnHostDestroyed();
        ui::RemoveWindowSubclass(window, &SubclassProcedure, id);
        return ui::DefSubclassProc(window, message, wParam, lParam);
    }
    TRVMFormEdge* edge = link->edge;
    // The hook stays after a detach or the component's end, and then only forwards.
    if (!edge || !edge->attached_) return ui::DefSubclassProc(window, message, wParam, lParam);
    // An exception must not leave a window procedure, since the system's code is the caller.
    try {
        return edge->HandleAttached(window, message, wParam, lParam);
    } catch (...) {
        // A border that cannot be painted or shaped leaves the message unanswered.
        return 0;
    }
}

LRESULT TRVMFormEdge::HandleAttached(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return OnHitTest(window, wParam, lParam);
    case WM_SIZE: {
        auto rebuild = [this] {
            try {
                Rebuild();
            } catch (...) {
                // The size change goes on without a new region.
            }
        };
        // Rebuilt on both sides of the default handling: the first gives the form's own size
        // handling an InnerRect for the new size, the second takes in whatever that handling
        // changed.
        rebuild();
        const LRESULT result = ui::DefSubclassProc(window, message, wParam, lParam);
        rebuild();
        return result;
    }
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        // Saved so that the clip set below does not stay on the caller's device context.
        const int saved = ::SaveDC(dc);
        const Size client = ClientSize();
        ::IntersectClipRect(dc, 0, 0, client.width, client.height);
        // Without a background picture the form erases as it always does.
        if (drawBackground_ && pictures_.background.Empty())
            ui::DefSubclassProc(window, message, wParam, lParam);
        // Drawn after the form's own erasing, so the border lies on top of it.
        PaintEdge(dc, drawBackground_, false);
        ::RestoreDC(dc, saved);
        // A non-zero answer tells the system the background is erased.
        return 1;
    }
    case WM_PAINT:
        if (IsFirstPainter()) {
            // A non-zero wParam is taken as a device context supplied by the sender, so only one
            // obtained here is released. GetDC, unlike BeginPaint, leaves the update region as it
            // is, and the form's own painting afterwards still finds it.
            const bool own = wParam == 0;
            HDC dc = own ? ::GetDC(window) : reinterpret_cast<HDC>(wParam);
            if (dc) {
                if (drawBackground_ && pictures_.background.Empty()) {
                    const Size client = ClientSize();
                    FillWithColor(dc, {0, 0, client.width, client.height}, FormColor());
                }
                PaintEdge(dc, drawBackground_, false);
                if (own) ::ReleaseDC(window, dc);
            }
        }
        return ui::DefSubclassProc(window, message, wParam, lParam);
    default:
        return ui::DefSubclassProc(window, message, wParam, lParam);
    }
}

LRESULT TRVMFormEdge::OnHitTest(HWND window, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign: a low word of 0xFFF6 is x = -10, a point on a monitor left of the
    // primary one.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Kept before ScreenToClient overwrites the point in place, and before the drag query, whose
    // handler may ask for it.
    hitTestPoint_ = {point.x, point.y};
    ::ScreenToClient(window, &point);
    const Point client{point.x, point.y};
    LRESULT result = HTCLIENT;
    if (sizingWidth_ > 0) {
        result = HitTest(client);
        // Where the border's rules claim nothing, the procedures further down the chain decide.
        if (result == HTCLIENT) result = ui::DefSubclassProc(window, WM_NCHITTEST, wParam, lParam);
    } else {
        result = ui::DefSubclassProc(window, WM_NCHITTEST, wParam, lParam);
    }
    // Only a point that is still plain client area can become a drag, so sizing edges keep their
    // codes.
    if (windowDragging_ && result == HTCLIENT) {
        ui::GraphicControl* control = owner_ ? owner_->Controls().ControlAt(client, true) : nullptr;
        // By default only the bare form drags; the query may overrule this either way. HTCAPTION
        // then makes the system move the window as if by its title bar.
        bool allow = control == nullptr;
        if (OnDragQuery) OnDragQuery(*this, control, allow);
        if (allow) result = HTCAPTION;
    }
    return result;
}

} // namespace vt
