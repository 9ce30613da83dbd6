#include "commands/plugins/guarded_call_win.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

extern "C" {

std::uint32_t __stdcall AddStdcall(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return a * 100 + b * 10 + c;
}

std::uint32_t __cdecl AddCdecl(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return a * 100 + b * 10 + c;
}

// Takes two arguments; called with three, it removes only two of them from the stack.
std::uint32_t __stdcall TakesTwo(std::uint32_t a, std::uint32_t b) {
    return a + b;
}

std::uint32_t __stdcall WritesThrough(volatile std::uint32_t* target) {
    *target = 1;
    return 5;
}

std::uint32_t __stdcall Raises(std::uint32_t flags) {
    ::RaiseException(0xE0000042, flags, 0, nullptr);
    return 5;
}

// A guarded call inside a guarded call: the inner fault stays inside.
std::uint32_t __stdcall GuardsItsOwnFault(std::uint32_t) {
    std::uint32_t result = 0;
    const bool returned = GuardedCall(reinterpret_cast<const void*>(&WritesThrough), {0}, result);
    return returned ? 1 : 7;
}

std::uint32_t __stdcall NoArguments() {
    return 42;
}

} // extern "C"

template <class F> const void* Address(F* function) {
    return reinterpret_cast<const void*>(function);
}

TEST(GuardedCall, ReturnsTheResultWhateverTheCallingConvention) {
    std::uint32_t result = 0;
    EXPECT_TRUE(GuardedCall(Address(&AddStdcall), {1, 2, 3}, result));
    EXPECT_EQ(result, 123u);
    EXPECT_TRUE(GuardedCall(Address(&AddCdecl), {4, 5, 6}, result));
    EXPECT_EQ(result, 456u);
    EXPECT_TRUE(GuardedCall(Address(&TakesTwo), {7, 8, 9}, result));
    EXPECT_EQ(result, 15u);
    EXPECT_TRUE(GuardedCall(Address(&NoArguments), {}, result));
    EXPECT_EQ(result, 42u);
    EXPECT_FALSE(GuardedCall(nullptr, {}));
}

TEST(GuardedCall, FaultsComeBackAsFalseAndTheCallerGoesOn) {
    // Values live across the calls: registers and stack must be as they were after every fault.
    volatile std::uint32_t target = 0;
    std::uint32_t sum = 0;
    for (std::uint32_t round = 0; round < 50; ++round) {
        std::uint32_t result = 99;
        EXPECT_FALSE(GuardedCall(Address(&WritesThrough), {0}, result));
        EXPECT_EQ(result, 99u) << "a faulted call gives no result";
        EXPECT_FALSE(GuardedCall(Address(&Raises), {EXCEPTION_NONCONTINUABLE}));
        EXPECT_FALSE(GuardedCall(Address(&Raises), {0}));
        EXPECT_TRUE(GuardedCall(Address(&WritesThrough), {Argument(&target)}, result));
        sum += result + round;
    }
    EXPECT_EQ(target, 1u);
    EXPECT_EQ(sum, 50u * 5 + 49u * 50 / 2);
}

TEST(GuardedCall, NestedGuards) {
    std::uint32_t result = 0;
    EXPECT_TRUE(GuardedCall(Address(&GuardsItsOwnFault), {0}, result));
    EXPECT_EQ(result, 7u);
    // The chain of exception frames is back as it was: a fault now is caught by this test's guard.
    EXPECT_FALSE(GuardedCall(Address(&WritesThrough), {0}));
}

} // namespace
} // namespace vt
