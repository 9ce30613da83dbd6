#pragma once

#include "base/stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vt {

// Compressed data that zlib rejects. A stream error, so callers that handle unreadable sources
// handle this too.
class ZlibError : public StreamError {
public:
    using StreamError::StreamError;
};

// Reads a zlib stream (RFC 1950) from a source and gives the inflated bytes. It takes at most
// inputLimit bytes from the source and may read ahead of what it has used, so the owner
// repositions the source afterwards. Read gives fewer bytes than asked once the zlib stream has
// ended or the input has run out; malformed data throws ZlibError.
class InflateStream : public Stream {
public:
    InflateStream(Stream& source, std::uint64_t inputLimit);
    ~InflateStream() override;
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

private:
    struct State;
    std::unique_ptr<State> state_;
    Stream& source_;
    std::uint64_t inputLeft_;
    std::vector<std::uint8_t> input_;
    std::uint64_t produced_ = 0;
    bool ended_ = false;
};

} // namespace vt
