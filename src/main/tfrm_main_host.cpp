// The main window's side of hosting the player: the container and the input it forwards, the stage
// colours, the hand-over to windowless drawing, the painting of each frame and the mirror windows.

#include "base/flag_scope.h"
#include "commands/notify/engine_key.h"
#include "engine/engine_globals.h"
#include "main/tfrm_main.h"
#include "player/intercept/import_interception_state.h"
#include "player/render/player_bounds_call.h"
#include "win32/monitors.h"
#include "win32/rect.h"
#include "win32/text.h"
#include "window/states/dock_edge.h"

namespace vt {

// The application window's menu filter while a frame is painted. The engine's framework has no
// application window apart from the main window. Not built yet.
void TfrmMain::SubclassApplicationWindow() {}

// Not built yet: the close message to the player (the windowless player has no window of its own).
void TfrmMain::NotifyPlayerOfClose() {}

bool TfrmMain::CreatePlayer() {
    return vt::CreatePlayer(PlayerControl_, MovieHeader_.Version);
}

bool TfrmMain::OpaqueWay() const {
    return settings_.OpaquePlayer() != 0;
}

// The player gets the engine's own container in the window, with a window of its own until the
// movie is loaded; the way it is painted is fixed here for the whole run.
void TfrmMain::HostPlayerInWindow() {
    if (!PlayerControl_) return;
    PlayerHost::Options options;
    options.opaquePlayer = OpaqueWay();
    // A window that docks at an edge takes the edge's size, not the movie's proportions.
    options.keepAspect = settings_.KeepAspect() == 1 && !AnyDockingEdge(DockSwitchesFrom(settings_));
    options.movie = MovieFrameSize(MovieHeader_);
    options.frameRate = MovieFrameRate;

    PlayerHost::Callbacks callbacks;
    callbacks.contentArea = [this] { return ContentArea(); };
    callbacks.sizeNotification = [this](Size twips, const std::function<void()>& resize) {
        notifications_->NotifyMovieOfSize(twips, resize);
    };
    callbacks.inputConditions = [this](std::optional<Point> pointer) { return InputConditions(pointer); };
    callbacks.keyChanged = [](unsigned key, bool down) {
        if (down)
            Interception().Keys().Press(key);
        else
            Interception().Keys().Release(key);
    };
    callbacks.keyboardInteraction = [this] { return InputConditions(std::nullopt).keyboardInteraction; };
    callbacks.leftButtonDown = [this](bool mouseWasCaptured) { states_->StartClickDrag(mouseWasCaptured); };
    callbacks.baseProcedure = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return BaseProcedure(message, wParam, lParam);
    };
    host_ = std::make_unique<PlayerHost>(Handle(), *PlayerControl_, options, std::move(callbacks));
    RECT client{};
    ::GetClientRect(Handle(), &client);
    host_->HostInWindow(client);

    PlayerRenderer::Callbacks paint;
    paint.boundsFunction = [this] { return RunFullScreenBoundsFunction(); };
    paint.paintControls = [this](HDC dc) { caption_->PaintControls(dc); };
    paint.framePainting = [this](bool painting) { FramePainting = painting; };
    paint.lockSize = [this] {
        if (host_) host_->SetSizeLocked(true);
    };
    renderer_ = std::make_unique<PlayerRenderer>(Handle(), *PlayerControl_,
                                                 ChooseRenderWay(OpaqueWay(), Globals().LayeredAvailable),
                                                 std::move(paint));
    if (!mirrorMonitors_.empty()) renderer_->OpenClones(mirrorMonitors_);
}

// The stage colour the display can really show for the wanted background; a transparent player
// paints its stage in it.
void TfrmMain::MatchBackgroundToDisplay() {
    stageProbe_ = std::make_unique<StageColourProbe>();
    StageColor = stageProbe_->NearestColour(WantedBackgroundColor);
    if (!OpaqueWay() && PlayerControl_)
        PlayerControl_->SetBackgroundColor(static_cast<std::int32_t>(StageColor));
}

// With the movie loaded, the colour the player really paints its stage in: the region way's key
// colour and the window's own colour.
void TfrmMain::ProbeBackgroundColor() {
    if (!PlayerControl_ || !stageProbe_) return;
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    StageColor =
        stageProbe_->PlayerColour(*PlayerControl_, window.right - window.left, window.bottom - window.top);
    KeyColor = SwapRedBlue(StageColor);
    SetColor(KeyColor);
}

// The host's filter is in front of the player's own window since it was hosted; from here on the
// window's input reaches the player too, once it runs windowless.
void TfrmMain::HookPlayerMessages() {
    messagesHooked_ = host_ != nullptr;
}

void TfrmMain::HandOverToWindowlessDrawing() {
    if (host_) host_->SwitchToWindowless();
}

// A window shaped by the movie shows nothing until its first frame is painted.
void TfrmMain::ApplyTransparency() {
    if (!renderer_ || renderer_->Way() != RenderWay::Region) return;
    HRGN empty = ::CreateRectRgn(0, 0, 0, 0);
    if (empty && !::SetWindowRgn(Handle(), empty, TRUE)) ::DeleteObject(empty);
}

// The player activates windowless at the size of the content area, which the window has by now.
void TfrmMain::SizePlayerToWindow() {
    if (!host_) return;
    host_->SetMovieSize(MovieFrameSize(MovieHeader_));
    const Rect area = ContentArea();
    host_->SizePlayer(area.Width(), area.Height(), true);
}

void TfrmMain::FreePlayerBuffers() {
    if (host_) host_->SetSizeLocked(true);
    if (renderer_) {
        renderer_->CloseClones();
        renderer_->FreeFrameBitmap();
    }
    mirrorMonitors_.clear();
    stageProbe_.reset();
}

// The container and the painter go before the player they use.
void TfrmMain::ReleasePlayerHost() {
    messagesHooked_ = false;
    renderer_.reset();
    host_.reset();
}

// Every monitor but the window's own gets a mirror of the picture once the painter exists.
void TfrmMain::OpenMirrorWindows() {
    mirrorMonitors_.clear();
    for (const MonitorInfo& monitor : win32::ListMonitors())
        if (!(monitor.monitor == win32::FromRECT(MonitorRect))) mirrorMonitors_.push_back(monitor.monitor);
    if (renderer_) renderer_->OpenClones(mirrorMonitors_);
}

// The rectangle inside the border, in client coordinates.
Rect TfrmMain::ContentArea() const {
    return skin_->InnerRect();
}

PlayerInputConditions TfrmMain::InputConditions(std::optional<Point> pointer) const {
    PlayerInputConditions conditions;
    conditions.customCursor = static_cast<bool>(customCursor_);
    conditions.mouseInteraction = preferences_->Values().MouseInteraction != 0;
    // The keys the engine sends itself for the movie's notifications reach the player whatever the
    // keyboard preference says.
    conditions.keyboardInteraction = preferences_->Values().KeyboardInteraction != 0 || EngineKeyBeingSent();
    conditions.messageOption = settings_.MessageOption() != 0;
    conditions.engineControlUnderPointer = pointer && caption_->ControlUnder(*pointer);
    conditions.engineControlCaptured = caption_->HoldsMouse();
    conditions.fullScreen = states_->IsFullScreen();
    conditions.opaquePlayer = OpaqueWay();
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    conditions.windowOffset = {window.left - MonitorRect.left, window.top - MonitorRect.top};
    return conditions;
}

// A message the player left alone after it was rewritten goes through the window's own handling,
// without being offered to the player again.
LRESULT TfrmMain::BaseProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    const FlagScope scope(inBaseProcedure_);
    LRESULT result = 0;
    if (!HandleMessage(message, wParam, lParam, result)) result = DefaultProcedure(message, wParam, lParam);
    return result;
}

RenderFrameState TfrmMain::FrameState() const {
    RenderFrameState state;
    state.fullScreen = states_->IsFullScreen();
    state.monitor = win32::FromRECT(MonitorRect);
    state.contentArea = ContentArea();
    state.playerBounds = host_ ? host_->Bounds() : Rect{};
    state.playerVersion8 = playerVersion8_;
    state.keyColor = KeyColor;
    state.skinActive = skin_->Active();
    return state;
}

// The movie function the full-screen commands named, if any.
BoundsFunctionCall TfrmMain::BoundsFunction() const {
    return {win32::ToWide(CommandState_.BoundsFunctionTarget),
            win32::ToWide(CommandState_.BoundsFunctionName),
            win32::ToWide(CommandState_.BoundsFunctionArgument)};
}

std::optional<Rect> TfrmMain::RunFullScreenBoundsFunction() {
    if (!PlayerControl_ || !host_) return std::nullopt;
    return RunBoundsFunction(*PlayerControl_, BoundsFunction(), win32::FromRECT(MonitorRect),
                             host_->PlayerSize(), MovieHeader_);
}

// The messages of the hosted player, before the window's own handling: the input it is given while
// windowless, its invalidations, the frame it is painted in and the size it follows.
bool TfrmMain::HandleHostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!host_) return false;
    if (messagesHooked_ && !inBaseProcedure_) {
        if (const std::optional<LRESULT> answer = host_->ForwardInput(message, wParam, lParam)) {
            result = *answer;
            return true;
        }
    }
    switch (message) {
    case PlayerSite::kInvalidateMessage:
        host_->OnInvalidateMessage();
        result = 0;
        return true;
    case kMoveWithFrameMessage:
        if (renderer_) renderer_->ApplyPendingMove();
        result = 0;
        return true;
    case WM_PAINT:
        if (!renderer_ || !host_->Windowless()) return false;
        renderer_->Paint(FrameState());
        result = 0;
        return true;
    case WM_SIZE:
        // Until the window is first shown the player keeps the size it was hosted at.
        if (shown_) {
            if (renderer_) renderer_->FreeFrameBitmap();
            const Rect area = ContentArea();
            host_->SizePlayer(area.Width(), area.Height(), false);
        }
        return false;
    default:
        return false;
    }
}

} // namespace vt
