/*
 * Checks how a program name is read from the first line of an ini file, how the named program and
 * its satellites are copied beside that ini, and how the files are removed again. FakeFiles stands
 * in for the disk: it keeps contents in a map and logs calls in order, so the tests can compare
 * results as well as sequence. Deployment extends the caller's list with what it copied, and
 * removal later walks such a list backwards, so the order of the entries carries meaning in both
 * directions.
 */
#include "commands/programs/wtools_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace vt {
namespace {

using ::testing::ElementsAre;

const std::string kRuntime = "C:\\Temp\\Wdx_Rt\\";

// Files by path; each call is recorded in order.
class FakeFiles : public WToolsFileSystem {
public:
    // A path is present exactly when it is a key here, so an empty string is an empty file and not
    // a missing one.
    std::map<std::string, std::string> files;
    std::map<std::string, int> failuresLeft; // deletes of this path that fail before one succeeds
    std::vector<std::string> calls;

    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        calls.push_back("read " + path);
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    // The call is logged before the source is looked up, so a copy that fails still appears in the
    // log. An existing target is overwritten.
    bool CopyReplacing(const std::string& from, const std::string& to) override {
        calls.push_back("copy " + from + " > " + to);
        auto it = files.find(from);
        if (it == files.end()) return false;
        files[to] = it->second;
        return true;
    }
    DeleteResult Delete(const std::string& path) override {
        calls.push_back("delete " + path);
        // A positive count drops by one with each failed delete, while a negative count stays as
        // it is. With 3, three deletes fail and the fourth removes the file; with -1 the path
        // can't be deleted however often it is tried.
        if (auto it = failuresLeft.find(path); it != failuresLeft.end() && it->second != 0) {
            if (it->second > 0) --it->second;
            return DeleteResult::Failed;
        }
        // map::erase returns how many entries went, here 0 or 1, which separates a file that was
        // already gone from one that was deleted.
        return files.erase(path) ? DeleteResult::Deleted : DeleteResult::Missing;
    }
    void RemoveFolder(const std::string& path) override { calls.push_back("rmdir " + path); }
    // Nothing sleeps here; the duration is only logged, so the cases with many retries run at
    // once.
    void Pause(std::chrono::milliseconds duration) override {
        calls.push_back("pause " + std::to_string(duration.count()));
    }
};

// The first line must be exactly a bracketed name, and the result is that name between "W" and
// ".EXE". CR, LF or both end the line, and a space outside the brackets spoils it.
TEST(WToolsProgramName, FromTheFirstLine) {
    const struct {
        const char* ini;
        std::optional<std::string> program;
    } cases[] = {
        {"[Tool]", "WTool.EXE"},
        {"[Tool]\r\nkey=value", "WTool.EXE"},
        {"[Tool]\nkey=value", "WTool.EXE"},
        {"[Tool]\rkey=value", "WTool.EXE"},
        {"[x]", "Wx.EXE"},
        {"[My Tool]", "WMy Tool.EXE"},
        {"[]", std::nullopt}, // two characters
        {"[Tool", std::nullopt},
        {"Tool]", std::nullopt},
        {" [Tool]", std::nullopt},
        {"[Tool] ", std::nullopt},
        {"", std::nullopt},
        {"\n[Tool]", std::nullopt},
        // The program becomes a path in the folder: a name that would leave it is none.
        {"[..\\..\\Tool]", std::nullopt},
        {"[x/y]", std::nullopt},
        {"[C:x]", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WToolsProgramName(c.ini), c.program) << c.ini;
}

TEST(DeployWToolsPrograms, CopiesTheProgramAndItsSatellitesIntoTheFolder) {
    FakeFiles files;
    files.files = {{kRuntime + "tools\\wtools.ini", "[Tool]\r\n"},
                   {kRuntime + "WTool.EXE", "program"},
                   {kRuntime + "a.dat", "a"},
                   {kRuntime + "b.dat", "b"},
                   {kRuntime + "other.dat", "o"}};
    std::vector<std::string> list = {kRuntime + "tools\\", kRuntime + "tools\\wtools.ini"};
    // The tag ties a satellite to a program. WOTHER.EXE is a different program, and the lower-case
    // tag of c.dat must leave no entry in the list either.
    const std::vector<Satellite> satellites = {{kRuntime + "a.dat", "WTOOL.SATELLITE:WTOOL.EXE"},
                                               {kRuntime + "other.dat", "WTOOL.SATELLITE:WOTHER.EXE"},
                                               {kRuntime + "b.dat", "WTOOL.SATELLITE:WTOOL.EXE"},
                                               {kRuntime + "c.dat", "WTOOL.SATELLITE:wtool.exe"}};
    DeployWToolsPrograms(list, satellites, kRuntime, files);

    EXPECT_THAT(list, ElementsAre(kRuntime + "tools\\", kRuntime + "tools\\wtools.ini",
                                  kRuntime + "tools\\WTool.EXE", kRuntime + "tools\\a.dat",
                                  kRuntime + "tools\\b.dat"));
    EXPECT_EQ(files.files[kRuntime + "tools\\WTool.EXE"], "program");
    EXPECT_EQ(files.files[kRuntime + "tools\\a.dat"], "a");
    EXPECT_EQ(files.files[kRuntime + "tools\\b.dat"], "b");
    EXPECT_FALSE(files.files.count(kRuntime + "tools\\other.dat"));
}

TEST(DeployWToolsPrograms, WalksTheFoldersFromTheLastAndNeverVisitsWhatItAdded) {
    FakeFiles files;
    files.files = {{kRuntime + "one\\wtools.ini", "[One]"},
                   {kRuntime + "two\\wtools.ini", "[Two]"},
                   {kRuntime + "bad\\wtools.ini", "[]"}};
    std::vector<std::string> list = {kRuntime + "one\\", kRuntime + "one\\wtools.ini",
                                     kRuntime + "bad\\", kRuntime + "bad\\wtools.ini",
                                     kRuntime + "two\\", kRuntime + "two\\wtools.ini"};
    // Copy failures (the programs are missing) are ignored; the copies are still recorded.
    DeployWToolsPrograms(list, {}, kRuntime, files);
    // The walk goes two, bad, one. The ini of "bad" is read but names no program, so no copy
    // follows it, and the walk carries on with the next folder.
    EXPECT_THAT(files.calls,
                ElementsAre("read " + kRuntime + "two\\wtools.ini",
                            "copy " + kRuntime + "WTwo.EXE > " + kRuntime + "two\\WTwo.EXE",
                            "read " + kRuntime + "bad\\wtools.ini", "read " + kRuntime + "one\\wtools.ini",
                            "copy " + kRuntime + "WOne.EXE > " + kRuntime + "one\\WOne.EXE"));
    // Six original entries plus one program for each of the two usable folders. The additions
    // stand at the end in the order they were made, so "two" comes before "one".
    EXPECT_EQ(list.size(), 8u);
    EXPECT_EQ(list[6], kRuntime + "two\\WTwo.EXE");
    EXPECT_EQ(list[7], kRuntime + "one\\WOne.EXE");
}

// The satellite would match a WTool program, but without the ini there is no program name, so
// neither a copy nor a new list entry may follow.
TEST(DeployWToolsPrograms, AFolderWithoutItsIniDeploysNothing) {
    FakeFiles files;
    std::vector<std::string> list = {kRuntime + "tools\\", kRuntime + "tools\\wtools.ini"};
    DeployWToolsPrograms(list, {{kRuntime + "a.dat", "WTOOL.SATELLITE:WTOOL.EXE"}}, kRuntime, files);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_THAT(files.calls, ElementsAre("read " + kRuntime + "tools\\wtools.ini"));
}

// The list names a folder before its contents. Going backwards empties the folder first, which
// matters because Windows removes a folder only when it is empty. The entry ending in a backslash
// is the folder, and it loses that backslash for the call.
TEST(RemoveWToolsFiles, FilesAndFoldersFromTheLastEntryThenTheSatellites) {
    FakeFiles files;
    for (const char* name : {"tools\\wtools.ini", "tools\\WTool.EXE", "tools\\a.dat", "a.dat", "b.dat"})
        files.files[kRuntime + name] = "x";
    const std::vector<std::string> list = {kRuntime + "tools\\", kRuntime + "tools\\wtools.ini",
                                           kRuntime + "tools\\WTool.EXE", kRuntime + "tools\\a.dat"};
    // Removal takes b.dat too, although its tag names no deployed program: the satellites' own
    // files go whatever their tags say, again from the last to the first.
    const std::vector<Satellite> satellites = {{kRuntime + "a.dat", "WTOOL.SATELLITE:WTOOL.EXE"},
                                               {kRuntime + "b.dat", "WTOOL.x"}};
    RemoveWToolsFiles(list, satellites, files);
    EXPECT_THAT(files.calls,
                ElementsAre("delete " + kRuntime + "tools\\a.dat", "delete " + kRuntime + "tools\\WTool.EXE",
                            "delete " + kRuntime + "tools\\wtools.ini", "rmdir " + kRuntime + "tools",
                            "delete " + kRuntime + "b.dat", "delete " + kRuntime + "a.dat"));
    EXPECT_TRUE(files.files.empty());
}

// A pause follows a failed delete only when another try comes after it. A file that stays locked
// therefore costs 22 deletes and 21 pauses of 111 ms, about 2.3 seconds in all, and then the
// removal gives up without an error.
TEST(RemoveWToolsFiles, AFileInUseIsTriedAgainAfterAPause) {
    const struct {
        const char* name;
        int failures; // -1: never deletable
        int deletes;
        int pauses;
    } cases[] = {
        {"deleted at once", 0, 1, 0},
        {"free after three tries", 3, 4, 3},
        {"never free", -1, 22, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFiles files;
        files.files[kRuntime + "t\\WT.EXE"] = "x";
        files.failuresLeft[kRuntime + "t\\WT.EXE"] = c.failures;
        RemoveWToolsFiles({kRuntime + "t\\WT.EXE"}, {}, files);
        EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), "delete " + kRuntime + "t\\WT.EXE"),
                  c.deletes);
        EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), "pause 111"), c.pauses);
    }
    // A file already gone is not waited for.
    FakeFiles files;
    // Missing ends the tries just as Deleted does; one delete per path and no pause shows it for a
    // listed file and for a satellite.
    RemoveWToolsFiles({kRuntime + "t\\gone.dat"}, {{kRuntime + "gone2.dat", "WTOOL.x"}}, files);
    EXPECT_THAT(files.calls,
                ElementsAre("delete " + kRuntime + "t\\gone.dat", "delete " + kRuntime + "gone2.dat"));
}

} // namespace
} // namespace vt
