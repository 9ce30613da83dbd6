// Command lines and start texts from anywhere: parsing never fails and never reads out of bounds.

#include "engine/command_line.h"
#include "engine/splash_text.h"
#include "engine/start_commands.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    vt::CommandLine line = vt::ParseCommandLine(vt::CommandLineParameters(input));
    auto variables = vt::StartMovieVariables(line.params);
    if (variables.size() != line.params.size() + 2) std::abort();
    if (vt::SplashImageFileName(input).size() > input.size()) std::abort();
    if (vt::BeforeShowCommand(input).size() > input.size()) std::abort();
    return 0;
}
