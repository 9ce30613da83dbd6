/*
 * Points the player module's GDI and USER calls at functions of this program by replacing the
 * system functions' addresses inside the module's image. Calls made here with "::" still reach the
 * system, because the scan covers the player's module alone. Text is drawn into a scratch bitmap
 * and then merged into the player's own with full alpha, while thin lines are written as opaque
 * pixels directly. Both need to know which way a bitmap's rows run, and share the orientation
 * recorded whenever the player creates a DIB section.
 */
#include "player/intercept/drawing_interception.h"

#include "player/intercept/drawing_interception_rules.h"
#include "player/intercept/import_interception.h"
#include "player/intercept/import_interception_state.h"
#include "player/intercept/module_scan.h"
#include "player/intercept/module_scan_win.h"
#include "player/render/text_alpha.h"
#include "ui/gdi_object.h"
#include "win32/dib_section.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace vt {

namespace {

// Written by ReplacementCreateDIBSection and read when text or lines are drawn. It is one value
// for the whole process, so it describes the latest section created and not necessarily the one
// being drawn on.
std::atomic<std::int32_t> g_dibOrientation{1};

// The addresses are later passed as plain integers, which loses their types, so a wrong parameter
// list or calling convention would first show as a damaged stack at run time. These checks catch
// it at compile time. They ask for convertible and not identical types because the replacements
// are noexcept.
static_assert(std::is_convertible_v<decltype(&ReplacementGetDeviceCaps), decltype(&::GetDeviceCaps)>);
static_assert(std::is_convertible_v<decltype(&ReplacementSetBkMode), decltype(&::SetBkMode)>);
static_assert(std::is_convertible_v<decltype(&ReplacementSetTextColor), decltype(&::SetTextColor)>);
static_assert(std::is_convertible_v<decltype(&ReplacementExtTextOutA), decltype(&::ExtTextOutA)>);
static_assert(std::is_convertible_v<decltype(&ReplacementExtTextOutW), decltype(&::ExtTextOutW)>);
static_assert(
    std::is_convertible_v<decltype(&ReplacementCreateCompatibleBitmap), decltype(&::CreateCompatibleBitmap)>);
static_assert(std::is_convertible_v<decltype(&ReplacementFillRect), decltype(&::FillRect)>);
static_assert(std::is_convertible_v<decltype(&ReplacementRectangle), decltype(&::Rectangle)>);
static_assert(std::is_convertible_v<decltype(&ReplacementLineTo), decltype(&::LineTo)>);
static_assert(std::is_convertible_v<decltype(&ReplacementCreateDIBSection), decltype(&::CreateDIBSection)>);

// Each word is four bytes, so the scan window is 2,000,004 bytes long, and the end of the module's
// image is handed over along with it.
constexpr std::size_t kDrawingScanWords = 500'001;

// The address is kept in 32 bits, the size of the words the scan compares, which holds a whole
// pointer in a 32-bit process only.
template <typename Function> std::uint32_t AddressOf(Function* function) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(function)));
}

// Gives 0 when the library is not loaded or lacks the function. The library is merely looked up,
// not loaded, and no reference to it is taken.
std::uint32_t SystemAddress(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (!module) return 0;
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(::GetProcAddress(module, name)));
}

// The 32-bit DIB section selected into a DC, when there is one.
struct SelectedDib {
    HBITMAP bitmap = nullptr;
    DIBSECTION section = {};
};

// GetObjectW fills a whole DIBSECTION for a DIB section only; for an ordinary bitmap it returns
// the smaller size of a BITMAP, and the comparison fails. The remaining tests make sure that
// callers may address the pixels directly as four bytes each in a non-empty bitmap.
bool GetSelectedDib(HDC dc, SelectedDib& dib) {
    dib.bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    if (!dib.bitmap) return false;
    if (GetObjectW(dib.bitmap, sizeof dib.section, &dib.section) != sizeof dib.section) return false;
    return dib.section.dsBm.bmBits != nullptr && dib.section.dsBm.bmBitsPixel == 32 &&
           dib.section.dsBmih.biBitCount == 32 && dib.section.dsBm.bmWidth > 0 &&
           dib.section.dsBm.bmHeight > 0;
}

// A negative height means top-down whatever was recorded. A height of 400 counts as bottom-up
// while the recorded orientation is 1, and as top-down when it is -1.
MutableFrameView ViewOf(const SelectedDib& dib) {
    const BITMAP& bm = dib.section.dsBm;
    // Not every system keeps the sign of a top-down section's height here; where it is lost the
    // orientation of the sections the player created stands in.
    const bool bottomUp = dib.section.dsBmih.biHeight >= 0 && g_dibOrientation.load() == 1;
    return {static_cast<std::uint8_t*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, bottomUp};
}

// One text call drawn into a scratch bitmap full of 0xFF bytes; what the text changed is moved into
// the bitmap that was selected, with full alpha.
class TextAlphaScope {
public:
    // Without a suitable bitmap, or when the scratch one cannot be selected, the scope ends up
    // empty. The text call then draws into the player's bitmap as usual and the destructor does
    // nothing.
    explicit TextAlphaScope(HDC dc)
        : scratch_(CreateScratch(dc)), selection_(dc, scratch_ ? scratch_.Get() : nullptr) {
        if (!selection_) scratch_.Reset();
    }
    TextAlphaScope(const TextAlphaScope&) = delete;
    TextAlphaScope& operator=(const TextAlphaScope&) = delete;
    ~TextAlphaScope() {
        if (!scratch_) return;
        // GDI may still hold the text call in its batch, and reading the bits before a flush could
        // miss it. This body runs before the members are destroyed, so the scratch bitmap still
        // exists while it is copied.
        GdiFlush();
        CopyTextPixels(AsConst(scratchView_), ViewOf(selected_));
    }

private:
    // A bitmap of the selected one's size and orientation, every byte 0xFF; none when no 32-bit DIB
    // section is selected.
    ui::UniqueBitmap CreateScratch(HDC dc) {
        if (!GetSelectedDib(dc, selected_)) return {};
        const int width = selected_.section.dsBm.bmWidth;
        const int height = selected_.section.dsBm.bmHeight;
        const bool bottomUp = ScratchBitmapHeight(height, g_dibOrientation.load()) > 0;
        void* bits = nullptr;
        ui::UniqueBitmap scratch(win32::CreateDibSection(
            dc, width, height, 32, bottomUp ? win32::DibRows::BottomUp : win32::DibRows::TopDown, &bits));
        if (!scratch) return {};
        // Rows of 32-bit pixels need no padding, so the size is simply height times width times 4;
        // a 100 pixel wide bitmap has a stride of 400 bytes.
        std::memset(bits, kTextScratchFill,
                    static_cast<std::size_t>(height) * static_cast<std::size_t>(width) * 4);
        scratchView_ = {static_cast<std::uint8_t*>(bits), width, height, std::ptrdiff_t{width} * 4, bottomUp};
        return scratch;
    }

    // These two come before the scratch bitmap because CreateScratch fills them while that member
    // is being initialised. Declared later, they would be initialised afterwards and lose what it
    // stored.
    SelectedDib selected_;
    MutableFrameView scratchView_;
    ui::UniqueBitmap scratch_;
    // Declared after the bitmap: the selected bitmap goes back before the scratch one is deleted.
    ui::SelectionRestorer selection_;
};

// The width and colour of the DC's pen; nothing for a pen that draws nothing.
bool PenOf(HDC dc, int& width, COLORREF& colour) {
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    if (!pen) return false;
    LOGPEN logical = {};
    // A pen from CreatePen fills a LOGPEN exactly. One from ExtCreatePen does not, and is asked
    // for again below as an EXTLOGPEN.
    if (GetObjectW(pen, sizeof logical, &logical) == sizeof logical) {
        if (logical.lopnStyle == PS_NULL) return false;
        width = logical.lopnWidth.x;
        colour = logical.lopnColor;
        return true;
    }
    EXTLOGPEN extended = {};
    // The fields read here all lie before the count of dash entries, so an answer reaching that
    // far is enough.
    if (GetObjectW(pen, sizeof extended, &extended) >= static_cast<int>(offsetof(EXTLOGPEN, elpNumEntries))) {
        if ((extended.elpPenStyle & PS_STYLE_MASK) == PS_NULL) return false;
        width = static_cast<int>(extended.elpWidth);
        colour = extended.elpColor;
        return true;
    }
    return false;
}

struct LinePixels {
    MutableFrameView view;
    std::uint32_t pixel;
};

// Called by LineDDA for each point of the line. LineDDA knows nothing of the bitmap's size, so
// points outside are dropped here; otherwise they would be written beyond the pixel memory.
void CALLBACK StoreLinePixel(int x, int y, LPARAM data) {
    auto* line = reinterpret_cast<LinePixels*>(data);
    if (x < 0 || x >= line->view.width || y < 0 || y >= line->view.height) return;
    std::memcpy(line->view.Row(y) + std::ptrdiff_t{x} * 4, &line->pixel, 4);
}

} // namespace

std::int32_t DibOrientation() {
    return g_dibOrientation.load();
}

// Gives false when no player module is loaded, when something throws, or when no use of the
// screen-depth query was found, even if other calls were redirected.
bool InstallDrawingInterception(bool opaquePlayer) {
    try {
        HMODULE module = FindPlayerModule();
        if (!module) return false;
        const bool others = !opaquePlayer;
        // The screen-depth query must stay first, since the result is read from entry 0. The last
        // value of each entry switches it on, so with an opaque player the first entry is the one
        // left active.
        const std::vector<ScanTarget> targets = {
            {SystemAddress(L"GDI32.DLL", "GetDeviceCaps"), AddressOf(&ReplacementGetDeviceCaps), true},
            {SystemAddress(L"GDI32.DLL", "SetBkMode"), AddressOf(&ReplacementSetBkMode), others},
            {SystemAddress(L"GDI32.DLL", "SetTextColor"), AddressOf(&ReplacementSetTextColor), others},
            {SystemAddress(L"GDI32.DLL", "ExtTextOutA"), AddressOf(&ReplacementExtTextOutA), others},
            {SystemAddress(L"GDI32.DLL", "ExtTextOutW"), AddressOf(&ReplacementExtTextOutW), others},
            {SystemAddress(L"GDI32.DLL", "CreateCompatibleBitmap"),
             AddressOf(&ReplacementCreateCompatibleBitmap), others},
            {SystemAddress(L"USER32.DLL", "FillRect"), AddressOf(&ReplacementFillRect), others},
            {SystemAddress(L"GDI32.DLL", "Rectangle"), AddressOf(&ReplacementRectangle), others},
            {SystemAddress(L"GDI32.DLL", "LineTo"), AddressOf(&ReplacementLineTo), others},
            {SystemAddress(L"GDI32.DLL", "CreateDIBSection"), AddressOf(&ReplacementCreateDIBSection),
             others},
        };
        const auto base = reinterpret_cast<std::uintptr_t>(module);
        const std::uintptr_t end = ScanWindowEnd(base, kDrawingScanWords * 4, 0, ModuleImageEnd(module));
        ProcessScanMemory memory;
        const ScanResult result = ScanAndReplace(memory, base, end, targets, kDrawingScanRule);
        return result.perTarget[0] > 0;
    } catch (...) {
        return false;
    }
}

int WINAPI ReplacementGetDeviceCaps(HDC dc, int index) noexcept {
    // Other indices, and devices that are not raster displays such as printers, get the system's
    // own answer.
    if (index == BITSPIXEL && ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        const auto window = reinterpret_cast<HWND>(Interception().MainWindow());
        const CommandState* commands = Interception().Commands();
        const std::int32_t mode = commands ? commands->FullScreenMode : 0;
        // A custom mode without a depth of its own keeps the screen's, which the player is told is 32.
        const std::int32_t depth =
            commands && commands->FullScreenDepth != 0 ? commands->FullScreenDepth : 32;
        // Mode -1 with a depth of 16 answers 16, and with a depth of 0 answers 32. Without command
        // state the mode is 0, which also gives 32.
        return BitsPixelAnswer(window && IsWindow(window), mode, depth);
    }
    return ::GetDeviceCaps(dc, index);
}

// Passes straight through with the system's result, as do the replacements of SetTextColor,
// CreateCompatibleBitmap, FillRect and Rectangle.
int WINAPI ReplacementSetBkMode(HDC dc, int mode) noexcept {
    return ::SetBkMode(dc, mode);
}

COLORREF WINAPI ReplacementSetTextColor(HDC dc, COLORREF colour) noexcept {
    return ::SetTextColor(dc, colour);
}

BOOL WINAPI ReplacementExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                                   UINT count, const INT* dx) noexcept {
    // Has to be a named variable: it lives until the system call has returned, and its destructor
    // then moves the drawn pixels over.
    TextAlphaScope alpha(dc);
    return ::ExtTextOutA(dc, x, y, options, rect, text, count, dx);
}

BOOL WINAPI ReplacementExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                                   UINT count, const INT* dx) noexcept {
    TextAlphaScope alpha(dc);
    return ::ExtTextOutW(dc, x, y, options, rect, text, count, dx);
}

HBITMAP WINAPI ReplacementCreateCompatibleBitmap(HDC dc, int width, int height) noexcept {
    return ::CreateCompatibleBitmap(dc, width, height);
}

int WINAPI ReplacementFillRect(HDC dc, const RECT* rect, HBRUSH brush) noexcept {
    return ::FillRect(dc, rect, brush);
}

BOOL WINAPI ReplacementRectangle(HDC dc, int left, int top, int right, int bottom) noexcept {
    return ::Rectangle(dc, left, top, right, bottom);
}

// Draws the line itself when the pen is at most one unit wide and a 32-bit DIB section is
// selected, because GDI would leave the alpha byte without full opacity. In the other cases,
// including a pen that draws nothing, GDI does the work.
BOOL WINAPI ReplacementLineTo(HDC dc, int x, int y) noexcept {
    int width = 0;
    COLORREF colour = 0;
    SelectedDib dib;
    POINT from = {};
    if (!PenOf(dc, width, colour) || width > 1 || !GetSelectedDib(dc, dib) ||
        !GetCurrentPositionEx(dc, &from))
        return ::LineTo(dc, x, y);
    // The pixels are written straight into the bitmap, so GDI's pending work goes first.
    GdiFlush();
    // The current position and the target are logical coordinates, while the bitmap is addressed
    // in device pixels.
    POINT points[2] = {from, {x, y}};
    LPtoDP(dc, points, 2);
    // A red pen, colour 0x000000FF, becomes the pixel 0xFFFF0000.
    LinePixels line{ViewOf(dib), OpaquePixelOfColour(colour)};
    LineDDA(points[0].x, points[0].y, points[1].x, points[1].y, &StoreLinePixel,
            reinterpret_cast<LPARAM>(&line));
    // LineTo leaves the current position at the line's end, and a following call starts from
    // there. The position is logical, so the unconverted x and y are used.
    return MoveToEx(dc, x, y, nullptr);
}

HBITMAP WINAPI ReplacementCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                           HANDLE section, DWORD offset) noexcept {
    HBITMAP bitmap = ::CreateDIBSection(dc, info, usage, bits, section, offset);
    // Failed creations leave the recorded orientation alone. A header height of -400 stores -1,
    // and 400 stores 1.
    if (bitmap && info) g_dibOrientation.store(DibOrientationOf(info->bmiHeader.biHeight));
    return bitmap;
}

} // namespace vt
