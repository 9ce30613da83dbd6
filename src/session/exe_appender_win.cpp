#include "session/exe_appender_win.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace vt {

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const {
        if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle OpenForReading(const std::wstring& path, const std::string& shownPath) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw StreamError("Cannot open file " + shownPath);
    return FileHandle(h);
}

// A Stream over a Win32 file handle.
class HandleStream : public Stream {
public:
    explicit HandleStream(FileHandle handle) : handle_(std::move(handle)) {}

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
        return handle_.get();
    }
    void CloseHandleChecked() {
        HANDLE h = handle_.release();
        if (h && !::CloseHandle(h)) throw StreamError("Stream write error");
    }
    void CloseQuietly() noexcept { handle_.reset(); }

private:
    FileHandle handle_;
};

class Win32Target : public ExtractTarget {
public:
    Win32Target(std::wstring path, FileHandle handle) : path_(std::move(path)), stream_(std::move(handle)) {}

    std::size_t Read(void* buffer, std::size_t count) override { return stream_.Read(buffer, count); }
    void Write(const void* buffer, std::size_t count) override { stream_.Write(buffer, count); }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
        return stream_.Seek(offset, origin);
    }

    void Finish(std::uint64_t fileTime) override { stream_.Finish(fileTime); }

    void Discard() noexcept override {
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

    std::wstring path_;
    TargetStream stream_;
};

} // namespace

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty()) return {};
    int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string WideToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                          nullptr, nullptr);
    return narrow;
}

SessionFiles::Source Win32SessionFiles::OpenOwnFile() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) throw StreamError("Cannot find the program's own file");
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            std::string shown = WideToAnsi(path);
            return {std::make_unique<HandleStream>(OpenForReading(path, shown)), shown};
        }
        if (buffer.size() >= 32768) throw StreamError("Cannot find the program's own file");
        buffer.resize(buffer.size() * 2);
    }
}

SessionFiles::Source Win32SessionFiles::OpenFile(const std::string& path) {
    return {std::make_unique<HandleStream>(OpenForReading(AnsiToWide(path), path)), path};
}

std::unique_ptr<ExtractTarget> Win32SessionFiles::CreateTarget(const std::string& path) {
    std::wstring wide = AnsiToWide(path);
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw StreamError("Cannot create file " + path);
    return std::make_unique<Win32Target>(std::move(wide), FileHandle(h));
}

} // namespace vt
