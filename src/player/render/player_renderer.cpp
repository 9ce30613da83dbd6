/*
 * Paints the player into its window in one of three ways and copies the result to mirror windows.
 * Opaque drawing goes straight to the paint DC, while the layered and region ways draw into a
 * reused frame bitmap and then take the window's transparency from its pixels. Both of these plan
 * their rectangles first and keep the outcome in updateRect_, and painting_ turns away a paint
 * that starts inside another. A move asked for through RequestMove waits in moveToPending_ until a
 * frame or ApplyPendingMove carries it out.
 */
#include "player/render/player_renderer.h"

#include "player/host/player_placement.h"
#include "player/render/layered_pixels.h"
#include "player/render/layered_update.h"
#include "player/render/region_update.h"
#include "ui/gdi_object.h"
#include "win32/rect.h"

namespace vt {

namespace {

Rect WindowRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return win32::FromRECT(r);
}

bool ClientCoversWindow(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    const Rect outer = WindowRect(window);
    // The client rectangle starts at (0, 0), so its right and bottom are its width and height;
    // equality means there is no border or caption.
    return client.right == outer.Width() && client.bottom == outer.Height();
}

void FillBlack(HDC dc, const Rect& area) {
    if (area.Empty()) return;
    const RECT r = win32::ToRECT(area);
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void SendMoved(HWND window) {
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    ::SendMessageW(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Ends the paint the system asks for when nothing is drawn through it.
void ValidateByEmptyPaint(HWND window) {
    PAINTSTRUCT paint;
    // The pair marks the window as painted; without it Windows would keep sending WM_PAINT.
    if (::BeginPaint(window, &paint)) ::EndPaint(window, &paint);
}

// A memory DC compatible with the screen with the frame bitmap selected into it, the bitmap made
// first when there is none.
class SelectedFrame {
public:
    // The size counts only when a bitmap has to be made: one that is already valid is selected as
    // it is. When making it fails, there is just a null handle to select.
    SelectedFrame(FrameBitmap& frame, Size size)
        : select_(dc_.Get(), frame.Valid() || frame.Create(size) ? frame.Handle() : nullptr) {}
    HDC Get() const { return dc_.Get(); }
    explicit operator bool() const { return dc_ && select_; }

private:
    // Declared before select_, so the DC exists when the bitmap is selected and outlives the
    // restorer that takes it out again.
    ui::MemoryDC dc_;
    ui::SelectionRestorer select_;
};

struct ResetFlag {
    bool& flag;
    ~ResetFlag() { flag = false; }
};

} // namespace

RenderWay ChooseRenderWay(bool opaquePlayer, bool layeredInUse) {
    if (opaquePlayer) return RenderWay::Opaque;
    return layeredInUse ? RenderWay::Layered : RenderWay::Region;
}

PlayerRenderer::PlayerRenderer(HWND window, PlayerControl& control, RenderWay way, Callbacks callbacks)
    : window_(window), control_(control), way_(way), callbacks_(std::move(callbacks)) {
    // Looked up at run time, so the pointer may be null; RenderLayered tests it before the call
    // and then sets layeredOk_ to false.
    if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll"))
        updateLayeredWindow_ = reinterpret_cast<UpdateLayeredWindowFunction>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "UpdateLayeredWindow")));
}

PlayerRenderer::~PlayerRenderer() = default;

Rect PlayerRenderer::ContentArea(const RenderFrameState& state) const {
    if (state.contentArea) return *state.contentArea;
    RECT client{};
    ::GetClientRect(window_, &client);
    return win32::FromRECT(client);
}

void PlayerRenderer::Paint(const RenderFrameState& state) {
    switch (way_) {
    case RenderWay::Opaque:
        PaintOpaque(state);
        break;
    case RenderWay::Layered:
        RenderLayered(state);
        break;
    case RenderWay::Region:
        RenderRegion(state);
        break;
    }
}

void PlayerRenderer::DrawPlayer(HDC dc, const Rect& area, Size player, bool centre) {
    const Rect bounds = PlayerDrawBounds(area, player, centre);
    control_.Draw(dc, win32::ToRECT(bounds));
    // Bars are filled only for a centred player that does not start at the top-left corner of the
    // DC.
    if (centre && (bounds.left > 0 || bounds.top > 0)) {
        for (const Rect& bar : BlackBars(area, bounds)) FillBlack(dc, bar);
    }
}

void PlayerRenderer::FeedClones(HDC source, Point from, Size size) {
    for (CloneSlot& clone : clones_) {
        // Each mirror gets a bitmap of its own, because SetPicture takes it over; one whose copy
        // fails keeps its last picture.
        ui::UniqueBitmap picture = CopyPicture24(source, from, size);
        if (!picture) continue;
        clone.window->SetPicture(std::move(picture), size);
        clone.window->ShowOn(clone.monitor);
    }
}

void PlayerRenderer::PaintOpaque(const RenderFrameState& state) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_, &paint);
    if (!dc) return;
    RECT client{};
    ::GetClientRect(window_, &client);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    // The skin's controls are painted first, so the player ends up on top where the two overlap.
    if (!state.fullScreen && state.skinActive && callbacks_.paintControls) callbacks_.paintControls(dc);
    const Rect area = ContentArea(state);
    const Size player{state.playerBounds.Width(), state.playerBounds.Height()};
    DrawPlayer(dc, area, player, true);
    if (!clones_.empty()) FeedClones(dc, {0, 0}, {area.Width(), area.Height()});
    ::EndPaint(window_, &paint);
}

void PlayerRenderer::RenderLayered(const RenderFrameState& state) {
    // The bounds callback and SendMoved run other code inside this frame, which may ask for a
    // paint again. Such a nested call returns here, and reset clears the flag on every way out of
    // the outer one.
    if (painting_) return;
    painting_ = true;
    ResetFlag reset{painting_};

    const Size player{state.playerBounds.Width(), state.playerBounds.Height()};
    SelectedFrame memory(frame_, player);
    if (!memory) return ValidateByEmptyPaint(window_);
    if (state.fullScreen)
        updateRect_ = callbacks_.boundsFunction ? callbacks_.boundsFunction() : std::nullopt;

    LayeredUpdateInput input;
    input.fullScreen = state.fullScreen;
    input.updateRect = updateRect_;
    input.monitor = state.monitor;
    input.window = WindowRect(window_);
    input.moveToPending = moveToPending_;
    input.moveTarget = moveTarget_;
    input.bitmap = frame_.GetSize();
    const LayeredUpdatePlan plan = PlanLayeredUpdate(input);
    updateRect_ = plan.updateRect;

    const int saved = ::SaveDC(memory.Get());
    if (state.fullScreen) {
        ::IntersectClipRect(memory.Get(), 0, 0, player.width, player.height);
        FillBlack(memory.Get(), plan.frameArea);
        ::IntersectClipRect(memory.Get(), plan.frameArea.left, plan.frameArea.top, plan.frameArea.right,
                            plan.frameArea.bottom);
    } else {
        FillBlack(memory.Get(), ContentArea(state));
    }

    const MutableFrameView view = frame_.View();
    if (state.playerVersion8 && !plan.pixelArea.Empty()) {
        ui::WindowDC screen(nullptr);
        ::BitBlt(memory.Get(), plan.pixelArea.left, plan.pixelArea.top, plan.pixelArea.Width(),
                 plan.pixelArea.Height(), screen.Get(), plan.capture.x, plan.capture.y, SRCCOPY);
        ::GdiFlush();
        // The GdiFlush before this finishes batched drawing, as the pixels are now changed
        // directly in memory. A screen pixel 0x102030 becomes 0xFE102030 in both frame and copy;
        // if it is still the same after DrawPlayer it is cleared to 0, while one painted
        // 0xFF102030 differs and stays.
        MarkCapturedBackground(view, plan.pixelArea, frame_.BackgroundCopy());
    }
    DrawPlayer(memory.Get(), {0, 0, player.width, player.height}, player, false);
    ::GdiFlush();
    if (state.playerVersion8) ClearUnchangedBackground(view, plan.pixelArea, frame_.BackgroundCopy());
    ::RestoreDC(memory.Get(), saved);

    POINT destination{plan.destination.x, plan.destination.y};
    SIZE size{plan.size.width, plan.size.height};
    POINT source{plan.source.x, plan.source.y};
    // The constant alpha of 255 leaves the strength of each pixel to its own alpha byte.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    layeredOk_ = updateLayeredWindow_ && updateLayeredWindow_(window_, nullptr, &destination, &size,
                                                              memory.Get(), &source, 0, &blend, ULW_ALPHA);
    if (!layeredOk_) ::MessageBeep(MB_OK);

    if (state.fullScreen) {
        SendMoved(window_);
    } else if (plan.moveWindow) {
        ::SetWindowPos(window_, nullptr, plan.destination.x, plan.destination.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMoved(window_);
        moveToPending_ = false;
    }
    // The mirrors show what the window shows: the part of the frame handed to the layered window.
    if (!clones_.empty()) FeedClones(memory.Get(), plan.source, plan.size);
    // The frame reached the window without a paint DC, so the paint that asked for it still has to
    // be ended.
    ValidateByEmptyPaint(window_);
}

void PlayerRenderer::RenderRegion(const RenderFrameState& state) {
    if (state.fullScreen)
        updateRect_ = callbacks_.boundsFunction ? callbacks_.boundsFunction() : std::nullopt;
    if (painting_) return;
    painting_ = true;
    PAINTSTRUCT paint{};
    HDC paintDc = nullptr;
    // Runs on every return below. It holds paintDc by reference, so it ends the paint only if
    // BeginPaint gave a DC, and it sets normal priority and reports framePainting(false) even when
    // the bitmap could not be made.
    struct Finish {
        PlayerRenderer& self;
        HWND window;
        PAINTSTRUCT& paint;
        HDC& dc;
        ~Finish() {
            self.painting_ = false;
            self.moveToPending_ = false;
            if (dc) ::EndPaint(window, &paint);
            ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_NORMAL);
            if (self.callbacks_.framePainting) self.callbacks_.framePainting(false);
        }
    } finish{*this, window_, paint, paintDc};

    RegionUpdateInput input;
    input.fullScreen = state.fullScreen;
    input.updateRect = updateRect_;
    input.monitor = state.monitor;
    input.window = WindowRect(window_);
    const RegionUpdatePlan plan = PlanRegionUpdate(input);
    updateRect_ = plan.updateRect;
    if (plan.lockSize && callbacks_.lockSize) callbacks_.lockSize();

    const Size player{state.playerBounds.Width(), state.playerBounds.Height()};
    SelectedFrame memory(frame_, player);
    if (!memory) return ValidateByEmptyPaint(window_);
    {
        ui::UniqueBrush brush(::CreateSolidBrush(state.keyColor));
        const int saved = ::SaveDC(memory.Get());
        if (plan.clip) {
            ::IntersectClipRect(memory.Get(), 0, 0, player.width, player.height);
            ::IntersectClipRect(memory.Get(), plan.clip->left, plan.clip->top, plan.clip->right,
                                plan.clip->bottom);
            const RECT r = win32::ToRECT(*plan.clip);
            ::FillRect(memory.Get(), &r, brush.Get());
        } else {
            const RECT r = win32::ToRECT(ContentArea(state));
            ::FillRect(memory.Get(), &r, brush.Get());
        }
        DrawPlayer(memory.Get(), {0, 0, player.width, player.height}, player, false);
        ::GdiFlush();
        ::RestoreDC(memory.Get(), saved);
    }

    Rect clip = plan.clip.value_or(Rect{});
    // Reads the pixels directly, so the GdiFlush above must come first. A result of false leaves
    // the region null, which gives the window its full rectangle.
    const bool shaped = RegionFromAlpha(AsConst(frame_.View()), plan.clip ? &clip : nullptr, regionRects_);
    // A frame of the shape the window already has needs no new region: setting one is the dearest step
    // of a frame, and in most frames of most movies the shape stays.
    const bool sameShape =
        shownShape_ && shownShape_->shaped == shaped && shownShape_->rects == regionRects_.rects;
    ui::UniqueRegion region;
    if (shaped && !sameShape) {
        // Shaped with no rectangles means nothing is visible, which takes an empty region; a null
        // one would show the whole window instead.
        if (regionRects_.rects.empty()) {
            region.Reset(::CreateRectRgn(0, 0, 0, 0));
        } else {
            BuildRegionData(regionRects_.rects, regionData_);
            region.Reset(::ExtCreateRegion(nullptr, static_cast<DWORD>(regionData_.size()),
                                           reinterpret_cast<const RGNDATA*>(regionData_.data())));
        }
    }

    if (callbacks_.framePainting) callbacks_.framePainting(true);
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    // SendMessageW returns after the message has been handled, so a move made through
    // ApplyPendingMove is complete before the bounds are read from updateRect_ below.
    if (moveToPending_) ::SendMessageW(window_, kMoveWithFrameMessage, 0, 0);

    // The shape and the bounds change before the paint begins, so what they make the system redraw
    // is taken in by this paint instead of asking for another one.
    if (!sameShape && (!shaped || region)) {
        // A window that is all client area is repainted by the paint below alone: the system's redraw
        // would add a frame paint and a second invalidation of the window to every new shape.
        const bool frameless = ClientCoversWindow(window_);
        if (::SetWindowRgn(window_, region.Get(), frameless ? FALSE : TRUE)) {
            // The window owns the region once it is set.
            region.Release();
            // SetWindowRgn was told not to redraw, so this gives BeginPaint the whole client area
            // to paint.
            if (frameless) ::InvalidateRect(window_, nullptr, FALSE);
            shownShape_ = ShownShape{shaped, regionRects_.rects};
        } else {
            // With the shape unknown, the next frame sets it again even if its rectangles are
            // equal.
            shownShape_.reset();
        }
    }
    const Rect bounds = *updateRect_;
    if (bounds != WindowRect(window_))
        ::SetWindowPos(window_, nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    paintDc = ::BeginPaint(window_, &paint);
    if (paintDc) {
        const Rect now = WindowRect(window_);
        ::BitBlt(paintDc, 0, 0, now.Width(), now.Height(), memory.Get(), plan.source.x, plan.source.y,
                 SRCCOPY);
    }
    // The mirrors show what the window shows: the part of the frame copied into it.
    if (!clones_.empty()) FeedClones(memory.Get(), plan.source, {bounds.Width(), bounds.Height()});
}

void PlayerRenderer::RequestMove(Point target) {
    moveToPending_ = true;
    moveTarget_ = target;
    if (MoveRequestActionFor(way_ == RenderWay::Opaque) == MoveRequestAction::PostMoveMessage)
        ::PostMessageW(window_, kMoveWithFrameMessage, 0, 0);
    else
        ::InvalidateRect(window_, nullptr, FALSE);
}

void PlayerRenderer::ApplyPendingMove() {
    // Several requests can post several messages: after (10, 10) and (30, 10), the first message
    // moves the window to (30, 10) and the second finds nothing pending.
    if (!moveToPending_) return;
    ::SetWindowPos(window_, nullptr, moveTarget_.x, moveTarget_.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMoved(window_);
    // RenderRegion reads this after sending its move message, so the frame goes to the new place
    // and not back to the planned one.
    updateRect_ = WindowRect(window_);
    moveToPending_ = false;
}

void PlayerRenderer::OpenClones(const std::vector<Rect>& monitors) {
    // The old mirror windows go first; the new ones stay hidden until FeedClones shows them with a
    // picture.
    clones_.clear();
    for (const Rect& monitor : monitors) clones_.push_back({std::make_unique<TfrmClone>(), monitor});
}

} // namespace vt
