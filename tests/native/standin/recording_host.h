#pragma once

#include "standin/player/core/runtime.h"
#include "swf/movie_writer.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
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

// Small pieces the programs are made of.
inline vt::swf::ActionWriter& Get(vt::swf::ActionWriter& a, const std::string& name) {
    return a.PushString(name).GetVariable();
}
inline vt::swf::ActionWriter& Member(vt::swf::ActionWriter& a, const std::string& object,
                                     const std::string& name) {
    return Get(a, object).PushString(name).Op(vt::swf::ActionCode::GetMember);
}
// object.name(args...) with the arguments pushed by args, last first.
inline vt::swf::ActionWriter& Method(vt::swf::ActionWriter& a, const std::string& object,
                                     const std::string& name, int count,
                                     const std::function<void(vt::swf::ActionWriter&)>& args = {}) {
    if (args) args(a);
    return a.PushNumber(count).PushString(object).GetVariable().PushString(name).Op(
        vt::swf::ActionCode::CallMethod);
}
inline vt::swf::ActionWriter& Call(vt::swf::ActionWriter& a, const std::string& name, int count,
                                   const std::function<void(vt::swf::ActionWriter&)>& args = {}) {
    if (args) args(a);
    return a.PushNumber(count).PushString(name).Op(vt::swf::ActionCode::CallFunction);
}

namespace standin {
inline void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
} // namespace standin

// What surfaces start as: drawing that leaves a pixel alone leaves this.
inline constexpr std::uint32_t kUntouched = 0x00ABCDEF;

struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
    standin::Surface Surface() { return {pixels.data(), width, height, width}; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // The bounding box of pixels of one colour, as a PixelRect (right/bottom exclusive).
    standin::PixelRect BoxOf(std::uint32_t colour) const {
        standin::PixelRect r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) == colour) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    int Count(std::uint32_t colour) const {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
    }
};

// A program of one frame, the version of the movie it runs in, and what it should trace.
struct ScriptCase {
    const char* name;
    int version;
    std::function<void(vt::swf::ActionWriter&)> program;
    std::vector<std::string> traces;
};

// Runs the case's program and checks its traces; nothing may be skipped.
inline void ExpectTraces(const ScriptCase& c) {
    vt::swf::ActionWriter a;
    c.program(a);
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ScriptMovie(a, c.version)));
    runtime.Tick();
    EXPECT_EQ(host.traces, c.traces);
    for (const auto& s : host.skipped) ADD_FAILURE() << "skipped: " << s;
}
