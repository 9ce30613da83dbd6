// Texts the movie and the settings hand to external programs: the DDE form of "exec" (against fixed
// names) and the add-on command lines. An accepted request has non-empty parameters; an add-on to run
// lies below the runtime folder.
#include "base/relative_path.h"
#include "commands/command_text.h"
#include "commands/plugins/add_on.h"
#include "commands/programs/dde_request.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vt;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const DdeNames names{"svc", "topic"};
    if (const std::optional<DdeRequest> request = ParseDdeRequest(input, names)) {
        if (request->parameters.empty()) std::abort();
        if (!EqualsIgnoreCase(input.substr(0, 4), "dde:")) std::abort();
    }
    const std::string runtime = "C:\\Rt\\";
    const AddOnCommand command = ParseAddOnCommand(input, runtime);
    if (command.kind != AddOnCommand::Kind::Nothing) {
        if (command.path.rfind(runtime, 0) != 0) std::abort();
        if (!IsPathBelowFolder(std::string_view(command.path).substr(runtime.size()))) std::abort();
    }
    return 0;
}
