/*
 * Puts a C library FILE behind the Stream interface, opened in binary mode so bytes pass
 * unchanged. The constructor ends with an open file or throws; once Close has given the file up,
 * Read, Write and Seek throw StreamError rather than use a null handle.
 */
#include "base/file_stream.h"

namespace vt {

namespace {

const char* ModeText(FileStream::Mode mode) {
    switch (mode) {
    case FileStream::Mode::Read:
        return "rb";
    case FileStream::Mode::Create:
        // "w+b" empties a file that already exists, while "r+b" below needs one to exist and keeps
        // its content.
        return "w+b";
    case FileStream::Mode::ReadWrite:
        return "r+b";
    }
    return "rb";
}

} // namespace

FileStream::FileStream(const std::filesystem::path& path, Mode mode) {
#ifdef _WIN32
    std::wstring wmode;
    for (const char* p = ModeText(mode); *p; ++p) wmode.push_back(static_cast<wchar_t>(*p));
    file_.reset(_wfopen(path.c_str(), wmode.c_str()));
#else
    file_.reset(std::fopen(path.c_str(), ModeText(mode)));
#endif
    if (!file_) throw StreamError("Cannot open file " + path.string());
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    if (!file_) throw StreamError("Stream read error");
    return std::fread(buffer, 1, count, file_.get());
}

void FileStream::Write(const void* buffer, std::size_t count) {
    if (!file_ || std::fwrite(buffer, 1, count, file_.get()) != count)
        throw StreamError("Stream write error");
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (!file_) throw StreamError("Stream seek error");
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
#ifdef _WIN32
    // The 64-bit calls are needed because a long has 32 bits on Windows, which would limit offsets
    // to 2 GB.
    if (_fseeki64(file_.get(), offset, whence) != 0) throw StreamError("Invalid stream position");
    return _ftelli64(file_.get());
#else
    if (fseeko(file_.get(), offset, whence) != 0) throw StreamError("Invalid stream position");
    return ftello(file_.get());
#endif
}

void FileStream::Close() {
    // release() empties file_ first, so the destructor cannot close the file twice and a second
    // Close does nothing. fclose flushes buffered bytes, so a write that fails late is reported
    // here.
    if (file_ && std::fclose(file_.release()) != 0) throw StreamError("Stream write error");
}

} // namespace vt
