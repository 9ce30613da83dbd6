#pragma once

#include "standin/player/core/display.h"
#include "standin/player/core/movie.h"
#include "standin/player/core/object.h"
#include "standin/player/core/runtime.h"
#include "standin/player/core/text_util.h"
#include "standin/player/core/value.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Thrown by the Throw action and caught by Try; a throw nobody catches ends its script.
struct ScriptThrow {
    Value value;
};

// Ends everything that runs, up to the script the player started (budget spent, recursion too deep).
struct ScriptAbort {
    std::string why;
};

// The state one running piece of code sees.
struct Activation {
    Value self;                  // `this`
    std::vector<Object*> scope;  // outermost first: the global object, the timeline, activations, with
    MovieClip* target = nullptr; // where timeline actions go (SetTarget changes it)
    MovieClip* base = nullptr;   // the timeline the code belongs to
    Object* locals = nullptr;    // a function's own variables; none in timeline code
    std::vector<Value> registers;
    FunctionObject* callee = nullptr;
    Object* arguments = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::shared_ptr<const std::vector<std::string>> constants;
    int version = 0;
};

struct DepthState;

class Vm {
public:
    Vm(RuntimeHost& host, std::shared_ptr<const Movie> movie, const RuntimeLimits& limits);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    // --- the player: frames, input, time ---------------------------------------------------------
    void Tick();
    bool Started() const { return started_; }
    MovieClip* Root() const { return root_; }
    const Movie& GetMovie() const { return *movie_; }
    std::shared_ptr<const Movie> MoviePtr() const { return movie_; }
    double TimeMs() const { return timeMs_; }
    void MouseMove(double x, double y); // stage twips
    void MouseButton(bool down);
    void Key(bool down, int code, int character);
    bool WantsHandCursor() const { return handCursor_; }
    // Runs the actions of a frame of the root (by label) at once; false when there is no such frame.
    bool CallFrame(MovieClip* clip, int frame);
    void GotoFrame(MovieClip* clip, int frame, bool play); // 1-based, clamped
    void RunPending();                                     // the queued actions and events
    void Collect();                                        // frees what nothing reaches
    std::size_t HeapCount() const { return heap_.Count(); }
    // True the first time a built-in class asks, so that it is made once.
    bool FirstInstall(int which) {
        if (which < 0 || which >= 64 || (installed_ >> which) & 1) return false;
        installed_ |= std::uint64_t{1} << which;
        return true;
    }

    // Timeline helpers the built-ins use.
    std::optional<int> FindLabel(const MovieClip* clip, std::string_view label) const;
    MovieClip* CreateClip(MovieClip* parent, const std::string& name, int depth, std::uint16_t character,
                          const SpriteDef* sprite);
    TextField* CreateTextField(MovieClip* parent, const std::string& name, int depth,
                               const vt::swf::TwipsRect& rect);
    DisplayObject* Duplicate(DisplayObject* source, const std::string& name, int depth);
    void StartClip(MovieClip* clip); // its first frame and its load event
    // The two apart: what the first frame places, then (after the script's own setup) the load event.
    void PlaceFirstFrame(MovieClip* clip);
    void ClipLoaded(MovieClip* clip);
    void RemoveObject(DisplayObject* object);
    void SwapDepths(DisplayObject* object, int depth);
    std::string TargetPath(const DisplayObject* object) const; // "_level0.a.b"
    std::string SlashPath(const DisplayObject* object) const;  // "/a/b"
    // The object a path names ("/a/b", "a.b", "_root.c", ".."), any kind.
    Object* ResolvePath(const Activation& act, std::string_view path);
    DisplayObject* ResolveTarget(const Activation& act, std::string_view path);
    int NextHighestDepth(const MovieClip* clip) const;
    void DispatchClipEvent(DisplayObject* clip, std::uint32_t event, const char* method, int key = 0);
    // Bounds of an object in the coordinates of `space` (twips; the stage's when null); an empty
    // rectangle (xmin > xmax) when it has none.
    vt::swf::TwipsRect Bounds(DisplayObject* object, DisplayObject* space);
    bool HitTestPoint(DisplayObject* object, double x, double y, bool shape); // stage twips
    Matrix WorldMatrix(const DisplayObject* object) const;
    // A field that sizes itself to its text takes the size of what it shows now.
    void FitText(TextField* field);
    void TextChanged(TextField* field);
    void LoadVariablesInto(Object* target, const std::string& text); // "a=1&b=2"
    void SetTextFieldVariable(TextField* field);
    std::string TextFieldText(TextField* field);

    // --- values and objects ------------------------------------------------------------------------
    int Version() const { return version_; }
    bool CaseInsensitive() const { return version_ < 7; }
    template <typename T> T* Make(Object* proto) {
        Spend(1);
        return heap_.Make<T>(proto, CaseInsensitive());
    }
    Object* NewObject(Object* proto = nullptr);
    ArrayObject* NewArray(std::vector<Value> elements = {});
    FunctionObject* NewNative(const std::string& name, NativeFunction fn, NativeFunction construct = nullptr);
    FunctionObject* NewScriptFunction(const Activation& where, ScriptCode code, std::string name);
    // Sets a native method (hidden from for..in) on an object.
    void Method(Object* on, const std::string& name, NativeFunction fn);
    Object* Prototype(const Value& constructor);

    Value Get(const Value& base, std::string_view name);
    Value GetOwnOrInherited(Object* o, std::string_view name, bool& found);
    void Set(const Value& base, std::string_view name, const Value& value);
    void SetOn(Object* o, std::string_view name, const Value& value);
    bool HasProperty(Object* o, std::string_view name);
    bool Delete(Object* o, std::string_view name);
    std::vector<std::string> Keys(Object* o); // for..in order
    void SetFlags(Object* o, std::string_view name, std::uint8_t set, std::uint8_t clear);

    Value Call(const Value& function, const Value& self, std::span<const Value> args);
    // home: the prototype the called method was found on, where `super` starts looking.
    Value CallWithHome(const Value& function, const Value& self, std::span<const Value> args, Object* home);
    Value CallMethod(const Value& base, std::string_view name, std::span<const Value> args);
    Value Construct(const Value& constructor, std::span<const Value> args);
    bool InstanceOf(const Value& value, Object* constructor);

    std::string ToText(const Value& value);
    double ToNumber(const Value& value);
    Value ToPrimitive(const Value& value, bool preferString);
    Object* ToObject(const Value& value); // wraps primitives; null for undefined and null
    std::string TypeOf(const Value& value);
    bool LooseEquals(const Value& a, const Value& b);
    bool StrictEquals(const Value& a, const Value& b);
    Value Less(const Value& a, const Value& b); // true, false, or undefined for NaN
    Value Add(const Value& a, const Value& b);

    // Text of the movie's own strings: UTF-8 from version 6, the system code page before.
    std::string MovieText(std::string_view raw) const;

    // --- running code ------------------------------------------------------------------------------
    Value Execute(Activation& act, std::size_t offset, std::size_t length);
    void RunScript(MovieClip* clip, const std::shared_ptr<const std::vector<std::uint8_t>>& bytes,
                   ByteRange code);
    Activation TimelineActivation(MovieClip* clip);
    Value GetVariable(Activation& act, const std::string& name);
    void SetVariable(Activation& act, const std::string& name, const Value& value);

    // The picture changed; the host hears of it once, when the work in hand is done.
    void Changed() { dirty_ = true; }
    void FlushChanges() {
        if (dirty_) {
            dirty_ = false;
            host_.Invalidate();
        }
    }
    void Spend(std::size_t cost);
    void Report(const std::string& what); // once per message
    RuntimeHost& Host() { return host_; }
    const RuntimeLimits& Limits() const { return limits_; }

    // --- the built-ins -----------------------------------------------------------------------------
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* movieClipProto = nullptr;
    Object* buttonProto = nullptr;
    Object* textFieldProto = nullptr;
    Object* errorProto = nullptr;
    Object* dateProto = nullptr;
    Object* objectCtor = nullptr;
    Object* functionCtor = nullptr;
    Object* arrayCtor = nullptr;
    Object* stringCtor = nullptr;
    Object* numberCtor = nullptr;
    Object* booleanCtor = nullptr;
    Object* movieClipCtor = nullptr;
    Object* geomColourCtor = nullptr;    // flash.geom.ColorTransform, once made
    Object* geomTransformCtor = nullptr; // flash.geom.Transform
    Object* keyObject = nullptr;
    Object* mouseObject = nullptr;
    Object* stageObject = nullptr;
    std::map<std::string, Object*> registeredClasses; // Object.registerClass
    std::vector<Object*> extraRoots;                  // built-ins only natives refer to

    struct Interval {
        int id = 0;
        Value function; // a function, or an object with `method`
        std::string method;
        std::vector<Value> args;
        double period = 0, next = 0;
        bool once = false;
    };
    std::map<int, Interval> intervals;
    int nextInterval = 1;
    double mouseX = 0, mouseY = 0; // stage twips
    bool mouseDown = false;
    std::set<int> keysDown;
    int lastKey = 0, lastAscii = 0;
    std::uint64_t randomState = 0x2545F4914F6CDD1DULL;
    bool quit = false;
    bool scriptsEnabled = true;
    bool rootLoops = true;              // the control's Loop property
    double frameInterval = 1000.0 / 12; // milliseconds of movie time one Tick stands for
    int callDepth = 0;
    Value globalRegisters[4]; // the registers of timeline code and DefineFunction functions
    FunctionObject* currentCallee = nullptr;

private:
    friend class Interpreter;
    struct Queued {
        enum class Kind : std::uint8_t { Frame, ClipEvent, Init } kind = Kind::Frame;
        MovieClip* clip = nullptr;
        DisplayObject* object = nullptr;
        ByteRange code;
        std::uint32_t event = 0;
        const char* method = nullptr;
        int key = 0;
        bool endsUnload = false; // the object leaves for good once this event has run
    };

    Value CallScript(FunctionObject& f, const Value& self, std::span<const Value> args, Object* home);
    void InstallBuiltins();
    void RunFrameOf(MovieClip* clip);
    void EnterFrame(MovieClip* clip, int frame, bool runScripts);
    void ApplyPlace(MovieClip* clip, const PlaceOp& op, int frame);
    DisplayObject* Instantiate(MovieClip* parent, const PlaceOp& op, int frame);
    DisplayObject* MakeDisplayObject(std::uint16_t character, const Character* def);
    DisplayObject* FindInteractive(double x, double y);
    void Rewind(MovieClip* clip, int frame);
    void Settle(MovieClip* clip, int frame, std::map<int, DepthState>& state, const std::set<int>& create);
    void QueueFrame(MovieClip* clip, int frame);
    void RunInitActions(MovieClip* clip, int frame);
    void Queue(Queued q);
    void RunQueued(const Queued& q);
    void DropQueue(); // after a script ran out of budget
    // What the host starts (a pointer move, a button, a key): a fresh action budget, the body, what
    // it queued, then the changes. A script that runs out of budget drops what is queued behind it.
    template <class Body> void FromHost(Body&& body) {
        budget_ = limits_.actionsPerTick;
        try {
            body();
            RunPending();
        } catch (const ScriptAbort& abort) {
            Report(abort.why);
            DropQueue();
        }
        FlushChanges();
    }
    bool HasUnloadHandler(MovieClip* clip, int level = 0);
    void StartUnload(MovieClip* clip, bool top);
    void Detach(DisplayObject* object);
    void Register(DisplayObject* object);
    void FireIntervals();
    void UpdateButtons();
    void RunButtonActions(Button* button, std::uint16_t condition);
    void SetButtonState(Button* button, Button::State state);
    void RollOverClips();
    void Broadcast(Object* source, const char* event, std::span<const Value> args);
    void CollectRoots(std::vector<Object*>& roots);

    RuntimeHost& host_;
    std::shared_ptr<const Movie> movie_;
    RuntimeLimits limits_;
    int version_;
    Heap heap_;
    MovieClip* root_ = nullptr;
    std::vector<DisplayObject*> live_; // creation order
    std::uint64_t serial_ = 0;
    std::deque<Queued> queue_;
    bool running_ = false;
    std::set<std::uint16_t> initDone_;
    std::set<std::string> reported_;
    std::size_t budget_ = 0;
    double timeMs_ = 0;
    std::size_t liveAfterCollect_ = 0;
    DisplayObject* hover_ = nullptr;   // the button or clip with button events under the mouse
    DisplayObject* pressed_ = nullptr; // the one the mouse went down on
    bool pressedInside_ = false;
    bool handCursor_ = false;
    bool ticking_ = false;
    bool started_ = false;
    std::uint64_t installed_ = 0;
    bool dirty_ = false;
    int instanceCounter_ = 0;
};

} // namespace standin
