// vantrope-demo-movie: writes the demo movie to the file named on the command line.

#include "demo/demo_movie.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

// Builds the whole movie in memory before opening the output, so a failed build leaves an existing
// file as it was; it returns 2 for a wrong argument count and 1 for a failed build or write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrope-demo-movie OUT.swf\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> movie = vt::demo::BuildDemoMovie();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
        // Closing flushes the buffered bytes, so a late write error also reaches the test below.
        out.close();
        if (!out) {
            std::fprintf(stderr, "vantrope-demo-movie: %s: cannot write the file\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrope-demo-movie: %s\n", e.what());
        return 1;
    }
    return 0;
}
