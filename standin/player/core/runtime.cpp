#include "standin/player/core/runtime.h"

#include "standin/player/core/action_interpreter.h"
#include "standin/player/core/display_list.h"
#include "standin/player/core/stage_renderer.h"
#include "standin/player/core/swf_reader.h"
#include "standin/player/core/variables_text.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace standin {
namespace {

// Frame scripts one Tick or call may start, so that scripts sending each other around the
// timeline cannot hang the player.
constexpr int kMaxScriptsPerDrain = 1000;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), Lower);
    return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == LowerAscii(prefix);
}

bool IsRootTarget(const std::string& target) {
    const std::string t = LowerAscii(target);
    return t.empty() || t == "/" || t == "_root" || t == "_level0" || t == "this";
}

} // namespace

struct RuntimeState {
    struct Script {
        std::shared_ptr<const Movie> movie;
        ByteRange range;
    };
    struct Variable {
        std::string name;
        ActionValue value;
    };

    std::shared_ptr<const Movie> movie;
    bool started = false;
    bool playing = true;
    bool loop = true;
    int current = 0;
    DisplayList display;
    std::map<std::string, Variable> variables;
    std::size_t variableBytes = 0;
    std::deque<Script> pending;
    bool draining = false;
    std::set<std::string> reported;
};

// The interpreter's view of the runtime.
class RootContext final : public ActionContext {
public:
    RootContext(Runtime& runtime, RuntimeHost& host, RuntimeState& state)
        : runtime_(runtime), host_(host), state_(state) {}

    ActionValue GetVariable(const std::string& name) override;
    void SetVariable(const std::string& name, const ActionValue& value) override;
    void GetUrl(const std::string& url, const std::string& target, std::uint8_t flags) override;
    void Trace(const std::string& text) override { host_.Trace(text); }
    void Play() override { runtime_.Play(); }
    void Stop() override { runtime_.Stop(); }
    void NextFrame() override { runtime_.Forward(); }
    void PreviousFrame() override { runtime_.Back(); }
    void GotoFrame(int frame) override {
        runtime_.Stop();
        runtime_.GotoFrame(frame);
    }
    void GotoLabel(const std::string& label) override;
    void Skipped(const std::string& what) override { host_.Skipped(what); }

private:
    Runtime& runtime_;
    RuntimeHost& host_;
    RuntimeState& state_;
};

namespace {

int VersionOf(const RuntimeState& s) {
    return s.movie ? s.movie->version : 0;
}

// Variable names of the root timeline, with the path prefixes that also name it stripped. Movies
// before version 7 look names up without regard to case.
std::string VariableKey(const RuntimeState& s, const std::string& name) {
    std::string bare = name;
    for (const char* prefix : {"_root.", "_level0.", "/:", "_root:", "_level0:", ":"}) {
        if (StartsWithNoCase(bare, prefix)) {
            bare = bare.substr(std::string(prefix).size());
            break;
        }
    }
    return VersionOf(s) >= 7 ? bare : LowerAscii(bare);
}

std::optional<int> FindLabel(const Movie& movie, const std::string& label) {
    const std::string wanted = LowerAscii(label);
    for (std::size_t i = 0; i < movie.frames.size(); ++i)
        for (const auto& l : movie.frames[i].labels)
            if (LowerAscii(l) == wanted) return static_cast<int>(i);
    return std::nullopt;
}

void QueueFrameScripts(RuntimeState& s, int frame) {
    for (const auto& range : s.movie->frames[static_cast<std::size_t>(frame)].actions)
        s.pending.push_back({s.movie, range});
}

} // namespace

namespace {

// Movie variables together may hold this much text; more is refused and reported.
constexpr std::size_t kMaxVariableBytes = 16u << 20;

void StoreVariable(RuntimeState& s, RuntimeHost& host, const std::string& name, const ActionValue& value) {
    const std::string key = VariableKey(s, name);
    const auto it = s.variables.find(key);
    const std::size_t old = it == s.variables.end() ? 0 : key.size() + it->second.value.text.size();
    const std::size_t added = key.size() + value.text.size();
    if (s.variableBytes - old + added > kMaxVariableBytes) {
        if (s.reported.insert("movie variables full").second) host.Skipped("movie variables full");
        return;
    }
    s.variableBytes = s.variableBytes - old + added;
    s.variables[key] = {name, value};
}

// A root variable, or one of the timeline's read-only properties (frame numbers count from 1).
ActionValue LookUpVariable(const RuntimeState& s, const std::string& name) {
    const std::string key = VariableKey(s, name);
    const std::string property = LowerAscii(key);
    const int frames = s.movie ? static_cast<int>(s.movie->frames.size()) : 0;
    if (property == "_currentframe") return ActionValue::Number(s.current + 1);
    if (property == "_totalframes" || property == "_framesloaded") return ActionValue::Number(frames);
    const auto it = s.variables.find(key);
    return it == s.variables.end() ? ActionValue::Undefined() : it->second.value;
}

} // namespace

ActionValue RootContext::GetVariable(const std::string& name) {
    return LookUpVariable(state_, name);
}

void RootContext::SetVariable(const std::string& name, const ActionValue& value) {
    StoreVariable(state_, host_, name, value);
}

void RootContext::GotoLabel(const std::string& label) {
    if (!state_.movie) return;
    if (const auto frame = FindLabel(*state_.movie, label)) GotoFrame(*frame);
}

void RootContext::GetUrl(const std::string& url, const std::string& target, std::uint8_t flags) {
    if (StartsWithNoCase(url, "FSCommand:")) {
        host_.FsCommand(url.substr(10), target);
        return;
    }
    if (StartsWithNoCase(url, "standin:")) {
        const std::string rest = url.substr(8);
        const auto colon = rest.find(':');
        host_.Probe(rest.substr(0, colon),
                    colon == std::string::npos ? std::string() : rest.substr(colon + 1));
        return;
    }
    if ((flags & 0x01) == 0) return; // the stand-in opens no browser windows
    const auto text = host_.LoadVariables(url);
    if (!text) return;
    for (const auto& [name, value] : ParseVariables(*text)) SetVariable(name, ActionValue::String(value));
}

Runtime::Runtime(RuntimeHost& host) : host_(host), state_(std::make_shared<RuntimeState>()) {}

Runtime::~Runtime() = default;

bool Runtime::Load(std::span<const std::uint8_t> swf) {
    auto fresh = std::make_shared<RuntimeState>();
    RuntimeState& s = *fresh;
    auto report = [&](const std::string& what) {
        if (s.reported.insert(what).second) host_.Skipped(what);
    };
    auto movie = ReadMovie(swf, report);
    if (movie) s.movie = std::make_shared<const Movie>(std::move(*movie));
    // Scripts of the movie before keep running on their own copy if a callback loads another.
    state_ = std::move(fresh);
    host_.Invalidate();
    return state_->movie != nullptr;
}

bool Runtime::Loaded() const {
    return state_->movie != nullptr;
}
int Runtime::Version() const {
    return VersionOf(*state_);
}
double Runtime::FrameRate() const {
    return state_->movie ? state_->movie->frameRate : 0;
}
PixelRect Runtime::FrameTwips() const {
    return state_->movie ? state_->movie->frameTwips : PixelRect{};
}

std::uint32_t Runtime::BackgroundRgb() const {
    return state_->movie ? state_->movie->background.value_or(0xFFFFFF) : 0xFFFFFF;
}

int Runtime::FrameCount() const {
    return state_->movie ? static_cast<int>(state_->movie->frames.size()) : 0;
}
int Runtime::HeaderFrameCount() const {
    return state_->movie ? state_->movie->headerFrameCount : 0;
}
int Runtime::CurrentFrame() const {
    return state_->current;
}
bool Runtime::Playing() const {
    return state_->playing;
}
bool Runtime::Loop() const {
    return state_->loop;
}
void Runtime::SetLoop(bool on) {
    state_->loop = on;
}
void Runtime::Play() {
    state_->playing = true;
}
void Runtime::Stop() {
    state_->playing = false;
}

namespace {

// Shows frame (already clamped) and queues its scripts; asks for a repaint when the picture
// changed. Going to the frame already shown does nothing once the movie has started.
void EnterFrame(RuntimeState& s, RuntimeHost& host, int frame) {
    const Movie& movie = *s.movie;
    if (s.started && frame == s.current) return;
    const DisplayList before = s.display;
    const bool first = !s.started;
    if (s.started && frame == s.current + 1) {
        for (const auto& op : movie.frames[static_cast<std::size_t>(frame)].ops) s.display.Apply(op);
    } else {
        s.display.Clear();
        for (int f = 0; f <= frame; ++f)
            for (const auto& op : movie.frames[static_cast<std::size_t>(f)].ops) s.display.Apply(op);
    }
    s.started = true;
    s.current = frame;
    QueueFrameScripts(s, frame);
    if (first || !(s.display == before)) host.Invalidate();
}

} // namespace

void Runtime::Tick() {
    RuntimeState& s = *state_;
    if (!s.movie) return;
    if (!s.started) {
        EnterFrame(s, host_, 0);
    } else if (s.playing) {
        const int count = FrameCount();
        if (s.current + 1 < count) {
            EnterFrame(s, host_, s.current + 1);
        } else if (count > 1 && s.loop) {
            EnterFrame(s, host_, 0);
        } else if (!s.loop) {
            s.playing = false;
        }
    }
    Drain();
}

void Runtime::GotoFrame(int frame) {
    RuntimeState& s = *state_;
    if (!s.movie) return;
    EnterFrame(s, host_, std::clamp(frame, 0, FrameCount() - 1));
    Drain();
}

void Runtime::Rewind() {
    Stop();
    GotoFrame(0);
}

void Runtime::Forward() {
    Stop();
    GotoFrame(CurrentFrame() + 1);
}

void Runtime::Back() {
    Stop();
    GotoFrame(CurrentFrame() - 1);
}

bool Runtime::CallLabel(const std::string& target, const std::string& label) {
    RuntimeState& s = *state_;
    if (!s.movie || !IsRootTarget(target)) return false;
    const auto frame = FindLabel(*s.movie, label);
    if (!frame) return false;
    QueueFrameScripts(s, *frame);
    Drain();
    return true;
}

void Runtime::SetVariable(const std::string& name, const std::string& value) {
    StoreVariable(*state_, host_, name, ActionValue::String(value));
}

std::string Runtime::GetVariable(const std::string& name) const {
    const ActionValue value = LookUpVariable(*state_, name);
    if (value.type == ActionValue::Type::Undefined) return {};
    return ToText(value, VersionOf(*state_));
}

void Runtime::Drain() {
    const std::shared_ptr<RuntimeState> keep = state_;
    RuntimeState& s = *keep;
    if (s.draining) return; // the outer drain runs what this call queued
    s.draining = true;
    int runs = 0;
    std::size_t budget = kActionBudget;
    while (!s.pending.empty() && state_ == keep) {
        if (runs++ == kMaxScriptsPerDrain || budget == 0) {
            host_.Skipped("frame scripts stopped: too much work for one frame");
            s.pending.clear();
            break;
        }
        const RuntimeState::Script script = s.pending.front();
        s.pending.pop_front();
        RootContext context(*this, host_, s);
        const std::span<const std::uint8_t> bytes(script.movie->data.data() + script.range.offset,
                                                  script.range.length);
        RunActions(bytes, script.movie->version, context, budget);
    }
    s.draining = false;
}

void Runtime::Render(Surface& surface, const RenderOptions& options) const {
    const RuntimeState& s = *state_;
    if (!s.movie) return;
    RenderStage(*s.movie, s.display, surface, options);
}

} // namespace standin
