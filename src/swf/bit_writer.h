#pragma once

#include <cstdint>
#include <vector>

namespace vt::swf {

// Writes SWF bit fields, most significant bit first, into a byte vector.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    ~BitWriter() { Align(); }
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    void Unsigned(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit(((value >> i) & 1u) != 0);
    }
    void Signed(std::int32_t value, int bits) { Unsigned(static_cast<std::uint32_t>(value), bits); }
    void Bit(bool on) {
        if (used_ == 0) out_.push_back(0);
        if (on) out_.back() = static_cast<std::uint8_t>(out_.back() | (0x80u >> used_));
        used_ = (used_ + 1) % 8;
    }
    // Pads the last byte with zero bits.
    void Align() { used_ = 0; }

private:
    std::vector<std::uint8_t>& out_;
    int used_ = 0;
};

// Bits a signed field needs to hold value (at least 1).
inline int SignedBits(std::int32_t value) {
    std::int64_t v = value < 0 ? -static_cast<std::int64_t>(value) - 1 : value;
    int bits = 1;
    while (v > 0) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

inline int UnsignedBits(std::uint32_t value) {
    int bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

} // namespace vt::swf
