/*
 * Checks the decisions SessionItems makes for each item, without a session or a disk.
 * OnExtractFile gets the pass, tag, name and folder, and returns whether to ignore the item, which
 * stream or path it goes to and which folder to create first. Along the way it records in the
 * object what later code needs: files to delete at exit, created folders, satellites and the paths
 * of special files. The tag chooses the route, and the same tag can mean different things in
 * different passes. Tags or names that lead out of the target folder throw SessionItemError.
 */
#include "session/session_items.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The case table keeps pointers into this string through c_str(), so it has to outlive the tests
// and stay unchanged.
const std::string kRuntime = "C:\\Temp\\Wdx_Rt\\";

ExtractContext Main(bool hookLibraryUsed = false) {
    return {ExtractMode::MainPass, kRuntime, "C:\\Temp\\", hookLibraryUsed};
}

// Passes the runtime folder as the proposed directory, which is what an ignored item comes back
// with.
ExtractDecision Extract(SessionItems& items, const ExtractContext& context, std::string_view tag,
                        std::string_view name) {
    return items.OnExtractFile(context, tag, name, context.extractPath);
}

TEST(SessionItemsFirstPass, SettingsAndMovieGoToTheirStreamsAndTheRestIsIgnored) {
    SessionItems items;
    ExtractContext first{ExtractMode::FirstPass, "", "", false};
    EXPECT_EQ(items.MovieStream.Bytes().size(), 8u); // reserved for the loader

    ExtractDecision settings = items.OnExtractFile(first, "Ini information", "settings.bin", "C:\\build\\");
    EXPECT_FALSE(settings.ignore);
    // The decision points at the object's own stream, so the object has to live until the item has
    // been extracted.
    EXPECT_EQ(settings.extractToStream, &items.SettingsStream);

    ExtractDecision movie = items.OnExtractFile(first, "Main Flash Movie", "Intro.SWF", "C:\\build\\");
    EXPECT_EQ(movie.extractToStream, &items.MovieStream);
    EXPECT_EQ(items.MovieFileName, "Intro.SWF");

    // Tags that the main pass would act on are left alone here, and no stream is offered for them.
    for (const char* tag : {"", "ActiveX DLL", ":InMemoryFile:", "images"}) {
        ExtractDecision other = items.OnExtractFile(first, tag, "x.dat", "C:\\build\\");
        EXPECT_TRUE(other.ignore) << tag;
        EXPECT_EQ(other.extractToStream, nullptr);
    }
    // Both items went to memory, so there is no file to delete later.
    EXPECT_TRUE(items.ExtractedFiles.empty());
}

TEST(SessionItemsScanPass, NotesOnlyItemsBeyondMovieSettingsAndMemoryItems) {
    const struct {
        const char* tag;
        bool extra;
    } cases[] = {{"", false},
                 {"Main Flash Movie", false},
                 {"Ini information", false},
                 {":FrameScheme:", false},
                 {":ButtonStream:003", false},
                 {":InMemoryFile:", false},
                 {"ActiveX DLL", true},
                 {"The Audio File", true},
                 {"WTOOL.viewer", true},
                 {"images", true},
                 {"main flash movie", true}}; // tags compare exactly
    for (const auto& c : cases) {
        // A new object for each case, so that a flag set by an earlier tag cannot hide a wrong
        // answer.
        SessionItems items;
        ExtractContext scan{ExtractMode::ScanPass, kRuntime, "", false};
        // The scan extracts nothing, whatever the tag. Its result is HasExtraFiles alone.
        EXPECT_TRUE(items.OnExtractFile(scan, c.tag, "a.txt", kRuntime).ignore);
        EXPECT_EQ(items.HasExtraFiles, c.extra) << c.tag;
    }
}

TEST(SessionItemsInstallerPass, OnlyTheInstallerGoesToTheTemporaryFolder) {
    SessionItems items;
    // The temporary folder is given without its final backslash, and the decision has to add it
    // before the name is joined on.
    ExtractContext installer{ExtractMode::InstallerPass, "", "C:\\Temp", false};
    EXPECT_TRUE(items.OnExtractFile(installer, "ActiveX DLL", "vazav.dll", "").ignore);
    ExtractDecision d = items.OnExtractFile(installer, "Flash ActiveX Installer", "Setup.exe", "");
    EXPECT_FALSE(d.ignore);
    EXPECT_EQ(d.directory, "C:\\Temp\\");
    // The installer keeps the spelling of its name, unlike files in the main pass, which are
    // written in lower case.
    EXPECT_EQ(d.fileName, "Setup.exe");
    EXPECT_EQ(items.InstallerPath, "C:\\Temp\\Setup.exe");
}

// One item and the decision expected for it. An empty folderToCreate means that no folder has to
// be made. The tag is compared as well because some routes replace it with ".".
struct FileCase {
    const char* name;
    const char* tag;
    const char* fileName;
    bool ignore;
    const char* directory;
    const char* writtenName;
    const char* tagAfter;
    const char* folderToCreate;
    bool recorded; // in ExtractedFiles
};

// An ordinary tag is a folder below the runtime folder: images\big with Logo.PNG gives
// images\big\logo.png there. Special tags and the empty tag put the file in the runtime folder
// itself. A name ending in .wtools.ini, in any case, is split so that a.WTOOLS.INI becomes
// a\wtools.ini, provided something stands in front of the ending.
TEST(SessionItemsMainPass, WhereEachItemGoes) {
    const FileCase cases[] = {
        {"tag folder", "images\\big", "Logo.PNG", false, "C:\\Temp\\Wdx_Rt\\images\\big\\", "logo.png",
         "images\\big", "C:\\Temp\\Wdx_Rt\\images\\big", true},
        {"tag with trailing backslash", "docs\\", "A.txt", false, "C:\\Temp\\Wdx_Rt\\docs\\", "a.txt",
         "docs\\", "C:\\Temp\\Wdx_Rt\\docs", true},
        {"empty tag", "", "Readme.TXT", false, kRuntime.c_str(), "readme.txt", "", "", false},
        {"audio", "The Audio File", "Song.MP3", false, kRuntime.c_str(), "song.mp3", ".", "", true},
        {"cursor", "The Cursor File", "Hand.cur", false, kRuntime.c_str(), "hand.cur", ".", "", true},
        {"hook library unused", "ActiveX DLL", "vazav.dll", true, kRuntime.c_str(), "vazav.dll", ".", "",
         false},
        {"satellite", "WTOOL.viewer", "Viewer.EXE", false, kRuntime.c_str(), "viewer.exe", "WTOOL.viewer", "",
         false},
        // A satellite's tag names the program it belongs to, not a folder, colon and all.
        {"satellite of a program", "WTOOL.SATELLITE:WTOOL.EXE", "Data.Bin", false, kRuntime.c_str(),
         "data.bin", "WTOOL.SATELLITE:WTOOL.EXE", "", false},
        {"satellite ini", "", "Tools.wtools.ini", false, "C:\\Temp\\Wdx_Rt\\tools\\", "wtools.ini", "",
         "C:\\Temp\\Wdx_Rt\\tools", false},
        {"satellite ini with satellite tag", "WTOOL.x", "a.WTOOLS.INI", false, "C:\\Temp\\Wdx_Rt\\a\\",
         "wtools.ini", "WTOOL.x", "C:\\Temp\\Wdx_Rt\\a", false},
        {"bare .wtools.ini is an ordinary file", "", ".wtools.ini", false, kRuntime.c_str(), ".wtools.ini",
         "", "", false},
        {"installer in the main pass is a tag folder", "Flash ActiveX Installer", "setup.exe", false,
         "C:\\Temp\\Wdx_Rt\\Flash ActiveX Installer\\", "setup.exe", "Flash ActiveX Installer",
         "C:\\Temp\\Wdx_Rt\\Flash ActiveX Installer", true},
        {"movie ignored", "Main Flash Movie", "Intro.swf", true, kRuntime.c_str(), "Intro.swf",
         "Main Flash Movie", "", false},
        {"settings ignored", "Ini information", "s", true, kRuntime.c_str(), "s", "Ini information", "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an object of its own, because a folder is announced for creation only the
        // first time its tag appears.
        SessionItems items;
        ExtractDecision d = Extract(items, Main(), c.tag, c.fileName);
        EXPECT_EQ(d.ignore, c.ignore);
        EXPECT_EQ(d.extractToStream, nullptr);
        // Directory and name are checked for ignored items too: the directory stays as passed in.
        // The movie and the settings keep their spelling, while the unused hook library is already
        // in lower case.
        EXPECT_EQ(d.directory, c.directory);
        EXPECT_EQ(d.fileName, c.writtenName);
        EXPECT_EQ(d.tag, c.tagAfter);
        EXPECT_EQ(d.folderToCreate, c.folderToCreate);
        // ExtractedFiles is the list for deletion at exit. Files with an empty tag, satellites and
        // their ini files are not entered, so they stay on disk.
        if (c.recorded) {
            EXPECT_EQ(items.ExtractedFiles, std::vector<std::string>{d.directory + d.fileName});
        } else {
            EXPECT_TRUE(items.ExtractedFiles.empty());
        }
    }
}

TEST(SessionItemsMainPass, TagFoldersAreCreatedOnceWithTheirParents) {
    SessionItems items;
    ExtractDecision first = Extract(items, Main(), "images\\big", "a.png");
    EXPECT_EQ(first.folderToCreate, "C:\\Temp\\Wdx_Rt\\images\\big");
    // images\big may need images as well, so the caller is told to create the missing parents.
    EXPECT_TRUE(first.createParents);
    ExtractDecision second = Extract(items, Main(), "images\\big", "b.png");
    // The tag is already in CreatedSubfolders, so there is nothing to create, but the file still
    // goes into that folder.
    EXPECT_EQ(second.folderToCreate, "");
    EXPECT_EQ(second.directory, "C:\\Temp\\Wdx_Rt\\images\\big\\");
    EXPECT_EQ(items.CreatedSubfolders, std::vector<std::string>{"images\\big"});
    EXPECT_EQ(items.ExtractedFiles.size(), 2u);
}

TEST(SessionItemsMainPass, RemembersThePathsOtherPartsUse) {
    SessionItems items;
    // The hook library counts as used here, so the item is accepted and its path kept. The table
    // above has the other case, where it is ignored.
    Extract(items, Main(true), "ActiveX DLL", "VAZAV.DLL");
    Extract(items, Main(true), "The Audio File", "Song.mp3");
    Extract(items, Main(true), "The Cursor File", "Hand.cur");
    Extract(items, Main(true), "WTOOL.viewer", "viewer.exe");
    Extract(items, Main(true), "", "tools.wtools.ini");
    EXPECT_EQ(items.HookLibraryPath, kRuntime + "vazav.dll");
    EXPECT_EQ(items.AudioFilePath, kRuntime + "song.mp3");
    EXPECT_EQ(items.CursorFilePath, kRuntime + "hand.cur");
    // Only the item whose tag starts with WTOOL. counts as a satellite. The ini file came with an
    // empty tag and goes to its own list.
    ASSERT_EQ(items.Satellites.size(), 1u);
    EXPECT_EQ(items.Satellites[0].path, kRuntime + "viewer.exe");
    EXPECT_EQ(items.Satellites[0].tag, "WTOOL.viewer");
    // The folder is entered before the file in it, with its final backslash, so the list has two
    // entries for one item.
    EXPECT_EQ(items.WToolsIniFiles,
              (std::vector<std::string>{kRuntime + "tools\\", kRuntime + "tools\\wtools.ini"}));
    // The hook library is written when it is used, and then removed at exit like the audio and cursor.
    EXPECT_EQ(items.ExtractedFiles, (std::vector<std::string>{kRuntime + "vazav.dll", kRuntime + "song.mp3",
                                                              kRuntime + "hand.cur"}));
}

TEST(SessionItemsMainPass, MemoryItemsGetStreamsOfTheirOwn) {
    SessionItems items;
    ExtractDecision scheme = Extract(items, Main(), ":FrameScheme:", "Blue.BSC");
    ASSERT_NE(scheme.extractToStream, nullptr);
    // The object owns the stream through a smart pointer and the decision only borrows it.
    EXPECT_EQ(scheme.extractToStream, items.FrameSchemeStream.get());
    // The extension is kept in lower case and with its dot, since the stream itself says nothing
    // about the kind of file.
    EXPECT_EQ(items.FrameSchemeExt, ".bsc");

    ExtractDecision a = Extract(items, Main(), ":InMemoryFile:", "Data.TXT");
    ExtractDecision b = Extract(items, Main(), ":InMemoryFile:", "more.txt");
    // The first pointer has to stay valid after the second file is added. Holding the streams by
    // pointer ensures that, as growing the vector moves the pointers and not the streams.
    ASSERT_EQ(items.InMemoryFileStreams.size(), 2u);
    EXPECT_EQ(a.extractToStream, items.InMemoryFileStreams[0].get());
    EXPECT_EQ(b.extractToStream, items.InMemoryFileStreams[1].get());
    // Names and streams share their index: the name at 0 belongs to the stream at 0.
    EXPECT_EQ(items.InMemoryFileNames, (std::vector<std::string>{"data.txt", "more.txt"}));

    ExtractDecision button = Extract(items, Main(), ":ButtonStream:007", "close.bmp");
    // The digits 007 select index 7, and the entry next to it stays empty.
    EXPECT_EQ(button.extractToStream, items.ButtonStreams[7].get());
    EXPECT_EQ(items.ButtonPictures[7], "UserBMP");
    EXPECT_EQ(items.ButtonPictures[6], "");
    // Items kept in memory leave nothing on disk to delete.
    EXPECT_TRUE(items.ExtractedFiles.empty());
}

// The prefix :ButtonStream: is 14 characters long, and at most three characters after it are read.
// So 0119 gives 011, which is slot 11, and the 9 is not looked at. The valid slots are 0 to 11. A
// missing number, a sign, a space or a letter is malformed.
TEST(ButtonSlotFromTag, ReadsCharactersFifteenToSeventeen) {
    const struct {
        const char* tag;
        int slot; // -1: malformed
    } cases[] = {{":ButtonStream:000", 0},  {":ButtonStream:007", 7},   {":ButtonStream:11", 11},
                 {":ButtonStream:5", 5},    {":ButtonStream:0119", 11}, {":ButtonStream:012", -1},
                 {":ButtonStream:999", -1}, {":ButtonStream:", -1},     {":ButtonStream:-1", -1},
                 {":ButtonStream:1a", -1},  {":ButtonStream: 1", -1}};
    for (const auto& c : cases) {
        if (c.slot < 0) {
            EXPECT_THROW(ButtonSlotFromTag(c.tag), SessionItemError) << c.tag;
        } else {
            EXPECT_EQ(ButtonSlotFromTag(c.tag), static_cast<std::size_t>(c.slot)) << c.tag;
        }
    }
    SessionItems items;
    try {
        Extract(items, Main(), ":ButtonStream:012", "x.bmp");
        ADD_FAILURE() << "slot 12 was accepted";
    } catch (const SessionItemError& e) {
        // The message names both the file and its tag, so the faulty item can be found in a
        // session with many.
        EXPECT_STREQ(e.what(), "Malformed session item \"x.bmp\" tagged \":ButtonStream:012\"");
    }
}

// Tags may have several levels but no "..", no leading separator and no drive. File names may not
// contain a separator or a drive at all, nor be empty or "..". In ...wtools.ini the part in front
// of .wtools.ini is "..", which would become the folder. Satellite tags may hold a colon, yet
// their file names are checked like the rest.
TEST(SessionItemsMainPass, NamesAndTagsThatLeaveTheRuntimeFolderAreMalformed) {
    const struct {
        const char* tag;
        const char* fileName;
    } cases[] = {{"..", "a.txt"},
                 {"images\\..\\..", "a.txt"},
                 {"a/../..", "a.txt"},
                 {"\\Windows", "a.txt"},
                 {"C:\\Windows", "a.txt"},
                 {"", "..\\evil.dll"},
                 {"", "sub/evil.dll"},
                 {"images", ".."},
                 {"", "C:evil.dll"},
                 {"WTOOL.x", "..\\x.exe"},
                 {"", "...wtools.ini"},
                 {"", ""},
                 {"WTOOL.SATELLITE:WTOOL.EXE", "..\\x.dat"},
                 {"WTOOL.SATELLITE:WTOOL.EXE", "C:x.dat"}};
    for (const auto& c : cases) {
        SessionItems items;
        EXPECT_THROW(Extract(items, Main(), c.tag, c.fileName), SessionItemError)
            << c.tag << " | " << c.fileName;
        // The check comes before anything is recorded, so the clean-up lists do not name a path
        // outside the runtime folder.
        EXPECT_TRUE(items.ExtractedFiles.empty());
        EXPECT_TRUE(items.CreatedSubfolders.empty());
    }
    SessionItems items;
    // The installer pass writes to a different folder and needs the same check on the name.
    EXPECT_THROW(items.OnExtractFile({ExtractMode::InstallerPass, "", "C:\\Temp\\", false},
                                     "Flash ActiveX Installer", "..\\setup.exe", ""),
                 SessionItemError);
    // Names that merely contain dots are fine.
    EXPECT_NO_THROW(Extract(items, Main(), "v1..2", "a..b.txt"));
}

TEST(TagFolderRemovalOrder, LastCreatedFirstEachFollowedByItsParents) {
    const std::vector<std::string> created = {"images\\big", "docs", "a\\b\\c\\"};
    EXPECT_EQ(TagFolderRemovalOrder("C:\\Temp\\Wdx_Rt\\", created),
              (std::vector<std::string>{"C:\\Temp\\Wdx_Rt\\a\\b\\c", "C:\\Temp\\Wdx_Rt\\a\\b",
                                        "C:\\Temp\\Wdx_Rt\\a", "C:\\Temp\\Wdx_Rt\\docs",
                                        "C:\\Temp\\Wdx_Rt\\images\\big", "C:\\Temp\\Wdx_Rt\\images"}));
    EXPECT_TRUE(TagFolderRemovalOrder("C:\\Temp\\Wdx_Rt\\", {}).empty());
}

// The system takes "/" between the levels of a tag as well as "\\": each level made is removed.
TEST(TagFolderRemovalOrder, EitherSeparatorCutsTheLevels) {
    // The separators inside a path stay as the tag has them, and a run of them at the end, as in
    // four/five//, counts as none.
    EXPECT_EQ(
        TagFolderRemovalOrder("R\\", {"one/two\\three", "four/five//"}),
        (std::vector<std::string>{"R\\four/five", "R\\four", "R\\one/two\\three", "R\\one/two", "R\\one"}));
}

TEST(SessionItems, ClearListsEmptiesWhatTheMainPassFills) {
    SessionItems items;
    // Three items are enough to fill the four lists: the first adds a file and a folder, the
    // second a satellite, the third the ini entries.
    Extract(items, Main(), "images", "a.png");
    Extract(items, Main(), "WTOOL.x", "x.exe");
    Extract(items, Main(), "", "t.wtools.ini");
    items.ClearLists();
    EXPECT_TRUE(items.ExtractedFiles.empty());
    EXPECT_TRUE(items.CreatedSubfolders.empty());
    EXPECT_TRUE(items.WToolsIniFiles.empty());
    EXPECT_TRUE(items.Satellites.empty());
}

} // namespace
} // namespace vt
