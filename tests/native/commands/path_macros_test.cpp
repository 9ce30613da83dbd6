/*
 * Tests how PathMacros replaces folder macros such as "mydoc%" in a path. FakeFolders supplies
 * fixed folders and counts the shell folder queries, and the fixture's Check compares both the
 * returned flag and the path edited in place. The later tests change the fake's folders or the
 * player version before expanding.
 */
#include "commands/path_macros.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

class FakeFolders : public MacroFolderSource {
public:
    std::string exe = "C:\\Program Files\\Demo\\demo.exe";
    std::string documents = "C:\\Users\\me\\Documents";
    std::string appData = "C:\\Users\\me\\AppData\\Roaming";
    std::string runtime = "C:\\Temp\\Wdx_Rt3\\";
    std::string cdrom = "e:";
    int documentsAsked = 0;
    int appDataAsked = 0;

    std::string ExecutablePath() override { return exe; }
    std::string DocumentsFolder() override {
        ++documentsAsked;
        return documents;
    }
    std::string AppDataFolder() override {
        ++appDataAsked;
        return appData;
    }
    std::string RuntimeFolder() override { return runtime; }
    std::string FirstCdromDrive() override { return cdrom; }
};

struct MacroCase {
    std::string_view path;
    bool result;
    std::string_view expanded;
};

class PathMacrosTest : public ::testing::Test {
protected:
    // The path is copied into a string because ExpandPathMacros rewrites its argument. The minimum
    // position 1 lets a macro at the very start match.
    void Check(const MacroCase& c) {
        std::string path(c.path);
        EXPECT_EQ(macros.ExpandPathMacros(path, 1), c.result) << c.path;
        EXPECT_EQ(path, c.expanded) << c.path;
    }
    FakeFolders folders;
    Latin1CodePage latin1;
    // Must stay declared after folders and latin1: members are initialised in declaration order,
    // and this one is built from both.
    PathMacros macros{folders, latin1};
};

TEST_F(PathMacrosTest, ExpandsEachMacro) {
    // Text before the macro is dropped, "/" becomes "\", and a separator is added only where none
    // is present: "MyAppData%x.ini" gains one, while the runtime folder already ends in one. The
    // "inmem%" macro cuts the path but returns false.
    const MacroCase cases[] = {
        {"mydoc%/sub/file.txt", true, "C:\\Users\\me\\Documents\\sub\\file.txt"},
        {"C:\\x\\local%\\a.swf", true, "C:\\Program Files\\Demo\\a.swf"},
        {"MyAppData%x.ini", true, "C:\\Users\\me\\AppData\\Roaming\\x.ini"},
        {"mysol%/a.sol", true, "C:\\Users\\me\\AppData\\Roaming\\Macromedia\\Flash Player\\localhost\\a.sol"},
        {"WTEMP%\\data.bin", true, "C:\\Temp\\Wdx_Rt3\\data.bin"},
        {"cdrom%/setup.exe", true, "e:\\setup.exe"},
        {"inmem%\\data.txt", false, "\\data.txt"},
        {"x/inmem%data.txt", false, "data.txt"},
        {"local%", true, "C:\\Program Files\\Demo\\"},
        {"plain/path.txt", false, "plain/path.txt"},
        {"local_25_2Fa.swf", false, "local_25_2Fa.swf"}, // escapes are for newer players only
        {"", false, ""},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(PathMacrosTest, TableOrderDecidesNotTextOrder) {
    // "local%" wins although "mydoc%" stands first in the text, and everything before it is
    // dropped.
    Check({"mydoc%/local%/a", true, "C:\\Program Files\\Demo\\a"});
    // One call expands one macro, so the later "inmem%" stays as plain text.
    Check({"wtemp%/inmem%x", true, "C:\\Temp\\Wdx_Rt3\\inmem%x"});
}

TEST_F(PathMacrosTest, MinimumPositionSkipsMacrosBeforeIt) {
    std::string path = "local%/mydoc%/a";
    // Positions count from 1: "local%" at 1 lies below the minimum of 2, while "mydoc%" starts at
    // 8 and is expanded.
    EXPECT_TRUE(macros.ExpandPathMacros(path, 2));
    EXPECT_EQ(path, "C:\\Users\\me\\Documents\\a");
}

TEST_F(PathMacrosTest, NewerPlayersDecodeEscapedMacros) {
    // From this version on, "_25" is read as "%", "_2F" as "/" and "_20" as a space, so the first
    // case becomes "local%/a.swf" before expansion.
    macros.SetPlayerVersion(0x60000);
    Check({"local_25_2Fa.swf", true, "C:\\Program Files\\Demo\\a.swf"});
    Check({"x_2Fmydoc_25_2Fb_20c.txt", true, "C:\\Users\\me\\Documents\\b c.txt"});
    Check({"local%/my_file.txt", true, "C:\\Program Files\\Demo\\my_file.txt"});
}

TEST_F(PathMacrosTest, UnknownFoldersLeaveTheRest) {
    folders.cdrom.clear();
    // A path without a folder part makes "local%" expand to nothing, with no separator added.
    folders.exe = "demo.exe";
    Check({"cdrom%/setup.exe", true, "\\setup.exe"});
    Check({"local%a.swf", true, "a.swf"});
}

TEST_F(PathMacrosTest, SharedObjectsNeedTheAppDataFolder) {
    // Without the base folder the fixed subfolders of "mysol%" are left out too.
    folders.appData.clear();
    Check({"mysol%/a.sol", true, "\\a.sol"});
}

TEST_F(PathMacrosTest, ShellFoldersAreAskedOnceUnlessEmpty) {
    folders.documents.clear();
    Check({"mydoc%a", true, "a"});
    Check({"mydoc%a", true, "a"});
    // An empty answer is not kept, so each of the two calls asked again. The third gets "D:\Docs",
    // which is kept, and the later change to "E:\Other" goes unseen.
    EXPECT_EQ(folders.documentsAsked, 2);
    folders.documents = "D:\\Docs";
    Check({"mydoc%a", true, "D:\\Docs\\a"});
    folders.documents = "E:\\Other";
    Check({"mydoc%a", true, "D:\\Docs\\a"});
    EXPECT_EQ(folders.documentsAsked, 3);
    Check({"myappdata%a", true, "C:\\Users\\me\\AppData\\Roaming\\a"});
    Check({"mysol%a", true, "C:\\Users\\me\\AppData\\Roaming\\Macromedia\\Flash Player\\localhost\\a"});
    // "myappdata%" and "mysol%" share one remembered answer.
    EXPECT_EQ(folders.appDataAsked, 1);
}

} // namespace
} // namespace vt
