// A skinned projector seen from outside: its border pictures around the movie, its answers to hit
// tests, a drag by the top border, a window region cut by a key colour, caption buttons placed by
// their anchors, and a scheme that breaks the border's rules.

#include "swf/movie_writer.h"
#include "tests/native/skin/numbered_picture.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/engine/engine_window.h"
#include "tests/win/support/polling.h"
#include "tools/pack/skin_pack.h"
#include "ui/picture_encode.h"

#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;
using ui::PixelImage;

constexpr int kStageWidth = 200;
constexpr int kStageHeight = 100;
constexpr RECT kShape{40, 20, 120, 70};
constexpr std::uint32_t kRed = 0xFF0000;
// Places on the screen, away from its middle where other tests' projectors open.
constexpr POINT kBorderPlace{20, 780};
constexpr POINT kDragPlace{20, 560};
constexpr POINT kButtonsPlace{720, 800};
constexpr std::uint32_t kBlue = 0x0000FF;

// A red 200 x 100 stage with a blue rectangle, stopped on its only frame.
std::vector<std::uint8_t> ShapeMovie() {
    // SWF measures in twips, 20 to the pixel, so the 200 x 100 stage is written as 4000 x 2000.
    // The shape's rectangle below is scaled the same way, and given as left, top, width and
    // height.
    swf::MovieWriter movie(6, kStageWidth * 20, kStageHeight * 20, 12);
    movie.SetBackgroundColor(255, 0, 0);
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill({0, 0, 255, 255});
    shape.Rectangle(kShape.left * 20, kShape.top * 20, (kShape.right - kShape.left) * 20,
                    (kShape.bottom - kShape.top) * 20, fill);
    movie.DefineShape(1, shape).Place(1, 1);
    movie.DoAction(swf::ActionWriter().Stop().FsCommand("done", "")).ShowFrame();
    return movie.Finish();
}

using test::Numbered;

// Drops the alpha byte, because the pixels read from the window are compared as plain 0xRRGGBB
// values such as kRed.
std::uint32_t Rgb(const PixelImage& image, int x, int y) {
    return image.At(x, y) & 0xFFFFFF;
}

// Sizes that fit together: the top edge is as high as the top corner, 24, and the bottom edge as
// high as the bottom corner, 10. Each test makes its own copy, so it may change a picture before
// SkinOf encodes it.
struct Border {
    PixelImage cornerTop = Numbered(30, 24, 0x10);
    PixelImage cornerBottom = Numbered(20, 10, 0x20);
    PixelImage edgeTop = Numbered(16, 24, 0x30);
    PixelImage edgeBottom = Numbered(16, 10, 0x40);
    PixelImage edgeSide = Numbered(6, 12, 0x50);
};

SkinPicture PictureFile(const std::string& name, const PixelImage& image) {
    return {name, ui::EncodeBmp(image)};
}

// Entry 0, the background, stays empty. The index decides a picture's role, so the order here must
// stay that of the scheme's records: corners first, then edges, then the side.
SkinSource SkinOf(const Border& b) {
    SkinSource skin;
    skin.name = "frame.bsk";
    skin.border[1] = PictureFile("corner_top.bmp", b.cornerTop);
    skin.border[2] = PictureFile("corner_bottom.bmp", b.cornerBottom);
    skin.border[3] = PictureFile("edge_top.bmp", b.edgeTop);
    skin.border[4] = PictureFile("edge_bottom.bmp", b.edgeBottom);
    skin.border[5] = PictureFile("side.bmp", b.edgeSide);
    return skin;
}

// An opaque, borderless projector wearing the skin, its border 5 pixels wide for sizing.
PackRequest SkinnedRequest(const std::string& title, const SkinSource& skin) {
    // The settings work together: the window has no frame of its own, so the skin's pictures are
    // its only border, and the sizing width of 5 stays inside the side picture's 6 pixels. That
    // leaves one column of side border that does not size, which the hit tests use.
    PackRequest request = FreeRequest(title, ShapeMovie());
    request.settings.SetByName("NoWindowFrame", 1);
    request.settings.SetByName("OpaquePlayer", 1);
    request.settings.SetByName("TransparentWindow", 0);
    request.settings.SetByName("UseSkin", 1);
    request.settings.SetByName("SizeableBorder", 1);
    request.settings.SetByName("SizingWidth", 5);
    for (SessionItem& item : PackSkin(skin)) request.items.push_back(std::move(item));
    return request;
}

RECT ClientRect(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return client;
}

LRESULT HitTestAt(HWND window, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(window, &p);
    // Starts as 0, which is HTNOWHERE and is expected by no test. The call gives up on a hung
    // engine after ten seconds at most, so such an engine fails the comparison instead of blocking
    // the test run.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), SMTO_ABORTIFHUNG, 10000, &result);
    return static_cast<LRESULT>(result);
}

TEST(SkinnedProjector, ShowsItsBorderPicturesAroundTheMovie) {
    const Border b;
    EngineUnderTest engine(SkinnedRequest("Skin border", SkinOf(b)));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    // The window is sized round the movie: the sides, the top edge and the bottom edge around it.
    const RECT client = ClientRect(engine.Window());
    const int w = client.right;
    const int h = client.bottom;
    // 200 + 2 x 6 = 212 wide, and 100 + 24 + 10 = 134 high. The probes below count from these
    // edges.
    EXPECT_EQ(w, kStageWidth + 2 * 6);
    EXPECT_EQ(h, kStageHeight + 24 + 10);

    BringToTop(engine.Window(), kBorderPlace.x, kBorderPlace.y);
    ClientPixels shown;
    // Waits for a border pixel and a movie pixel in the same reading, because the two may appear
    // at different moments. (56, 54) is stage point (50, 30), inside the blue shape. The probes
    // then use that reading, so they all describe one state of the window.
    ASSERT_TRUE(WaitUntil(
        [&] {
            shown = ReadClientPixels(engine.Window(), w, h);
            return shown.At(0, 0) == Rgb(b.cornerTop, 0, 0) && shown.At(6 + 50, 24 + 30) == kBlue;
        },
        kEngineTimeout));
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t expected;
    };
    // Tiles start where the corner ends: x = 30 + 16 x 2 + 5 = 67 is column 5 of the third top
    // edge tile, and y = 24 + 12 x 3 + 2 = 62 is row 2 of the fourth side tile. On the right the
    // pictures are mirrored, so column w - 1 shows picture column 0 and w - 30 shows column 29.
    // The movie fills x from 6 to w - 7 and y from 24 to h - 11, so the two red probes are its
    // outermost pixels.
    const Probe probes[] = {
        {"top corner", 3, 5, Rgb(b.cornerTop, 3, 5)},
        {"mirrored top corner", w - 1, 0, Rgb(b.cornerTop, 0, 0)},
        {"mirrored top corner inside", w - 30, 23, Rgb(b.cornerTop, 29, 23)},
        {"top edge", 30 + 16 * 2 + 5, 7, Rgb(b.edgeTop, 5, 7)},
        {"left side", 1, 24 + 12 * 3 + 2, Rgb(b.edgeSide, 1, 2)},
        {"right side mirrored", w - 1, 24 + 5, Rgb(b.edgeSide, 0, 5)},
        {"bottom corner", 2, h - 10 + 3, Rgb(b.cornerBottom, 2, 3)},
        {"mirrored bottom corner", w - 1, h - 1, Rgb(b.cornerBottom, 0, 9)},
        {"bottom edge", 20 + 16 + 4, h - 10 + 6, Rgb(b.edgeBottom, 4, 6)},
        {"the movie's stage in the inner corner", 6, 24, kRed},
        {"the movie's stage at the far inner corner", w - 7, h - 11, kRed},
        {"the movie's shape", 6 + kShape.left + 5, 24 + kShape.top + 5, kBlue},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(shown.At(p.x, p.y), p.expected) << p.what << std::hex << " shows " << shown.At(p.x, p.y);
    EXPECT_EQ(engine.Close(), 0u);
}

TEST(SkinnedProjector, AnswersHitTestsByTheBordersRules) {
    EngineUnderTest engine(SkinnedRequest("Skin hit tests", SkinOf(Border{})));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    const RECT client = ClientRect(engine.Window());
    const int w = client.right;
    const int h = client.bottom;
    // Sizing width 5, corner zone 40, top edge 24 high.
    struct Probe {
        const char* what;
        int x, y;
        LRESULT code;
    };
    // Pairs of probes stand on both sides of a limit. At the right edge, 30 from the bottom is
    // within the corner zone of 40 and sizes both ways, while 50 is outside and sizes one way.
    // With a sizing width of 5, columns 0 to 4 size, and column 5 is still border but answers as
    // client. In the top strip, row 2 sizes and row 12 drags.
    const Probe probes[] = {
        {"3 from the right, 30 from the bottom", w - 3, h - 30, HTBOTTOMRIGHT},
        {"3 from the right, 50 from the bottom", w - 3, h - 50, HTRIGHT},
        {"top-left corner", 1, 1, HTTOPLEFT},
        {"top edge near the right", w - 39, 2, HTTOPRIGHT},
        {"bottom-left corner", 2, h - 2, HTBOTTOMLEFT},
        {"left edge", 2, h / 2, HTLEFT},
        {"top edge", w / 2, 2, HTTOP},
        {"bottom edge", w / 2, h - 2, HTBOTTOM},
        {"top border strip", w / 2, 12, HTCAPTION},
        {"the movie", w / 2, h / 2, HTCLIENT},
        {"the side border beyond the sizing zone, without click to move", 5, h / 2, HTCLIENT},
    };
    for (const Probe& p : probes) EXPECT_EQ(HitTestAt(engine.Window(), p.x, p.y), p.code) << p.what;
    EXPECT_EQ(engine.Close(), 0u);
}

// Absolute pointer input runs from 0 to 65535 across the primary screen, so pixels are scaled: on
// a screen 1024 wide, x = 512 becomes 512 x 65535 / 1023 = 32799. The move flags are added to
// presses and releases too, so a button changes state at the given point, wherever the pointer
// was.
void MouseTo(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
}

// Presses at grip, moves the pointer by (30, 20) in steps and lets go, with the real pointer; true
// when the window followed it exactly. The pointer is shared with every other test on the display,
// whose windows may take a step or the release, so a move loop the system may still run is ended
// (Enter, as the keyboard ends it) before the answer.
bool DragsBy30And20(HWND window, POINT grip) {
    // Taken before any input, because the answer is the distance from here. The window must be at
    // rest in its start place when this is called.
    RECT before{};
    ::GetWindowRect(window, &before);
    // A plain move first, so the pointer is already over the grip when the button goes down.
    MouseTo(0, grip);
    MouseTo(MOUSEEVENTF_LEFTDOWN, grip);
    for (int i = 1; i <= 10; ++i) {
        // Step 10 ends at (+30, +20), exactly where the button is then released, so the release
        // adds no movement.
        MouseTo(0, {grip.x + 3 * i, grip.y + 2 * i});
        ::Sleep(30); // paces the input: each move is its own step of the drag
    }
    MouseTo(MOUSEEVENTF_LEFTUP, {grip.x + 30, grip.y + 20});
    RECT after{};
    // SendInput only queues the input, so the window may still be moving after the release; its
    // place is polled for up to five seconds. Both distances must match exactly, since a lost step
    // or release leaves the window somewhere else.
    const bool followed = WaitUntil(
        [&] {
            ::GetWindowRect(window, &after);
            return after.left == before.left + 30 && after.top == before.top + 20;
        },
        5s);
    ::PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageW(window, WM_KEYUP, VK_RETURN, 0xC0000001);
    if (!followed)
        std::cerr << "drag: window at " << after.left << "," << after.top << " from " << before.left << ","
                  << before.top << "\n";
    return followed;
}

TEST(SkinnedProjector, APressInTheTopBorderDragsTheWindow) {
    EngineUnderTest engine(SkinnedRequest("Skin drag", SkinOf(Border{})));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    // This point is below the sizing rows and beyond the corner zone of 40, so a press here moves
    // the window and does not size it. If this failed, the drags below would test something else.
    ASSERT_EQ(HitTestAt(engine.Window(), 100, 12), HTCAPTION);
    bool dragged = false;
    // Another test's window can spoil a drag, so there are three tries, and one success is enough.
    // The grip is worked out afresh from the window's rectangle each time, because a failed try
    // may have moved it part of the way.
    for (int attempt = 0; attempt < 3 && !dragged; ++attempt) {
        BringToTop(engine.Window(), kDragPlace.x, kDragPlace.y);
        RECT window{};
        ::GetWindowRect(engine.Window(), &window);
        // The window has no frame, so client point (100, 12) lies the same distance from the
        // window's own corner.
        dragged = DragsBy30And20(engine.Window(), {window.left + 100, window.top + 12});
    }
    EXPECT_TRUE(dragged);
    EXPECT_EQ(engine.Close(), 0u);
}

TEST(SkinnedProjector, AMagentaKeyCutsTheWindowRegion) {
    Border b;
    // Ten pixels of key colour in the corner's top row. The mirrored corner repeats them at the
    // right end of the window, so one change must cut two holes. It has to come before SkinOf,
    // which encodes the pictures as they are at that moment.
    for (int x = 0; x < 10; ++x) b.cornerTop.At(x, 0) = 0xFFFF00FF;
    SkinSource skin = SkinOf(b);
    skin.transparent = true;
    // A COLORREF has red in its low byte, while the picture's pixels have blue there; magenta
    // reads the same in both orders.
    skin.transparentColor = RGB(255, 0, 255);
    EngineUnderTest engine(SkinnedRequest("Skin region", skin));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    const RECT client = ClientRect(engine.Window());
    const WindowRegion region = ReadWindowRegion(engine.Window());
    // With pieces missing, the region is no longer a single rectangle, which Windows reports as
    // complex.
    EXPECT_EQ(region.type, COMPLEXREGION);
    EXPECT_FALSE(region.Covers(0, 0));
    EXPECT_FALSE(region.Covers(9, 0));
    // Column 10 here and row 1 below are the hole's nearest neighbours. Together with the missing
    // columns 0 and 9 they fix it at ten pixels wide and one high.
    EXPECT_TRUE(region.Covers(10, 0));
    EXPECT_FALSE(region.Covers(client.right - 1, 0));
    EXPECT_TRUE(region.Covers(0, 1));
    EXPECT_TRUE(region.Covers(client.right / 2, client.bottom / 2));
    EXPECT_EQ(engine.Close(), 0u);
}

// A projector with one caption button whose picture in the slot is a plain colour, in a window of a
// given client width, designed for another.
PackRequest ButtonRequest(const std::string& title, const std::string& button, int left, int anchors,
                          int designWidth, int windowWidth, std::size_t slot, std::uint32_t colour) {
    SkinSource skin = SkinOf(Border{});
    skin.buttons[slot] = PictureFile("button.bmp", PixelImage(16, 14, 0xFF000000 | colour));
    PackRequest request = SkinnedRequest(title, skin);
    // Both heights are 200 and only the widths differ, so a button can shift sideways alone and
    // row 10 always runs through it: its top is 4 and its picture 14 high, which covers rows 4 to
    // 17.
    request.settings.SetByName("UseCustomSize", 1);
    request.settings.SetByName("WindowWidth", windowWidth);
    request.settings.SetByName("WindowHeight", 200);
    request.settings.SetByName("DesignWidth", designWidth);
    request.settings.SetByName("DesignHeight", 200);
    // The button's name is part of the setting names: "Close" gives ShowCloseButton,
    // CloseButtonLeft and so on. A misspelt name would therefore set up no button.
    request.settings.SetByName("Show" + button + "Button", 1);
    request.settings.SetByName(button + "ButtonLeft", left);
    request.settings.SetByName(button + "ButtonTop", 4);
    request.settings.SetByName(button + "ButtonAnchors", anchors);
    return request;
}

// Where the screen shows the colour on the row y of the client area: the first and last column.
std::pair<int, int> ColumnsOf(const ClientPixels& shown, int width, int y, std::uint32_t colour) {
    // Both stay -1 when the row lacks the colour. Only the outermost matches are kept, so a gap
    // between them goes unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (shown.At(x, y) == colour) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST(SkinnedProjector, AButtonAnchoredRightKeepsItsDistanceToTheRightAndCloses) {
    constexpr std::uint32_t kGreen = 0x00FF00;
    // In the design, the button's left side is 300 - 280 = 20 from the right. In the window of 500
    // that puts it at 480, and its 16 columns end at 495.
    EngineUnderTest engine(ButtonRequest("Skin close", "Close", 280, 2 | 4, 300, 500, 6, kGreen));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    const RECT client = ClientRect(engine.Window());
    // The expected columns hold only for this width, so a wrong size stops the test here.
    ASSERT_EQ(client.right, 500);
    BringToTop(engine.Window(), kButtonsPlace.x, kButtonsPlace.y);
    ClientPixels shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = ReadClientPixels(engine.Window(), client.right, client.bottom);
            return ColumnsOf(shown, client.right, 10, kGreen) == std::pair<int, int>{480, 495};
        },
        kEngineTimeout))
        << ColumnsOf(shown, client.right, 10, kGreen).first;
    ::PostMessageW(engine.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(485, 10));
    ::PostMessageW(engine.Window(), WM_LBUTTONUP, 0, MAKELPARAM(485, 10));
    // Close is not called: the click at (485, 10), inside the button, has to end the engine with
    // exit code 0.
    EXPECT_EQ(engine.WaitForExit(), 0u);
}

TEST(SkinnedProjector, AButtonWithoutAnchorsKeepsItsCentresPlaceAndHoverShowsItsHoverPicture) {
    constexpr std::uint32_t kNormal = 0x0000C0;
    constexpr std::uint32_t kHover = 0xC0C000;
    // The button's centre is 92 + 8 = 100, the middle of a design 200 wide. In a window of 400 the
    // middle is 200, so the 16 columns run from 192 to 207. The button keeps its size and only its
    // centre moves.
    PackRequest request = ButtonRequest("Skin hover", "Close", 92, 0, 200, 400, 6, kNormal);
    // The hover picture of the close button, in a second item of the same skin.
    SkinSource skin = SkinOf(Border{});
    skin.buttons[6] = PictureFile("close.bmp", PixelImage(16, 14, 0xFF000000 | kNormal));
    skin.buttons[11] = PictureFile("close_hover.bmp", PixelImage(16, 14, 0xFF000000 | kHover));
    // The items packed by ButtonRequest hold a skin without a hover picture. They are dropped so
    // that only the new skin is in the request, while the settings made there stay.
    request.items.clear();
    for (SessionItem& item : PackSkin(skin)) request.items.push_back(std::move(item));
    EngineUnderTest engine(request);
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    const RECT client = ClientRect(engine.Window());
    ASSERT_EQ(client.right, 400);
    BringToTop(engine.Window(), kButtonsPlace.x, kButtonsPlace.y);
    // Polls for the picture, since a hover change is painted some time after the message that
    // causes it. Both colours are sought in the same columns, so the hover picture must replace
    // the normal one in place. On failure it reports the first column found, or -1 when the colour
    // is nowhere on the row.
    auto shows = [&](std::uint32_t colour) {
        ClientPixels shown;
        const bool found = WaitUntil(
            [&] {
                shown = ReadClientPixels(engine.Window(), client.right, client.bottom);
                return ColumnsOf(shown, client.right, 10, colour) == std::pair<int, int>{192, 207};
            },
            kEngineTimeout);
        if (!found)
            ADD_FAILURE() << std::hex << colour << " from " << std::dec
                          << ColumnsOf(shown, client.right, 10, colour).first;
        return found;
    };
    EXPECT_TRUE(shows(kNormal));
    // The border's hit test over the button moves the hover there; leaving the client area ends it.
    EXPECT_EQ(HitTestAt(engine.Window(), 195, 10), HTCLIENT);
    // The real pointer was not moved; the hit-test message alone must bring the hover on.
    EXPECT_TRUE(shows(kHover));
    ::PostMessageW(engine.Window(), WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_TRUE(shows(kNormal));
    ::PostMessageW(engine.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195, 10));
    ::PostMessageW(engine.Window(), WM_LBUTTONUP, 0, MAKELPARAM(195, 10));
    // The click comes after the hover has ended, and must still close the engine by itself.
    EXPECT_EQ(engine.WaitForExit(), 0u);
}

TEST(SkinnedProjector, ASchemeThatBreaksTheRulesShowsNoBorderAndTheEngineRunsOn) {
    Border b;
    // The top corner is now 12 high and the top edge 10, where both were 24. The other pictures
    // stay as they were, so the refusal comes from the top alone.
    b.cornerTop = Numbered(30, 12, 0x10);
    b.edgeTop = Numbered(16, 10, 0x30);
    EngineUnderTest engine(SkinnedRequest("Skin broken", SkinOf(b)));
    ASSERT_TRUE(engine.Window()) << "no main window";
    ASSERT_TRUE(engine.MovieDone());
    const RECT client = ClientRect(engine.Window());
    // Exactly the stage: a refused border must not leave its 6, 24 and 10 pixels of margin behind.
    EXPECT_EQ(client.right, kStageWidth);
    EXPECT_EQ(client.bottom, kStageHeight);
    // ERROR is what Windows answers for a window that has no region set.
    EXPECT_EQ(ReadWindowRegion(engine.Window()).type, ERROR);
    BringToTop(engine.Window(), kBorderPlace.x, kBorderPlace.y);
    ClientPixels shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = ReadClientPixels(engine.Window(), client.right, client.bottom);
            // The movie now starts at (0, 0), so the shape is looked for at its stage position,
            // without the border's offset.
            return shown.At(0, 0) == kRed && shown.At(kShape.left + 5, kShape.top + 5) == kBlue;
        },
        kEngineTimeout))
        << std::hex << shown.At(0, 0);
    // With a border this point would be in the top strip and drag the window; without one it
    // belongs to the movie.
    EXPECT_EQ(HitTestAt(engine.Window(), 100, 5), HTCLIENT);
    EXPECT_EQ(engine.Close(), 0u);
}

} // namespace
} // namespace vt::e2e
