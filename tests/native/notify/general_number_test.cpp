/*
 * Checks how a double is written with 15 significant digits, in plain and in exponent notation.
 */
#include "commands/notify/general_number.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(GeneralNumber, FifteenDigitsWithoutTrailingZerosInTheUsersSeparator) {
    struct Case {
        double value;
        char separator;
        const char* expected;
    };
    // Plain notation holds from 0.00001 to just below 1E15; beyond that comes an exponent without
    // padding. Digits count from the first nonzero one, so 1/29367 keeps 15 after its leading
    // zeros. Rounding turns 0.1 + 0.2 into 0.3, and negative zero loses its sign.
    for (const Case& c : {
             Case{0.0, '.', "0"},
             Case{-0.0, '.', "0"},
             Case{1.0, '.', "1"},
             Case{-1.0, ',', "-1"},
             Case{0.5, ',', "0,5"},
             Case{-0.5, '.', "-0.5"},
             Case{1.0 / 3, '.', "0.333333333333333"},
             Case{2.0 / 3, '.', "0.666666666666667"},
             Case{1.0 / 29367, '.', "0.0000340518268805121"},
             Case{0.00001, '.', "0.00001"},
             Case{0.0000099, '.', "9.9E-6"},
             Case{-0.000000125, ',', "-1,25E-7"},
             Case{123456.75, '.', "123456.75"},
             Case{100.0, '.', "100"},
             Case{999999999999999.0, '.', "999999999999999"},
             Case{1e15, '.', "1E15"},
             Case{0.1 + 0.2, '.', "0.3"},
         }) {
        EXPECT_EQ(FormatGeneralNumber(c.value, c.separator), c.expected) << c.value;
    }
}

} // namespace
} // namespace vt
