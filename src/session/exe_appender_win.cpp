/*
 * Opens session sources and creates extraction targets on Win32 file handles. A source is a read
 * handle wrapped in a stream; a target puts a 1 MiB gathering buffer in front of such a stream.
 * Bytes given to a target wait in memory until the next piece would not fit, or until a read, a
 * seek or Finish forces them out, so a disk error can surface in a later call than the Write that
 * supplied the bytes. A target ends with Finish, which flushes, stamps and closes, or with
 * Discard, which drops pending bytes, closes and deletes.
 */
#include "session/exe_appender_win.h"

#include "win32/module_path.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace vt {

namespace {

using FileHandle = win32::UniqueHandle;

FileHandle OpenForReading(const std::wstring& path, const std::string& shownPath) {
    // Sharing write access lets the open succeed while another handle has the file open for
    // writing; without it CreateFileW would report a sharing violation.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw StreamError("Cannot open file " + shownPath);
    return FileHandle(h);
}

// A Stream over a Win32 file handle.
class HandleStream : public Stream {
public:
    explicit HandleStream(FileHandle handle) : handle_(std::move(handle)) {}

    // Loops until count bytes have arrived or the file ends, so a short result means end of file.
    // A failed ReadFile throws even if earlier rounds delivered bytes.
    std::size_t Read(void* buffer, std::size_t count) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            DWORD got = 0;
            if (!::ReadFile(Handle(), out + done, want, &got, nullptr))
                throw StreamError("Stream read error");
            if (got == 0) break;
            done += got;
        }
        return done;
    }

    void Write(const void* buffer, std::size_t count) override {
        const auto* in = static_cast<const std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            DWORD put = 0;
            // A call that succeeds but writes nothing counts as a failure, since the loop would
            // otherwise never advance.
            if (!::WriteFile(Handle(), in + done, want, &put, nullptr) || put == 0)
                throw StreamError("Stream write error");
            done += put;
        }
    }

    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
        DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
        LARGE_INTEGER distance;
        distance.QuadPart = offset;
        LARGE_INTEGER result;
        if (!::SetFilePointerEx(Handle(), distance, &result, method))
            throw StreamError("Invalid stream position");
        return result.QuadPart;
    }

protected:
    HANDLE Handle() const {
        if (!handle_) throw StreamError("Stream is closed");
        return handle_.Get();
    }
    void CloseHandleChecked() {
        // Ownership is given up before closing, so the destructor cannot close the handle again
        // when this throws.
        HANDLE h = handle_.Release();
        if (h && !::CloseHandle(h)) throw StreamError("Stream write error");
    }
    void CloseQuietly() noexcept { handle_.Reset(); }

private:
    FileHandle handle_;
};

// A file being extracted. The reader hands it 64 KiB at a time; they are gathered and written in
// larger blocks, since every WriteFile has a cost of its own.
class Win32Target : public ExtractTarget {
public:
    Win32Target(std::wstring path, FileHandle handle) : path_(std::move(path)), stream_(std::move(handle)) {}

    std::size_t Read(void* buffer, std::size_t count) override {
        Flush();
        return stream_.Read(buffer, count);
    }
    void Write(const void* buffer, std::size_t count) override {
        // Sixteen 64 KiB pieces fill the block exactly and stay pending; the seventeenth flushes
        // them and starts the next block.
        if (pending_.size() + count > kWriteBlock) Flush();
        // A piece of a full block or more skips the buffer. Anything pending has just been
        // flushed, so the byte order holds.
        if (count >= kWriteBlock) return stream_.Write(buffer, count);
        if (pending_.capacity() == 0) pending_.reserve(kWriteBlock);
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        pending_.insert(pending_.end(), bytes, bytes + count);
    }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
        // Pending bytes belong at the current position and must go out before the pointer moves.
        Flush();
        return stream_.Seek(offset, origin);
    }
    void ExpectWrite(std::uint64_t count) noexcept override {
        try {
            // Only a hint, capped at one block: a 10 KiB item reserves 10 KiB, a 2 GiB item 1 MiB.
            // A failed reservation is ignored because Write can still allocate.
            pending_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, kWriteBlock)));
        } catch (const std::exception&) {
        }
    }

    void Finish(std::uint64_t fileTime) override {
        // Flushing comes before the time is set, as a later write would change the last-write time
        // again.
        Flush();
        stream_.Finish(fileTime);
    }

    void Discard() noexcept override {
        pending_.clear();
        // The handle shares nothing, so DeleteFileW would fail while it is still open.
        stream_.Abandon();
        ::DeleteFileW(path_.c_str());
    }

private:
    class TargetStream : public HandleStream {
    public:
        using HandleStream::HandleStream;
        void Finish(std::uint64_t fileTime) {
            // A zero FILETIME leaves the time as it is; creation and access times are never touched.
            FILETIME written{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
            if (!::SetFileTime(Handle(), nullptr, nullptr, &written))
                throw StreamError("Cannot set the file time");
            CloseHandleChecked();
        }
        void Abandon() noexcept { CloseQuietly(); }
    };

    static constexpr std::size_t kWriteBlock = 1 << 20;

    void Flush() {
        if (pending_.empty()) return;
        stream_.Write(pending_.data(), pending_.size());
        pending_.clear();
    }

    std::wstring path_;
    TargetStream stream_;
    std::vector<std::uint8_t> pending_;
};

} // namespace

SessionFiles::Source Win32SessionFiles::OpenOwnFile() {
    const std::wstring path = win32::ModulePath();
    if (path.empty()) throw StreamError("Cannot find the program's own file");
    // The wide path opens the file; the ANSI copy, which may lose characters, is for messages.
    std::string shown = win32::WideToAnsi(path);
    return {std::make_unique<HandleStream>(OpenForReading(path, shown)), shown};
}

SessionFiles::Source Win32SessionFiles::OpenFile(const std::string& path) {
    return {std::make_unique<HandleStream>(OpenForReading(win32::AnsiToWide(path), path)), path};
}

std::unique_ptr<ExtractTarget> Win32SessionFiles::CreateTarget(const std::string& path) {
    std::wstring wide = win32::AnsiToWide(path);
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw StreamError("Cannot create file " + path);
    return std::make_unique<Win32Target>(std::move(wide), FileHandle(h));
}

} // namespace vt
