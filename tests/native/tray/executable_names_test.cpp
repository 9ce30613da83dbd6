/*
 * Checks, through tables of paths, how a program's path yields the base name for its desktop
 * shortcut and the named, quoted entry that runs it at startup.
 */
#include "window/tray/executable_names.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ExecutableNames, BaseNameIsCutBeforeTheFirstExeInAnyCase) {
    const struct {
        std::u16string path;
        std::u16string base;
    } cases[] = {
        {u"C:\\Games\\Game.EXE", u"Game"},
        {u"C:\\Games\\game.exe", u"game"},
        {u"Game.Exe", u"Game"},
        {u"C:\\a.exe\\My.exe.backup.exe", u"My"},
        {u"C:\\Games\\Game.scr", u""},
        {u"C:\\Games\\.exe", u""},
        {u"D:/tools/Tool.exe", u"Tool"},
        {u"C:\\Ünïcode\\Spiel\u00E9.exe", u"Spiel\u00E9"},
    };
    // The folder is dropped before the cut, so a.exe\My.exe.backup.exe gives My; a name without
    // .exe gives an empty base.
    for (const auto& c : cases) EXPECT_EQ(ExecutableBaseName(c.path), c.base);
    EXPECT_EQ(DesktopShortcutPath(u"C:\\Users\\me\\Desktop", u"Game"), u"C:\\Users\\me\\Desktop\\Game.lnk");
}

TEST(ExecutableNames, RunEntryIsNamedAfterTheFileAndHoldsTheQuotedPath) {
    const struct {
        std::u16string lowerPath;
        RunAtStartupEntry entry;
    } cases[] = {
        {u"c:\\games\\game.exe", {u"game", u"\"c:\\games\\game.exe\""}},
        {u"c:\\my games\\my.game.exe", {u"my.game", u"\"c:\\my games\\my.game.exe\""}},
        {u"c:\\games.d\\game", {u"game", u"\"c:\\games.d\\game\""}},
    };
    // Here the last dot of the file name counts: my.game.exe gives my.game, and the dot in the
    // folder games.d cuts nothing.
    for (const auto& c : cases) EXPECT_EQ(RunAtStartupEntryFor(c.lowerPath), c.entry);
}

} // namespace
} // namespace vt
