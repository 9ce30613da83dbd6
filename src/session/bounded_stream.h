#pragma once

#include "base/stream.h"

#include <cstdint>

namespace vt {

// A read-only view of another stream that ends at a given offset. Positions are the other stream's
// own; reads stop at the end even when the other stream goes on, so a reader cannot run past the
// bytes it was given (for instance into a session's trailer).
class BoundedStream : public Stream {
public:
    BoundedStream(Stream& base, std::int64_t end)
        : base_(base), end_(end < 0 ? 0 : end), position_(base.Position()) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    std::int64_t End() const { return end_; }

private:
    Stream& base_;
    std::int64_t end_;
    std::int64_t position_;
};

} // namespace vt
