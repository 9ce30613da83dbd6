/*
 * Controls without windows of their own are attached to a form, which hands them mouse messages
 * and paints them. Mouse tests send messages at known client coordinates and compare the recorded
 * callbacks, in order, with an expected list. Painting tests have the form draw into a memory
 * bitmap and look at single pixels. Two overlapping images supply most cases: the one added last
 * lies on top, and a pressed control holds the mouse until release, loss of capture or its own
 * destruction.
 */
#include "ui/form.h"
#include "ui/gdi_object.h"
#include "ui/graphic_image.h"
#include "ui/graphic_label.h"
#include "ui/picture.h"
#include "win32/dib_section.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt::ui {
namespace {

class ControlForm : public Form {
public:
    ControlForm() {
        // Static, so one window class serves each ControlForm of the run, however many tests
        // create one. CS_DBLCLKS is what makes Windows produce double-click messages for a window.
        static WindowClass windowClass(L"VtGraphicControlTest", WindowClass::Options{.style = CS_DBLCLKS});
        Create(windowClass, L"", WS_POPUP, WS_EX_TOOLWINDOW, {50, 50, 200, 120});
        SetColor(RGB(0, 0, 0x40));
    }
    ~ControlForm() override { Destroy(); }
};

// Packs a client position the way mouse messages carry it: x in the low word and y in the high
// word.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// Records what a control is told.
struct Recorder {
    std::vector<std::string> events;
    // The handlers keep a pointer to this recorder, so it must stay where it is for as long as the
    // control can fire. The name is copied into each handler.
    void Watch(GraphicControl& control, const std::string& name) {
        control.OnMouseDown = [this, name](MouseButton b, Point p) {
            events.push_back(name + " down " + std::to_string(static_cast<int>(b)) + " " +
                             std::to_string(p.x) + "," + std::to_string(p.y));
        };
        control.OnMouseUp = [this, name](MouseButton b, Point) {
            events.push_back(name + " up " + std::to_string(static_cast<int>(b)));
        };
        control.OnMouseMove = [this, name](Point p) {
            events.push_back(name + " move " + std::to_string(p.x) + "," + std::to_string(p.y));
        };
        control.OnClick = [this, name] { events.push_back(name + " click"); };
        control.OnDblClick = [this, name] { events.push_back(name + " dblclick"); };
    }
};

class GraphicControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The images take their size from their pictures: lower covers x 10 to 50 and y 10 to 40,
        // upper covers x 30 to 50 and y 20 to 40. The point (35, 25) is thus inside both, at (5,
        // 5) within upper and (25, 15) within lower.
        lower.SetPicture(PixelImage(40, 30, 0xFFFF0000));
        lower.SetPosition(10, 10);
        upper.SetPicture(PixelImage(20, 20, 0xFF00FF00));
        upper.SetPosition(30, 20);
        form.Controls().Add(lower);
        form.Controls().Add(upper);
        recorder.Watch(lower, "lower");
        recorder.Watch(upper, "upper");
    }
    LRESULT Send(UINT message, int x, int y) { return ::SendMessageW(form.Handle(), message, 0, At(x, y)); }

    // Declared before the images, so it is destroyed after them. The images leave a form that
    // still exists.
    ControlForm form;
    GraphicImage lower;
    GraphicImage upper;
    Recorder recorder;
};

TEST_F(GraphicControlsTest, FindsTheTopmostVisibleControl) {
    EXPECT_EQ(form.Controls().ControlAt({15, 15}, false), &lower);
    EXPECT_EQ(form.Controls().ControlAt({35, 25}, false), &upper);
    EXPECT_EQ(form.Controls().ControlAt({100, 100}, false), nullptr);
    // The second argument of ControlAt says whether disabled controls count. With false the search
    // passes through the disabled upper image to lower; with true it stops at upper. A hidden
    // control is skipped even then.
    upper.SetEnabled(false);
    EXPECT_EQ(form.Controls().ControlAt({35, 25}, false), &lower);
    EXPECT_EQ(form.Controls().ControlAt({35, 25}, true), &upper);
    upper.SetVisible(false);
    EXPECT_EQ(form.Controls().ControlAt({35, 25}, true), &lower);
}

TEST_F(GraphicControlsTest, APressAndReleaseOverAControlIsAClick) {
    Send(WM_MOUSEMOVE, 35, 25);
    Send(WM_LBUTTONDOWN, 35, 25);
    EXPECT_EQ(form.Controls().Captured(), &upper);
    // The form takes the Windows mouse capture on the control's behalf, since the control has no
    // window handle to capture with.
    EXPECT_EQ(::GetCapture(), form.Handle());
    Send(WM_LBUTTONUP, 36, 26);
    EXPECT_EQ(form.Controls().Captured(), nullptr);
    EXPECT_NE(::GetCapture(), form.Handle());
    const std::vector<std::string> expected = {"upper move 5,5", "upper down 0 5,5", "upper up 0",
                                               "upper click"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(GraphicControlsTest, ThePressedControlKeepsTheMouseUntilRelease) {
    Send(WM_LBUTTONDOWN, 35, 25);
    Send(WM_MOUSEMOVE, 15, 15); // over the lower control now
    Send(WM_LBUTTONUP, 150, 100);
    // Positions stay relative to the pressed control even outside it: 15 - 30 = -15 and 15 - 20 =
    // -5. The release at (150, 100) lies outside upper, so it reports an up but no click.
    const std::vector<std::string> expected = {"upper down 0 5,5", "upper move -15,-5", "upper up 0"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(GraphicControlsTest, DisabledControlsAndEmptySpotsLeaveTheMessageToTheForm) {
    upper.SetEnabled(false);
    EXPECT_TRUE(form.Controls().HandleMouseMessage(WM_LBUTTONDOWN, 0, At(35, 25))); // the lower one
    EXPECT_TRUE(form.Controls().HandleMouseMessage(WM_LBUTTONUP, 0, At(35, 25)));
    // No control lies at (150, 100), so the return value is false and the form is left to deal
    // with the message itself.
    EXPECT_FALSE(form.Controls().HandleMouseMessage(WM_LBUTTONDOWN, 0, At(150, 100)));
    EXPECT_FALSE(form.Controls().HandleMouseMessage(WM_MOUSEMOVE, 0, At(150, 100)));
    EXPECT_FALSE(form.Controls().HandleMouseMessage(WM_KEYDOWN, 0, 0));
    const std::vector<std::string> expected = {"lower down 0 25,15", "lower up 0", "lower click"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(GraphicControlsTest, ADoubleClickAndARightButtonReachTheControl) {
    Send(WM_LBUTTONDBLCLK, 15, 15);
    Send(WM_LBUTTONUP, 15, 15);
    Send(WM_RBUTTONDOWN, 15, 15);
    Send(WM_RBUTTONUP, 15, 15);
    // A double click is reported first and then also as a press, so the release that follows still
    // gives a click. The right button, number 1, gives down and up but no click.
    const std::vector<std::string> expected = {"lower dblclick", "lower down 0 5,5", "lower up 0",
                                               "lower click",    "lower down 1 5,5", "lower up 1"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(GraphicControlsTest, LosingTheCaptureEndsTheControlsHold) {
    Send(WM_LBUTTONDOWN, 35, 25);
    ASSERT_EQ(form.Controls().Captured(), &upper);
    ::ReleaseCapture();
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the hold must already be gone
    // here without any message being pumped.
    EXPECT_EQ(form.Controls().Captured(), nullptr);
}

TEST_F(GraphicControlsTest, AControlThatGoesAwayIsForgotten) {
    {
        // Destroyed at the end of this block while it is still listed and still captured. The form
        // must drop both references, or the lookups below would touch a dead object.
        GraphicImage passing;
        passing.SetPicture(PixelImage(10, 10, 0xFF0000FF));
        passing.SetPosition(150, 80);
        form.Controls().Add(passing);
        Send(WM_LBUTTONDOWN, 155, 85);
        EXPECT_EQ(form.Controls().Captured(), &passing);
    }
    EXPECT_EQ(form.Controls().Captured(), nullptr);
    EXPECT_EQ(form.Controls().ControlAt({155, 85}, true), nullptr);
}

// The form's client area as painted into a bitmap by WM_PAINT with a device context.
PixelImage Painted(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    void* bits = nullptr;
    // A top-down 32-bit bitmap has no row padding and the same row order as PixelImage, so one
    // memcpy each way moves the whole picture.
    UniqueBitmap bitmap(
        win32::CreateDibSection(nullptr, client.right, client.bottom, 32, win32::DibRows::TopDown, &bits));
    MemoryDC dc;
    // Starts from a grey that neither the form nor the controls use, so a pixel still reading
    // 0x202020 was left unpainted.
    PixelImage image(client.right, client.bottom, 0xFF202020);
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * 4);
    {
        SelectionRestorer selected(dc.Get(), bitmap.Get());
        ::SendMessageW(window, WM_PAINT, reinterpret_cast<WPARAM>(dc.Get()), 0);
        ::GdiFlush();
    }
    // GDI may batch its drawing, so the bits are read only after GdiFlush.
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * 4);
    // Drops the top byte, because GDI drawing doesn't keep a dependable alpha there. Callers
    // compare plain 0xRRGGBB values.
    for (std::uint32_t& p : image.pixels) p &= 0x00FFFFFF;
    return image;
}

TEST_F(GraphicControlsTest, TheFormPaintsItsControlsBottomFirst) {
    const PixelImage painted = Painted(form.Handle());
    EXPECT_EQ(painted.At(12, 12), 0xFF0000u);
    EXPECT_EQ(painted.At(35, 25), 0x00FF00u);
    EXPECT_EQ(painted.At(100, 100), 0x202020u);
    upper.SetVisible(false);
    // With upper hidden, the same point shows the red of lower, which upper had covered.
    EXPECT_EQ(Painted(form.Handle()).At(35, 25), 0xFF0000u);
}

TEST(GraphicImage, LeavesOutItsTransparentColourAndBlendsItsAlpha) {
    ControlForm form;
    GraphicImage image;
    PixelImage picture(4, 1, 0xFF00FF00);
    picture.At(1, 0) = 0xFFFF00FF; // magenta: the transparent colour
    picture.At(2, 0) = 0x00123456; // clear
    picture.At(3, 0) = 0x80FFFFFF; // half white
    image.SetPicture(picture);
    image.SetPosition(2, 3);
    image.SetTransparentColor(RGB(255, 0, 255));
    form.Controls().Add(image);
    EXPECT_EQ(image.Bounds(), (Rect{2, 3, 6, 4}));
    const PixelImage painted = Painted(form.Handle());
    EXPECT_EQ(painted.At(2, 3), 0x00FF00u);
    EXPECT_EQ(painted.At(3, 3), 0x202020u);
    EXPECT_EQ(painted.At(4, 3), 0x202020u);
    const std::uint32_t half = painted.At(5, 3);
    for (int shift : {0, 8, 16}) {
        const int channel = static_cast<int>((half >> shift) & 0xFF);
        // White at about half strength over grey 0x20 gives (255 + 32) / 2 = 143 in each channel.
        // The margin of 3 allows for alpha 0x80 being slightly over half and for rounding.
        EXPECT_NEAR(channel, (0xFF + 0x20) / 2, 3) << std::hex << half;
    }
}

TEST(GraphicImage, StretchesIntoItsBounds) {
    ControlForm form;
    GraphicImage image;
    image.SetStretch(true);
    // The bounds are 20 x 20 and the picture 2 x 2, so each source pixel fills a 10 x 10 block.
    // (12, 12) falls in the first block and (28, 28) in the last. The bounds are set before the
    // picture, which must not resize a stretched image.
    image.SetBounds({10, 10, 30, 30});
    PixelImage picture(2, 2, 0xFF0000FF);
    picture.At(1, 1) = 0xFFFFFF00;
    image.SetPicture(picture);
    EXPECT_EQ(image.Bounds(), (Rect{10, 10, 30, 30}));
    form.Controls().Add(image);
    const PixelImage painted = Painted(form.Handle());
    EXPECT_EQ(painted.At(12, 12), 0x0000FFu);
    EXPECT_EQ(painted.At(28, 28), 0xFFFF00u);
}

TEST(GraphicLabel, SizesItselfToItsTextAndShowsAmpersands) {
    ControlForm form;
    GraphicLabel label;
    label.SetFont({L"Arial", -14, DEFAULT_CHARSET, RGB(255, 255, 255), true});
    label.SetPosition(5, 6);
    label.SetText(L"Demo");
    const Rect narrow = label.Bounds();
    EXPECT_EQ(narrow.left, 5);
    EXPECT_EQ(narrow.top, 6);
    EXPECT_GT(narrow.Width(), 10);
    EXPECT_GT(narrow.Height(), 8);
    label.SetText(L"Demo && more");
    EXPECT_GT(label.Bounds().Width(), narrow.Width());
    form.Controls().Add(label);
    const PixelImage painted = Painted(form.Handle());
    // Where strokes land depends on the font, and smoothed edges are only partly white, so one
    // fully white pixel anywhere in the bounds is enough.
    bool white = false;
    for (int y = label.Bounds().top; y < label.Bounds().bottom; ++y)
        for (int x = label.Bounds().left; x < label.Bounds().right; ++x)
            white = white || painted.At(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(white);
    EXPECT_EQ(painted.At(label.Bounds().right + 2, 7), 0x202020u); // transparent beside the text
    label.SetText(L"");
    EXPECT_EQ(label.Bounds().Width(), 0);
}

} // namespace
} // namespace vt::ui
