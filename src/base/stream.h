#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt {

// A failed read, write, seek or open of a stream. The message is the text a user sees.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SeekOrigin { Begin, Current, End };

// A byte stream with a position, the one interface the session reader and writers work on.
class Stream {
public:
    virtual ~Stream() = default;

    // Reads up to count bytes; fewer only at the end of the stream.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes count bytes or throws StreamError.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    // Moves the position and returns it; throws StreamError for a position before the start.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    // A hint that about count bytes are going to be written at the position: a stream in memory makes
    // room for them at once instead of growing write by write. Never throws; a hint it cannot follow
    // is dropped.
    virtual void ExpectWrite(std::uint64_t count) noexcept { (void)count; }

    std::int64_t Position() { return Seek(0, SeekOrigin::Current); }
    std::int64_t Size();
    // Reads exactly count bytes or throws StreamError("Stream read error").
    void ReadExact(void* buffer, std::size_t count);
};

// A growable stream in memory. Writing past the end extends it with the written bytes.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void ExpectWrite(std::uint64_t count) noexcept override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    void Clear() {
        bytes_.clear();
        position_ = 0;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A read-only view of bytes owned by someone else.
class ByteViewStream : public Stream {
public:
    ByteViewStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace vt
