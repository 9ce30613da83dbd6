// Loads, plays and draws untrusted movies. The first byte picks how the rest is used, so that the
// tag parser and the action interpreter are reached without the fuzzer having to find a valid
// header (or zlib stream) first:
//   0: the whole movie as it is;  1: tags after a valid header;  2: one frame's action list;
//   3: tags after a valid header, compressed.
#include "standin/player/core/runtime.h"
#include "swf/movie_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// System fonts as boxes half an em wide, so that text in them is laid out and drawn.
class BoxFonts : public standin::DeviceFonts {
public:
    standin::FontMetrics Metrics(const standin::FontChoice& font) const override {
        return {font.pixels * 0.8, font.pixels * 0.2};
    }
    double Width(const standin::FontChoice& font, std::u16string_view text) const override {
        return static_cast<double>(text.size()) * font.pixels / 2;
    }
    bool Draw(const standin::FontChoice& font, std::u16string_view text, int maxWidth,
              standin::TextCoverage& out) const override {
        const double cell = std::max(1.0, font.pixels / 2);
        out.width = static_cast<int>(std::min({static_cast<double>(maxWidth), 256.0, cell * text.size()}));
        out.height = static_cast<int>(std::min(64.0, font.pixels));
        out.baseline = out.height * 4 / 5;
        if (out.width <= 0 || out.height <= 0) return false;
        out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        for (int y = 0; y < out.baseline; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<std::size_t>(y * out.width + x)] = static_cast<std::uint8_t>(x * 40);
        return true;
    }
};

class QuietHost : public standin::RuntimeHost {
public:
    explicit QuietHost(standin::Runtime*& runtime) : runtime_(runtime) {}
    void FsCommand(const std::string& command, const std::string& args) override {
        // Hosts answer commands through variables and by moving the playhead; do the same.
        if (runtime_ && !command.empty()) {
            runtime_->SetVariable(command, args);
            if (command[0] == 'g') runtime_->GotoFrame(static_cast<int>(args.size()));
        }
    }
    void Trace(const std::string&) override {}
    void Skipped(const std::string&) override {}
    std::optional<std::string> LoadVariables(const std::string& url) override {
        if (url.empty()) return std::nullopt;
        return url + "=1&b=%41%2&c";
    }
    void Probe(const std::string&, const std::string&) override {}
    void Invalidate() override {}
    const standin::DeviceFonts* Fonts() const override { return &fonts_; }

private:
    standin::Runtime*& runtime_;
    BoxFonts fonts_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0] % 4;
    const std::vector<std::uint8_t> rest(data + 1, data + size);
    std::vector<std::uint8_t> movie;
    if (mode == 0) {
        movie = rest;
    } else if (mode == 2) {
        vt::swf::MovieWriter w(8, 1000, 800, 12);
        w.DoAction(rest).ShowFrame().DoAction(rest).ShowFrame();
        movie = w.Finish();
    } else {
        vt::swf::MovieWriter w(data[0] >= 128 ? 6 : 8, 1000, 800, 12);
        w.RawBytes(rest);
        movie = w.Finish(mode == 3);
    }

    standin::Runtime* self = nullptr;
    QuietHost host(self);
    // Each input's work is bounded so that the target keeps over a thousand inputs a second: scripts,
    // objects, the stage and the edges drawn are held well below what a real movie may use.
    standin::RuntimeLimits limits;
    limits.actionsPerTick = 500;
    limits.maxObjects = 5000;
    limits.maxDisplayObjects = 400;
    limits.maxEdgesPerFrame = 20000;
    standin::Runtime runtime(host, limits);
    self = &runtime;
    runtime.Load(movie);
    std::vector<std::uint32_t> pixels(40 * 30);
    standin::Surface surface{pixels.data(), 40, 30, 40};
    for (int i = 0; i < 4; ++i) {
        runtime.Tick();
        standin::RenderOptions options{{-5, -5, 45, 35}};
        options.transparent = (i & 1) != 0;
        options.scale = i < 2 ? standin::ScaleMode::ShowAll : standin::ScaleMode::NoScale;
        if (i == 3) options.viewTwips = standin::PixelRect{100, 100, 300, 250};
        runtime.Render(surface, options);
    }
    runtime.CallLabel("/", "a");
    runtime.GetVariable("a");
    return 0;
}
