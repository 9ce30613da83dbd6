#include "engine/password_hash.h"

#include <cmath>

namespace vt {

namespace {

// Generator and constants of the hash. Changing any of them changes every stored PasswordCheck.
constexpr std::uint32_t kGeneratorMultiplier = 1664525u;
constexpr std::uint32_t kGeneratorIncrement = 1013904223u;
constexpr std::uint32_t kSeed = 0x6A09E667u;
constexpr std::uint32_t kStartRange = 0x7FFFFFFFu;
constexpr std::uint32_t kResultRange = 0xFFFFFFFFu;
constexpr long double kCharacterAddend = 1.5L;
constexpr long double kCharacterMultiplier = 1000003.0L;

// A 32-bit linear congruential generator; a draw from [0, n) is the high half of n times the new state.
class Generator {
public:
    explicit Generator(std::uint32_t state) : state_(state) {}
    std::uint32_t Draw(std::uint32_t n) {
        state_ = state_ * kGeneratorMultiplier + kGeneratorIncrement;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * state_) >> 32);
    }

private:
    std::uint32_t state_;
};

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// The x87 unit computes long double; code loaded into the process (display drivers, the player) may
// have lowered its precision. The hash is computed at full 64-bit precision, rounding to nearest.
class ExtendedPrecision {
public:
    ExtendedPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        std::uint16_t wanted = static_cast<std::uint16_t>((saved_ & ~0x0F00u) | 0x0300u);
        __asm__ volatile("fldcw %0" : : "m"(wanted));
    }
    ~ExtendedPrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    std::uint16_t saved_ = 0;
};
#else
struct ExtendedPrecision {};
#endif

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

namespace detail {
long double PasswordCharacterProduct(unsigned char c) {
    ExtendedPrecision precision;
    return (std::sin(static_cast<long double>(c)) + kCharacterAddend) * kCharacterMultiplier;
}
} // namespace detail

std::uint32_t PasswordHash(std::string_view text) {
    ExtendedPrecision precision;
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);

    Generator generator(kSeed);
    std::uint32_t sum = generator.Draw(kStartRange);
    for (char c : text) {
        long double product = detail::PasswordCharacterProduct(static_cast<unsigned char>(c));
        // The addend keeps the product above zero, so the range is never empty.
        auto range = static_cast<std::uint32_t>(std::trunc(product));
        sum += generator.Draw(range);
    }
    return Generator(sum).Draw(kResultRange);
}

} // namespace vt
