/*
 * Holds the helpers common to streams and the two streams that work in memory. Both in-memory
 * Seeks go through NewPosition, which refuses a position before the start but allows one past the
 * end. Reading there gives 0 bytes, and a MemoryStream write there fills the gap with zeros.
 */
#include "base/stream.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

std::int64_t NewPosition(std::int64_t offset, SeekOrigin origin, std::int64_t current, std::int64_t size) {
    std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? current : size;
    std::int64_t result = base + offset;
    if (result < 0) throw StreamError("Invalid stream position");
    return result;
}

} // namespace

// Measures by seeking to the end, then puts the position back, so the caller's place is kept when
// both seeks succeed.
std::int64_t Stream::Size() {
    std::int64_t here = Position();
    std::int64_t end = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return end;
}

void Stream::ReadExact(void* buffer, std::size_t count) {
    // Bytes read before the throw stay consumed; the position is not moved back.
    if (Read(buffer, count) != count) throw StreamError("Stream read error");
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= bytes_.size()) return 0;
    // The test above keeps this subtraction from wrapping. With 10 bytes, position 8 and count 5,
    // n is 2.
    std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(const void* buffer, std::size_t count) {
    // Without this, an empty write past the end would still lengthen the stream.
    if (count == 0) return;
    // resize zero-fills: with 4 bytes held, 2 bytes written at position 6 grow the stream to 8,
    // and bytes 4 and 5 are 0.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

void MemoryStream::ExpectWrite(std::uint64_t count) noexcept {
    if (count > bytes_.max_size() - position_) return;
    try {
        // reserve changes the capacity only, so Size and the content stay as they were until Write
        // runs.
        bytes_.reserve(position_ + static_cast<std::size_t>(count));
    } catch (const std::exception&) {
        // Too much to hold at once: the writes grow the stream as far as they get.
    }
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    position_ = static_cast<std::size_t>(NewPosition(offset, origin, static_cast<std::int64_t>(position_),
                                                     static_cast<std::int64_t>(bytes_.size())));
    return static_cast<std::int64_t>(position_);
}

std::size_t ByteViewStream::Read(void* buffer, std::size_t count) {
    if (position_ >= size_) return 0;
    std::size_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

void ByteViewStream::Write(const void*, std::size_t) {
    throw StreamError("Stream write error");
}

std::int64_t ByteViewStream::Seek(std::int64_t offset, SeekOrigin origin) {
    position_ = static_cast<std::size_t>(
        NewPosition(offset, origin, static_cast<std::int64_t>(position_), static_cast<std::int64_t>(size_)));
    return static_cast<std::int64_t>(position_);
}

} // namespace vt
