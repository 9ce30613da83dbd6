/*
 * Checks, through tables of accepted and refused texts, which relative paths stay below a folder
 * and which names are plain file names.
 */
#include "base/relative_path.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Any ".." component is refused, even in "a/../b", which would end up inside. Dots within a name,
// as in "v1..2", are fine, but components of only dots and spaces after the first dot are not.
TEST(RelativePath, PathsBelowAFolder) {
    const struct {
        const char* path;
        bool below;
    } cases[] = {
        {"", true},        {"images", true},  {"images\\big", true}, {"a/b\\c\\", true},   {"v1..2\\x", true},
        {"..x\\y", true},  {".\\a", true},    {"..", false},         {"a\\..\\..", false}, {"a/../b", false},
        {".. \\x", false}, {"...\\x", false}, {"a\\. .", false},     {"\\Windows", false}, {"/etc", false},
        {"C:\\x", false},  {"C:x", false},    {"a\\b:c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPathBelowFolder(c.path), c.below) << c.path;
}

// Separators, colons and names made up only of dots and spaces are refused.
TEST(RelativePath, PlainFileNames) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"a.txt", true}, {"a..b", true}, {"..a", true},  {".hidden", true}, {"", false},    {".", false},
        {"..", false},   {"...", false}, {" . ", false}, {"a\\b", false},   {"a/b", false}, {"c:x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

} // namespace
} // namespace vt
