#pragma once

#include "base/stream.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace vt {

// A file on disk through the C library; portable, used by the builder and native tests.
class FileStream : public Stream {
public:
    enum class Mode { Read, Create, ReadWrite };

    // Throws StreamError("Cannot open file " + path) when the file cannot be opened.
    FileStream(const std::filesystem::path& path, Mode mode);

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void Close();

private:
    struct Closer {
        void operator()(std::FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace vt
