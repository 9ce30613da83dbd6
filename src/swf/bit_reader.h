#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vt::swf {

// Reads SWF fields, bytes little-endian and bit fields most significant bit first, from an untrusted
// buffer. Reads past the end give 0 and set overrun(), so a parser can read a whole record and
// check once.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() {
        Align();
        if (pos_ >= bytes_.size()) return Overrun();
        return bytes_[pos_++];
    }
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | U8() << 8);
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    // 8.8 fixed point, as frame rates and a few ratios are stored.
    double Fixed8() { return S16() / 256.0; }
    // A NUL-terminated string; an unterminated one ends at the buffer's end (and sets overrun).
    std::string String() {
        Align();
        std::string text;
        while (pos_ < bytes_.size() && bytes_[pos_] != 0) text.push_back(static_cast<char>(bytes_[pos_++]));
        if (pos_ >= bytes_.size()) {
            overrun_ = true;
        } else {
            ++pos_;
        }
        return text;
    }
    // count bytes as they are stored; fewer (and overrun) when the buffer ends first.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        Align();
        const std::size_t take = count > Remaining() ? Remaining() : count;
        if (take < count) overrun_ = true;
        const auto out = bytes_.subspan(pos_, take);
        pos_ += take;
        return out;
    }

    // count (at most 32) bits as an unsigned value.
    std::uint32_t Bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (bit_ == 0) {
                if (pos_ >= bytes_.size()) {
                    overrun_ = true;
                    return 0;
                }
                current_ = bytes_[pos_++];
                bit_ = 8;
            }
            --bit_;
            value = value << 1 | ((current_ >> bit_) & 1u);
        }
        return value;
    }
    std::int32_t SignedBits(int count) {
        if (count <= 0) return 0;
        const std::uint32_t raw = Bits(count);
        if (count >= 32) return static_cast<std::int32_t>(raw);
        const std::uint32_t sign = 1u << (count - 1);
        return static_cast<std::int32_t>((raw ^ sign) - sign);
    }
    // A signed 16.16 fixed-point bit field.
    double FixedBits(int count) { return SignedBits(count) / 65536.0; }
    bool Flag() { return Bits(1) != 0; }
    // Drops the bits left in the current byte.
    void Align() { bit_ = 0; }

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
    std::span<const std::uint8_t> Rest() const {
        return bytes_.subspan(pos_ < bytes_.size() ? pos_ : bytes_.size());
    }
    void Skip(std::size_t count) {
        Align();
        if (count > Remaining()) {
            pos_ = bytes_.size();
            overrun_ = true;
        } else {
            pos_ += count;
        }
    }
    bool overrun() const { return overrun_; }

private:
    std::uint8_t Overrun() {
        overrun_ = true;
        return 0;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    int bit_ = 0;
    std::uint8_t current_ = 0;
    bool overrun_ = false;
};

} // namespace vt::swf
