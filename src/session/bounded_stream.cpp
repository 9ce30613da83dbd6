/*
 * Cuts reads off at an end offset, keeping its own position and seeking the base stream to it
 * before each read.
 */
#include "session/bounded_stream.h"

#include <algorithm>

namespace vt {

std::size_t BoundedStream::Read(void* buffer, std::size_t count) {
    if (position_ >= end_ || count == 0) return 0;
    // With position 90 and end 100, a request for 64 bytes is cut to 10.
    std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, static_cast<std::uint64_t>(end_ - position_)));
    base_.Seek(position_, SeekOrigin::Begin);
    std::size_t got = base_.Read(buffer, n);
    position_ += static_cast<std::int64_t>(got);
    return got;
}

void BoundedStream::Write(const void*, std::size_t) {
    throw StreamError("Stream write error");
}

std::int64_t BoundedStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : end_;
    // Subtracting keeps the upper check itself from overflowing. A position past the end is
    // accepted, and Read then returns 0.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        throw StreamError("Invalid stream position");
    position_ = base + offset;
    return position_;
}

} // namespace vt
