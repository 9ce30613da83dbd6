/*
 * Checks how the text of an uninstall list becomes a sequence of removal actions. Each line starts
 * with a letter and a colon that choose the kind of action, and lines that do not parse give none.
 * The actions are turned back into short texts, so that tables can compare kind, target and order
 * together.
 */
#include "engine/uninstall/uninstall_list.h"

#include <gtest/gtest.h>
#include <sstream>

namespace vt {
namespace {

using Kind = UninstallAction::Kind;

// One action as a line of text, so a table can say what a list gives.
std::string Describe(const UninstallAction& a) {
    // Indexed by the number of the root's enum value, so the order here must follow that enum,
    // with 0 for no root.
    static const char* const kRoots[] = {"none", "HKCU", "HKCR", "HKLM", "HKU", "HKCC", "HKDD"};
    std::ostringstream out;
    switch (a.kind) {
    case Kind::RemoveFolder:
        out << "folder " << a.path;
        break;
    case Kind::RemoveFile:
        out << "file " << a.path;
        break;
    case Kind::ClearIniKey:
        out << "ini " << a.path << " [" << a.section << "] " << a.name;
        break;
    case Kind::DeleteRegistryValue:
        out << "value " << kRoots[static_cast<int>(a.root)] << "\\" << a.keyPath << " " << a.name;
        break;
    case Kind::DeleteRegistryKey:
        out << "key " << kRoots[static_cast<int>(a.root)] << "\\" << a.keyPath;
        break;
    }
    return out.str();
}

std::vector<std::string> Actions(std::string_view list) {
    std::vector<std::string> described;
    for (const UninstallAction& action : UninstallActions(list)) described.push_back(Describe(action));
    return described;
}

TEST(UninstallList, LinesGiveTheirActions) {
    using Lines = std::vector<std::string>;
    // Ini lines split at the first two bars and registry lines at the first, so later bars stay in
    // the name: S|K|more gives the key K|more. An empty ini key is kept, but an empty file or
    // section drops the line. For the registry an empty value name after the bar means the whole
    // key is deleted, just as with no bar at all.
    const struct {
        std::string line;
        Lines actions;
    } cases[] = {
        {"D:C:\\Product", {"folder C:\\Product"}},
        {"d:C:\\Product", {"folder C:\\Product"}},
        {"F:C:\\Product\\a b.txt", {"file C:\\Product\\a b.txt"}},
        {"f:x", {"file x"}},
        {"I:C:\\win.ini|Main|Key", {"ini C:\\win.ini [Main] Key"}},
        {"i:a.ini|S|K|more", {"ini a.ini [S] K|more"}},
        {"I:a.ini|S|", {"ini a.ini [S] "}},
        {"I:|S|K", {}},
        {"I:a.ini||K", {}},
        {"I:a.ini|S", {}},
        {"I:a.ini", {}},
        {"R:HKEY_CURRENT_USER/Software/X/Y|Size", {"value HKCU\\Software\\X\\Y Size"}},
        {"R:HKEY_CURRENT_USER/Software/X/Y", {"key HKCU\\Software\\X\\Y"}},
        {"R:HKEY_CURRENT_USER/Software/X/Y|", {"key HKCU\\Software\\X\\Y"}},
        {"r:hkey_local_machine/Software/P|V|W", {"value HKLM\\Software\\P V|W"}},
        {"R:HKEY_CLASSES_ROOT/.demo", {"key HKCR\\.demo"}},
        {"R:HKEY_USERS/S", {"key HKU\\S"}},
        {"R:HKEY_CURRENT_CONFIG/S", {"key HKCC\\S"}},
        {"R:HKEY_DYN_DATA/S", {"key HKDD\\S"}},
        {"R:HKCU/Software/X", {}},
        {"R:HKEY_CURRENT_USERS/Software", {}},
        {"R:|Size", {}},
        {"R:", {}},
        // A root itself is never removed, whatever follows it.
        {"R:HKEY_CURRENT_USER", {}},
        {"R:HKEY_CURRENT_USER/", {}},
        {"R:HKEY_CURRENT_USER/|Size", {}},
        {"X:C:\\a", {}},
        {"D", {}},
        {"", {}},
        {"DC:\\a", {}},
        {" D:C:\\a", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Actions(c.line), c.actions) << c.line;
}

TEST(UninstallList, KeyPathIsCutAt255Characters) {
    const std::string levels = std::string(200, 'a') + "/" + std::string(100, 'b');
    const auto actions = UninstallActions("R:HKEY_CURRENT_USER/" + levels + "|V");
    ASSERT_EQ(actions.size(), 1u);
    // The limit covers the path below the root: 200 letters, one backslash and 54 of the 100
    // following letters make 255. The value name is split off separately and stays whole.
    EXPECT_EQ(actions[0].keyPath, std::string(200, 'a') + "\\" + std::string(54, 'b'));
    EXPECT_EQ(actions[0].name, "V");
}

TEST(UninstallList, LinesAreCarriedOutFromTheLastToTheFirst) {
    // Working backwards lets a list name a folder before the files put into it and still have the
    // files removed first.
    EXPECT_EQ(Actions("D:C:\\P\r\nF:C:\\P\\a.txt\r\n"),
              (std::vector<std::string>{"file C:\\P\\a.txt", "folder C:\\P"}));
    // Only the position in the list decides; a folder named last is removed first, as kinds are
    // not sorted.
    EXPECT_EQ(Actions("F:C:\\P\\a.txt\r\nD:C:\\P"),
              (std::vector<std::string>{"folder C:\\P", "file C:\\P\\a.txt"}));
    // Every kind of line end, and lines that name nothing in between.
    EXPECT_EQ(Actions("F:1\nnothing\rF:2\r\n\r\nF:3\n\nF:4"),
              (std::vector<std::string>{"file 4", "file 3", "file 2", "file 1"}));
    // Empty text and bare line ends give an empty sequence, not blank actions.
    EXPECT_TRUE(Actions("").empty());
    EXPECT_TRUE(Actions("\r\n\r\n").empty());
}

} // namespace
} // namespace vt
