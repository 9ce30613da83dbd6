#include "engine/password_hash.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace vt {
namespace {

// Check numbers are stored in products; the values must never change and must be the same in every
// build of the builder and the engine. This file runs in the native and the Windows trees.
TEST(PasswordHash, KnownValues) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    const struct {
        std::string text;
        std::uint32_t hash;
    } cases[] = {
        {"", 1563768634u},          {"a", 1768031095u},
        {"secret", 3378142121u},    {"Password123", 4084851227u},
        {"\xE9t\xE9", 1618298801u}, {everyByte, 1681989315u},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordHash(c.text), c.hash) << c.text;
}

TEST(PasswordHash, IgnoresSurroundingBlanksAndControlCharactersOnly) {
    EXPECT_EQ(PasswordHash("  secret\t\r\n"), PasswordHash("secret"));
    EXPECT_EQ(PasswordHash(std::string("\0secret\x1F ", 9)), PasswordHash("secret"));
    EXPECT_NE(PasswordHash("sec ret"), PasswordHash("secret"));
    EXPECT_NE(PasswordHash("Secret"), PasswordHash("secret"));
    EXPECT_EQ(PasswordHash(" \t "), PasswordHash(""));
}

TEST(PasswordHash, CancelTextIsCanCelOnceTrimmed) {
    EXPECT_EQ(kPasswordCancelText.size(), 8u);
    EXPECT_EQ(PasswordHash(kPasswordCancelText), 4275733696u);
    EXPECT_EQ(PasswordHash(kPasswordCancelText), PasswordHash("CanCel"));
}

// Every per-character product stays well away from an integer, so a lower floating-point precision
// or a slightly different sine could not change a truncated range.
TEST(PasswordHash, CharacterProductsHaveMarginToTruncation) {
    for (int c = 0; c < 256; ++c) {
        long double product = detail::PasswordCharacterProduct(static_cast<unsigned char>(c));
        long double fraction = product - std::floor(product);
        EXPECT_GT(std::fmin(static_cast<double>(fraction), static_cast<double>(1 - fraction)), 1e-5) << c;
        EXPECT_GT(product, 1.0L);
    }
}

} // namespace
} // namespace vt
