// A "wtools.ini" of any content deployed with satellites: every file copied lands directly in the
// WTools folder, and removal afterwards visits every recorded file.
#include "commands/command_text.h"
#include "commands/programs/wtools_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace vt;

const std::string kRuntime = "C:\\Rt\\";
const std::string kFolder = kRuntime + "tools\\";

class FuzzFiles : public WToolsFileSystem {
public:
    std::string ini;
    std::size_t deletes = 0;

    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        if (path != kFolder + "wtools.ini") std::abort();
        return ini;
    }
    bool CopyReplacing(const std::string& from, const std::string& to) override {
        if (to.rfind(kFolder, 0) != 0 || to.find_first_of("\\/:", kFolder.size()) != std::string::npos ||
            to.size() == kFolder.size())
            std::abort();
        return from.size() % 2 == 0;
    }
    DeleteResult Delete(const std::string&) override {
        ++deletes;
        return DeleteResult::Deleted;
    }
    void RemoveFolder(const std::string&) override {}
    void Pause(std::chrono::milliseconds) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files;
    files.ini.assign(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> program = WToolsProgramName(files.ini);
    std::vector<std::string> list = {kFolder, kFolder + "wtools.ini"};
    const std::vector<Satellite> satellites = {
        {kRuntime + "a.dat", program ? "WTOOL.SATELLITE:" + *program : "WTOOL.SATELLITE:"},
        {kRuntime + "b.dat", "WTOOL.other"}};
    DeployWToolsPrograms(list, satellites, kRuntime, files);
    // The folder and its ini, the program, and the first satellite when its tag names the program in
    // upper case.
    const bool satelliteMatches = program && AsciiUpper(*program) == *program;
    if (list.size() != (program ? 3u : 2u) + (satelliteMatches ? 1u : 0u)) std::abort();
    RemoveWToolsFiles(list, satellites, files);
    if (files.deletes != list.size() - 1 + satellites.size()) std::abort();
    return 0;
}
