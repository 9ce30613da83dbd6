/*
 * Reads the engine, appends one session after its bytes and puts the result in place by a rename.
 * PackItems fixes the item order. BuildProjector writes to a TemporaryOutput beside the target,
 * whose destructor deletes the partial file unless MoveTo has succeeded. Session and stream errors
 * raised while writing become PackError carrying the final path, so the temporary name stays out
 * of the leading text.
 */
#include "tools/pack/pack_builder.h"

#include "base/file_stream.h"
#include "tools/pack/file_helpers.h"

#include <random>
#include <system_error>

namespace vt {

namespace {

// A file next to the output that is removed unless it was renamed into place.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const std::filesystem::path& out) {
        std::random_device random;
        // The suffix is added to the full path, giving for example game.exe.partial-123, so the
        // later rename stays within one folder.
        path_ = out;
        path_ += ".partial-" + std::to_string(random() % 1000000000u);
    }
    ~TemporaryOutput() {
        // An empty path means MoveTo succeeded. The error_code form of remove keeps this
        // destructor from throwing while another exception unwinds.
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void MoveTo(const std::filesystem::path& out) {
        std::error_code error;
        std::filesystem::rename(path_, out, error);
        if (error) throw PackError(out.string() + ": cannot write file (" + error.message() + ")");
        path_.clear();
    }

private:
    std::filesystem::path path_;
};

} // namespace

std::vector<SessionItem> PackItems(const PackRequest& request) {
    std::vector<SessionItem> items;
    items.reserve(request.items.size() + 2);
    SessionItem movie;
    movie.fileName = request.movieName;
    movie.tag = kMovieTag;
    movie.data = request.movie;
    movie.fileTime = request.movieFileTime;
    items.push_back(std::move(movie));
    SessionItem settings;
    settings.fileName = kSettingsFileName;
    settings.tag = kSettingsTag;
    // The item holds the settings record's raw bytes, without any text conversion.
    settings.data.assign(request.settings.Bytes().begin(), request.settings.Bytes().end());
    items.push_back(std::move(settings));
    items.insert(items.end(), request.items.begin(), request.items.end());
    return items;
}

void BuildProjector(const PackRequest& request, const std::filesystem::path& out) {
    std::vector<std::uint8_t> engine = ReadWholeFile(request.engine);
    std::vector<SessionItem> items = PackItems(request);
    SessionHeader header;
    header.name = request.sessionName;
    header.creator = "vantrope-pack";

    std::error_code error;
    std::filesystem::path folder = out.parent_path();
    // An empty parent path means the current folder, so there is nothing to check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        throw PackError(out.string() + ": cannot write file (no such folder)");

    TemporaryOutput temporary(out);
    try {
        FileStream file(temporary.Path(), FileStream::Mode::Create);
        file.Write(engine.data(), engine.size());
        WriteSession(file, header, items);
        // Closed before MoveTo, and inside the try block so that a StreamError raised here also
        // becomes a PackError.
        file.Close();
    } catch (const SessionError& e) {
        throw PackError(out.string() + ": cannot write session (" + e.what() + ")");
    } catch (const StreamError& e) {
        throw PackError(out.string() + ": cannot write file (" + e.what() + ")");
    }
    temporary.MoveTo(out);
}

} // namespace vt
