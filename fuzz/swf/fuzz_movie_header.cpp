// Any bytes given to the movie header reader must come back as a header, never as a fault.
#include "swf/movie_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vt::ByteViewStream stream(data, size);
    const vt::MovieHeader header = vt::ReadMovieHeader(stream);
    // The stage size and frame timer are worked out from every header the engine reads.
    (void)vt::MovieFrameSize(header);
    (void)vt::FrameTimerInterval(vt::MovieFrameRate(header));
    return 0;
}
