/*
 * Checks that the built-in success movie starts with the uncompressed signature, then reads its
 * header back through the movie reader, so the version, the stored length, the frame size in
 * pixels and the background are tested as a reader sees them.
 */
#include "base/stream.h"
#include "player/installer/success_movie.h"
#include "swf/movie_header.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(SuccessMovie, IsAnUncompressedVersionSixMovieOfThePagesSize) {
    const std::vector<std::uint8_t> movie = SuccessMovie();
    ASSERT_GT(movie.size(), 8u);
    EXPECT_EQ(std::string(movie.begin(), movie.begin() + 3), "FWS");
    ByteViewStream view(movie.data(), movie.size());
    const MovieHeader header = ReadMovieHeader(view);
    EXPECT_EQ(header.Version, 6);
    EXPECT_EQ(header.FileLength, movie.size());
    EXPECT_EQ(MovieFrameSize(header).width, 550);
    EXPECT_EQ(MovieFrameSize(header).height, 400);
    EXPECT_EQ(header.BackgroundRGB, 0xFFFFFFu);
}

} // namespace
} // namespace vt
