// vantrope-corpus [--corpus DIR] [--frames N] [--seconds S] [--only TEXT] [--dump DIR] [--verbose]
// Plays the third-party movies and prints how many traces and renderings match; the last line is the
// trace figure.
#include "tools/corpus/corpus_runner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The exit code tells only whether a run took place: 2 for an unknown option or a missing value, 1
// when RunCorpus finds no manifest, and 0 after a finished run however low the scores are. A
// script that wants a verdict has to read the printed figures.
int main(int argc, char** argv) {
    vt::corpus::RunOptions options;
    options.corpus = vt::corpus::DefaultCorpus();
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it and the value is
        // not read as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vantrope-corpus: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--corpus") {
            options.corpus = value();
        } else if (arg == "--frames") {
            // This is a minimum, because Play takes the larger of this and the movie time. With
            // the default 10 seconds, --frames 50 still plays 300 frames of a 30 fps movie; add
            // --seconds 0 to let the frame count decide.
            options.frames = std::atoi(value().c_str());
        } else if (arg == "--seconds") {
            options.seconds = std::atof(value().c_str());
        } else if (arg == "--only") {
            options.only = value();
        } else if (arg == "--dump") {
            options.dumpDir = value();
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(
                stderr,
                "usage: vantrope-corpus [--corpus DIR] [--frames N] [--seconds S] [--only TEXT] [--dump "
                "DIR] [--verbose]\n");
            return 2;
        }
    }
    const auto result = vt::corpus::RunCorpus(options);
    if (!result) {
        std::fprintf(stderr, "vantrope-corpus: no corpus at %s\n", options.corpus.string().c_str());
        return 1;
    }
    if (verbose) {
        for (const auto& m : result->movies) {
            if (m.hasTrace)
                std::printf("%s trace %s %.2f\n", m.traceExact ? "ok  " : "FAIL", m.file.c_str(),
                            m.traceShare);
            if (m.hasPicture)
                std::printf("%s picture %s %.3f\n", m.pictureRight ? "ok  " : "FAIL", m.file.c_str(),
                            m.pictureShare);
        }
    }
    // The finished text holds a literal percent sign, so it must not be passed to printf as a
    // format.
    std::fputs(vt::corpus::Summary(*result).c_str(), stdout);
    return 0;
}
