#include "player/intercept/drawing_interception.h"
#include "player/intercept/import_interception_state.h"
#include "swf/movie_writer.h"
#include "tests/win/player/player_test_support.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Makes the orientation the player's DIB sections set known: a section of that height is created
// through the replacement.
void SetOrientation(std::int32_t height) {
    // Only the sign of the height matters: 10 makes a bottom-up section and orientation 1, -10 a
    // top-down one and -1. The value outlasts the bitmap, which is deleted straight away. A failed
    // assertion here leaves only this helper, and the calling test runs on.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ReplacementCreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    EXPECT_EQ(DibOrientation(), height > 0 ? 1 : -1);
}

TEST(DrawingInterception, ThePlayersBitmapCallsAreRedirectedUnlessItIsOpaque) {
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        // The inner scope destroys the player and its window before OleUninitialize, since COM
        // objects must be released while OLE is still initialized.
        HostWindow host;
        HostedPlayer player;
        ASSERT_TRUE(player.Host(host.Get(), true));
        swf::MovieWriter movie(6, 2000, 2000, 12);
        movie.SetBackgroundColor(0, 128, 0)
            .DoAction(swf::ActionWriter().Stop().FsCommand("ready", ""))
            .ShowFrame();
        ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"ready"));
        // The stand-in draws into a DC without a 32-bit bitmap through a top-down section of its own.
        HDC screen = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof info.bmiHeader, 50, 50, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(picture, nullptr);
        HGDIOBJ original = SelectObject(screen, picture);
        SetOrientation(10);
        // Opaque: only the screen-depth query would go (the stand-in does not ask it).
        EXPECT_FALSE(InstallDrawingInterception(true));
        EXPECT_EQ(player.control->Draw(screen, RECT{0, 0, 50, 50}), S_OK);
        // Still 1: in opaque mode the player's section was created by the system directly.
        EXPECT_EQ(DibOrientation(), 1);
        EXPECT_FALSE(InstallDrawingInterception(false));
        EXPECT_EQ(player.control->Draw(screen, RECT{0, 0, 50, 50}), S_OK);
        // Now -1: the same Draw call reached the replacement once interception was installed for a
        // player that is not opaque.
        EXPECT_EQ(DibOrientation(), -1);
        // GDI does not delete a bitmap that is selected into a DC, so the original one goes back
        // first.
        SelectObject(screen, original);
        DeleteObject(picture);
        DeleteDC(screen);
    }
    OleUninitialize();
}

TEST(DrawingInterception, TheScreenDepthFollowsTheFullScreenMode) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HostWindow mainWindow;
    // Without a main window the answer is 32 whatever the mode. With one, mode -1 reports the
    // requested depth, or 32 if that is 0, and mode -3 reports 16 even though 24 is requested.
    // Modes 4 and 0 give 32, so the 8 in the last row has no effect.
    const struct {
        bool window;
        std::int32_t mode, depth, expected;
    } cases[] = {{false, -1, 24, 32}, {true, -1, 24, 24}, {true, -1, 0, 32},
                 {true, -3, 24, 16},  {true, 4, 24, 32},  {true, 0, 8, 32}};
    CommandState commands;
    // The interception keeps a pointer to this local object, so it must be cleared before the test
    // returns.
    Interception().SetCommandState(&commands);
    for (const auto& c : cases) {
        Interception().SetMainWindow(c.window ? reinterpret_cast<std::uintptr_t>(mainWindow.Get()) : 0);
        commands.FullScreenMode = c.mode;
        commands.FullScreenDepth = c.depth;
        EXPECT_EQ(ReplacementGetDeviceCaps(dc, BITSPIXEL), c.expected) << c.mode << " " << c.depth;
    }
    // Other capabilities come from the system unchanged.
    EXPECT_EQ(ReplacementGetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSX));
    Interception().SetMainWindow(0);
    Interception().SetCommandState(nullptr);
    DeleteDC(dc);
}

TEST(DrawingInterception, TextKeepsFullAlphaInThirtyTwoBitBitmaps) {
    {
        // Drawn by the system alone, text leaves the alpha bytes it touches at 0.
        Dib plain(60, 30, false, 0x00000000);
        // The text is red, and a pixel holds alpha, red, green and blue from the top byte down, so
        // 0x00FF0000 is full red with alpha 0. Finding one such pixel proves the problem that the
        // replacement has to solve.
        SetBkMode(plain.Dc(), TRANSPARENT);
        SetTextColor(plain.Dc(), RGB(255, 0, 0));
        ASSERT_TRUE(ExtTextOutW(plain.Dc(), 2, 2, 0, nullptr, L"HHHH", 4, nullptr));
        bool transparentText = false;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                transparentText = transparentText || plain.Pixel(x, y) == 0x00FF0000u;
        EXPECT_TRUE(transparentText);
    }
    for (bool topDown : {false, true}) {
        // The orientation must match the bitmap created next, because the replacement relies on it
        // to find the right rows.
        SetOrientation(topDown ? -10 : 10);
        Dib dib(60, 30, topDown, 0x00000000);
        HGDIOBJ selected = GetCurrentObject(dib.Dc(), OBJ_BITMAP);
        SetBkMode(dib.Dc(), TRANSPARENT);
        SetTextColor(dib.Dc(), RGB(255, 0, 0));
        ASSERT_TRUE(ReplacementExtTextOutW(dib.Dc(), 2, 2, 0, nullptr, L"HHHH", 4, nullptr));
        // The caller's bitmap must still be selected after the call, or its later drawing would go
        // elsewhere.
        EXPECT_EQ(GetCurrentObject(dib.Dc(), OBJ_BITMAP), selected);
        // Every pixel the text changed is opaque; its full colour is there too.
        int painted = 0;
        bool red = false;
        bool upperHalf = false;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) {
                const std::uint32_t pixel = dib.Pixel(x, y);
                // The bitmap starts as all zeros, so a zero pixel is one the text did not touch.
                // Any other must have 0xFF in its top byte, including edge pixels in a weaker red.
                if (pixel == 0) continue;
                ++painted;
                red = red || pixel == 0xFFFF0000u;
                // The text starts at row 2 of 30. Were the rows taken in the wrong order, it would
                // land near row 27 and leave the upper half empty.
                upperHalf = upperHalf || y < 15;
                EXPECT_EQ(pixel >> 24, 0xFFu) << x << "," << y << (topDown ? " top-down" : " bottom-up");
            }
        EXPECT_GT(painted, 10);
        EXPECT_TRUE(red);
        EXPECT_TRUE(upperHalf) << "the text lands where it was drawn";
    }
}

TEST(DrawingInterception, ThinLinesAreStoredOpaque) {
    for (bool topDown : {false, true}) {
        SetOrientation(topDown ? -10 : 10);
        Dib dib(20, 20, topDown, 0);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        HGDIOBJ previous = SelectObject(dib.Dc(), pen);
        MoveToEx(dib.Dc(), 2, 5, nullptr);
        EXPECT_TRUE(ReplacementLineTo(dib.Dc(), 12, 5));
        // 0xFF0000FF is opaque blue. Row 5 also guards the orientation, as a mirrored line would
        // appear in row 14 of 20.
        for (int x = 2; x < 12; ++x) EXPECT_EQ(dib.Pixel(x, 5), 0xFF0000FFu) << x;
        EXPECT_EQ(dib.Pixel(12, 5), 0u); // the end point is not drawn
        EXPECT_EQ(dib.Pixel(5, 4), 0u);
        POINT position = {};
        GetCurrentPositionEx(dib.Dc(), &position);
        // LineTo moves the current position to the end point although that pixel stays unpainted,
        // and the replacement has to do the same for lines drawn in sequence to join up.
        EXPECT_EQ(position.x, 12);
        EXPECT_EQ(position.y, 5);
        // A line running off the bitmap stops at its edge.
        MoveToEx(dib.Dc(), 15, 8, nullptr);
        EXPECT_TRUE(ReplacementLineTo(dib.Dc(), 40, 8));
        // The line asks for columns 15 to 39 but the bitmap ends at 19, which must still be
        // painted.
        EXPECT_EQ(dib.Pixel(19, 8), 0xFF0000FFu);
        SelectObject(dib.Dc(), previous);
        DeleteObject(pen);

        // Wider pens are drawn by the system, at the point asked for.
        HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
        previous = SelectObject(dib.Dc(), wide);
        MoveToEx(dib.Dc(), 2, 15, nullptr);
        EXPECT_TRUE(ReplacementLineTo(dib.Dc(), 12, 15));
        // Only the colour is compared, because the system draws this line and its alpha is not
        // part of the check. Row 15 is the middle of the three rows the pen covers.
        EXPECT_EQ(dib.Pixel(7, 15) & 0x00FFFFFFu, 0x0000FF00u);
        SelectObject(dib.Dc(), previous);
        DeleteObject(wide);
    }
}

} // namespace
} // namespace vt::test
