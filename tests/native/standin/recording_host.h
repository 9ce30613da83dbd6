#pragma once

#include "standin/player/core/runtime.h"
#include "swf/movie_writer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Records what the runtime tells its host, as "kind args" lines.
class RecordingHost : public standin::RuntimeHost {
public:
    void FsCommand(const std::string& command, const std::string& args) override {
        events.push_back("fscommand " + command + " " + args);
        if (onFsCommand) onFsCommand(command, args);
    }
    void Trace(const std::string& text) override {
        traces.push_back(text);
        events.push_back("trace " + text);
    }
    void Skipped(const std::string& what) override { skipped.push_back(what); }
    std::optional<std::string> LoadVariables(const std::string& url) override {
        events.push_back("load " + url);
        const auto it = files.find(url);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void Probe(const std::string& name, const std::string& arg) override {
        events.push_back("probe " + name + " " + arg);
    }
    void Invalidate() override { ++invalidations; }

    std::vector<std::string> events, traces, skipped;
    std::map<std::string, std::string> files;
    std::function<void(const std::string&, const std::string&)> onFsCommand;
    int invalidations = 0;
};

// A one-frame movie running the given actions.
inline std::vector<std::uint8_t> ScriptMovie(const vt::swf::ActionWriter& actions, int version = 8) {
    vt::swf::MovieWriter w(version, 2000, 2000, 12);
    w.DoAction(actions).ShowFrame();
    return w.Finish();
}
