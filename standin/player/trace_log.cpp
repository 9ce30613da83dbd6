#include "standin/player/trace_log.h"

#include "standin/player/player_settings.h"

#include <cstdio>
#include <memory>

namespace standin {

void TraceLine(std::initializer_list<std::string_view> fields) {
    const std::wstring path = TracePathSetting();
    if (path.empty()) return;
    std::string line;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) line.push_back('\t');
        first = false;
        for (char c : field) line.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
    line.push_back('\n');
    // The C runtime's own file calls, so the trace never goes through the imports a host may redirect.
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(_wfopen(path.c_str(), L"ab"));
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file.get());
}

} // namespace standin
