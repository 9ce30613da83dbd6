#include "commands/reg_value_path.h"
#include "commands/registry_commands.h"
#include "memory_registry.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using testing::MemoryRegistry;

TEST(ParseRegSpec, SplitsTypeRootKeyNameAndData) {
    const struct {
        std::string_view text;
        RegSpec expected;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X\\Name",
         {RegRoot::CurrentUser, "Software\\X", "Name", "", RegValueType::Text}},
        {"INT:HKEY_LOCAL_MACHINE\\Software\\X\\Count",
         {RegRoot::LocalMachine, "Software\\X", "Count", "", RegValueType::Integer}},
        {"integer:hkey_classes_root\\.swf\\Ver=3",
         {RegRoot::ClassesRoot, ".swf", "Ver", "3", RegValueType::Integer}},
        {"String:Software\\X\\Name=hello",
         {RegRoot::CurrentUser, "Software\\X", "Name", "hello", RegValueType::Text}},
        {"Software\\X\\Name=a=b", {RegRoot::CurrentUser, "Software\\X", "Name", "a=b", RegValueType::Text}},
        {"Name=1", {RegRoot::CurrentUser, "Name=1", "", "", RegValueType::Text}},
        {"HKEY_USERS\\S\\V", {RegRoot::CurrentUser, "HKEY_USERS\\S", "V", "", RegValueType::Text}},
        {"C:\\x\\y=1", {RegRoot::CurrentUser, "C:\\x", "y", "1", RegValueType::Text}},
        {"DWORD:Software\\V", {RegRoot::CurrentUser, "DWORD:Software", "V", "", RegValueType::Text}},
        {"Software\\X\\", {RegRoot::CurrentUser, "Software\\X", "", "", RegValueType::Text}},
        {"HKEY_LOCAL_MACHINE\\Value", {RegRoot::LocalMachine, "Value", "", "", RegValueType::Text}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRegSpec(c.text), c.expected) << c.text;
}

class RegistryCommandsTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    MemoryRegistry registry{log};
};

TEST_F(RegistryCommandsTest, WritesTextAndNumbers) {
    WriteRegCommand(registry, "Software\\X\\Name=hello", true);
    WriteRegCommand(registry, "INTEGER:Software\\X\\Count=12", true);
    WriteRegCommand(registry, "INT:Software\\X\\Hex=$10", false);
    WriteRegCommand(registry, "INTEGER:Software\\X\\Bad=abc", true);
    WriteRegCommand(registry, "Name=1", true);
    EXPECT_EQ(log, (std::vector<std::string>{"text HKCU\\Software\\X|Name=hello",
                                             "int HKCU\\Software\\X|Count=12", "int HKCU\\Software\\X|Hex=16",
                                             "flush HKCU\\Software\\X", "text HKCU\\Name=1|="}));
}

TEST_F(RegistryCommandsTest, RefusedWritesAreSwallowed) {
    registry.refuseWrites = true;
    EXPECT_NO_THROW(WriteRegCommand(registry, "Software\\X\\Name=hello", false));
    EXPECT_EQ(log, std::vector<std::string>{"flush HKCU\\Software\\X"});
}

TEST_F(RegistryCommandsTest, ReadReportsHowFarItGot) {
    registry.Set(RegRoot::CurrentUser, "Software\\X", "Name", std::string("a&b=c+50%\r\n"));
    registry.Set(RegRoot::LocalMachine, "Software\\X", "Count", std::int32_t{7});
    registry.Set(RegRoot::LocalMachine, "Software\\X", "Neg", std::int32_t{-1});
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Missing\\Name", "RegFound=nothing&RegValue="},
        {"Software\\X\\Other", "RegFound=key&RegValue="},
        {"Software\\X\\NAME", "RegFound=value&RegValue=a%26b=c%2B50%25%0D%0A"},
        {"INT:Software\\X\\Name", "RegFound=value&RegValue="},
        {"INT:HKEY_LOCAL_MACHINE\\Software\\X\\Count", "RegFound=value&RegValue=7"},
        {"INT:HKEY_LOCAL_MACHINE\\Software\\X\\Neg", "RegFound=value&RegValue=-1"},
        {"HKEY_LOCAL_MACHINE\\Software\\X\\Count", "RegFound=value&RegValue="},
    };
    for (const auto& [text, reply] : cases) EXPECT_EQ(ReadRegCommand(registry, text), reply) << text;
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vt
