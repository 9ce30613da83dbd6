/*
 * Checks that five system libraries stay out of the engine's import table and are loaded on demand
 * instead. One test reads the table from the engine's file; the others load the libraries in the
 * test process and look at the module handles or call functions through them. Loaded modules
 * belong to the whole process and stay, so what one test loads is still there for the next. That
 * is why the preload test comes before the ones that ask for modules themselves.
 */
#include "win32/late_com.h"
#include "win32/late_library.h"
#include "win32/late_media.h"
#include "win32/late_shell.h"
#include "win32/module_path.h"
#include "win32/text.h"
#include "win32/unique_bstr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vt::win32 {
namespace {

// Ties the enumerator to the file name the system knows the module by. The names must be in small
// letters, because the import test compares them with names passed through Lower.
struct NamedLibrary {
    LateLibrary library;
    const wchar_t* file;
};
constexpr std::array<NamedLibrary, 5> kLateLibraries{{{LateLibrary::Ole32, L"ole32.dll"},
                                                      {LateLibrary::OleAut32, L"oleaut32.dll"},
                                                      {LateLibrary::Shell32, L"shell32.dll"},
                                                      {LateLibrary::Urlmon, L"urlmon.dll"},
                                                      {LateLibrary::Winmm, L"winmm.dll"}}};

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The library names in a program's import table, read from the image mapped without its imports.
std::vector<std::string> ImportedLibraries(const std::filesystem::path& program) {
    // With this flag the image is laid out as for running, so the addresses in its headers can
    // simply be added to the base, but its start code does not run.
    HMODULE image = ::LoadLibraryExW(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    // An empty result also stands for a failed load; the caller asserts that it is not empty, or a
    // failure would pass as "imports none of them".
    if (!image) return {};
    const auto* base = reinterpret_cast<const std::uint8_t*>(image);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The 32-bit header layout is assumed; in a 64-bit program the data directories lie at another
    // offset.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The names are copied into strings because they point into the image, which is released
    // before the return. The walk ends at the entry whose Name is zero, and a zero directory
    // address stops it before any entry is read.
    std::vector<std::string> names;
    for (const auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         directory.VirtualAddress && entry->Name; ++entry)
        names.push_back(Lower(reinterpret_cast<const char*>(base + entry->Name)));
    ::FreeLibrary(image);
    return names;
}

// The engine is expected in the same folder as the test program.
TEST(LateLibraries, TheEngineImportsNoneOfThem) {
    const std::filesystem::path engine = std::filesystem::path(ModulePath()).parent_path() / L"vantrope.exe";
    const std::vector<std::string> imports = ImportedLibraries(engine);
    ASSERT_FALSE(imports.empty()) << "no import table read from " << engine.string();
    // A library the engine must import, as proof that the table was read properly; without it the
    // absences below would mean little.
    EXPECT_NE(std::find(imports.begin(), imports.end(), "user32.dll"), imports.end());
    for (const NamedLibrary& late : kLateLibraries) {
        const std::string file = WideToAnsi(late.file);
        EXPECT_EQ(std::find(imports.begin(), imports.end(), file), imports.end()) << file;
    }
}

TEST(LateLibraries, ThePreloadLeavesEveryLibraryLoaded) {
    // The first test here to load them: the preload alone does.
    { const LateLibraryPreload preload; }
    // The preload object is already destroyed here, so its end must not release the libraries.
    for (const NamedLibrary& late : kLateLibraries)
        EXPECT_NE(::GetModuleHandleW(late.file), nullptr) << late.file;
}

TEST(LateLibraries, ThreadsAskingAtOnceGetTheOneLoadedModule) {
    // One list for each of the eight threads, all created before the first thread starts. Each
    // thread appends only to its own, so no lock is needed.
    std::vector<std::vector<HMODULE>> seen(8);
    {
        // The jthreads join when this block ends, so the lists are complete before they are
        // compared.
        std::vector<std::jthread> threads;
        for (auto& modules : seen)
            threads.emplace_back([&modules] {
                // Handles are stored in table order, so position i in a list belongs to
                // kLateLibraries[i] in the checks below.
                for (const NamedLibrary& late : kLateLibraries) modules.push_back(LateModule(late.library));
            });
    }
    for (const auto& modules : seen) EXPECT_EQ(modules, seen.front());
    for (std::size_t i = 0; i < kLateLibraries.size(); ++i) {
        const wchar_t* file = kLateLibraries[i].file;
        // Eight equal lists could also be eight lists of nulls, so each handle is checked as well.
        ASSERT_NE(seen.front()[i], nullptr);
        // Held for the life of the process, like an import: a look-up that loads the library by name
        // and releases it at once, as the redirection of the player's calls does, leaves it loaded.
        ::FreeLibrary(::LoadLibraryW(file));
        EXPECT_EQ(::GetModuleHandleW(file), seen.front()[i]) << file;
    }
}

TEST(LateLibraries, CallsReachTheSystemsFunctions) {
    // OLE has to be set up on this thread before the object is created. The inner block makes the
    // string, the variant and the link go before OleUninitialize.
    ASSERT_TRUE(SUCCEEDED(late::OleInitialize(nullptr)));
    {
        const UniqueBstr text(L"late");
        EXPECT_EQ(text.Text(), L"late");
        // Converts through the late-loaded automation library: the integer 42 goes in as VT_I4 and
        // comes out as the string "42".
        UniqueVariant number;
        V_VT(number.Put()) = VT_I4;
        V_I4(number.Get()) = 42;
        ASSERT_TRUE(number.ChangeType(VT_BSTR));
        EXPECT_EQ(std::wstring(V_BSTR(number.Get())), L"42");

        IUnknown* link = nullptr;
        ASSERT_EQ(late::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                         reinterpret_cast<void**>(&link)),
                  S_OK);
        // A raw pointer owns nothing, so the reference is given back by hand.
        link->Release();

        wchar_t folder[MAX_PATH] = {};
        EXPECT_EQ(late::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
        EXPECT_NE(folder[0], L'\0');

        // The system's own answer for a device that does not exist, not the stand-in value of a missing one.
        WAVEOUTCAPSW caps{};
        EXPECT_EQ(late::waveOutGetDevCapsW(0x7FFF, &caps, sizeof caps),
                  static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    }
    late::OleUninitialize();
}

// A missing export gives null and no error of another kind, so a caller can test the pointer
// before using it.
TEST(LateLibraries, AFunctionTheLibraryLacksIsNull) {
    EXPECT_EQ(LateFunction<void (*)()>(LateLibrary::Shell32, "NoSuchFunctionAnywhere"), nullptr);
}

} // namespace
} // namespace vt::win32
