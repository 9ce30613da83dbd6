/*
 * Checks the thin layer over Win32: owning handles, text conversion, bitmap sections, module
 * paths, monitors and the base for COM objects. The tests mostly call the wrapper and compare its
 * answer with a direct system call or with memory they read themselves. They share no state and
 * can run in any order. FirstPixelIndex serves the test of the row order, and TwoFaced is the
 * object the last test watches from creation to deletion.
 */
#include "base/com_ptr.h"
#include "ui/gdi_object.h"
#include "win32/com_object.h"
#include "win32/dib_section.h"
#include "win32/module_path.h"
#include "win32/monitors.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <oleidl.h>
#include <string>
#include <windows.h>

namespace vt::win32 {
namespace {

TEST(Win32Handles, HandlesAreClosedOnceAndMovesHandOver) {
    // The raw value is kept so that the handle can still be asked about after its owner has gone.
    // GetHandleInformation serves as the probe: it succeeds on an open handle and fails on a
    // closed one.
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD flags = 0;
    {
        UniqueHandle event(raw);
        UniqueHandle moved = std::move(event);
        // The moved-from owner must be empty, or both would close the same handle at the end of
        // the block.
        EXPECT_FALSE(event);
        EXPECT_EQ(moved.Get(), raw);
        EXPECT_TRUE(GetHandleInformation(raw, &flags));
    }
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
    // INVALID_HANDLE_VALUE, as CreateFileW reports failure, counts as none.
    UniqueHandle file(
        CreateFileW(L"C:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(file);

    UniqueHKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(key);

    UniqueModule library(LoadLibraryW(L"ole32.dll"));
    EXPECT_TRUE(library);
    // LoadLibraryW reports failure with null, not with INVALID_HANDLE_VALUE, and that must count
    // as none too.
    EXPECT_FALSE(UniqueModule(LoadLibraryW(L"no_such_library_here.dll")));
}

TEST(Win32Text, Utf8AndUtf16RoundTripEveryPlane) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    // The clef takes two UTF-16 units, D834 and DD1E, but four bytes in UTF-8, so unit counts
    // cannot be carried over from one form to the other. The last case passes its length, 3 + 1 +
    // 6 = 10, because a bare literal would end at the nul.
    const Case cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"caf\xC3\xA9", L"caf\u00E9"},
        {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
        {"\xF0\x9D\x84\x9E clef", L"\xD834\xDD1E clef"},
        {std::string("nul\0inside", 10), std::wstring(L"nul\0inside", 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

TEST(Win32Text, AnsiKeepsWhatTheCodePageHasAndMarksTheRest) {
    EXPECT_EQ(AnsiToWide("Quorlith 1.0"), L"Quorlith 1.0");
    EXPECT_EQ(WideToAnsi(L"Quorlith 1.0"), "Quorlith 1.0");
    EXPECT_EQ(Utf16ToAnsi(u"abc"), "abc");
    EXPECT_EQ(AnsiToUtf16("abc"), u"abc");
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    // A multi-byte code page may have the character used below, so the replacement is checked only
    // on single-byte ones. The plain ASCII checks above run on every code page.
    if (info.MaxCharSize != 1) GTEST_SKIP() << "the ANSI code page is not a single-byte one here";
    // A character no single-byte Western code page has becomes the code page's default character.
    EXPECT_EQ(WideToAnsi(L"a\u4E2Db"), std::string("a") + static_cast<char>(info.DefaultChar[0]) + "b");
}

// Where the first pixel of a 2 x 2 section lies in its memory.
int FirstPixelIndex(DibRows rows) {
    // Returns the index among the four 32-bit pixels, or -1 when the section could not be made or
    // no pixel is red.
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(CreateDibSection(nullptr, 2, 2, 32, rows, &bits));
    if (!bitmap || !bits) return -1;
    ui::MemoryDC dc;
    // Declared last and so destroyed first, which takes the bitmap out of the device context while
    // both still exist; a bitmap that is still selected cannot be deleted.
    ui::SelectionRestorer selected(dc.Get(), bitmap.Get());
    SetPixel(dc.Get(), 0, 0, RGB(255, 0, 0));
    // GDI may hold drawing calls back in a batch; without the flush the memory could be read
    // before the pixel is written.
    GdiFlush();
    // RGB puts red in the lowest byte, but a 32-bit section stores it as 0xFF0000. The mask drops
    // the top byte, which carries no colour.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < 4; ++i)
        if ((pixels[i] & 0xFFFFFF) == 0xFF0000) return i;
    return -1;
}

TEST(Win32DibSection, RowsRunTheWayAsked) {
    EXPECT_EQ(FirstPixelIndex(DibRows::TopDown), 0);
    // Bottom-up memory begins with the lower row, so the upper left pixel comes after one row of
    // two pixels, at index 2.
    EXPECT_EQ(FirstPixelIndex(DibRows::BottomUp), 2);
}

TEST(Win32DibSection, RefusesEmptyAndOversizedBitmaps) {
    struct Case {
        int width, height;
        WORD bitCount;
    };
    // Covers zero and negative sizes, bit counts of 0 and 33, and a size beyond 32 bits: 40000 x
    // 40000 x 4 bytes is 6,400,000,000.
    const Case cases[] = {{0, 10, 32}, {10, 0, 32},  {-5, 10, 32},
                          {10, 10, 0}, {10, 10, 33}, {40000, 40000, 32}};
    for (const Case& c : cases) {
        // Starts as a non-null value so that the null check below proves the function clears it on
        // failure.
        void* bits = reinterpret_cast<void*>(1);
        ui::UniqueBitmap bitmap(
            CreateDibSection(nullptr, c.width, c.height, c.bitCount, DibRows::TopDown, &bits));
        EXPECT_FALSE(bitmap) << c.width << " x " << c.height << " x " << c.bitCount;
        EXPECT_EQ(bits, nullptr);
    }
    void* bits = nullptr;
    ui::UniqueBitmap small(CreateDibSection(nullptr, 3, 1, 24, DibRows::BottomUp, &bits));
    EXPECT_TRUE(small);
    EXPECT_NE(bits, nullptr);
}

// Without an argument the path is that of the running program, with a handle that of the module.
// The buffer sets the limit: the comparison suits paths that fit into MAX_PATH.
TEST(Win32ModulePath, IsTheSystemsAnswer) {
    wchar_t expected[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, expected, MAX_PATH), 0u);
    EXPECT_EQ(ModulePath(), expected);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    ASSERT_GT(GetModuleFileNameW(kernel, expected, MAX_PATH), 0u);
    EXPECT_EQ(ModulePath(kernel), expected);
}

TEST(Win32Monitors, ThePrimaryMonitorIsListed) {
    const std::vector<MonitorInfo> monitors = ListMonitors();
    ASSERT_FALSE(monitors.empty());
    // The primary monitor's upper left corner is the origin of the desktop's coordinates, so its
    // rectangle follows from the two screen metrics.
    const Rect primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    bool found = false;
    for (const MonitorInfo& monitor : monitors) {
        if (monitor.monitor == primary) found = true;
        EXPECT_FALSE(monitor.work.Empty());
    }
    EXPECT_TRUE(found);
}

// An object with two interfaces; `gone` is set when it is deleted.
class TwoFaced final : public ComObject<TwoFaced, IPersist, IOleWindow> {
public:
    // Adopt takes over the reference a new object starts with. Counting another one would keep the
    // object alive after its last pointer.
    static ComPtr<TwoFaced> Create(bool& gone) { return ComPtr<TwoFaced>::Adopt(new TwoFaced(gone)); }
    // The interfaces QueryInterface can answer with; one not in the table, such as IStream in the
    // test, is refused. The array is static because the returned span only points to it.
    static std::span<const ComInterface<TwoFaced>> Interfaces() {
        static const ComInterface<TwoFaced> kInterfaces[] = {
            ComEntry<TwoFaced, IPersist>(IID_IPersist),
            ComEntry<TwoFaced, IOleWindow>(IID_IOleWindow),
        };
        return kInterfaces;
    }

    // The interface methods are here only to make the class complete; the test calls none of them.
    STDMETHODIMP GetClassID(CLSID* clsid) override {
        *clsid = CLSID_NULL;
        return S_OK;
    }
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    explicit TwoFaced(bool& gone) : gone_(gone) {}
    // Private, so that outside code cannot delete the object and it goes through its last Release.
    // The bool behind gone_ must outlive the object, which is why the test declares it outside the
    // block.
    ~TwoFaced() override { gone_ = true; }
    bool& gone_;
};

TEST(Win32ComObject, AnswersItsTableKeepsOneIdentityAndGoesWithItsLastReference) {
    bool gone = false;
    {
        ComPtr<TwoFaced> object = TwoFaced::Create(gone);
        ComPtr<IOleWindow> window = object.As<IOleWindow>(IID_IOleWindow);
        ComPtr<IPersist> persist = object.As<IPersist>(IID_IPersist);
        ASSERT_TRUE(window);
        ASSERT_TRUE(persist);
        // The pointer must be that of the IOleWindow part of the object, which need not have the
        // same address as the object itself.
        EXPECT_EQ(static_cast<void*>(window.Get()),
                  static_cast<void*>(static_cast<IOleWindow*>(object.Get())));
        // Every interface answers IUnknown with the same pointer.
        ComPtr<IUnknown> fromWindow = window.As<IUnknown>(IID_IUnknown);
        ComPtr<IUnknown> fromPersist = persist.As<IUnknown>(IID_IUnknown);
        EXPECT_EQ(fromWindow.Get(), fromPersist.Get());

        // On refusal COM requires the result to be set to null, which shows only if it was
        // something else before. A null place for the result gives E_POINTER.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(object->QueryInterface(IID_IPersist, nullptr), E_POINTER);
        // Drops only the creator's reference; the four interface pointers above still hold theirs
        // until the block ends.
        object.Reset();
        EXPECT_FALSE(gone); // the interfaces still hold it
    }
    EXPECT_TRUE(gone);
}

} // namespace
} // namespace vt::win32
