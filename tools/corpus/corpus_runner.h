#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt::corpus {

struct RunOptions {
    std::filesystem::path corpus;
    // What is played after the first frame: this much movie time, but at least this many frames
    // (the authors' harness advanced ten frames, whatever the frame rate).
    double seconds = 10;
    int frames = 10;
    std::string only;              // play only movies whose name contains this
    std::filesystem::path dumpDir; // when set, the traces and pictures made go there
};

struct MovieResult {
    std::string file;
    bool hasTrace = false, traceExact = false;
    double traceShare = 0;
    bool hasPicture = false, pictureRight = false;
    double pictureShare = 0;
    std::vector<std::string> expected, actual; // trace lines
};

struct CorpusResult {
    std::vector<MovieResult> movies;
    int traces = 0, tracesExact = 0;
    double traceShareSum = 0;
    int pictures = 0, picturesRight = 0;
    double pictureShareSum = 0;
};

// The default corpus folder: VT_SWF_CORPUS when set, else the one the build was configured with.
std::filesystem::path DefaultCorpus();

// Plays every corpus movie that has an expected trace (non-empty) or picture. Empty when the corpus
// is not there.
std::optional<CorpusResult> RunCorpus(const RunOptions& options);

// The two summary lines; the trace figure last.
std::string Summary(const CorpusResult& result);

} // namespace vt::corpus
