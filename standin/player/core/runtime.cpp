/*
 * Puts a front for the host on one Vm: loading replaces the machine, and queries, playback,
 * variables, input and drawing are passed on to it, with plain defaults when there is none. Calls
 * that may run scripts first copy the shared pointer, since a host callback can load another movie
 * and reset vm_ midway. Jumps, label calls and variable writes end with FlushChanges, even after a
 * script was aborted.
 */
#include "standin/player/core/runtime.h"

#include "standin/player/core/stage_renderer.h"
#include "standin/player/core/swf_reader.h"
#include "standin/player/core/vm.h"

#include <algorithm>
#include <set>

namespace standin {

Runtime::Runtime(RuntimeHost& host, RuntimeLimits limits) : host_(host), limits_(limits) {}

Runtime::~Runtime() = default;

bool Runtime::Load(std::span<const std::uint8_t> swf) {
    // Each distinct message reaches the host once per load, however often the reader repeats it.
    std::set<std::string> reported;
    auto report = [&](const std::string& what) {
        if (reported.insert(what).second) host_.Skipped(what);
    };
    auto movie = ReadMovie(swf, report);
    // Scripts of the movie before keep running on their own machine if a callback loads another.
    vm_.reset();
    if (movie) {
        auto shared = std::make_shared<const Movie>(std::move(*movie));
        try {
            vm_ = std::make_shared<Vm>(host_, shared, limits_);
            // Milliseconds per frame: 25 frames a second give 40, and a stored rate of 0 falls
            // back to 12 a second, about 83.3.
            vm_->frameInterval = shared->frameRate > 0 ? 1000.0 / shared->frameRate : 1000.0 / 12;
        } catch (const ScriptAbort& abort) {
            host_.Skipped(abort.why);
            vm_.reset();
        }
    }
    // Comes after vm_ is settled, so a host that queries or draws from this callback sees the new
    // movie, or none if loading failed.
    host_.Invalidate();
    return vm_ != nullptr;
}

bool Runtime::Loaded() const {
    return vm_ != nullptr;
}
int Runtime::Version() const {
    return vm_ ? vm_->Version() : 0;
}
double Runtime::FrameRate() const {
    return vm_ ? vm_->GetMovie().frameRate : 0;
}
PixelRect Runtime::FrameTwips() const {
    return vm_ ? vm_->GetMovie().frameTwips : PixelRect{};
}
std::uint32_t Runtime::BackgroundRgb() const {
    return vm_ ? vm_->GetMovie().background.value_or(0xFFFFFF) : 0xFFFFFF;
}
int Runtime::FrameCount() const {
    return vm_ ? vm_->Root()->FrameCount() : 0;
}
int Runtime::HeaderFrameCount() const {
    return vm_ ? vm_->GetMovie().headerFrameCount : 0;
}
int Runtime::CurrentFrame() const {
    // The root counts frames from 1, so 5 is reported as 4; 0 and 1 both give 0.
    return vm_ ? std::max(vm_->Root()->current, 1) - 1 : 0;
}
bool Runtime::Quit() const {
    return vm_ && vm_->quit;
}
bool Runtime::Playing() const {
    return vm_ && vm_->Root()->playing;
}
bool Runtime::Loop() const {
    return !vm_ || vm_->rootLoops;
}

void Runtime::Tick() {
    const std::shared_ptr<Vm> keep = vm_;
    if (keep) keep->Tick();
}

void Runtime::Play() {
    if (vm_) vm_->Root()->playing = true;
}
void Runtime::Stop() {
    if (vm_) vm_->Root()->playing = false;
}
void Runtime::SetLoop(bool on) {
    if (vm_) vm_->rootLoops = on;
}

void Runtime::GotoFrame(int frame) {
    const std::shared_ptr<Vm> keep = vm_;
    if (!keep) return;
    MovieClip* root = keep->Root();
    // Read before the first tick, whose scripts may change it, so the jump uses the state the
    // caller had set. Rewind, Forward and Back rely on this by calling Stop first.
    const bool playing = root->playing;
    if (!keep->Started()) {
        keep->Tick();
    }
    try {
        // Clamps counting from 0, then adds 1 for the Vm: with 10 frames, 12 becomes 9 and then
        // 10. The inner max keeps the upper bound from falling below the lower one.
        keep->GotoFrame(root, std::clamp(frame, 0, std::max(root->FrameCount() - 1, 0)) + 1, playing);
        keep->RunPending();
    } catch (const ScriptAbort& abort) {
        keep->Report(abort.why);
    }
    keep->FlushChanges();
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
    const std::shared_ptr<Vm> keep = vm_;
    if (!keep) return false;
    const std::string t = Lower(target);
    if (!(t.empty() || t == "/" || t == "_root" || t == "_level0" || t == "this")) return false;
    const auto frame = keep->FindLabel(keep->Root(), label);
    if (!frame) return false;
    try {
        keep->CallFrame(keep->Root(), *frame);
        keep->RunPending();
    } catch (const ScriptAbort& abort) {
        keep->Report(abort.why);
    }
    keep->FlushChanges();
    // True even when the script was aborted: the result only tells that target and label were
    // found.
    return true;
}

// A ScriptThrow nobody caught ends the assignment silently, while a ScriptAbort is reported.
void Runtime::SetVariable(const std::string& name, const std::string& value) {
    const std::shared_ptr<Vm> keep = vm_;
    if (!keep) return;
    try {
        Activation act = keep->TimelineActivation(keep->Root());
        keep->SetVariable(act, name, Value::String(value));
    } catch (const ScriptAbort& abort) {
        keep->Report(abort.why);
    } catch (const ScriptThrow&) {
    }
    keep->FlushChanges();
}

std::string Runtime::GetVariable(const std::string& name) const {
    const std::shared_ptr<Vm> keep = vm_;
    if (!keep) return {};
    try {
        Activation act = keep->TimelineActivation(keep->Root());
        const Value v = keep->GetVariable(act, name);
        // Unset and empty variables look the same to the caller.
        if (v.IsUndefined()) return {};
        return keep->ToText(v);
    } catch (const ScriptAbort& abort) {
        keep->Report(abort.why);
    } catch (const ScriptThrow&) {
    }
    return {};
}

// Input is dropped until the movie has started.
void Runtime::MouseMove(double x, double y) {
    const std::shared_ptr<Vm> keep = vm_;
    if (keep && keep->Started()) keep->MouseMove(x, y);
}

void Runtime::MouseButton(bool down) {
    const std::shared_ptr<Vm> keep = vm_;
    if (keep && keep->Started()) keep->MouseButton(down);
}

void Runtime::Key(bool down, int keyCode, int charCode) {
    const std::shared_ptr<Vm> keep = vm_;
    if (keep && keep->Started()) keep->Key(down, keyCode, charCode);
}

bool Runtime::HandCursor() const {
    return vm_ && vm_->WantsHandCursor();
}

void Runtime::StagePoint(const RenderOptions& options, double px, double py, double& x, double& y) const {
    const StageMapping map = MapStage(FrameTwips(), options);
    if (map.scale <= 0) {
        x = y = 0;
        return;
    }
    // Inverts the stage mapping at the pixel's centre: with scale 0.05 and offset 10, pixel 30
    // gives 20.5 / 0.05 = 410 twips.
    x = (px + 0.5 - map.offsetX) / map.scale;
    y = (py + 0.5 - map.offsetY) / map.scale;
}

void Runtime::Render(Surface& surface, const RenderOptions& options) const {
    if (!vm_) return;
    RenderStage(*vm_, surface, options);
}

} // namespace standin
