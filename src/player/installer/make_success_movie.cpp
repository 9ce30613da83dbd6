// Writes the download page's movie to the file named by the first argument (run at build time).

#include "player/installer/success_movie.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.swf\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> movie = vt::SuccessMovie();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(movie.data(), 1, movie.size(), out) == movie.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
