/*
 * Feeds plug-in lists to ReadPluginList and ParseCommandPrefixTable and compares the entries with
 * a readable one-line form. In a list, a vertical tab ends the prefix, the first space ends the
 * file name, and a line feed completes the entry. The settings tests run the same rules on a named
 * field, up to a list of 16384 bytes.
 */
#include "commands/plugins/plugin_list.h"
#include "config/engine_settings.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Brackets and bars keep empty parts visible: an entry with nothing in it prints as "[||]".
std::string Entries(const std::vector<PluginListEntry>& entries) {
    std::string text;
    for (const PluginListEntry& e : entries)
        text += "[" + e.prefix + "|" + e.fileName + "|" + e.initText + "]";
    return text;
}

TEST(ReadPluginList, CharacterRules) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        // A std::string and not a pointer, so that lists with NUL bytes keep their full length.
        std::string list;
        std::string entries;
    } cases[] = {
        {"one plug-in", "myplug\vmyplug.dll init\n", "[myplug|myplug.dll|init]"},
        {"file names are lower-cased, prefix and text keep their case", "MyPlug\vMyPlug.DLL Init Text\n",
         "[MyPlug|myplug.dll|Init Text]"},
        {"the first space splits", "p\va.dll  two  spaces \n", "[p|a.dll| two  spaces ]"},
        {"no space: empty file name, the whole text", "p\vplug.dll\n", "[p||plug.dll]"},
        {"no prefix", "a.dll x\n", "[|a.dll|x]"},
        {"two plug-ins", "a\va.dll 1\nb\vb.dll 2\n", "[a|a.dll|1][b|b.dll|2]"},
        {"the prefix is not carried to the next entry", "a\va.dll 1\nb.dll 2\n", "[a|a.dll|1][|b.dll|2]"},
        {"a later tab replaces the prefix", "a\vb\vc.dll x\n", "[b|c.dll|x]"},
        {"text after the last line feed is no entry", "a\va.dll 1\nb\vb.dll 2", "[a|a.dll|1]"},
        {"an empty line is an entry", "\n", "[||]"},
        {"NUL belongs to the text", "p\va.dll x\0y\n\0\0\0"s, "[p|a.dll|x\0y]"s},
        {"carriage returns too", "p\va.dll x\r\n", "[p|a.dll|x\r]"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(ReadPluginList(c.list)), c.entries) << c.name;
}

TEST(ReadPluginList, AtMostOneHundredEntries) {
    std::string list;
    // Entries p0 to p104. The list is cut after the first hundred, so p99 is the last one kept.
    for (int i = 0; i < 105; ++i) list += "p" + std::to_string(i) + "\vplug" + std::to_string(i) + ".dll x\n";
    const std::vector<PluginListEntry> entries = ReadPluginList(list);
    ASSERT_EQ(entries.size(), kPluginSlots);
    EXPECT_EQ(entries.back().prefix, "p99");
    EXPECT_EQ(entries.back().fileName, "plug99.dll");
}

TEST(ParseCommandPrefixTable, ReadsTheSettingsField) {
    EngineSettings settings;
    // Settings without the field give an empty list.
    EXPECT_TRUE(ParseCommandPrefixTable(settings).empty());
    settings.SetByName("CommandPrefixTable", "myplug\vMyPlug.dll init\nother\vo.dll\n");
    EXPECT_EQ(Entries(ParseCommandPrefixTable(settings)), "[myplug|myplug.dll|init][other||o.dll]");

    // A list filling the whole field, its last entry ending in its last byte.
    std::string full(16384 - 1, 'x');
    full.replace(0, 6, "p\va.dl");
    full += '\n';
    settings.SetByName("CommandPrefixTable", full);
    const std::vector<PluginListEntry> entries = ParseCommandPrefixTable(settings);
    ASSERT_EQ(entries.size(), 1u);
    // There is no space, so the file name is empty and the text is what remains after taking off
    // 'p', the vertical tab and the line feed.
    EXPECT_EQ(entries[0].initText.size(), 16384u - 3);
}

} // namespace
} // namespace vt
