/*
 * Pins the rules by which file calls are answered from memory: which handle values belong to
 * in-memory files, how a requested name is prepared, and how the table opens, seeks and reads. A
 * name is upper-cased and its macros expanded first; the table then looks entries up by the last
 * part of the path and hands out a handle derived from the entry's index. Position is kept per
 * entry, not per open, so the order of calls in the table test matters.
 */
#include "commands/memory_file_table.h"
#include "commands/path_macros.h"
#include "player/intercept/import_replacements_rules.h"

#include <gtest/gtest.h>
#include <vector>

namespace vt {
namespace {

// Fixed folders make the expansions predictable. The executable path includes the file name, so a
// macro for its folder has to cut "demo.exe" off.
class Folders : public MacroFolderSource {
public:
    std::string ExecutablePath() override { return "C:\\Apps\\Demo\\demo.exe"; }
    std::string DocumentsFolder() override { return "C:\\Users\\me\\Documents"; }
    std::string AppDataFolder() override { return "C:\\Users\\me\\AppData"; }
    std::string RuntimeFolder() override { return "C:\\Temp\\Wdx_Rt\\"; }
    std::string FirstCdromDrive() override { return ""; }
};

// A handle is -2 minus the entry's index, so index 0 gives -2 and index 1'999'999 gives
// -2'000'001, the two ends of the range. -1 stays outside because Windows uses it as the invalid
// handle value.
TEST(FileCallRules, InMemoryHandlesAreMinusTwoDownToMinusTwoMillionAndOne) {
    const struct {
        std::intptr_t value;
        bool inRange;
    } cases[] = {{-1, false},         {-2, true}, {-3, true},   {-2'000'001, true},
                 {-2'000'002, false}, {0, false}, {0x7C, false}};
    for (const auto& c : cases) EXPECT_EQ(InMemoryHandleRange(c.value), c.inRange) << c.value;
    EXPECT_EQ(MemoryFileTable::HandleOf(0), -2);
    EXPECT_EQ(MemoryFileTable::HandleOf(1'999'999), -2'000'001);
}

// The folder put in for a macro keeps its own case while the rest of the name is upper-cased, and
// forward slashes become backslashes. The inmem% prefix is simply dropped and does not count as a
// macro.
TEST(FileCallRules, NamesAreUpperCasedAndMacrosExpanded) {
    Folders folders;
    Latin1CodePage latin1;
    PathMacros macros(folders, latin1);
    const struct {
        const char* name;
        bool macro;
        const char* prepared;
    } cases[] = {
        {"c:\\movies\\intro.xml", false, "C:\\MOVIES\\INTRO.XML"},
        {"inmem%\\data.txt", false, "\\DATA.TXT"},
        {"local%/sub/a.txt", true, "C:\\Apps\\Demo\\SUB\\A.TXT"},
        {"\xe9t\xe9.txt", false, "\xe9T\xe9.TXT"}, // only ASCII letters change
    };
    for (const auto& c : cases) {
        const PreparedName prepared = PrepareFileName(c.name, &macros);
        EXPECT_EQ(prepared.macro, c.macro) << c.name;
        EXPECT_EQ(prepared.name, c.prepared) << c.name;
    }
    // Without a macro source the name is still upper-cased, but the prefix stays in it.
    EXPECT_EQ(PrepareFileName("local%\\a", nullptr).name, "LOCAL%\\A");
}

// The table answers the player's opens by the name alone, in any case and under any folder, and
// serves seeks and reads from the entry's one position.
TEST(FileCallRules, OpensFindTheEntryByItsNameAndShareOnePosition) {
    // The order of storing decides the handles: other.txt has index 0 and handle -2, intro.xml has
    // index 1 and handle -3.
    MemoryFileTable table;
    table.StoreMemoryFile("other.txt", "x");
    table.StoreMemoryFile("intro.xml", "0123456789");
    for (const char* name :
         {"INTRO.XML", "c:\\any\\where\\Intro.Xml", "http://host/dir/intro.xml", "\\INTRO.XML"})
        EXPECT_EQ(table.OpenMemoryFile(name), std::optional<std::int32_t>(-3)) << name;
    // The last part must match as a whole: a longer name fails, and a trailing backslash leaves an
    // empty last part.
    EXPECT_EQ(table.OpenMemoryFile("intro.xml.bak"), std::nullopt);
    EXPECT_EQ(table.OpenMemoryFile("c:\\intro.xml\\"), std::nullopt);

    const std::int32_t handle = *table.OpenMemoryFile("INTRO.XML");
    EXPECT_EQ(table.MemoryFileSize(handle), std::optional<std::uint32_t>(10));
    // 10 bytes minus 4 puts the position at 6, so the next read gets the 4 bytes left, leaves the
    // rest of the buffer alone, and the read after it gets 0.
    EXPECT_EQ(table.SeekMemoryFile(handle, -4, 2), std::optional<std::int32_t>(6)); // FILE_END
    std::vector<std::uint8_t> buffer(100, 0xEE);
    EXPECT_EQ(table.ReadMemoryFile(handle, buffer), std::optional<std::size_t>(4));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "6789");
    EXPECT_EQ(buffer[4], 0xEE);
    EXPECT_EQ(table.ReadMemoryFile(handle, buffer), std::optional<std::size_t>(0));

    // A second open resets the position shared by all opens.
    EXPECT_EQ(table.SeekMemoryFile(handle, 3, 0), std::optional<std::int32_t>(3)); // FILE_BEGIN
    EXPECT_EQ(table.SeekMemoryFile(handle, 2, 1), std::optional<std::int32_t>(5)); // FILE_CURRENT
    EXPECT_EQ(table.SeekMemoryFile(handle, 2, 7), std::optional<std::int32_t>(5)); // other: unchanged
    EXPECT_EQ(table.OpenMemoryFile("intro.xml"), std::optional<std::int32_t>(handle));
    EXPECT_EQ(table.ReadMemoryFile(handle, std::span(buffer).first(3)), std::optional<std::size_t>(3));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "012");

    // Before the start nothing is read.
    EXPECT_EQ(table.SeekMemoryFile(handle, -20, 1), std::optional<std::int32_t>(-17));
    EXPECT_EQ(table.ReadMemoryFile(handle, buffer), std::optional<std::size_t>(0));

    // Handles past the table are not its entries.
    EXPECT_FALSE(table.IsMemoryHandle(-4));
    EXPECT_FALSE(table.IsMemoryHandle(-1));
    EXPECT_EQ(table.ReadMemoryFile(-4, buffer), std::nullopt);
}

// The size counts the closing zero, so 10 leaves room for the 9 characters of "C:\work\r". A root
// folder already ends in a backslash and gets no second one. Size 0 has a row of its own because
// the size is unsigned and 0 - 1 would wrap.
TEST(FileCallRules, ModuleFileNameIsTheMovieInTheCurrentDirectory) {
    const struct {
        const char* directory;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"C:\\work\\demo", 260, "C:\\work\\demo\\reduvedu.swf"},
        {"C:\\", 260, "C:\\reduvedu.swf"},
        {"C:\\work", 10, "C:\\work\\r"}, // size - 1 characters and the zero
        {"C:\\work", 1, ""},
        {"C:\\work", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleFileNameAnswer(c.directory, c.size), c.expected) << c.directory << " " << c.size;
}

} // namespace
} // namespace vt
