#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt::e2e {

// One command of a storm. A huge argument is too long for one action of the movie: the movie builds
// it while it runs, as hugeSeed repeated to 65,536 characters.
struct StormCommand {
    std::string command;
    std::string args;
    std::string hugeSeed; // not empty: the argument is this text repeated to 64 KB
};

// A storm of count commands drawn from the dispatcher's own tables (main and external, through every
// prefix form, and re-dispatched by "morpheus"), unknown commands, and arguments that are empty, random,
// extreme numbers, long item lists, path macros, control and high characters or 64 KB long. The same
// seed gives the same storm.
//
// What would end or harm the run is kept out: "quit" in every form, a program started by "exec"
// without a prefix, and full-screen resolutions (a display mode of the shared screen); registry writes
// and reads all lie below the key Software\ + registryMarker of their root, so they can be found and
// removed.
std::vector<StormCommand> MakeCommandStorm(std::uint32_t seed, std::size_t count,
                                           const std::string& registryMarker);

// The commands that end every storm: the window back on screen and in a normal state.
std::vector<StormCommand> StormEpilogue();

} // namespace vt::e2e
