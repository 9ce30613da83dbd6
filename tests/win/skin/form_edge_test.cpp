/*
 * Tests TRVMFormEdge, which draws a border of pictures around a form, answers its hit tests and
 * can cut its window region. The fixture supplies a fresh form and an edge bound to it; Give hands
 * over the pictures, and an active edge attaches to the form once they make up a valid border.
 * PaintedBy and HitTestAt then send messages to the form's window, so the results show the edge
 * and the form's own handling together. The last test checks RegionFromPicture by itself, without
 * a form.
 */
#include "tests/win/skin/skin_test_support.h"
#include "ui/graphic_image.h"
#include "ui/picture_encode.h"
#include "window/skin/border_scheme.h"
#include "window/skin/form_edge.h"
#include "window/skin/picture_region_win.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::HitTestAt;
using test::Numbered;
using test::PaintedBy;
using test::SamplePictures;
using test::TestForm;
using ui::PixelImage;

// The pictures arrive one by one, so the set is incomplete until the last call. Tests should judge
// Attached only after this returns.
void Give(TRVMFormEdge& edge, const EdgePictures& p) {
    edge.SetBackground(p.background);
    edge.SetCornerTop(p.cornerTop);
    edge.SetCornerBottom(p.cornerBottom);
    edge.SetEdgeTop(p.edgeTop);
    edge.SetEdgeBottom(p.edgeBottom);
    edge.SetEdgeSide(p.edgeSide);
}

// The form's colour as a pixel.
constexpr std::uint32_t kFormPixel = ui::Argb(0xFF, 0x11, 0x22, 0x33);

class FormEdgeTest : public ::testing::Test {
protected:
    TestForm form; // 200 x 150
    // Declared after the form because it takes the form's address; it is also destroyed first,
    // while the form still exists.
    TRVMFormEdge edge{&form};
};

TEST_F(FormEdgeTest, AFreshComponentHasThePublishedDefaults) {
    EXPECT_TRUE(edge.Active());
    EXPECT_TRUE(edge.DrawBackground());
    EXPECT_TRUE(edge.WindowDragging());
    EXPECT_FALSE(edge.Transparent());
    EXPECT_EQ(edge.TransparentColor(), 0u);
    EXPECT_EQ(edge.TransparentColorTolerance(), 0u);
    EXPECT_EQ(edge.SizingWidth(), 0);
    EXPECT_EQ(edge.CornerZone(), 40);
    EXPECT_FALSE(edge.Attached()); // no pictures: not valid
}

TEST_F(FormEdgeTest, PaintsTheBorderAroundTheClientWhenErasing) {
    Give(edge, SamplePictures());
    ASSERT_TRUE(edge.Attached());
    const EdgePictures p = SamplePictures();
    const PixelImage painted = PaintedBy(form.Handle(), WM_ERASEBKGND);
    ASSERT_EQ(painted.width, 200);
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t expected;
    };
    // The expected pixels follow from the picture sizes: top corner 30 x 24, bottom corner 20 x
    // 10, edge tiles 16 wide, side 6 x 12. The right half mirrors the left, so x = 170 reads
    // column 199 - 170 = 29. A later top tile at x = 117 is 87 past the corner, which is column 7
    // of a tile. On the right side, y = 30 is 6 below the top corner and reads row 6.
    const Probe probes[] = {
        {"top corner", 0, 0, p.cornerTop.At(0, 0)},
        {"top corner's far pixel", 29, 23, p.cornerTop.At(29, 23)},
        {"mirrored top corner", 199, 0, p.cornerTop.At(0, 0)},
        {"mirrored top corner inside", 170, 5, p.cornerTop.At(29, 5)},
        {"top edge, first tile", 30, 3, p.edgeTop.At(0, 3)},
        {"top edge, a later tile", 30 + 16 * 5 + 7, 9, p.edgeTop.At(7, 9)},
        {"left side", 2, 24, p.edgeSide.At(2, 0)},
        {"left side, repeated", 5, 24 + 12 * 3 + 4, p.edgeSide.At(5, 4)},
        {"right side mirrored", 199, 30, p.edgeSide.At(0, 6)},
        {"bottom corner", 0, 140, p.cornerBottom.At(0, 0)},
        {"mirrored bottom corner", 199, 149, p.cornerBottom.At(0, 9)},
        {"bottom edge", 20 + 16 + 1, 145, p.edgeBottom.At(1, 5)},
        {"inside: the form's own erase", 100, 80, kFormPixel},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(painted.At(probe.x, probe.y), probe.expected)
            << probe.what << std::hex << " " << painted.At(probe.x, probe.y);
    // The border takes 6 pixels on each side, 24 at the top and 10 at the bottom: 200 - 6 = 194
    // and 150 - 10 = 140.
    EXPECT_EQ(edge.InnerRect(), (Rect{6, 24, 194, 140}));
}

TEST_F(FormEdgeTest, WithoutBackgroundDrawingTheInsideIsLeftAlone) {
    Give(edge, SamplePictures());
    edge.SetDrawBackground(false);
    // The last argument is the colour the target holds beforehand. Finding it again in the middle
    // shows that neither the edge nor the form painted there.
    const PixelImage painted = PaintedBy(form.Handle(), WM_ERASEBKGND, 0xFF0A0B0C);
    EXPECT_EQ(painted.At(100, 80), 0xFF0A0B0Cu);
    EXPECT_EQ(painted.At(0, 0), SamplePictures().cornerTop.At(0, 0));
}

TEST_F(FormEdgeTest, TilesTheBackgroundPicture) {
    EdgePictures p = SamplePictures();
    p.background = Numbered(8, 8, 0x60);
    Give(edge, p);
    const PixelImage painted = PaintedBy(form.Handle(), WM_ERASEBKGND);
    // Background rows start at the side's width and the top corner's height.
    EXPECT_EQ(painted.At(6, 24), p.background.At(0, 0));
    // This is the point (35, 58), which lies 29 and 34 past the background's origin. Modulo the
    // 8-pixel tile that leaves column 5 and row 2.
    EXPECT_EQ(painted.At(6 + 8 * 3 + 5, 24 + 8 * 4 + 2), p.background.At(5, 2));
    EXPECT_EQ(painted.At(0, 0), p.cornerTop.At(0, 0)); // the border over it
}

TEST_F(FormEdgeTest, ThePaintStepPaintsTheBorderBeforeTheForm) {
    Give(edge, SamplePictures());
    edge.SetDrawBackground(false);
    const PixelImage painted = PaintedBy(form.Handle(), WM_PAINT, 0xFF0A0B0C);
    EXPECT_EQ(painted.At(0, 0), SamplePictures().cornerTop.At(0, 0));
    EXPECT_EQ(painted.At(100, 80), 0xFF0A0B0Cu);
    edge.SetDrawBackground(true);
    // With background drawing on, the paint step also fills the inside, so the form's colour
    // replaces the one set beforehand.
    EXPECT_EQ(PaintedBy(form.Handle(), WM_PAINT, 0xFF0A0B0C).At(100, 80), kFormPixel);
}

TEST_F(FormEdgeTest, ABorderThatBreaksTheRulesIsNotAttached) {
    EdgePictures p = SamplePictures();
    // Switched on so that the border also brings a window region, whose removal the end of the
    // test checks.
    edge.SetTransparent(true);
    Give(edge, p);
    ASSERT_TRUE(edge.Attached());
    // A top edge 10 high under a 12-high corner: the component lets the form go and its region too.
    p.cornerTop = Numbered(30, 12, 0x10);
    p.edgeTop = Numbered(16, 10, 0x30);
    edge.SetCornerTop(p.cornerTop);
    edge.SetEdgeTop(p.edgeTop);
    EXPECT_FALSE(edge.Attached());
    EXPECT_EQ(edge.InnerRect(), (Rect{0, 0, 200, 150})); // no border takes room
    EXPECT_EQ(PaintedBy(form.Handle(), WM_ERASEBKGND).At(0, 0), kFormPixel);
    EXPECT_EQ(HitTestAt(form.Handle(), 100, 5), HTCLIENT);
    // GetWindowRgn copies into a region that must already exist. It returns ERROR when the window
    // has none, which is the result wanted here.
    ui::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(::GetWindowRgn(form.Handle(), region.Get()), ERROR);
}

TEST_F(FormEdgeTest, AnswersHitTestsInItsRuleOrder) {
    Give(edge, SamplePictures());
    edge.SetSizingWidth(5);
    EXPECT_EQ(edge.CornerZone(), 40);
    struct Probe {
        const char* what;
        int x, y;
        LRESULT code;
    };
    // The first matching rule wins. At x = 100, y = 2 lies within the 5-pixel sizing band and
    // gives HTTOP, while y = 12 is past it but within the 24-pixel top border and gives HTCAPTION.
    // On the right edge, the 40-pixel corner zone separates the point 30 above the bottom from the
    // one 50 above it. The middle counts as caption only because dragging is on.
    const Probe probes[] = {
        {"3 from the right, 30 from the bottom", 197, 120, HTBOTTOMRIGHT},
        {"3 from the right, 50 from the bottom", 197, 100, HTRIGHT},
        {"top-left corner", 1, 1, HTTOPLEFT},
        {"top edge", 100, 2, HTTOP},
        {"left edge", 2, 75, HTLEFT},
        {"bottom-left corner", 3, 147, HTBOTTOMLEFT},
        {"top strip", 100, 12, HTCAPTION},
        {"inside, nothing there: dragged", 100, 75, HTCAPTION},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(HitTestAt(form.Handle(), probe.x, probe.y), probe.code) << probe.what;

    // The corner zone stays at 40 for widths 0 and 5 but grows to 50 for 25. A negative width is
    // ignored and leaves both values alone.
    edge.SetSizingWidth(25);
    EXPECT_EQ(edge.CornerZone(), 50);
    edge.SetSizingWidth(-1);
    EXPECT_EQ(edge.SizingWidth(), 25);
    EXPECT_EQ(edge.CornerZone(), 50);
}

TEST_F(FormEdgeTest, WithoutASizingWidthTheFormDecidesAndTheDragQueryHasTheLastWord) {
    Give(edge, SamplePictures());
    std::vector<ui::GraphicControl*> asked;
    std::vector<Point> points;
    // Captured by reference, so the test can change the answer between hit tests without
    // installing a new handler.
    bool allow = false;
    edge.OnDragQuery = [&](TRVMFormEdge& sender, ui::GraphicControl* control, bool& allowDragging) {
        EXPECT_EQ(&sender, &edge);
        asked.push_back(control);
        points.push_back(sender.HitTestPoint());
        allowDragging = allow;
    };
    // This point would be HTLEFT with a sizing width. Here only dragging is left, and the query
    // refuses it.
    EXPECT_EQ(HitTestAt(form.Handle(), 2, 75), HTCLIENT);
    allow = true;
    EXPECT_EQ(HitTestAt(form.Handle(), 100, 5), HTCAPTION);
    // Must stop the test on failure, because the lines below index both vectors.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], nullptr);
    POINT screen{100, 5};
    ::ClientToScreen(form.Handle(), &screen);
    // HitTestPoint is in screen coordinates, so the client point has to be converted before
    // comparing.
    EXPECT_EQ(points[1], (Point{screen.x, screen.y}));

    // A disabled control is offered to the query too; the query starts from a refusal for it.
    ui::GraphicImage button;
    button.SetPicture(PixelImage(16, 14, 0xFF00FF00));
    // The 16 x 14 button covers x from 150 to 165 and y from 4 to 17, so the point (155, 8) hits
    // it.
    button.SetPosition(150, 4);
    button.SetEnabled(false);
    form.Controls().Add(button);
    bool startedWith = true;
    // This handler only records the flag and leaves it alone, so the refusal it started with
    // becomes the answer, HTCLIENT.
    edge.OnDragQuery = [&](TRVMFormEdge&, ui::GraphicControl* control, bool& allowDragging) {
        EXPECT_EQ(control, &button);
        startedWith = allowDragging;
    };
    EXPECT_EQ(HitTestAt(form.Handle(), 155, 8), HTCLIENT);
    EXPECT_FALSE(startedWith);

    edge.SetWindowDragging(false);
    edge.OnDragQuery = nullptr;
    EXPECT_EQ(HitTestAt(form.Handle(), 100, 75), HTCLIENT);
}

TEST_F(FormEdgeTest, AnEnabledControlInTheTopStripIsClientArea) {
    Give(edge, SamplePictures());
    edge.SetSizingWidth(5);
    // With dragging off, the top strip is the only rule left that can answer HTCAPTION, so the
    // result depends on the control alone.
    edge.SetWindowDragging(false);
    ui::GraphicImage button;
    button.SetPicture(PixelImage(16, 14, 0xFF00FF00));
    button.SetPosition(150, 6);
    form.Controls().Add(button);
    EXPECT_EQ(HitTestAt(form.Handle(), 155, 10), HTCLIENT);
    button.SetEnabled(false);
    EXPECT_EQ(HitTestAt(form.Handle(), 155, 10), HTCAPTION);
}

TEST_F(FormEdgeTest, AMaximizedFormHasNoSizingEdges) {
    Give(edge, SamplePictures());
    edge.SetSizingWidth(5);
    edge.SetWindowDragging(false);
    // Only the style bit is set and the window isn't really maximized. It keeps its 200 x 150
    // size, so the points used in the sizing tests still apply.
    const LONG_PTR style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    ::SetWindowLongPtrW(form.Handle(), GWL_STYLE, style | WS_MAXIMIZE);
    EXPECT_EQ(HitTestAt(form.Handle(), 197, 120), HTCLIENT);
    // The corner turns into client area, not caption, although the top strip still answers further
    // in at (100, 12).
    EXPECT_EQ(HitTestAt(form.Handle(), 1, 1), HTCLIENT);
    EXPECT_EQ(HitTestAt(form.Handle(), 100, 12), HTCAPTION);
}

bool Inside(HRGN region, int x, int y) {
    return ::PtInRegion(region, x, y) != FALSE;
}

TEST_F(FormEdgeTest, AKeyColourCutsTheWindowRegion) {
    EdgePictures p = SamplePictures();
    // Magenta, and a near magenta inside the tolerance, in the top corner's first row.
    p.cornerTop.At(0, 0) = 0xFFFF00FF;
    // The tolerance applies per channel. This pixel is off by 4, 3 and 3, all within 10, and is
    // cut away; the next one is 15 off in red and stays.
    p.cornerTop.At(1, 0) = 0xFFFB03FC;
    p.cornerTop.At(2, 0) = 0xFFF000FF;
    edge.SetTransparentColor(RGB(255, 0, 255));
    edge.SetTransparentColorTolerance(RGB(10, 10, 10));
    edge.SetTransparent(true);
    // The key, tolerance and switch are already set here, so the region is built from the pictures
    // as they arrive.
    Give(edge, p);
    ASSERT_TRUE(edge.Attached());

    ui::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(form.Handle(), region.Get()), ERROR);
    EXPECT_FALSE(Inside(region.Get(), 0, 0));
    EXPECT_FALSE(Inside(region.Get(), 1, 0));
    EXPECT_TRUE(Inside(region.Get(), 2, 0));
    EXPECT_FALSE(Inside(region.Get(), 199, 0)); // the mirrored corner's copy
    EXPECT_TRUE(Inside(region.Get(), 100, 80)); // the form's colour fills the inside

    // Without the switch the region goes.
    edge.SetTransparent(false);
    // The region is checked only after another setter has run, so this doesn't show that clearing
    // the switch alone removes it.
    edge.SetEdgeSide(p.edgeSide);
    EXPECT_EQ(::GetWindowRgn(form.Handle(), region.Get()), ERROR);
}

TEST_F(FormEdgeTest, SizingRebuildsTheStripsForTheNewSize) {
    Give(edge, SamplePictures());
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos delivers the size messages before it returns, so the strips can be checked
    // without pumping messages.
    const PixelImage painted = PaintedBy(form.Handle(), WM_ERASEBKGND);
    ASSERT_EQ(painted.width, 260);
    EXPECT_EQ(painted.At(259, 0), SamplePictures().cornerTop.At(0, 0));
    EXPECT_EQ(painted.At(259, 179), SamplePictures().cornerBottom.At(0, 9));
    // The border keeps its thickness: 260 - 6 = 254 and 180 - 10 = 170.
    EXPECT_EQ(edge.InnerRect(), (Rect{6, 24, 254, 170}));
}

TEST_F(FormEdgeTest, ActiveAttachesAndDetaches) {
    Give(edge, SamplePictures());
    edge.SetSizingWidth(5);
    edge.SetActive(false);
    EXPECT_FALSE(edge.Attached());
    EXPECT_EQ(HitTestAt(form.Handle(), 197, 120), HTCLIENT);
    EXPECT_EQ(edge.InnerRect(), (Rect{0, 0, 200, 150}));
    // Pictures and sizing width survive the inactive time, so switching back on is enough to get
    // the same answers.
    edge.SetActive(true);
    EXPECT_TRUE(edge.Attached());
    EXPECT_EQ(HitTestAt(form.Handle(), 197, 120), HTBOTTOMRIGHT);
}

TEST_F(FormEdgeTest, TheFormOutlivesItsComponentAndTheComponentItsForm) {
    {
        // Shares the form with the fixture's own edge, which has no pictures here and so stays
        // unattached. Leaving the block destroys this one, and the form must then answer by itself
        // again.
        TRVMFormEdge second(&form);
        Give(second, SamplePictures());
        second.SetSizingWidth(5);
        EXPECT_EQ(HitTestAt(form.Handle(), 197, 120), HTBOTTOMRIGHT);
    }
    EXPECT_EQ(HitTestAt(form.Handle(), 197, 120), HTCLIENT);

    auto other = std::make_unique<TestForm>();
    TRVMFormEdge orphan(other.get());
    Give(orphan, SamplePictures());
    ASSERT_TRUE(orphan.Attached());
    // Destroys the window while the form object lives on; the edge has to notice this and detach.
    other->Destroy();
    EXPECT_FALSE(orphan.Attached());
    // Has to come before the form object is deleted, so that the edge no longer refers to it.
    // Without an owner, InnerRect returns an empty rectangle.
    orphan.RemoveFromOwner();
    other.reset();
    EXPECT_EQ(orphan.InnerRect(), Rect{});
}

TEST(FormEdgeWithoutForm, NeverAttaches) {
    TRVMFormEdge edge(nullptr);
    // Without a form, the setters and InnerRect must still be callable; there is just nothing to
    // attach to.
    Give(edge, SamplePictures());
    EXPECT_FALSE(edge.Attached());
    edge.SetActive(false);
    EXPECT_EQ(edge.InnerRect(), Rect{});
}

TEST_F(FormEdgeTest, LoadsASchemeAndKeepsWhatWasReadWhenItIsCut) {
    const EdgePictures p = SamplePictures();
    BorderScheme scheme = test::SchemeOf(p);
    scheme.transparentColor = RGB(1, 2, 3);
    scheme.tolerance = RGB(4, 5, 6);
    MemoryStream bytes;
    WriteBorderScheme(bytes, scheme);

    // A separate stream, so that reading starts at the beginning while bytes keeps the written
    // scheme for the cut and damaged variants below.
    MemoryStream in(bytes.Bytes());
    edge.LoadScheme(in);
    EXPECT_TRUE(edge.Attached());
    EXPECT_EQ(edge.CornerTop(), p.cornerTop);
    EXPECT_EQ(edge.TransparentColor(), RGB(1, 2, 3));
    EXPECT_EQ(edge.TransparentColorTolerance(), RGB(4, 5, 6));

    // Cut inside the side picture: the first five pictures are new, the side is the old one.
    TestForm otherForm;
    TRVMFormEdge other(&otherForm);
    other.SetEdgeSide(Numbered(9, 9, 0x77));
    MemoryStream cut(std::vector<std::uint8_t>(bytes.Bytes().begin(), bytes.Bytes().end() - 30));
    // The error reaches the caller, but what was read before the cut stays in place. Callers that
    // catch it are left with a mix of new and old pictures.
    EXPECT_THROW(other.LoadScheme(cut), StreamError);
    EXPECT_EQ(other.CornerTop(), p.cornerTop);
    EXPECT_EQ(other.EdgeSide(), Numbered(9, 9, 0x77));
    EXPECT_TRUE(other.Attached()); // rebuilt with what it has: a valid border
    // The old side picture is 9 wide, against 6 in the scheme, so this shows that the border was
    // rebuilt from the mix.
    EXPECT_EQ(other.InnerRect().left, 9);

    std::vector<std::uint8_t> wrong = bytes.Bytes();
    // One flipped bit at the start is enough to have the data refused as a scheme. The pictures
    // must then stay untouched, which the last check confirms for the side.
    wrong[0] ^= 1;
    MemoryStream bad(wrong);
    try {
        other.LoadScheme(bad);
        FAIL() << "no error";
    } catch (const SchemeFormatError& e) {
        EXPECT_STREQ(e.what(), "Bad border scheme format!");
    }
    EXPECT_EQ(other.EdgeSide(), Numbered(9, 9, 0x77));
}

TEST(PictureRegion, BatchesGiveTheSameRegionAsOneStep) {
    // Every other pixel kept over 100 x 90 pixels: 4500 runs, three batches.
    PixelImage picture(100, 90, 0xFFFF00FF);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; x += 2) picture.At(x, y) = 0xFF000000;
    ui::UniqueRegion batched = RegionFromPicture(picture, TransparentRangesFor(RGB(255, 0, 255), 0));
    // Built up pixel by pixel as the reference. It starts out empty, so the union holds exactly
    // the kept pixels.
    ui::UniqueRegion single(::CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; x += 2) {
            // Right and bottom are exclusive, so this region covers the single pixel (x, y).
            ui::UniqueRegion cell(::CreateRectRgn(x, y, x + 1, y + 1));
            ::CombineRgn(single.Get(), single.Get(), cell.Get(), RGN_OR);
        }
    EXPECT_TRUE(::EqualRgn(batched.Get(), single.Get()));

    ui::UniqueRegion empty =
        RegionFromPicture(PixelImage(10, 10, 0xFFFF00FF), TransparentRangesFor(RGB(255, 0, 255), 0));
    RECT box{};
    // A picture made only of the key colour must give a valid but empty region. For a null handle
    // GetRgnBox would return 0, not NULLREGION.
    EXPECT_EQ(::GetRgnBox(empty.Get(), &box), NULLREGION);
}

} // namespace
} // namespace vt
