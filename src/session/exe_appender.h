#pragma once

#include "base/stream.h"
#include "session/session_files.h"
#include "session/session_format.h"
#include "session/session_search.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vt {

// Finds a session by name in a file and hands each stored item to a file on disk or to a stream
// chosen by the OnExtractFile handler. One instance serves one extraction pass.
class TRVMExeAppender {
public:
    using TOnScanFile = std::function<void(TRVMExeAppender& sender, const std::string& fileName, bool& ignore,
                                           std::uint32_t& fileSize)>;
    using TOnAppendFile =
        std::function<void(TRVMExeAppender& sender, const std::string& fileName, bool& ignore)>;
    using TOnExtractFile = std::function<void(TRVMExeAppender& sender, std::string& fileName,
                                              std::string& directory, bool& ignore)>;
    using TOnProgress = std::function<void(TRVMExeAppender& sender, const std::string& fileName,
                                           int percentage, bool& abort)>;

    explicit TRVMExeAppender(std::shared_ptr<SessionFiles> files);
    virtual ~TRVMExeAppender() = default;
    TRVMExeAppender(const TRVMExeAppender&) = delete;
    TRVMExeAppender& operator=(const TRVMExeAppender&) = delete;

    // Published properties.
    TOnScanFile OnScanFile;     // builder side
    TOnAppendFile OnAppendFile; // builder side
    TOnExtractFile OnExtractFile;
    TOnProgress OnProgress;
    TOnProgress OnProgressFile;
    std::string ExeFile; // the source when UseCurrentExeOnExtract is false
    std::string OutFile; // builder side
    std::string ExtractPath;
    std::vector<std::string> Files; // builder side
    std::vector<std::string> Tags;  // builder side
    bool UseCurrentExeOnExtract = true;
    bool AdvancedSessionSearch = true;
    int MaxSearchBytes = 16384;

    // Setting a longer text throws SessionError and keeps the old value.
    const std::string& Creator() const { return creator_; }
    void SetCreator(const std::string& value);
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& value);
    const std::string& User() const { return user_; }
    void SetUser(const std::string& value);

    // Run-time state, valid while Extract runs.
    std::uint32_t TotalSize() const { return totalSize_; }
    std::uint64_t TotalDone() const { return totalDone_; }
    const std::string& CurrentFileName() const { return currentFileName_; }
    const std::string& CurrentDirectory() const { return currentDirectory_; }
    const std::string& CurrentTag() const { return currentTag_; }
    void SetCurrentTag(const std::string& tag) { currentTag_ = tag; }
    std::uint32_t CurrentFileSize() const { return currentFileSize_; }
    std::uint64_t CurrentFileDone() const { return currentFileDone_; }
    std::uint64_t CurrentFileTime() const { return currentFileTime_; }
    // A stream owned by the caller; cleared before each OnExtractFile call. When the handler sets
    // it, the item goes into it instead of a file.
    Stream* ExtractToStream() const { return extractToStream_; }
    void SetExtractToStream(Stream* stream) { extractToStream_ = stream; }

    // Opens the source (the program's own file, or ExeFile) and extracts the named session.
    // Returns normally when done, when the session is empty and when a progress handler aborts.
    void Extract(const std::string& sessionName);
    // The same on a source the caller opened; sourcePath is what error messages show.
    void ExtractFrom(Stream& source, const std::string& sourcePath, const std::string& sessionName);

protected:
    // Call the progress handlers; return their Abort flag, false when none is assigned.
    virtual bool DoProgress();
    virtual bool DoProgressFile();

private:
    SessionSearchOptions SearchOptions() const;
    void ExtractItems(Stream& source, const std::string& sourcePath, const LocatedTrailer& session);
    // False when a progress handler aborted.
    bool CopyItem(Stream& source, Stream& target, const SessionRecord& record, const std::string& directory,
                  const std::string& fileName);
    bool CopyChunks(Stream& from, Stream& target, std::uint32_t size, const std::string& directory,
                    const std::string& fileName);

    std::shared_ptr<SessionFiles> files_;
    std::string creator_;
    std::string key_;
    std::string user_;
    std::uint32_t totalSize_ = 0;
    std::uint64_t totalDone_ = 0;
    std::string currentFileName_;
    std::string currentDirectory_;
    std::string currentTag_;
    std::uint32_t currentFileSize_ = 0;
    std::uint64_t currentFileDone_ = 0;
    std::uint64_t currentFileTime_ = 0;
    Stream* extractToStream_ = nullptr;
};

// Percentage = 100 * done / total, multiplied first and rounded to nearest; an empty total counts
// as complete.
int ProgressPercentage(std::uint64_t done, std::uint64_t total);

} // namespace vt
