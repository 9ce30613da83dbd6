// A packed projector paints its windowless player in each of the three ways: the window's region cut
// to the movie's pixels, a rectangular window with the movie centred between black bars, and a
// per-pixel transparent layered window. Everything is looked at from outside the engine: the window's
// region, its styles and the pixels on the screen.

#include "swf/movie_writer.h"
#include "tests/win/engine/engine_window.h"
#include "tests/win/engine_render/render_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "tools/screenshot/screen_capture.h"
#include "ui/message_loop.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Waits until the window's region has the extent; region is the one last read, either way.
bool WaitForRegionExtent(HWND window, const RECT& extent, WindowRegion& region,
                         std::chrono::milliseconds interval = 25ms) {
    return WaitUntil(
        [&] {
            region = ReadWindowRegion(window);
            return SameRect(region.Extent(), extent);
        },
        kEngineTimeout, interval);
}

// A plain green window of the test's own, put under the engine's window to see through it.
class Backdrop {
public:
    Backdrop(int x, int y, int width, int height) {
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Backdrop::Procedure;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VtRenderTestBackdrop";
            return ::RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        window_ =
            ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"VtRenderTestBackdrop", L"", WS_POPUP, x, y,
                              width, height, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(window_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window_);
    }
    ~Backdrop() { ::DestroyWindow(window_); }
    HWND Handle() const { return window_; }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_ERASEBKGND) return ::DefWindowProcW(window, message, wParam, lParam);
        RECT client{};
        ::GetClientRect(window, &client);
        HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, green);
        ::DeleteObject(green);
        return 1;
    }

    HWND window_ = nullptr;
};

// A point of the window's client area and the colour the screen must show there.
struct ShownPixel {
    int x, y;
    std::uint32_t colour;
};

// Waits until the screen shows every point's colour in the window's stage-sized client area.
void ExpectShownPixels(HWND window, std::initializer_list<ShownPixel> points) {
    ClientPixels shown;
    const auto allAsExpected = [&] {
        ui::ProcessPendingMessages();
        shown = ReadClientPixels(window, kStageWidth, kStageHeight);
        return std::all_of(points.begin(), points.end(),
                           [&](const ShownPixel& p) { return shown.At(p.x, p.y) == p.colour; });
    };
    EXPECT_TRUE(WaitUntil(allAsExpected, 10s));
    for (const ShownPixel& p : points) EXPECT_EQ(shown.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

TEST(EngineRender, TheRegionOfATransparentWindowIsExactlyWhatTheMoviePainted) {
    EngineUnderTest engine(RenderRequest("Region way", ShapeMovie(), 0, 0));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    EXPECT_FALSE(::GetWindowLongW(engine.Window(), GWL_EXSTYLE) & WS_EX_LAYERED);
    RECT client{};
    ::GetClientRect(engine.Window(), &client);
    EXPECT_EQ(client.right, kStageWidth);
    EXPECT_EQ(client.bottom, kStageHeight);

    WindowRegion region;
    EXPECT_TRUE(WaitForRegionExtent(engine.Window(), kShape, region))
        << "region " << Describe(region.Extent());
    EXPECT_EQ(region.type, SIMPLEREGION);
    int differing = 0;
    for (int y = 0; y < kStageHeight; ++y) {
        for (int x = 0; x < kStageWidth; ++x) {
            const bool painted = x >= kShape.left && x < kShape.right && y >= kShape.top && y < kShape.bottom;
            differing += region.Covers(x, y) != painted;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(engine.Close(), 0u);
}

// A movie that shows its rectangle for a second and then nothing: the window, shaped to the
// rectangle first, ends with an empty region.
TEST(EngineRender, AFullyTransparentFrameLeavesTheWindowAnEmptyRegion) {
    swf::MovieWriter movie(6, kStageWidth * 20, kStageHeight * 20, 1);
    movie.SetBackgroundColor(255, 0, 0);
    AddRectangle(movie, kShape);
    movie.ShowFrame();
    movie.RemoveObject2(1).DoAction(swf::ActionWriter().Stop().FsCommand("done", "")).ShowFrame();
    EngineUnderTest engine(RenderRequest("Empty frame", movie.Finish(), 0, 0));
    ASSERT_TRUE(engine.Window()) << "no main window";

    WindowRegion region;
    EXPECT_TRUE(WaitForRegionExtent(engine.Window(), kShape, region, 10ms))
        << "the first frame never shaped the window; region " << Describe(region.Extent());
    ASSERT_TRUE(engine.MovieDone());
    EXPECT_TRUE(WaitUntil(
        [&] {
            region = ReadWindowRegion(engine.Window());
            return region.type == NULLREGION;
        },
        kEngineTimeout))
        << "region type " << region.type << " extent " << Describe(region.Extent());
    EXPECT_TRUE(region.rects.empty());
    EXPECT_EQ(engine.Close(), 0u);
}

// A shape that grows after the window has shown: what the new region takes in shows the movie's
// pixels at once, painted with the frame that set it, not what the window held there before.
TEST(EngineRender, AGrowingShapeShowsTheMovieInWhatItNewlyCovers) {
    constexpr RECT kGrown{20, 10, 180, 90};
    swf::MovieWriter movie(6, kStageWidth * 20, kStageHeight * 20, 12);
    movie.SetBackgroundColor(255, 0, 0);
    AddRectangle(movie, kShape);
    for (int frame = 0; frame < 12; ++frame) movie.ShowFrame();
    swf::ShapeWriter grown;
    const int fill = grown.AddSolidFill({0, 0, 255, 255});
    grown.Rectangle(kGrown.left * 20, kGrown.top * 20, (kGrown.right - kGrown.left) * 20,
                    (kGrown.bottom - kGrown.top) * 20, fill);
    movie.RemoveObject2(1).DefineShape(2, grown).Place(1, 2);
    movie.DoAction(swf::ActionWriter().Stop().FsCommand("done", "")).ShowFrame();
    EngineUnderTest engine(RenderRequest("Growing shape", movie.Finish(), 0, 0));
    ASSERT_TRUE(engine.Window()) << "no main window";
    constexpr int kX = 960, kY = 560;
    Backdrop backdrop(kX, kY, kStageWidth, kStageHeight);
    BringToTop(engine.Window(), kX, kY);
    ASSERT_TRUE(engine.MovieDone());

    WindowRegion region;
    EXPECT_TRUE(WaitForRegionExtent(engine.Window(), kGrown, region))
        << "region " << Describe(region.Extent());
    ExpectShownPixels(engine.Window(), {{kGrown.left, kGrown.top, kBlue},
                                        {kGrown.right - 1, kGrown.bottom - 1, kBlue},
                                        {30, 80, kBlue},
                                        {170, 15, kBlue},
                                        {80, 45, kBlue},
                                        {kGrown.left - 1, kGrown.top, kGreen},
                                        {190, 95, kGreen}});
    EXPECT_EQ(engine.Close(), 0u);
}

// The player keeps the movie's ratio in a 300 x 100 window and sits in its middle; the engine paints
// the rest black.
TEST(EngineRender, TheOpaqueWayCentresTheMovieBetweenBlackBars) {
    PackRequest request = RenderRequest("Opaque way", ShapeMovie(), 1, 0);
    request.settings.SetByName("UseCustomSize", 1);
    request.settings.SetByName("WindowWidth", 300);
    request.settings.SetByName("WindowHeight", kStageHeight);
    request.settings.SetByName("KeepAspect", 1);
    EngineUnderTest engine(request);
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    RECT client{};
    ::GetClientRect(engine.Window(), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, kStageHeight);
    BringToTop(engine.Window(), 960, 100);

    // Left bar, stage, rectangle (moved along with the stage), stage, right bar.
    const struct {
        int x, y;
        std::uint32_t colour;
    } points[] = {{10, 50, kBlack}, {49, 5, kBlack},   {55, 5, kRed},     {50 + 50, 30, kBlue},
                  {245, 95, kRed},  {250, 95, kBlack}, {290, 50, kBlack}, {50 + 119, 69, kBlue}};
    ClientPixels shown;
    const auto allAsExpected = [&] {
        shown = ReadClientPixels(engine.Window(), 300, kStageHeight);
        return std::all_of(std::begin(points), std::end(points),
                           [&](const auto& p) { return shown.At(p.x, p.y) == p.colour; });
    };
    EXPECT_TRUE(WaitUntil(allAsExpected, 10s));
    for (const auto& p : points) EXPECT_EQ(shown.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    EXPECT_EQ(ReadWindowRegion(engine.Window()).type, ERROR) << "an opaque window has no region";
    EXPECT_EQ(engine.Close(), 0u);
}

// The layered window shows the movie's rectangle; where the movie painted nothing the window
// behind it shows through.
TEST(EngineRender, TheLayeredWayShowsOnlyTheShape) {
    EngineUnderTest engine(RenderRequest("Layered way", ShapeMovie(), 0, 1));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    EXPECT_TRUE(::GetWindowLongW(engine.Window(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(ReadWindowRegion(engine.Window()).type, ERROR) << "a layered window needs no region";

    constexpr int kX = 960, kY = 400;
    Backdrop backdrop(kX, kY, kStageWidth, kStageHeight);
    BringToTop(engine.Window(), kX, kY);
    ::InvalidateRect(engine.Window(), nullptr, FALSE);

    ExpectShownPixels(engine.Window(), {{kShape.left, kShape.top, kBlue},
                                        {kShape.right - 1, kShape.bottom - 1, kBlue},
                                        {80, 45, kBlue},
                                        {10, 10, kGreen},
                                        {kShape.left - 1, kShape.top, kGreen},
                                        {190, 90, kGreen}});
    EXPECT_EQ(engine.Close(), 0u);
}

// A window resized from outside keeps the player at the movie's ratio: the region of a movie that
// covers its whole stage is the player's own rectangle.
TEST(EngineRender, KeepAspectKeepsTheMoviesRatioWhenTheWindowIsResized) {
    PackRequest request = RenderRequest("Keep aspect", ShapeMovie({0, 0, kStageWidth, kStageHeight}), 0, 0);
    request.settings.SetByName("KeepAspect", 1);
    EngineUnderTest engine(request);
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    WindowRegion region;
    const auto regionIs = [&](const RECT& wanted) {
        return WaitUntil(
            [&] {
                region = ReadWindowRegion(engine.Window());
                return SameRect(region.Extent(), wanted);
            },
            kEngineTimeout);
    };
    EXPECT_TRUE(regionIs({0, 0, kStageWidth, kStageHeight})) << Describe(region.Extent());

    const struct {
        int width, height;
        RECT player;
    } sizes[] = {{300, 300, {0, 0, 300, 150}}, {500, 100, {0, 0, 200, 100}}, {120, 400, {0, 0, 120, 60}}};
    for (const auto& size : sizes) {
        ::SetWindowPos(engine.Window(), nullptr, 0, 0, size.width, size.height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(regionIs(size.player))
            << size.width << " x " << size.height << ": " << Describe(region.Extent());
        EXPECT_EQ(region.type, SIMPLEREGION);
    }
    EXPECT_EQ(engine.Close(), 0u);
}

// The stage colour the player is given: the movie's own background (or the settings' colour, a
// system colour with red in its low byte) with red in the high byte, black for a layered window, and
// none for an opaque player, which paints its stage itself.
TEST(EngineRender, ATransparentPlayerGetsTheStageColourTheDisplayShows) {
    const struct {
        const char* name;
        int opaquePlayer, transparentWindow;
        std::optional<std::uint32_t> settingsColour;
        std::optional<std::string> stage;
    } cases[] = {
        {"region way, the movie's red", 0, 0, std::nullopt, std::to_string(0xFF0000)},
        {"region way, the settings' colour", 0, 0, 0x00336699u, std::to_string(0x996633)},
        {"layered way", 0, 1, std::nullopt, "0"},
        {"opaque way", 1, 0, 0x00336699u, std::nullopt},
    };
    for (const auto& c : cases) {
        PackRequest request = RenderRequest(c.name, ShapeMovie(), c.opaquePlayer, c.transparentWindow);
        if (c.settingsColour) request.settings.SetByName("BackgroundColor", *c.settingsColour);
        EngineUnderTest engine(request);
        ASSERT_TRUE(engine.Window()) << c.name;
        EXPECT_TRUE(engine.MovieDone()) << c.name;
        EXPECT_EQ(engine.Close(), 0u) << c.name;
        std::vector<std::string> colours;
        for (const std::string& line : engine.Trace())
            if (line.starts_with("put\tBackgroundColor\t")) colours.push_back(line.substr(20));
        if (c.stage) {
            EXPECT_FALSE(colours.empty()) << c.name;
            for (const std::string& colour : colours) EXPECT_EQ(colour, *c.stage) << c.name;
        } else {
            EXPECT_TRUE(colours.empty()) << c.name << ": " << ::testing::PrintToString(colours);
        }
    }
}

// The window takes the movie's size unless the settings give one, in pixels or in percent of the
// monitor; the player fills it.
TEST(EngineRender, TheWindowTakesTheSizeTheSettingsGive) {
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* name;
        int useCustomSize, width, height, inPercent;
        SIZE client;
    } cases[] = {
        {"the movie's size", 0, 300, 300, 0, {kStageWidth, kStageHeight}},
        {"pixels", 1, 260, 130, 0, {260, 130}},
        {"percent", 1, 50, 25, 1, {screenWidth / 2, screenHeight / 4}},
    };
    for (const auto& c : cases) {
        PackRequest request = RenderRequest(c.name, ShapeMovie({0, 0, kStageWidth, kStageHeight}), 0, 0);
        request.settings.SetByName("UseCustomSize", c.useCustomSize);
        request.settings.SetByName("WindowWidth", c.width);
        request.settings.SetByName("WindowHeight", c.height);
        request.settings.SetByName("SizeInPercent", c.inPercent);
        EngineUnderTest engine(request);
        ASSERT_TRUE(engine.Window()) << c.name;
        ASSERT_TRUE(engine.MovieDone()) << c.name;
        RECT client{};
        ::GetClientRect(engine.Window(), &client);
        EXPECT_EQ(client.right, c.client.cx) << c.name;
        EXPECT_EQ(client.bottom, c.client.cy) << c.name;
        // The player fills the window: the movie, shown whole at its own ratio, lies in the middle and
        // reaches two opposite sides.
        WindowRegion region;
        const auto centredAndTouching = [&] {
            region = ReadWindowRegion(engine.Window());
            const RECT e = region.Extent();
            const bool across =
                e.left == 0 && e.right == c.client.cx && std::abs(e.top - (c.client.cy - e.bottom)) <= 1;
            const bool down =
                e.top == 0 && e.bottom == c.client.cy && std::abs(e.left - (c.client.cx - e.right)) <= 1;
            return e.right > e.left && (across || down);
        };
        EXPECT_TRUE(WaitUntil(centredAndTouching, kEngineTimeout))
            << c.name << ": " << Describe(region.Extent());
        EXPECT_EQ(engine.Close(), 0u) << c.name;
    }
}

// The windowless player gets the window's clicks only while the mouse preference lets it: on a left
// press it takes the mouse through the engine's container, and lets go on the release.
TEST(EngineRender, ClicksReachThePlayerOnlyWhileTheMousePreferenceIsOn) {
    for (const bool mouse : {true, false}) {
        PackRequest request = RenderRequest(mouse ? "Mouse on" : "Mouse off", ShapeMovie(), 0, 0);
        if (mouse)
            request.settings.SetByName("PrefDefaults[0]", 1);
        else
            request.settings.SetByName("MouseInteractionForce", 0);
        EngineUnderTest engine(request);
        ASSERT_TRUE(engine.Window()) << mouse;
        ASSERT_TRUE(engine.MovieDone()) << mouse;
        const DWORD thread = ::GetWindowThreadProcessId(engine.Window(), nullptr);
        const auto capture = [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return ::GetGUIThreadInfo(thread, &info) ? info.hwndCapture : nullptr;
        };
        ::SendMessageW(engine.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 30));
        EXPECT_EQ(capture(), mouse ? engine.Window() : nullptr) << mouse;
        ::SendMessageW(engine.Window(), WM_LBUTTONUP, 0, MAKELPARAM(50, 30));
        EXPECT_EQ(capture(), nullptr) << mouse;
        EXPECT_EQ(engine.Close(), 0u) << mouse;
    }
}

// Where a window stands in the stacking order of the top-level windows (0 = topmost).
int StackingIndex(HWND window) {
    int index = 0;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT), ++index)
        if (w == window) return index;
    return -1;
}

// Where the engine's window and the cover stand, for failure messages.
std::string Stacking(HWND engine, HWND cover) {
    return ": cover at " + std::to_string(StackingIndex(cover)) + ", engine at " +
           std::to_string(StackingIndex(engine)) + ", engine topmost " +
           std::to_string((::GetWindowLongW(engine, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) + ", foreground " +
           std::to_string(::GetForegroundWindow() == engine);
}

// A window kept at the bottom is not raised by position changes while it is not on top; without
// the setting the same request raises it.
TEST(EngineRender, AWindowKeptAtTheBottomIsNotRaisedByPositionChanges) {
    for (const int atBottom : {1, 0}) {
        PackRequest request = RenderRequest("At bottom " + std::to_string(atBottom), ShapeMovie(), 0, 0);
        request.settings.SetByName("AlwaysAtBottom", atBottom);
        EngineUnderTest engine(request);
        ASSERT_TRUE(engine.Window()) << atBottom;
        ASSERT_TRUE(engine.MovieDone()) << atBottom;
        RECT bounds{};
        ::GetWindowRect(engine.Window(), &bounds);
        // The engine's activation at show time is over (the system may carry it out late) before it is
        // covered; the cover is then put above it, until the engine has handled what it was sent
        // meanwhile and the cover is still above.
        WaitUntil([&] { return ::GetForegroundWindow() == engine.Window(); }, 10s);
        Backdrop cover(bounds.left, bounds.top, 50, 50);
        ::SetWindowPos(cover.Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitUntil(
            [&] {
                ::SetWindowPos(cover.Handle(), HWND_TOP, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                DWORD_PTR answer = 0;
                ::SendMessageTimeoutW(engine.Window(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
                const int coverAt = StackingIndex(cover.Handle());
                return coverAt >= 0 && coverAt < StackingIndex(engine.Window());
            },
            5s))
            << atBottom << Stacking(engine.Window(), cover.Handle());

        ::SetWindowPos(engine.Window(), HWND_TOP, bounds.left + 5, bounds.top + 5, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE);
        RECT moved{};
        ::GetWindowRect(engine.Window(), &moved);
        EXPECT_EQ(moved.left, bounds.left + 5) << "the move itself still happens";
        EXPECT_EQ(StackingIndex(engine.Window()) > StackingIndex(cover.Handle()), atBottom == 1)
            << atBottom << Stacking(engine.Window(), cover.Handle());
        EXPECT_EQ(engine.Close(), 0u) << atBottom;
    }
}

// A player of major version 8 plays movies up to version 8; a newer movie ends the start-up.
TEST(EngineRender, APlayerOlderThanTheMovieEndsWithCodeThree) {
    const std::vector<std::pair<std::wstring, std::wstring>> version8 = {
        {L"STANDIN_FLASH_VERSION", L"0x00080000"}};
    {
        EngineUnderTest engine(RenderRequest("Player as new", ShapeMovie(kShape, 8), 0, 0), version8);
        ASSERT_TRUE(engine.Window()) << "a version 8 movie did not start";
        EXPECT_TRUE(engine.MovieDone());
        EXPECT_EQ(engine.Close(), 0u);
    }
    Projector projector(RenderRequest("Player too old", ShapeMovie(kShape, 9), 0, 0));
    LaunchOptions options = projector.Options();
    options.environment.insert(options.environment.end(), version8.begin(), version8.end());
    Process process = Process::Start(options);
    // The product offers no installation: a box says so, and answering it ends the start-up.
    std::optional<WindowInfo> box = WaitForDialog(process, L"");
    ASSERT_TRUE(box) << "no message about the player";
    ASSERT_TRUE(PressDialogButton(box->handle, IDOK));
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 3u);
}

} // namespace
} // namespace vt::e2e
