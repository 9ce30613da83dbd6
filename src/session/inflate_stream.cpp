/*
 * Turns a bounded run of zlib data in another stream into plain bytes on demand. Read refills one
 * input buffer whenever zlib has used it up, lets inflate write straight into the caller's memory,
 * and repeats until the request is met, the zlib stream ends or the input runs out. The zlib state
 * and unused input persist between calls, so a request may stop anywhere in the data.
 */
#include "session/inflate_stream.h"

#include <algorithm>
#include <limits>
#include <string>
#include <zlib.h>

namespace vt {

namespace {

// Large items are read from the source in blocks this size; a small item's buffer is only as large
// as its stored data.
constexpr std::size_t kInputBufferSize = 256 * 1024;

std::string ZlibMessage(int code, const char* text) {
    std::string message = "Compressed session data error";
    if (text) return message + ": " + text;
    switch (code) {
    case Z_DATA_ERROR:
        return message + ": invalid data";
    case Z_MEM_ERROR:
        return message + ": out of memory";
    case Z_NEED_DICT:
        return message + ": needs a preset dictionary";
    default:
        return message + " " + std::to_string(code);
    }
}

} // namespace

struct InflateStream::State {
    // inflateInit reads the allocator and input fields, so they must be zero beforehand; null
    // allocators select zlib's own.
    z_stream z{};
};

InflateStream::InflateStream(Stream& source, std::uint64_t inputLimit)
    : state_(std::make_unique<State>()), source_(source), inputLeft_(inputLimit),
      input_(static_cast<std::size_t>(std::min<std::uint64_t>(inputLimit, kInputBufferSize))) {
    int result = inflateInit(&state_->z);
    if (result != Z_OK) throw ZlibError(ZlibMessage(result, nullptr));
}

InflateStream::~InflateStream() {
    inflateEnd(&state_->z);
}

std::size_t InflateStream::Read(void* buffer, std::size_t count) {
    z_stream& z = state_->z;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count && !ended_) {
        if (z.avail_in == 0) {
            // Running out early is no error here: Read returns a short count, which CopyChunks
            // turns into ExtractShort.
            if (inputLeft_ == 0) break;
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), inputLeft_));
            std::size_t got = source_.Read(input_.data(), want);
            if (got == 0) break;
            inputLeft_ -= got;
            z.next_in = input_.data();
            z.avail_in = static_cast<uInt>(got);
        }
        // zlib counts output in a uInt, so a larger request is served in several rounds.
        std::size_t room = std::min<std::size_t>(count - done, std::numeric_limits<uInt>::max());
        z.next_out = out + done;
        z.avail_out = static_cast<uInt>(room);
        int result = inflate(&z, Z_NO_FLUSH);
        std::size_t made = room - z.avail_out;
        done += made;
        produced_ += made;
        if (result == Z_STREAM_END) {
            // From here on Read returns 0 without calling inflate, even if input is left.
            ended_ = true;
        } else if (result == Z_BUF_ERROR) {
            // No progress possible with the input at hand: the loop fetches more or stops.
            if (z.avail_in != 0 && made == 0) throw ZlibError(ZlibMessage(Z_DATA_ERROR, z.msg));
        } else if (result != Z_OK) {
            throw ZlibError(ZlibMessage(result, z.msg));
        }
    }
    return done;
}

void InflateStream::Write(const void*, std::size_t) {
    throw StreamError("Stream write error");
}

std::int64_t InflateStream::Seek(std::int64_t offset, SeekOrigin origin) {
    // Only asking for the current position works, and the answer counts inflated bytes, not source
    // bytes.
    if (offset == 0 && origin == SeekOrigin::Current) return static_cast<std::int64_t>(produced_);
    throw StreamError("Invalid stream operation");
}

} // namespace vt
