#include "base/stream.h"
#include "player/display/direct_draw_display.h"
#include "player/display/direct_draw_error.h"
#include "player/host/player_host.h"
#include "player/host/stage_colour_probe.h"
#include "player/render/player_bounds_call.h"
#include "player/render/player_renderer.h"
#include "swf/movie_writer.h"
#include "tests/win/hosting/hosting_fixture.h"
#include "ui/gdi_object.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace vt::test {
namespace {

using swf::MovieWriter;

constexpr int kStageWidth = 200;
constexpr int kStageHeight = 100;

// A red stage of 200 x 100 pixels with a blue rectangle from (40, 20) to (120, 70), or nothing on it.
std::vector<std::uint8_t> StageMovie(bool withShape, int version = 6) {
    MovieWriter movie(version, kStageWidth * 20, kStageHeight * 20, 12);
    movie.SetBackgroundColor(255, 0, 0);
    if (withShape) {
        swf::ShapeWriter shape;
        const int fill = shape.AddSolidFill({0, 0, 255, 255});
        shape.Rectangle(40 * 20, 20 * 20, 80 * 20, 50 * 20, fill);
        movie.DefineShape(1, shape).Place(1, 1);
    }
    movie.ShowFrame();
    return movie.Finish();
}

// The blue rectangle of StageMovie on a stage without a background, after `emptyFrames` frames
// showing nothing; the movie stops there.
std::vector<std::uint8_t> StoppingRectangleMovie(int emptyFrames) {
    MovieWriter movie(6, kStageWidth * 20, kStageHeight * 20, 12);
    for (int i = 0; i < emptyFrames; ++i) movie.ShowFrame();
    swf::ShapeWriter shape;
    shape.Rectangle(40 * 20, 20 * 20, 80 * 20, 50 * 20, shape.AddSolidFill({0, 0, 255, 255}));
    movie.DefineShape(1, shape).Place(1, 1).DoAction(swf::ActionWriter().Stop()).ShowFrame();
    return movie.Finish();
}

// Sizes kept to the movie's ratio.
PlayerHost::Options KeepAspectOptions() {
    PlayerHost::Options options;
    options.keepAspect = true;
    options.movie = {kStageWidth, kStageHeight};
    return options;
}

class HostingTest : public StandinTest {};

// The two ways that shape the window, with the style each gives it.
struct ShapedWay {
    RenderWay way;
    DWORD exStyle;
};
constexpr ShapedWay kShapedWays[] = {{RenderWay::Region, 0}, {RenderWay::Layered, WS_EX_LAYERED}};

// The pixels of a window's region as a grid of the given size (false where outside).
std::vector<bool> RegionPixels(HWND window, int width, int height, int* regionType) {
    std::vector<bool> grid(static_cast<std::size_t>(width * height), false);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    *regionType = GetWindowRgn(window, region);
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<std::uint8_t> data(size);
    if (size && GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == size) {
        const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
        const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
        for (DWORD i = 0; i < header->rdh.nCount; ++i) {
            for (LONG y = std::max<LONG>(rects[i].top, 0); y < std::min<LONG>(rects[i].bottom, height); ++y)
                for (LONG x = std::max<LONG>(rects[i].left, 0); x < std::min<LONG>(rects[i].right, width);
                     ++x)
                    grid[static_cast<std::size_t>(y * width + x)] = true;
        }
    }
    DeleteObject(region);
    return grid;
}

// What the player paints into a cleared 32-bit bottom-up bitmap (as the frame bitmap is): the pixels
// whose alpha is not zero.
std::vector<bool> PaintedPixels(PlayerControl& control, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<bool> grid(static_cast<std::size_t>(width * height), false);
    if (bitmap && bits) {
        std::fill_n(static_cast<std::uint32_t*>(bits), width * height, 0u);
        HGDIOBJ old = SelectObject(dc, bitmap);
        control.Draw(dc, RECT{0, 0, width, height});
        GdiFlush();
        SelectObject(dc, old);
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                grid[static_cast<std::size_t>(y * width + x)] =
                    (pixels[(height - 1 - y) * width + x] >> 24) != 0;
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    return grid;
}

// The bounding box of the set pixels of a grid, as left, top, right, bottom.
std::vector<int> Extent(const std::vector<bool>& grid, int width) {
    int left = width, top = 1 << 20, right = 0, bottom = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!grid[i]) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
        bottom = std::max(bottom, y + 1);
    }
    return {left, top, right, bottom};
}

COLORREF WindowPixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

TEST_F(HostingTest, TheRegionCoversExactlyThePaintedPixels) {
    TestMainWindow window(40, 40, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Region, false));
    EXPECT_EQ(movie.host->Bounds(), (Rect{0, 0, kStageWidth, kStageHeight}));
    int type = 0;
    std::vector<bool> region;
    EXPECT_TRUE(PumpUntil([&] {
        region = RegionPixels(window.Get(), kStageWidth, kStageHeight, &type);
        return window.paints > 0 && Extent(region, kStageWidth) == std::vector<int>{40, 20, 120, 70};
    }));
    const std::vector<bool> painted = PaintedPixels(*movie.control, kStageWidth, kStageHeight);
    EXPECT_NE(type, ERROR);
    EXPECT_NE(type, NULLREGION);
    EXPECT_TRUE(painted[static_cast<std::size_t>(30 * kStageWidth + 50)]);
    EXPECT_FALSE(painted[static_cast<std::size_t>(10 * kStageWidth + 10)]);
    int differing = 0;
    for (std::size_t i = 0; i < region.size(); ++i) differing += region[i] != painted[i];
    EXPECT_EQ(differing, 0) << "region " << ::testing::PrintToString(Extent(region, kStageWidth))
                            << " painted " << ::testing::PrintToString(Extent(painted, kStageWidth));
    EXPECT_EQ(Extent(region, kStageWidth), (std::vector<int>{40, 20, 120, 70}));
    // The player was told of its size in twips, and it was asked to repaint through the site.
    ASSERT_FALSE(movie.notifiedTwips.empty());
    EXPECT_EQ(movie.notifiedTwips.front(), (Size{kStageWidth * 20, kStageHeight * 20}));
    EXPECT_GT(window.invalidateMessages, 0);
}

TEST_F(HostingTest, AFullyTransparentFrameGivesAnEmptyRegion) {
    TestMainWindow window(40, 200, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    ASSERT_TRUE(movie.Start(window, StageMovie(false), RenderWay::Region, false));
    int type = 0;
    std::vector<bool> region;
    EXPECT_TRUE(PumpUntil([&] {
        region = RegionPixels(window.Get(), kStageWidth, kStageHeight, &type);
        return window.paints > 0 && type == NULLREGION;
    }));
    EXPECT_EQ(std::count(region.begin(), region.end(), true), 0);
}

// A window with nothing visible still gets the frames that show something again.
TEST_F(HostingTest, AnEmptyRegionGrowsWhenTheMovieShowsSomething) {
    TestMainWindow window(40, 200, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    ASSERT_TRUE(movie.Start(window, StoppingRectangleMovie(3), RenderWay::Region, false));
    int type = 0;
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<bool> region = RegionPixels(window.Get(), kStageWidth, kStageHeight, &type);
        return std::count(region.begin(), region.end(), true) == 80 * 50;
    }));
    EXPECT_EQ(type, SIMPLEREGION);
}

// One invalidation is one paint in the region way, whether the shape stays (nothing is set) or has to
// be set again (here after a new frame bitmap, as a resize makes, with the window's region gone).
TEST_F(HostingTest, EachFrameOfTheRegionWayIsPaintedOnce) {
    TestMainWindow window(40, 200, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    ASSERT_TRUE(movie.Start(window, StoppingRectangleMovie(0), RenderWay::Region, false));
    int type = 0;
    auto shaped = [&] {
        const std::vector<bool> region = RegionPixels(window.Get(), kStageWidth, kStageHeight, &type);
        return std::count(region.begin(), region.end(), true) == 80 * 50;
    };
    ASSERT_TRUE(PumpUntil(shaped));
    // The stopped movie asks for nothing more once its frame is shown.
    int settled = -1;
    ASSERT_TRUE(PumpUntil([&] {
        const int before = window.paints;
        PumpFor(300);
        return std::exchange(settled, window.paints) == before && before == window.paints;
    }));

    for (const bool regionTakenAway : {false, true}) {
        SCOPED_TRACE(regionTakenAway ? "region taken away" : "same shape");
        if (regionTakenAway) {
            movie.renderer->FreeFrameBitmap();
            SetWindowRgn(window.Get(), nullptr, FALSE);
            ValidateRect(window.Get(), nullptr);
        }
        const int before = window.paints;
        InvalidateRect(window.Get(), nullptr, FALSE);
        ASSERT_TRUE(PumpUntil([&] { return window.paints > before; }));
        PumpFor(300);
        EXPECT_EQ(window.paints, before + 1);
        EXPECT_TRUE(shaped());
    }
}

// In full screen only the part the bounds function names is shown: the window takes that part of the
// monitor, and its region is the movie's pixels in it.
TEST_F(HostingTest, FullScreenShowsTheBoundsFunctionsArea) {
    for (const auto& way : kShapedWays) {
        // A pretend monitor at the origin as large as the stage.
        TestMainWindow window(0, 0, kStageWidth, kStageHeight, way.exStyle);
        HostedMovie movie;
        ASSERT_TRUE(movie.Start(window, StageMovie(true), way.way, false));
        int locks = 0;
        PlayerRenderer::Callbacks callbacks;
        callbacks.boundsFunction = [] { return std::optional<Rect>(Rect{30, 10, 130, 80}); };
        callbacks.lockSize = [&] { ++locks; };
        movie.renderer = std::make_unique<PlayerRenderer>(window.Get(), *movie.control, way.way, callbacks);
        window.renderer = movie.renderer.get();
        window.frameState.fullScreen = true;
        window.frameState.monitor = {0, 0, kStageWidth, kStageHeight};
        window.paints = 0;
        InvalidateRect(window.Get(), nullptr, FALSE);
        // The window takes the area, and in the region way its region becomes the movie's pixels in it,
        // once a frame has been painted.
        RECT r{};
        int type = 0;
        std::vector<bool> region;
        EXPECT_TRUE(PumpUntil([&] {
            GetWindowRect(window.Get(), &r);
            region = RegionPixels(window.Get(), 100, 70, &type);
            const bool placed = r.left == 30 && r.top == 10 && r.right == 130 && r.bottom == 80;
            return window.paints > 0 && placed &&
                   (way.way != RenderWay::Region || Extent(region, 100) == std::vector<int>{10, 10, 90, 60});
        })) << static_cast<int>(way.way);
        EXPECT_EQ(r.left, 30) << static_cast<int>(way.way);
        EXPECT_EQ(r.top, 10);
        EXPECT_EQ(r.right, 130);
        EXPECT_EQ(r.bottom, 80);
        if (way.way == RenderWay::Region) {
            EXPECT_GT(locks, 0);
            EXPECT_EQ(Extent(region, 100), (std::vector<int>{10, 10, 90, 60}));
            EXPECT_EQ(std::count(region.begin(), region.end(), true), 80 * 50);
        } else {
            EXPECT_TRUE(movie.renderer->LastLayeredUpdateSucceeded());
        }
    }
}

TEST_F(HostingTest, TheOpaqueWayCentresTheMovieBetweenBlackBars) {
    TestMainWindow window(300, 40, 300, kStageHeight, WS_EX_TOPMOST); // read back from the screen
    HostedMovie movie;
    const PlayerHost::Options options = KeepAspectOptions();
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Opaque, true, options));
    EXPECT_EQ(movie.host->Bounds(), (Rect{50, 0, 250, kStageHeight}));
    // The bars, and from x = 50 the stage: its red background and the blue rectangle moved along with it.
    const struct {
        int x, y;
        COLORREF colour;
    } points[] = {{10, 50, RGB(0, 0, 0)},       {49, 5, RGB(0, 0, 0)},   {290, 50, RGB(0, 0, 0)},
                  {250, 95, RGB(0, 0, 0)},      {55, 5, RGB(255, 0, 0)}, {245, 95, RGB(255, 0, 0)},
                  {50 + 50, 30, RGB(0, 0, 255)}};
    const auto allShown = [&] {
        return std::all_of(std::begin(points), std::end(points),
                           [&](const auto& p) { return WindowPixel(window.Get(), p.x, p.y) == p.colour; });
    };
    EXPECT_TRUE(PumpUntil([&] { return window.paints > 0 && allShown(); }));
    for (const auto& p : points)
        EXPECT_EQ(WindowPixel(window.Get(), p.x, p.y), p.colour) << p.x << "," << p.y;
}

std::uint32_t FramePixel(PlayerRenderer& renderer, int x, int y) {
    const MutableFrameView view = renderer.Frame().View();
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, view.Row(y) + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return pixel;
}

// In the layered way the movie's pixels are shown with full alpha and the rest stays invisible, both
// with a newer player (whose untouched pixels are found by comparing with the screen under the
// window) and with an older one (no screen copy; the pixels keep alpha 0).
TEST_F(HostingTest, TheLayeredWayShowsOnlyWhatTheMoviePainted) {
    for (const bool version8 : {true, false}) {
        TestMainWindow window(300, 200, kStageWidth, kStageHeight, WS_EX_LAYERED);
        HostedMovie movie;
        ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Layered, false));
        window.frameState.playerVersion8 = version8;
        // The blue rectangle shows once a frame with it was painted.
        EXPECT_TRUE(PumpUntil([&] {
            return window.paints > 0 && movie.renderer->Frame().Valid() &&
                   FramePixel(*movie.renderer, 50, 30) == 0xFF0000FFu;
        })) << version8;
        EXPECT_TRUE(movie.renderer->LastLayeredUpdateSucceeded()) << version8;
        ASSERT_TRUE(movie.renderer->Frame().Valid());
        EXPECT_EQ(movie.renderer->Frame().GetSize(), (Size{kStageWidth, kStageHeight}));
        EXPECT_EQ(FramePixel(*movie.renderer, 50, 30), 0xFF0000FFu) << version8; // the blue rectangle
        EXPECT_EQ(FramePixel(*movie.renderer, 10, 10) >> 24, 0u) << version8;
        EXPECT_EQ(FramePixel(*movie.renderer, 190, 90) >> 24, 0u) << version8;
    }
}

// A move asked for while a frame is shown happens with the next frame, in each way.
TEST_F(HostingTest, AMoveIsCarriedOutWithTheNextFrame) {
    const struct {
        RenderWay way;
        DWORD exStyle;
        bool opaque;
    } ways[] = {{RenderWay::Region, 0, false},
                {RenderWay::Layered, WS_EX_LAYERED, false},
                {RenderWay::Opaque, 0, true}};
    for (const auto& way : ways) {
        TestMainWindow window(20, 20, kStageWidth, kStageHeight, way.exStyle);
        HostedMovie movie;
        ASSERT_TRUE(movie.Start(window, StageMovie(true), way.way, way.opaque));
        ASSERT_TRUE(PumpUntil([&] { return window.paints > 0; }));
        movie.renderer->RequestMove({130, 150});
        EXPECT_TRUE(PumpUntil([&] {
            RECT r{};
            GetWindowRect(window.Get(), &r);
            return r.left == 130 && r.top == 150 && !movie.renderer->MoveToPending();
        })) << static_cast<int>(way.way);
        RECT r{};
        GetWindowRect(window.Get(), &r);
        EXPECT_EQ(r.right - r.left, kStageWidth);
        EXPECT_EQ(r.bottom - r.top, kStageHeight);
    }
}

// A mirror window shows the frame stretched over its own rectangle, black, borderless and on top.
TEST_F(HostingTest, MirrorWindowsShowTheFrame) {
    TestMainWindow window(300, 340, 300, kStageHeight, WS_EX_TOPMOST);
    HostedMovie movie;
    const PlayerHost::Options options = KeepAspectOptions();
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Opaque, true, options));
    movie.renderer->OpenClones({Rect{620, 300, 770, 350}});
    ASSERT_EQ(movie.renderer->CloneCount(), 1u);
    InvalidateRect(window.Get(), nullptr, FALSE);
    HWND clone = movie.renderer->Clone(0)->Handle();
    // Half the size of the 300 x 100 picture: the black bar, the red stage and the blue rectangle.
    const struct {
        int x, y;
        COLORREF colour;
    } points[] = {{5, 25, RGB(0, 0, 0)}, {30, 3, RGB(255, 0, 0)}, {50, 15, RGB(0, 0, 255)}};
    const auto allShown = [&] {
        return std::all_of(std::begin(points), std::end(points),
                           [&](const auto& p) { return WindowPixel(clone, p.x, p.y) == p.colour; });
    };
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(clone) != FALSE && allShown(); }));
    RECT r{};
    GetWindowRect(clone, &r);
    EXPECT_EQ(r.left, 620);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right, 770);
    EXPECT_EQ(r.bottom, 350);
    EXPECT_TRUE(GetWindowLongW(clone, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowLongW(clone, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    wchar_t caption[16] = {};
    GetWindowTextW(clone, caption, 16);
    EXPECT_STREQ(caption, L"Clone");
    for (const auto& p : points) EXPECT_EQ(WindowPixel(clone, p.x, p.y), p.colour) << p.x << "," << p.y;
}

// One pixel of a mirror's picture (0x00RRGGBB), read from the bitmap itself.
std::uint32_t ClonePicturePixel(const TfrmClone& clone, int x, int y) {
    const Size size = clone.PictureSize();
    if (!clone.Picture() || x < 0 || y < 0 || x >= size.width || y >= size.height) return 0xFFFFFFFFu;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) *
                                      static_cast<std::size_t>(size.height));
    ui::WindowDC screen(nullptr);
    if (!GetDIBits(screen.Get(), clone.Picture(), 0, static_cast<UINT>(size.height), pixels.data(), &info,
                   DIB_RGB_COLORS))
        return 0xFFFFFFFFu;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                  static_cast<std::size_t>(x)] &
           0xFFFFFFu;
}

// In the region and layered ways the mirrors get the part of the frame the window shows, wherever the
// window stands on its monitor.
TEST_F(HostingTest, MirrorsOfTheShapedWaysShowTheFrameTheWindowShows) {
    for (const auto& way : kShapedWays) {
        SCOPED_TRACE(static_cast<int>(way.way));
        TestMainWindow window(300, 200, kStageWidth, kStageHeight, way.exStyle);
        window.frameState.monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        HostedMovie movie;
        ASSERT_TRUE(movie.Start(window, StageMovie(true), way.way, false));
        movie.renderer->OpenClones({Rect{620, 300, 820, 400}});
        TfrmClone* clone = movie.renderer->Clone(0);
        ASSERT_NE(clone, nullptr);
        // The blue rectangle of the stage, where the window shows it, once a frame was painted.
        InvalidateRect(window.Get(), nullptr, FALSE);
        EXPECT_TRUE(PumpUntil([&] { return ClonePicturePixel(*clone, 50, 30) == 0x0000FFu; }));
        EXPECT_EQ(clone->PictureSize(), (Size{kStageWidth, kStageHeight}));
        EXPECT_EQ(ClonePicturePixel(*clone, 115, 65), 0x0000FFu);
        EXPECT_NE(ClonePicturePixel(*clone, 130, 30), 0x0000FFu);
    }
}

TEST_F(HostingTest, KeepAspectKeepsTheMovieRatioOnResize) {
    TestMainWindow window(40, 340, 400, 400, 0);
    HostedMovie movie;
    const PlayerHost::Options options = KeepAspectOptions();
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Region, false, options));
    EXPECT_EQ(movie.host->Bounds(), (Rect{0, 100, 400, 300}));
    EXPECT_EQ(movie.notifiedTwips.back(), (Size{8000, 4000}));

    movie.host->SizePlayer(300, 600, false);
    EXPECT_EQ(movie.host->Bounds(), (Rect{50, 125, 350, 275}));
    EXPECT_EQ(movie.notifiedTwips.back(), (Size{6000, 3000}));
    // The movie is told before the player takes the size, which it has once the notice is over.
    ASSERT_FALSE(movie.resizedAround.empty());
    EXPECT_EQ(movie.resizedAround.back().first, (Rect{0, 100, 400, 300}));
    EXPECT_EQ(movie.resizedAround.back().second, (Rect{50, 125, 350, 275}));

    // The same request again changes nothing; a locked size ignores requests.
    const std::size_t told = movie.notifiedTwips.size();
    movie.host->SizePlayer(300, 600, false);
    EXPECT_EQ(movie.notifiedTwips.size(), told);
    movie.host->SetSizeLocked(true);
    movie.host->SizePlayer(100, 100, true);
    EXPECT_EQ(movie.host->Bounds(), (Rect{50, 125, 350, 275}));
    EXPECT_TRUE(movie.host->ActiveWindowless());
}

// Until it goes windowless the player has a window of its own, with the engine's filter in front.
TEST_F(HostingTest, TheFilterStandsInFrontOfThePlayersOwnWindow) {
    TestMainWindow window(40, 500, kStageWidth, kStageHeight, 0);
    std::unique_ptr<PlayerControl> control;
    ASSERT_TRUE(CreatePlayer(control, 6));
    bool keyboard = false;
    int leftClicks = 0;
    PlayerHost::Callbacks callbacks;
    callbacks.keyboardInteraction = [&] { return keyboard; };
    callbacks.leftButtonDown = [&](bool) { ++leftClicks; };
    {
        PlayerHost host(window.Get(), *control, {}, std::move(callbacks));
        ASSERT_TRUE(host.HostInWindow({0, 0, kStageWidth, kStageHeight}));
        HWND own = host.ControlWindow();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(GetParent(own), window.Get());
        EXPECT_FALSE(host.ActiveWindowless());
        EXPECT_EQ(SendMessageW(own, WM_KEYDOWN, 'A', 0), 1);
        keyboard = true;
        EXPECT_EQ(SendMessageW(own, WM_KEYDOWN, 'A', 0), 0);
        SendMessageW(own, WM_LBUTTONDOWN, 0, 0);
        SendMessageW(own, WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(leftClicks, 1);

        // Going windowless destroys that window; the next activation has none.
        host.SwitchToWindowless();
        EXPECT_FALSE(IsWindow(own));
        EXPECT_EQ(host.ControlWindow(), nullptr);
        ASSERT_TRUE(host.Reactivate({0, 0, kStageWidth, kStageHeight}));
        EXPECT_TRUE(host.ActiveWindowless());
        EXPECT_NE(host.Site().WindowlessObject(), nullptr);
        EXPECT_NE(host.Site().ActiveObject(), nullptr);
    }
}

TEST_F(HostingTest, TheVersionTestRefusesAPlayerOlderThanTheMovie) {
    ScopedEnvironment version(L"STANDIN_FLASH_VERSION", L"0x00080000");
    std::unique_ptr<PlayerControl> control;
    EXPECT_FALSE(CreatePlayer(control, 9));
    EXPECT_NE(control, nullptr); // the caller frees a control it cannot use
    EXPECT_TRUE(CreatePlayer(control, 8));
    EXPECT_TRUE(CreatePlayer(control, 0));
}

TEST_F(HostingTest, TheMovieBufferIsFreedWhateverHappens) {
    std::unique_ptr<PlayerControl> control;
    ASSERT_TRUE(CreatePlayer(control, 6));
    std::vector<std::uint8_t> tooShort(5, 0);
    EXPECT_FALSE(LoadMovieFromMemory(*control, tooShort));
    EXPECT_EQ(tooShort.capacity(), 0u);

    const auto swf = StageMovie(true);
    std::vector<std::uint8_t> stream(8 + swf.size(), 0xEE);
    std::copy(swf.begin(), swf.end(), stream.begin() + 8);
    EXPECT_TRUE(LoadMovieFromMemory(*control, stream));
    EXPECT_EQ(stream.capacity(), 0u);

    std::vector<std::uint8_t> garbage(64, 0x41);
    EXPECT_FALSE(LoadMovieFromMemory(*control, garbage));
    EXPECT_EQ(garbage.capacity(), 0u);
}

TEST_F(HostingTest, TheSiteAnswersAsTheContainerShould) {
    TestMainWindow window(500, 340, 120, 80, 0);
    auto site = PlayerSite::Create(window.Get());
    site->SetBounds({10, 10, 60, 50});
    EXPECT_EQ(site->CanWindowlessActivate(), S_FALSE);
    site->SetWindowless(true);
    EXPECT_EQ(site->CanWindowlessActivate(), S_OK);
    EXPECT_EQ(site->GetFocus(), S_OK);
    EXPECT_EQ(site->ScrollRect(1, 1, nullptr, nullptr), S_OK);
    EXPECT_EQ(site->AdjustRect(nullptr), S_OK);
    LRESULT result = 7;
    EXPECT_EQ(site->OnDefWindowMessage(WM_USER, 0, 0, &result), S_OK);
    EXPECT_EQ(result, 0);

    // An invalidation reaches the window as the private message, then as a repaint of all of it.
    ValidateRect(window.Get(), nullptr);
    const RECT small = {1, 1, 2, 2};
    EXPECT_EQ(site->InvalidateRect(&small, FALSE), S_OK);
    EXPECT_EQ(window.invalidateMessages, 1);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window.Get(), &update, FALSE));
    EXPECT_EQ(update.right - update.left, 120);
    EXPECT_EQ(update.bottom - update.top, 80);

    // Capture goes to the window itself.
    EXPECT_EQ(site->SetCapture(TRUE), S_OK);
    EXPECT_EQ(GetCapture(), window.Get());
    EXPECT_EQ(site->GetCapture(), S_OK);
    EXPECT_EQ(site->SetCapture(FALSE), S_OK);
    EXPECT_EQ(site->GetCapture(), S_FALSE);

    // A DC is clipped to the player and the rectangle unless the flags say otherwise.
    struct Case {
        DWORD flags;
        RECT expected;
    } cases[] = {
        {0, {20, 20, 60, 50}},
        {OLEDC_NODRAW, {0, 0, 120, 80}},
        {OLEDC_OFFSCREEN, {0, 0, 120, 80}},
    };
    for (const Case& c : cases) {
        const RECT asked = {20, 20, 100, 100};
        HDC dc = nullptr;
        ASSERT_EQ(site->GetDC(&asked, c.flags, &dc), S_OK);
        RECT clip{};
        GetClipBox(dc, &clip);
        EXPECT_EQ(clip.left, c.expected.left) << c.flags;
        EXPECT_EQ(clip.top, c.expected.top) << c.flags;
        EXPECT_EQ(clip.right, c.expected.right) << c.flags;
        EXPECT_EQ(clip.bottom, c.expected.bottom) << c.flags;
        EXPECT_EQ(site->ReleaseDC(dc), S_OK);
    }

    // Once detached nothing reaches the window any more.
    site->Detach();
    EXPECT_EQ(site->InvalidateRect(nullptr, FALSE), S_OK);
    EXPECT_EQ(window.invalidateMessages, 1);
    HDC none = nullptr;
    EXPECT_NE(site->GetDC(nullptr, 0, &none), S_OK);
}

TEST_F(HostingTest, TheFrameTimerIsAdjustedOnce) {
    TestMainWindow window(500, 40, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Region, false));
    bool adjusted = false;
    HWND timerWindow = AdjustFrameTimer(window.Get(), 25.0f, true, adjusted);
    EXPECT_NE(timerWindow, nullptr);
    EXPECT_NE(timerWindow, window.Get());
    EXPECT_TRUE(adjusted);
    wchar_t name[64] = {};
    GetClassNameW(timerWindow, name, 64);
    EXPECT_EQ(std::wstring(name).rfind(L"ATL:", 0), 0u);
    EXPECT_EQ(AdjustFrameTimer(window.Get(), 25.0f, true, adjusted), nullptr);
}

TEST_F(HostingTest, KeyboardInputIsRoutedThroughTheHost) {
    TestMainWindow window(500, 200, kStageWidth, kStageHeight, 0);
    HostedMovie movie;
    std::vector<std::pair<unsigned, bool>> keys;
    bool keyboard = true;
    PlayerHost::Callbacks callbacks;
    callbacks.keyChanged = [&](unsigned key, bool down) { keys.emplace_back(key, down); };
    callbacks.inputConditions = [&](std::optional<Point>) {
        PlayerInputConditions c;
        c.keyboardInteraction = keyboard;
        return c;
    };
    ASSERT_TRUE(movie.Start(window, StageMovie(true), RenderWay::Region, false, {}, std::move(callbacks)));
    PlayerHost& host = *movie.host;

    EXPECT_FALSE(host.ForwardInput(WM_KEYDOWN, 'A', 0).has_value()); // the player leaves it to the window
    EXPECT_FALSE(host.ForwardInput(WM_KEYUP, 'A', 0).has_value());
    EXPECT_EQ(keys, (std::vector<std::pair<unsigned, bool>>{{'A', true}, {'A', false}}));
    keyboard = false;
    EXPECT_EQ(host.ForwardInput(WM_KEYDOWN, 'B', 0), std::optional<LRESULT>(1));
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_FALSE(host.ForwardInput(WM_NCHITTEST, 0, 0).has_value());
    // The player takes a right click itself (its menu) and the host answers for it.
    EXPECT_TRUE(host.ForwardInput(WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10)).has_value());
    EXPECT_EQ(host.LastPointer(), (Point{10, 10}));
}

// A movie whose frame "bounds" leaves the drawn area 10..50 x 5..25 in the object b.
std::vector<std::uint8_t> BoundsMovie(const char* xMax) {
    MovieWriter movie(6, 640 * 20, 480 * 20, 12);
    movie.DoAction(swf::ActionWriter().Stop()).ShowFrame();
    swf::ActionWriter answer;
    // b = {}; b.xMin = 10; ...
    answer.PushString("b").PushNumber(0).Op(swf::ActionCode::InitObject).SetVariable();
    answer.PushString("b.xMin").PushNumber(10).SetVariable();
    answer.PushString("b.xMax").PushString(xMax).SetVariable();
    answer.PushString("b.yMin").PushNumber(5).SetVariable();
    answer.PushString("b.yMax").PushNumber(25).SetVariable();
    movie.FrameLabel("bounds").DoAction(answer).ShowFrame();
    return movie.Finish();
}

TEST_F(HostingTest, TheBoundsFunctionGivesTheAreaTheMovieDraws) {
    const Rect monitor{0, 0, 1024, 768};
    struct Case {
        const char* what;
        const char* xMax;
        BoundsFunctionCall call;
        std::optional<Rect> expected;
    } cases[] = {
        // No scale on a 1024-wide monitor, a 640-wide movie: the stage starts at x = 192, y = 144.
        {"answered",
         "50",
         {L"/", L"bounds", L"b"},
         Rect{192 + 10 - 2, 144 + 5 - 2, 192 + 50 + 2, 144 + 25 + 2}},
        {"not a number", "wide", {L"/", L"bounds", L"b"}, std::nullopt},
        {"no function", "50", {L"/", L"", L"b"}, std::nullopt},
        {"no argument", "50", {L"/", L"bounds", L""}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PlayerControl> control;
        ASSERT_TRUE(CreatePlayer(control, 6));
        const auto swf = BoundsMovie(c.xMax);
        ByteViewStream header(swf.data(), swf.size());
        const MovieHeader movieHeader = ReadMovieHeader(header);
        std::vector<std::uint8_t> stream(8 + swf.size(), 0);
        std::copy(swf.begin(), swf.end(), stream.begin() + 8);
        ASSERT_TRUE(LoadMovieFromMemory(*control, stream));
        control->SetScale(L"noScale");
        EXPECT_EQ(RunBoundsFunction(*control, c.call, monitor, {1024, 768}, movieHeader), c.expected)
            << c.what;
    }
}

TEST_F(HostingTest, TheStageColourProbeReadsWhatIsReallyPainted) {
    StageColourProbe probe;
    ASSERT_TRUE(probe.Valid());
    // A GDI colour comes back as a stage colour, red in the high byte.
    EXPECT_EQ(probe.NearestColour(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(SwapRedBlue(0x123456u), static_cast<std::uint32_t>(RGB(0x12, 0x34, 0x56)));

    std::unique_ptr<PlayerControl> control;
    ASSERT_TRUE(CreatePlayer(control, 6));
    std::vector<std::uint8_t> stream(8, 0);
    const auto swf = StageMovie(true);
    stream.resize(8 + swf.size());
    std::copy(swf.begin(), swf.end(), stream.begin() + 8);
    ASSERT_TRUE(LoadMovieFromMemory(*control, stream));
    control->SetWMode(L"Opaque");
    EXPECT_EQ(probe.PlayerColour(*control, kStageWidth, kStageHeight), 0xFF0000u);
}

TEST_F(HostingTest, DirectDrawSurvivesAModeThatCannotBeSet) {
    TestMainWindow window(600, 400, 50, 50, 0);
    DirectDrawDisplay display(window.Get(), "test");
    try {
        display.Open();
    } catch (const EDelphiDirectDrawError&) {
        EXPECT_FALSE(display.Opened());
        GTEST_SKIP() << "DirectDraw is not available here";
    }
    ASSERT_TRUE(display.Opened());
    EXPECT_GT(display.CurrentDepth(), 0);
    EXPECT_FALSE(display.SetMode({123, 77, 3}));
    try {
        display.RestoreMode();
    } catch (const EDirectDrawError&) {
    }
    display.Close();
    EXPECT_FALSE(display.Opened());

    // Through the full-screen switch: a custom mode no display has fails without a fallback size,
    // and the display is left as it was.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    {
        DisplayModeSwitch modes(display);
        EXPECT_EQ(modes.Enter(0xFFFFFFFFu, {123, 77, 3}), std::nullopt);
        EXPECT_FALSE(modes.DisplayModeChanged());
    }
    EXPECT_FALSE(display.Opened());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

} // namespace
} // namespace vt::test
