#pragma once

#include "session/session_files.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vt::test {

// Session files in memory: the source is a byte vector, targets are recorded by path so tests can
// see what was written, finished (with which time) or discarded.
class FakeSessionFiles : public SessionFiles {
public:
    struct File {
        std::vector<std::uint8_t> bytes;
        bool finished = false;
        bool discarded = false;
        std::uint64_t fileTime = 0;
    };

    std::vector<std::uint8_t> source;
    std::string ownPath = "C:\\Program\\own.exe";
    std::map<std::string, File> files;
    std::vector<std::string> created; // in order
    std::vector<std::string> opened;  // OpenFile paths
    // Bytes a target takes before its writes fail, as on a full disk.
    std::size_t diskSpace = SIZE_MAX;

    Source OpenOwnFile() override { return {std::make_unique<MemoryStream>(source), ownPath}; }
    Source OpenFile(const std::string& path) override {
        opened.push_back(path);
        return {std::make_unique<MemoryStream>(source), path};
    }
    std::unique_ptr<ExtractTarget> CreateTarget(const std::string& path) override {
        if (path.find('?') != std::string::npos) throw StreamError("Cannot create file " + path);
        created.push_back(path);
        files[path] = File{};
        return std::make_unique<Target>(files[path], diskSpace);
    }

private:
    class Target : public ExtractTarget {
    public:
        Target(File& file, std::size_t space) : file_(file), space_(space) {}
        std::size_t Read(void* buffer, std::size_t count) override { return stream_.Read(buffer, count); }
        void Write(const void* buffer, std::size_t count) override {
            if (count > space_) throw StreamError("Stream write error");
            space_ -= count;
            stream_.Write(buffer, count);
            file_.bytes = stream_.Bytes();
        }
        std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
            return stream_.Seek(offset, origin);
        }
        void Finish(std::uint64_t fileTime) override {
            file_.finished = true;
            file_.fileTime = fileTime;
        }
        void Discard() noexcept override { file_.discarded = true; }

    private:
        File& file_;
        std::size_t space_;
        MemoryStream stream_;
    };
};

} // namespace vt::test
