#pragma once

#include "base/geometry.h"
#include "player/player_control.h"
#include "player/render/clone_window.h"
#include "player/render/frame_bitmap.h"
#include "player/render/region_from_alpha.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <windows.h>

namespace vt {

// The three ways the windowless player reaches the screen, fixed at start.
enum class RenderWay {
    Opaque,  // a rectangular window, the movie centred with black bars
    Layered, // a per-pixel transparent window updated with UpdateLayeredWindow
    Region,  // the window's region cut to the pixels the movie painted
};
RenderWay ChooseRenderWay(bool opaquePlayer, bool layeredInUse);

// The message a region-shaped window sends itself to carry out a pending move with the frame.
constexpr UINT kMoveWithFrameMessage = WM_USER + 0x7C;

// What the main window tells the renderer about this frame.
struct RenderFrameState {
    bool fullScreen = false;
    Rect monitor;                    // the window's monitor, screen coordinates
    std::optional<Rect> contentArea; // inside the border, client coordinates; the client area when unset
    Rect playerBounds;               // the player's rectangle, client coordinates
    bool playerVersion8 = false;
    COLORREF keyColor = 0;   // the region way's background
    bool skinActive = false; // the opaque way paints the window's own controls first
};

// Paints the windowless player into the main window each frame in one of the three ways, keeps the
// frame bitmap and the region data between frames, moves the window with the frame when asked, and
// feeds the mirror windows.
class PlayerRenderer {
public:
    struct Callbacks {
        // Full screen: the area the movie draws this frame (the bounds function); nothing for all.
        std::function<std::optional<Rect>()> boundsFunction;
        // The opaque way: paints the window's own controls into the paint DC.
        std::function<void(HDC dc)> paintControls;
        // The region way sets this while it applies a frame (read by the application's menu handling).
        std::function<void(bool painting)> framePainting;
        // Full screen with only part of the screen shown: the player's size is kept meanwhile.
        std::function<void()> lockSize;
    };

    PlayerRenderer(HWND window, PlayerControl& control, RenderWay way, Callbacks callbacks = {});
    PlayerRenderer(const PlayerRenderer&) = delete;
    PlayerRenderer& operator=(const PlayerRenderer&) = delete;
    ~PlayerRenderer();

    RenderWay Way() const { return way_; }

    // The WM_PAINT handler: paints the frame the way chosen at start.
    void Paint(const RenderFrameState& state);

    // Draws the player into dc within area; with centring it keeps the player's size, sits in the
    // middle and the uncovered parts of the area are painted black.
    void DrawPlayer(HDC dc, const Rect& area, Size player, bool centre);

    void PaintOpaque(const RenderFrameState& state);
    void RenderLayered(const RenderFrameState& state);
    void RenderRegion(const RenderFrameState& state);

    // Frees the frame bitmap (resizes, full screen); the next paint makes a new one and gives the
    // window its shape afresh.
    void FreeFrameBitmap() {
        frame_.Free();
        shownShape_.reset();
    }
    FrameBitmap& Frame() { return frame_; }

    // A window move carried out with the next frame: an opaque window posts itself
    // kMoveWithFrameMessage, a transparent one repaints and the renderer moves it in the same update.
    void RequestMove(Point target);
    // The handler of kMoveWithFrameMessage: moves the window to the target keeping its size, sends
    // WM_MOVE, takes the window's rectangle as the update area and clears the request.
    void ApplyPendingMove();
    bool MoveToPending() const { return moveToPending_; }
    // Drops a move not yet carried out: the window has been placed since it was asked for.
    void CancelMove() { moveToPending_ = false; }

    std::optional<Rect> UpdateRect() const { return updateRect_; }
    void SetUpdateRect(std::optional<Rect> rect) { updateRect_ = rect; }

    // Mirror windows, one per other monitor (screen rectangles), shown with each frame.
    void OpenClones(const std::vector<Rect>& monitors);
    void CloseClones() { clones_.clear(); }
    std::size_t CloneCount() const { return clones_.size(); }
    TfrmClone* Clone(std::size_t i) { return i < clones_.size() ? clones_[i].window.get() : nullptr; }

    // The result of the last UpdateLayeredWindow call.
    bool LastLayeredUpdateSucceeded() const { return layeredOk_; }

private:
    struct CloneSlot {
        std::unique_ptr<TfrmClone> window;
        Rect monitor;
    };
    Rect ContentArea(const RenderFrameState& state) const;
    void FeedClones(HDC source, Point from, Size size);

    HWND window_;
    PlayerControl& control_;
    RenderWay way_;
    Callbacks callbacks_;
    FrameBitmap frame_;
    RegionRects regionRects_;
    // The shape the region way last gave the window (its rectangles, or shaped false for no region at
    // all); nothing until the first frame. The window's region is the renderer's in this way.
    struct ShownShape {
        bool shaped = false;
        std::vector<Rect> rects;
    };
    std::optional<ShownShape> shownShape_;
    std::vector<std::uint8_t> regionData_;
    std::optional<Rect> updateRect_;
    bool painting_ = false;
    bool moveToPending_ = false;
    Point moveTarget_;
    bool layeredOk_ = false;
    std::vector<CloneSlot> clones_;
    using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                      BLENDFUNCTION*, DWORD);
    UpdateLayeredWindowFunction updateLayeredWindow_ = nullptr;
};

} // namespace vt
