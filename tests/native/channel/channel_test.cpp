/*
 * Checks the functions behind the message channel with tables of literal inputs and expected
 * answers: query replies, file delivery blocks, internal command numbers and the rule for dropping
 * key messages. The delivery tests use the writer and the reader against each other, and also
 * against blocks spelled out byte by byte with Bytes, so that a mistake shared by both sides still
 * shows.
 */
#include "commands/channel/file_delivery.h"
#include "commands/channel/internal_commands.h"
#include "commands/channel/key_message_rule.h"
#include "commands/channel/query_message.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(QueryMessage, SignatureAndPlayerCorners) {
    // The edges are left, top, right, bottom, but lParam 0 to 3 asks for left, right, top, bottom.
    // Four different values make a mix-up of two edges visible.
    const Rect player{120, 90, 520, 390};
    const struct {
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::int32_t answer;
    } cases[] = {
        {0, 0, 0x45584457},              // "WDXE", W in the lowest byte
        {0, 3, 0x45584457}, {1, 0, 120}, // top-left x
        {1, 1, 520},                     // bottom-right x
        {1, 2, 90},                      // top-left y
        {1, 3, 390},                     // bottom-right y
        {1, 4, -1},         {1, 0xFE, -1},
        {1, 0x103, 390}, // bits above 7 are not looked at
        {2, 0, -1},         {static_cast<std::uintptr_t>(-1), 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerQueryMessage(c.wParam, c.lParam, player), c.answer) << c.wParam << " " << c.lParam;
    EXPECT_STREQ(kQueryMessageName, "CorvaneSRunnerSvrMessage");
}

// Takes ints so that characters and values above 127 can stand in one list without narrowing
// errors; each is cut to its low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(FileDelivery, RoundTrip) {
    const struct {
        std::string name, content;
    } cases[] = {{"vars.txt", "a=1"},
                 {"", ""},
                 {"empty.txt", ""},
                 {std::string("n\0ul", 4), std::string(300, '\xFF')}};
    // The 8 is two four-byte lengths. The name with a zero byte inside shows that lengths and not
    // terminators mark the ends, and 300 bytes of content need more than one byte of the length
    // field.
    for (const auto& c : cases) {
        const auto block = WriteFileDelivery(c.name, c.content);
        EXPECT_EQ(block.size(), 8 + c.name.size() + c.content.size());
        EXPECT_EQ(ReadFileDelivery(block), (FileDelivery{c.name, c.content}));
    }
    // Fixes the layout itself, which a round trip cannot do: little-endian length, name,
    // little-endian length, content, with no terminators.
    EXPECT_EQ(WriteFileDelivery("ab", "c"), Bytes({2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0, 'c'}));
}

// The last two rows guard the bounds arithmetic. In 32 bits, 0xFFFFFFFC + 8 wraps to 4 and
// 0xFFFFFFF9 + 8 wraps to 1, and both sums would seem to fit their blocks of 8 and 9 bytes.
TEST(FileDelivery, LengthsThatDoNotFitTheBlockAreRefused) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> block;
    } cases[] = {
        {"empty", {}},
        {"shorter than 8", Bytes({0, 0, 0, 0, 0, 0, 0})},
        {"name past the end", Bytes({5, 0, 0, 0, 'a', 'b', 0, 0, 0, 0})},
        {"no room for the content length", Bytes({3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0})},
        {"content past the end", Bytes({1, 0, 0, 0, 'a', 4, 0, 0, 0, 'x', 'y', 'z'})},
        {"name length near 4 GiB", Bytes({0xFC, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"content length near 4 GiB", Bytes({0, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF, 'x'})},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadFileDelivery(c.block), std::nullopt) << c.name;

    // The reader looks only at the span: a block cut short of a record that would fit is refused.
    const auto whole = WriteFileDelivery("vars.txt", "a=1");
    EXPECT_EQ(ReadFileDelivery(std::span(whole).first(whole.size() - 1)), std::nullopt);
}

TEST(FileDelivery, BytesAfterTheContentAreIgnored) {
    auto block = WriteFileDelivery("x", "y");
    block.insert(block.end(), {'t', 'a', 'i', 'l'});
    EXPECT_EQ(ReadFileDelivery(block), (FileDelivery{"x", "y"}));
}

// 139 is a gap inside the run from 135 to 144, so a plain range check would not be enough. The
// whole wParam counts, not just its low word.
TEST(InternalCommands, NumbersWithLParamZeroOnly) {
    const struct {
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::optional<InternalCommand> command;
    } cases[] = {
        {135, 0, InternalCommand::AlwaysOnTop},
        {136, 0, InternalCommand::Sound},
        {137, 0, InternalCommand::WindowsStartup},
        {138, 0, InternalCommand::Midi},
        {139, 0, std::nullopt},
        {140, 0, InternalCommand::Restore},
        {141, 0, InternalCommand::Close},
        {142, 0, InternalCommand::Minimize},
        {143, 0, InternalCommand::Setup},
        {144, 0, InternalCommand::Maximize},
        {134, 0, std::nullopt},
        {145, 0, std::nullopt},
        {142, 1, std::nullopt},
        {135, -1, std::nullopt},
        {0x10000 | 142, 0, std::nullopt}, // an accelerator's notification code
    };
    for (const auto& c : cases)
        EXPECT_EQ(InternalCommandFor(c.wParam, c.lParam), c.command) << c.wParam << " " << c.lParam;
}

// With the option off, key 0 is dropped at both ends of the range 0x100 to 0x107 and kept at 0x0FF
// and 0x108. Tab, key 9, is dropped only with the option on, and 0x200 shows that the message must
// be a key message too.
TEST(KeyMessageRule, KeyZeroAlwaysAndTabWithMessageOption) {
    const struct {
        std::uint32_t message;
        std::uintptr_t key;
        bool messageOption;
        bool dropped;
    } cases[] = {
        {0x100, 0, false, true},  {0x101, 0, false, true},   {0x102, 0, false, true}, {0x107, 0, false, true},
        {0x108, 0, false, false}, {0x0FF, 0, false, false},  {0x100, 9, true, true},  {0x104, 9, true, true},
        {0x100, 9, false, false}, {0x100, 'A', true, false}, {0x200, 9, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropsKeyMessage(c.message, c.key, c.messageOption), c.dropped)
            << std::hex << c.message << " " << c.key << " " << c.messageOption;
}

} // namespace
} // namespace vt
