#include "session/exe_appender.h"

#include "session/bounded_stream.h"
#include "session/inflate_stream.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vt {

namespace {

// Deflate gives at most 1032 bytes for each byte it reads, so a record cannot honestly promise more.
constexpr std::uint64_t kLargestInflateRatio = 1032;

// The item's size as far as its stored data can back it: a record's size is only a claim, and a
// target should not make room for gigabytes on the word of a few stored bytes.
std::uint64_t BackedSize(const SessionRecord& record) {
    if (!IsStoredCompressed(record.size)) return record.size;
    return std::min<std::uint64_t>(record.size, std::uint64_t{record.storedSize} * kLargestInflateRatio);
}

} // namespace

int ProgressPercentage(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return 100;
    // done never exceeds 2^32 times the number of records a file can hold, so 100 * done fits.
    std::uint64_t percentage = (done * 100 + total / 2) / total;
    return static_cast<int>(std::min<std::uint64_t>(percentage, INT_MAX));
}

TRVMExeAppender::TRVMExeAppender(std::shared_ptr<SessionFiles> files) : files_(std::move(files)) {}

void TRVMExeAppender::SetCreator(const std::string& value) {
    if (value.size() > kCreatorCapacity) throw SessionError::CreatorTooLong();
    creator_ = value;
}

void TRVMExeAppender::SetKey(const std::string& value) {
    if (value.size() > kKeyCapacity) throw SessionError::KeyTooLong();
    key_ = value;
}

void TRVMExeAppender::SetUser(const std::string& value) {
    if (value.size() > kUserCapacity) throw SessionError::UserTooLong();
    user_ = value;
}

bool TRVMExeAppender::DoProgress() {
    bool abort = false;
    if (OnProgress) OnProgress(*this, currentFileName_, ProgressPercentage(totalDone_, totalSize_), abort);
    return abort;
}

bool TRVMExeAppender::DoProgressFile() {
    bool abort = false;
    if (OnProgressFile)
        OnProgressFile(*this, currentFileName_, ProgressPercentage(currentFileDone_, currentFileSize_),
                       abort);
    return abort;
}

SessionSearchOptions TRVMExeAppender::SearchOptions() const {
    return {AdvancedSessionSearch, MaxSearchBytes};
}

void TRVMExeAppender::Extract(const std::string& sessionName) {
    if (sessionName.size() > kSessionNameCapacity) throw SessionError::SessionNameTooLong();
    SessionFiles::Source source = UseCurrentExeOnExtract ? files_->OpenOwnFile() : files_->OpenFile(ExeFile);
    ExtractFrom(*source.stream, source.path, sessionName);
}

void TRVMExeAppender::ExtractFrom(Stream& source, const std::string& sourcePath,
                                  const std::string& sessionName) {
    if (sessionName.size() > kSessionNameCapacity) throw SessionError::SessionNameTooLong();
    LocatedTrailer session = FindSession(source, sourcePath, sessionName, SearchOptions());
    ExtractItems(source, sourcePath, session);
}

void TRVMExeAppender::ExtractItems(Stream& source, const std::string& sourcePath,
                                   const LocatedTrailer& session) {
    totalSize_ = session.trailer.totalSize;
    if (totalSize_ == 0) return;
    totalDone_ = 0;
    // Items are read through a view that ends where the trailer starts, so no length in a record
    // can make the reader take trailer or later bytes as item data.
    source.Seek(session.trailer.recordsOffset, SeekOrigin::Begin);
    BoundedStream items(source, session.offset);
    for (std::uint32_t i = 0; i < session.trailer.fileCount; ++i) {
        SessionRecord record = ReadSessionRecord(items, session.offset, sourcePath);
        currentFileName_ = record.fileName;
        currentDirectory_ = record.directory;
        currentTag_ = record.tag;
        currentFileSize_ = record.size;
        currentFileDone_ = 0;
        currentFileTime_ = record.fileTime;
        extractToStream_ = nullptr;
        if (DoProgress()) return;

        bool ignore = false;
        std::string fileName = record.fileName;
        std::string directory = ExtractPath.empty() ? record.directory : ExtractPath;
        if (OnExtractFile) OnExtractFile(*this, fileName, directory, ignore);
        currentFileName_ = fileName;
        if (!directory.empty() && directory.back() != ':' && directory.back() != '\\') directory += '\\';

        if (ignore) {
            items.Seek(record.storedSize, SeekOrigin::Current);
        } else {
            std::unique_ptr<ExtractTarget> file;
            Stream* target = extractToStream_;
            if (!target) {
                file = files_->CreateTarget(directory + fileName);
                target = file.get();
            }
            bool completed = false;
            try {
                completed = CopyItem(items, *target, record, directory, fileName);
                if (completed && file) file->Finish(record.fileTime);
            } catch (...) {
                if (file) file->Discard();
                throw;
            }
            if (!completed) {
                if (file) file->Discard();
                return;
            }
        }
        totalDone_ += record.size;
        if (DoProgress()) return;
    }
}

bool TRVMExeAppender::CopyItem(Stream& source, Stream& target, const SessionRecord& record,
                               const std::string& directory, const std::string& fileName) {
    currentFileDone_ = 0;
    if (DoProgressFile()) return false;
    target.ExpectWrite(BackedSize(record));
    if (!IsStoredCompressed(record.size)) return CopyChunks(source, target, record.size, directory, fileName);

    // The inflater reads ahead, so the source goes back to the end of the stored data afterwards,
    // whatever happened.
    const std::int64_t dataStart = source.Position();
    const std::int64_t dataEnd = dataStart + record.storedSize;
    bool completed = false;
    try {
        InflateStream inflated(source, record.storedSize);
        completed = CopyChunks(inflated, target, record.size, directory, fileName);
    } catch (...) {
        source.Seek(dataEnd, SeekOrigin::Begin);
        throw;
    }
    source.Seek(dataEnd, SeekOrigin::Begin);
    return completed;
}

bool TRVMExeAppender::CopyChunks(Stream& from, Stream& target, std::uint32_t size,
                                 const std::string& directory, const std::string& fileName) {
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(size, kCopyChunkSize));
    std::uint64_t remaining = size;
    while (remaining > 0) {
        std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunkSize, remaining));
        std::size_t copied = ReadAvailable(from, chunk.data(), length);
        if (copied != length) throw SessionError::ExtractShort(directory, fileName);
        try {
            target.Write(chunk.data(), copied);
        } catch (const StreamError&) {
            // A write refused part of the way (a full disk) leaves the item as short as a short read does.
            throw SessionError::ExtractShort(directory, fileName);
        }
        remaining -= copied;
        currentFileDone_ += copied;
        if (DoProgressFile()) return false;
    }
    return true;
}

} // namespace vt
