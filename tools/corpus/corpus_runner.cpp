/*
 * Runs movies through the player runtime and scores what they trace and draw against stored
 * expectations. RunCorpus walks the manifest, and for a movie with an expected trace it plays the
 * file under a CorpusHost and compares the collected text. An expected picture is scored by
 * ScorePicture in a second, separate playback. Both go through Play, so they cover the same
 * stretch of movie time. The per-movie results are added up in a CorpusResult as sums, which
 * Summary turns into means.
 */
#include "tools/corpus/corpus_runner.h"

#include "standin/player/core/runtime.h"
#include "tools/corpus/trace_score.h"
#include "tools/screenshot/png_reader.h"
#include "tools/screenshot/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt::corpus {
namespace {

namespace fs = std::filesystem;

// A picture counts as right when this share of its content pixels is.
constexpr double kPictureRight = 0.95;
// Channels may differ this much.
constexpr int kTolerance = 8;

// Collects trace output and ignores the other callbacks, so a movie gets no variables from
// outside. A line break follows each traced text, which is the form the expected trace files are
// compared in.
class CorpusHost final : public standin::RuntimeHost {
public:
    void FsCommand(const std::string&, const std::string&) override {}
    void Trace(const std::string& text) override {
        trace += text;
        trace += '\n';
    }
    void Skipped(const std::string&) override {}
    std::optional<std::string> LoadVariables(const std::string&) override { return std::nullopt; }
    void Probe(const std::string&, const std::string&) override {}
    void Invalidate() override {}
    std::string trace;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot be opened gives an empty vector rather than an error, so a missing movie
// shows up later through the result of Load.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares the three low bytes and ignores the top one, so alpha plays no part. A channel of 0x10
// matches 0x18, a difference of 8, but not 0x19.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            kTolerance)
            return false;
    return true;
}

// Plays a movie as the authors' harness did: its first frame, then `frames` more, stopping early when
// it quits.
void Play(standin::Runtime& runtime, int frames, double seconds) {
    // Ten seconds at 12 fps make 120 frames, which replaces a minimum of 10; at 0.5 fps they make
    // only 5, so the minimum stands. A frame rate of zero leaves the frame count alone.
    if (seconds > 0 && runtime.FrameRate() > 0)
        frames = std::max(frames, static_cast<int>(std::ceil(seconds * runtime.FrameRate())));
    runtime.Tick();
    for (int i = 0; i < frames && !runtime.Quit(); ++i) runtime.Tick();
}

// An unreadable expected picture leaves hasPicture false, and the caller leaves it out of the
// count. A movie that fails to load has hasPicture set already, so it counts as a picture with
// share 0. The caller must have filled in result.file, which names the dump.
void ScorePicture(const fs::path& png, const std::vector<std::uint8_t>& movie, int frames, double seconds,
                  MovieResult& result, const fs::path& dumpDir) {
    std::string error;
    const auto expected = vt::png::ReadPng(ReadBytes(png), error);
    if (!expected) return;
    result.hasPicture = true;
    CorpusHost host;
    standin::Runtime runtime(host);
    if (!runtime.Load(movie)) return;
    Play(runtime, frames, seconds);
    const int w = expected->width, h = expected->height;
    // The drawing surface takes its size from the expected picture, not from the movie, so one
    // index addresses the same pixel in both.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    standin::Surface surface{pixels.data(), w, h, w};
    runtime.Render(surface, {{0, 0, w, h}});
    const std::uint32_t background = runtime.BackgroundRgb();
    std::size_t content = 0, right = 0, rightAll = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t want = expected->pixels[i];
        const bool near = Near(pixels[i], want);
        rightAll += near;
        // Leaving out pixels that should show background keeps an empty drawing from scoring well.
        // If 500 of 10000 pixels are content, a blank rendering would have 0.95 of the whole right
        // and pass, but here it scores 0 of 500.
        if (Near(want, background)) continue;
        ++content;
        right += near;
    }
    // A picture with nothing but background is judged on all its pixels.
    result.pictureShare = content ? static_cast<double>(right) / static_cast<double>(content)
                                  : static_cast<double>(rightAll) / static_cast<double>(pixels.size());
    result.pictureRight = result.pictureShare >= kPictureRight;
    if (!dumpDir.empty()) {
        vt::png::RgbImage image{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}};
        for (const std::uint32_t p : pixels) {
            image.rgb.push_back(static_cast<std::uint8_t>(p >> 16));
            image.rgb.push_back(static_cast<std::uint8_t>(p >> 8));
            image.rgb.push_back(static_cast<std::uint8_t>(p));
        }
        const auto bytes = vt::png::EncodePng(image);
        std::ofstream(dumpDir / (result.file + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace

fs::path DefaultCorpus() {
    if (const char* dir = std::getenv("VT_SWF_CORPUS")) return dir;
    return VT_SWF_CORPUS_DIR;
}

std::optional<CorpusResult> RunCorpus(const RunOptions& options) {
    std::ifstream manifest(options.corpus / "manifest.tsv");
    if (!manifest) return std::nullopt;
    CorpusResult total;
    std::string line;
    // The first line of the manifest is dropped as a heading, so a movie listed there would not be
    // played.
    std::getline(manifest, line);
    if (!options.dumpDir.empty()) fs::create_directories(options.dumpDir);
    while (std::getline(manifest, line)) {
        // Without a tab, find returns npos and the whole line is taken as the name.
        const std::string file = line.substr(0, line.find('\t'));
        if (file.empty() || (!options.only.empty() && file.find(options.only) == std::string::npos)) continue;
        const fs::path tracePath = options.corpus / "expected" / (file + ".trace");
        const fs::path pngPath = options.corpus / "expected" / (file + ".png");
        // A missing trace file and an empty one are treated alike: neither asks for a trace run.
        // Such a movie is still played if it has an expected picture.
        const std::string expectedTrace = fs::exists(tracePath) ? ReadText(tracePath) : std::string();
        const bool wantsTrace = !expectedTrace.empty();
        if (!wantsTrace && !fs::exists(pngPath)) continue;
        MovieResult result;
        result.file = file;
        const auto movie = ReadBytes(options.corpus / "files" / file);
        if (wantsTrace) {
            CorpusHost host;
            standin::Runtime runtime(host);
            // A movie that does not load is still scored and counted below, on whatever text the
            // host has gathered, so load failures lower the figures instead of vanishing from
            // them.
            if (runtime.Load(movie)) Play(runtime, options.frames, options.seconds);
            result.hasTrace = true;
            result.expected = TraceLines(expectedTrace);
            result.actual = TraceLines(host.trace);
            // Exactness compares the raw text, while the share compares lines. An expected file
            // "a\nb" with no final line break gets a share of 1 against the output "a\nb\n", but
            // is not exact.
            result.traceExact = host.trace == expectedTrace;
            result.traceShare = InOrderShare(result.expected, result.actual);
            if (!options.dumpDir.empty()) std::ofstream(options.dumpDir / (file + ".trace")) << host.trace;
            ++total.traces;
            total.tracesExact += result.traceExact;
            total.traceShareSum += result.traceShare;
        }
        if (fs::exists(pngPath)) {
            ScorePicture(pngPath, movie, options.frames, options.seconds, result, options.dumpDir);
            if (result.hasPicture) {
                ++total.pictures;
                total.picturesRight += result.pictureRight;
                total.pictureShareSum += result.pictureShare;
            }
        }
        total.movies.push_back(std::move(result));
    }
    return total;
}

std::string Summary(const CorpusResult& r) {
    char buffer[256];
    std::string out;
    // The count is tested before dividing, so a run without pictures prints a mean of 0.00; the
    // trace line below does the same.
    std::snprintf(buffer, sizeof buffer,
                  "renderings: %d of %d with at least 95%% of their content pixels right (mean %.2f)\n",
                  r.picturesRight, r.pictures, r.pictures ? r.pictureShareSum / r.pictures : 0.0);
    out += buffer;
    std::snprintf(buffer, sizeof buffer,
                  "traces: %d of %d exact, mean share of expected lines in order %.2f\n", r.tracesExact,
                  r.traces, r.traces ? r.traceShareSum / r.traces : 0.0);
    out += buffer;
    return out;
}

} // namespace vt::corpus
