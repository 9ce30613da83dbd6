// The player's timelines: what each frame places and removes, the order scripts and clip events
// run in, and the clips scripts make and remove.
#include "standin/player/core/vm.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace standin {

// What one depth holds after a run of frames: the last placement with the moves after it merged in.
struct DepthState {
    // The last thing the run did to this depth was a removal; moves that come after it are
    // ignored.
    bool removed = false;
    bool cleared = false; // a remove came before the placement
    // Set by Settle once it has made the object, so a second place tag for the same depth in the
    // target frame does not make another.
    bool done = false;
    bool placed = false; // a new object was placed in the run (not only moved)
    // Counted from 1 and compared with an object's placeFrame to tell whether it is the same
    // placement.
    int frame = 0;       // the frame that placed it
    PlaceOp op;
};

namespace {

// Shifts a stored depth down by the offset. Rewind takes depths of 0 and above as not the
// timeline's.
int TimelineDepth(std::uint16_t stored) {
    return static_cast<int>(stored) - kTimelineDepthOffset;
}

} // namespace

// Objects are appended as they are made, so live_ runs from oldest to newest, the order that Tick
// walks backwards.
void Vm::Register(DisplayObject* object) {
    object->serial = ++serial_;
    live_.push_back(object);
    if (live_.size() > limits_.maxDisplayObjects * 2)
        std::erase_if(live_, [](DisplayObject* d) { return d->removed; });
}

void Vm::Queue(Queued q) {
    // A bound on handlers that keep queueing further events; past it the new event is dropped and
    // those already waiting stay.
    if (queue_.size() > 100000) {
        Report("event queue full: events dropped");
        return;
    }
    queue_.push_back(q);
}

// Queues the frame's scripts and nothing else: no object is placed or removed and the clip's
// current frame stays. Frames count from 1, so frame 1 is frames[0].
void Vm::QueueFrame(MovieClip* clip, int frame) {
    if (!clip->timeline || frame < 1 || frame > clip->FrameCount()) return;
    for (const auto& tag : clip->timeline->frames[static_cast<std::size_t>(frame - 1)].tags)
        if (tag.kind == ControlTag::Kind::Action) Queue({Queued::Kind::Frame, clip, nullptr, tag.code});
}

// Runs the scripts at once instead of queueing them, so that what they set up is there before
// EnterFrame places the frame's objects.
void Vm::RunInitActions(MovieClip* clip, int frame) {
    if (!scriptsEnabled || !clip->timeline || frame < 1 || frame > clip->FrameCount()) return;
    const Frame& f = clip->timeline->frames[static_cast<std::size_t>(frame - 1)];
    for (std::size_t i = 0; i < f.initActions.size(); ++i) {
        const std::uint16_t sprite = i < f.initSprites.size() ? f.initSprites[i] : 0;
        // Init actions run once per sprite id, however often a frame is entered. The id is marked
        // before the script runs, so one that throws is not tried again.
        if (!initDone_.insert(sprite).second) continue;
        Activation act = TimelineActivation(root_ ? root_ : clip);
        try {
            Execute(act, f.initActions[i].offset, f.initActions[i].length);
        } catch (const ScriptThrow&) {
        }
    }
}

// Returns the first frame, counted from 1, that carries the label, ignoring case.
std::optional<int> Vm::FindLabel(const MovieClip* clip, std::string_view label) const {
    if (!clip->timeline) return std::nullopt;
    for (std::size_t i = 0; i < clip->timeline->frames.size(); ++i)
        for (const auto& l : clip->timeline->frames[i].labels)
            if (EqualsNoCase(l, label)) return static_cast<int>(i) + 1;
    return std::nullopt;
}

// --- making and removing display objects ---------------------------------------------------------

DisplayObject* Vm::MakeDisplayObject(std::uint16_t character, const Character* def) {
    DisplayObject* object = nullptr;
    // Picks the object type by the kind of definition. def must not be null, because the button
    // test below dereferences it.
    if (const auto* sprite = std::get_if<SpriteDef>(def)) {
        Object* proto = movieClipProto;
        // A sprite exported under a name that has a registered class takes that class's prototype.
        // If several names match, the last one with a prototype wins.
        for (const auto& [exported, id] : movie_->exports)
            if (id == character)
                if (const auto it = registeredClasses.find(exported); it != registeredClasses.end())
                    if (Object* p = Prototype(Value::Obj(it->second))) proto = p;
        auto* clip = Make<MovieClip>(proto);
        // Points into the definition, which must therefore outlive the clip.
        clip->timeline = &sprite->timeline;
        object = clip;
    } else if (std::holds_alternative<ButtonDef>(*def)) {
        auto* button = Make<Button>(buttonProto);
        button->button = &std::get<ButtonDef>(*def);
        object = button;
    } else if (const auto* edit = std::get_if<EditTextDef>(def)) {
        auto* field = Make<TextField>(textFieldProto);
        field->bounds = edit->bounds;
        field->text = MovieText(edit->text);
        field->initialText = field->text;
        field->startsVariable = edit->hasText;
        field->variable = MovieText(edit->variable);
        field->font = edit->font;
        // A font that is absent or is not a FontDef leaves the name, bold and italic at their
        // defaults.
        if (const Character* fontDef = edit->hasFont ? movie_->Find(edit->font) : nullptr)
            if (const auto* font = std::get_if<FontDef>(fontDef)) {
                field->fontName = MovieText(font->name);
                field->bold = font->bold;
                field->italic = font->italic;
            }
        field->height = edit->height;
        field->leading = edit->leading;
        field->textColour = edit->argb;
        field->html = edit->html;
        field->multiline = edit->multiline;
        field->wordWrap = edit->wordWrap;
        field->password = edit->password;
        field->selectable = !edit->noSelect;
        field->border = edit->border;
        // The one border flag turns on both the frame and the background.
        field->background = edit->border;
        field->editable = !edit->readOnly;
        field->embedFonts = edit->useOutlines;
        field->maxChars = edit->maxLength;
        field->align = edit->align;
        object = field;
    } else {
        // Whatever is not a sprite, button or edit text ends up here, without a prototype.
        object = Make<DisplayObject>(nullptr);
        object->kind = ObjectKind::Shape;
    }
    object->characterId = character;
    object->movie = movie_;
    object->def = def;
    return object;
}

// Makes the object, fills in what the tag gives, links it into the parent and only then starts it.
// Null means the tag named no character, the character is not defined, or the stage is full.
DisplayObject* Vm::Instantiate(MovieClip* parent, const PlaceOp& op, int frame) {
    if (!op.character) return nullptr;
    const Character* def = movie_->Find(*op.character);
    if (!def) {
        Report("place of character " + std::to_string(*op.character) + " that was never defined");
        return nullptr;
    }
    if (live_.size() >= limits_.maxDisplayObjects) {
        Report("too many objects on the stage: placement dropped");
        return nullptr;
    }
    DisplayObject* object = MakeDisplayObject(*op.character, def);
    MovieClip* clip = object->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(object) : nullptr;
    object->parent = parent;
    object->depth = TimelineDepth(op.depth);
    object->characterId = *op.character;
    object->movie = movie_;
    object->def = def;
    if (op.matrix) object->SetMatrix(*op.matrix);
    if (op.colour) object->colour = *op.colour;
    // Stored as 0..65535 and kept as a fraction, so 65535 becomes 1.0.
    if (op.ratio) object->ratio = *op.ratio / 65535.0;
    if (op.clipDepth) object->clipDepth = TimelineDepth(*op.clipDepth);
    if (op.visible) object->visible = *op.visible;
    object->blendMode = op.blendMode;
    // A frame above 0 marks the object as the timeline's own. Rewind compares it to decide what
    // stays, and SwapDepths sets it to 0.
    object->placeFrame = frame;
    if (op.name)
        object->name = MovieText(*op.name);
    else if (object->kind != ObjectKind::Shape)
        object->name = "instance" + std::to_string(++instanceCounter_);
    // Clears the depth before the new object takes it. The old one may leave at once or move to a
    // kept depth until its unload handler has run.
    if (auto old = parent->children.find(object->depth); old != parent->children.end())
        RemoveObject(old->second);
    // Linked before any of its scripts run, so a constructor already finds the clip among its
    // parent's children.
    parent->children[object->depth] = object;
    Register(object);
    if (clip) {
        clip->clipActions = op.actions;
        // Queued before the first frame is entered, so these handlers run ahead of that frame's
        // scripts.
        if (clip->clipActions)
            for (const auto& a : *clip->clipActions)
                if (a.events & kEventInitialize)
                    Queue({Queued::Kind::ClipEvent, nullptr, clip, a.code, kEventInitialize});
        // A class registered for the symbol constructs the clip before its first frame.
        if (clip->proto != movieClipProto) {
            // A prototype other than the default means MakeDisplayObject found a registered class.
            // The constructor is called right here, while the initialize handlers above only wait
            // in the queue.
            const Value ctor = Get(Value::Obj(clip->proto), "constructor");
            if (ctor.IsObject()) CallWithHome(ctor, Value::Obj(clip), {}, clip->proto);
        }
        // Places the children, each of which goes through Instantiate in turn, so a nested clip's
        // load event is queued before this clip's own.
        EnterFrame(clip, 1, true);
        DispatchClipEvent(clip, kEventLoad, "onLoad");
    } else if (auto* button = object->kind == ObjectKind::Button ? static_cast<Button*>(object) : nullptr) {
        SetButtonState(button, Button::State::Up);
    } else if (object->kind == ObjectKind::TextField) {
        SetTextFieldVariable(static_cast<TextField*>(object));
    }
    Changed();
    return object;
}

// Takes one of two ways: a clip with an unload handler in it is parked and leaves later through
// its queued event; anything else is detached at once. A clip already unloading is left alone, so
// removing it twice does no more than once.
void Vm::RemoveObject(DisplayObject* object) {
    if (!object || object->removed || object->unloading) return;
    // A clip that has, or holds one that has, an unload handler stays until the handler has run,
    // moved below every depth the timeline and scripts use.
    if (object->kind == ObjectKind::MovieClip && object->parent) {
        auto* clip = static_cast<MovieClip*>(object);
        // Mirrors the depth, so each depth gets a slot of its own: 10 goes to -32779 and -100 to
        // -32669. If the slot is taken, the clip is detached at once instead.
        const int kept = -32769 - clip->depth;
        if (clip->depth >= -kTimelineDepthOffset && !clip->parent->children.contains(kept) &&
            HasUnloadHandler(clip)) {
            MovieClip* parent = clip->parent;
            // Erases the entry only while it is this clip's, since the depth may already hold
            // another object.
            if (const auto it = parent->children.find(clip->depth);
                it != parent->children.end() && it->second == clip)
                parent->children.erase(it);
            clip->depth = kept;
            parent->children[kept] = clip;
            // As the top one, its unload event carries endsUnload, and RunQueued detaches the clip
            // after running it.
            StartUnload(clip, true);
            Changed();
            return;
        }
    }
    Detach(object);
}

// Looks at the clip events from the place tag, then at an onUnload member, then at the child
// clips. One handler at any level is enough.
bool Vm::HasUnloadHandler(MovieClip* clip, int level) {
    if (level > 256) return false; // deeper than any real movie nests its clips
    if (clip->clipActions)
        for (const auto& a : *clip->clipActions)
            if (a.events & kEventUnload) return true;
    // Looked up without running getters: a property made by addProperty counts as a handler.
    int n = 0;
    // The nearest onUnload decides, so one that is no function hides a handler further up. The
    // count ends the walk if the prototypes form a loop.
    for (const Object* o = clip; o && n < 256; o = o->proto, ++n) {
        if (const Property* p = o->properties.Find("onUnload")) {
            if (p->getter || (p->value.IsObject() && p->value.object->kind == ObjectKind::Function))
                return true;
            break;
        }
    }
    for (const auto& [d, child] : clip->children)
        if (child->kind == ObjectKind::MovieClip && !child->removed &&
            HasUnloadHandler(static_cast<MovieClip*>(child), level + 1))
            return true;
    return false;
}

// Children without unload handlers go at once; those with one stay where they are. Their unload
// events run before their parent's; the top one's takes them all away.
void Vm::StartUnload(MovieClip* clip, bool top) {
    // Makes RemoveObject ignore further requests and tells Detach that the unload event has been
    // seen to.
    clip->unloading = true;
    // Works on a copy, because Detach erases the child from the map being walked.
    std::vector<DisplayObject*> children;
    for (const auto& [d, child] : clip->children) children.push_back(child);
    for (DisplayObject* child : children) {
        if (child->removed || child->unloading) continue;
        auto* sub = child->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(child) : nullptr;
        if (sub && HasUnloadHandler(sub)) {
            StartUnload(sub, false);
        } else {
            Detach(child);
        }
    }
    // Built by hand because DispatchClipEvent has no way to set endsUnload.
    Queued q;
    q.kind = Queued::Kind::ClipEvent;
    q.object = clip;
    q.event = kEventUnload;
    q.method = "onUnload";
    q.endsUnload = top;
    Queue(q);
}

// The final removal, for the object and everything below it. The removed flag is set first, so a
// second call does nothing.
void Vm::Detach(DisplayObject* object) {
    if (!object || object->removed) return;
    // Read before the flag is cleared: true means StartUnload already queued the unload event,
    // which must not be queued again.
    const bool unloaded = object->unloading;
    object->removed = true;
    object->unloading = false;
    if (MovieClip* parent = object->parent) {
        // A newer object may hold the depth by now, so the entry goes only if it is still this
        // one's.
        const auto it = parent->children.find(object->depth);
        if (it != parent->children.end() && it->second == object) parent->children.erase(it);
    }
    if (object->kind == ObjectKind::MovieClip) {
        auto* clip = static_cast<MovieClip*>(object);
        // The event runs after the clip is marked removed; RunQueued lets unload through for such
        // objects.
        if (!unloaded) DispatchClipEvent(clip, kEventUnload, "onUnload");
        std::vector<DisplayObject*> children;
        for (const auto& [d, child] : clip->children) children.push_back(child);
        // Each child erases itself from the map here, hence the copy, and the next loop puts them
        // back.
        for (DisplayObject* child : children) Detach(child);
        // Removed clips stay objects; their children stay reachable through them.
        for (DisplayObject* child : children) clip->children[child->depth] = child;
    } else if (object->kind == ObjectKind::Button) {
        auto* button = static_cast<Button*>(object);
        std::vector<DisplayObject*> children;
        for (const auto& [d, child] : button->children) children.push_back(child);
        for (DisplayObject* child : children) Detach(child);
    }
    // Dropped so that the pointer state does not go on referring to an object that has left.
    if (hover_ == object) hover_ = nullptr;
    if (pressed_ == object) pressed_ = nullptr;
    Changed();
}

// Makes and links a clip for a script but runs neither a constructor nor its first frame; for a
// sprite, StartClip does the latter. The depth is taken as it is, with no timeline offset. Without
// a sprite the clip is empty and has no timeline.
MovieClip* Vm::CreateClip(MovieClip* parent, const std::string& name, int depth, std::uint16_t character,
                          const SpriteDef* sprite) {
    if (live_.size() >= limits_.maxDisplayObjects) {
        Report("too many objects on the stage: clip not made");
        return nullptr;
    }
    // Same rule as in MakeDisplayObject: the last exported name with a registered class supplies
    // the prototype.
    Object* proto = movieClipProto;
    if (sprite)
        for (const auto& [exported, id] : movie_->exports)
            if (id == character)
                if (const auto it = registeredClasses.find(exported); it != registeredClasses.end())
                    if (Object* p = Prototype(Value::Obj(it->second))) proto = p;
    MovieClip* clip = Make<MovieClip>(proto);
    clip->parent = parent;
    clip->depth = depth;
    clip->name = name;
    clip->characterId = character;
    clip->movie = movie_;
    clip->timeline = sprite ? &sprite->timeline : nullptr;
    clip->def = sprite ? movie_->Find(character) : nullptr;
    // Marks an empty clip, for which RunQueued skips the onLoad method.
    clip->scriptMade = sprite == nullptr;
    if (auto old = parent->children.find(depth); old != parent->children.end()) RemoveObject(old->second);
    parent->children[depth] = clip;
    Register(clip);
    Changed();
    return clip;
}

// Unlike CreateClip, it returns null without a report when the stage is full.
TextField* Vm::CreateTextField(MovieClip* parent, const std::string& name, int depth,
                               const vt::swf::TwipsRect& rect) {
    if (live_.size() >= limits_.maxDisplayObjects) return nullptr;
    auto* field = Make<TextField>(textFieldProto);
    field->parent = parent;
    field->depth = depth;
    field->name = name;
    field->movie = movie_;
    // The bounds start at 0 and the position goes into the matrix: x from 200 to 1200 becomes
    // bounds of 0..1000 with tx 200.
    field->bounds = {0, rect.xmax - rect.xmin, 0, rect.ymax - rect.ymin};
    field->matrix.tx = rect.xmin;
    field->matrix.ty = rect.ymin;
    if (auto old = parent->children.find(depth); old != parent->children.end()) RemoveObject(old->second);
    parent->children[depth] = field;
    Register(field);
    Changed();
    return field;
}

// Works on clips that have a parent, so not on the root. The copy gets the look and clip events of
// the source but not its children or play position: a sprite starts again at frame 1.
DisplayObject* Vm::Duplicate(DisplayObject* source, const std::string& name, int depth) {
    MovieClip* parent = source->parent;
    if (!parent || source->kind != ObjectKind::MovieClip || source->removed) return nullptr;
    auto* from = static_cast<MovieClip*>(source);
    const SpriteDef* sprite = from->def ? std::get_if<SpriteDef>(from->def) : nullptr;
    MovieClip* clip = CreateClip(parent, name, depth, from->characterId, sprite);
    if (!clip) return nullptr;
    clip->matrix = from->matrix;
    clip->xscale = from->xscale;
    clip->yscale = from->yscale;
    clip->rotation = from->rotation;
    clip->colour = from->colour;
    clip->visible = from->visible;
    clip->clipActions = from->clipActions;
    clip->scriptMade = from->scriptMade;
    // The copy gets a drawing of its own, so drawing on one clip later does not change the other.
    if (from->drawing) clip->drawing = std::make_unique<Drawing>(*from->drawing);
    // A clip without a sprite has no first frame to place, so it is not started and gets no load
    // event.
    if (sprite) StartClip(clip);
    return clip;
}

void Vm::StartClip(MovieClip* clip) {
    // Entering the frame first puts its scripts and its children's events in the queue ahead of
    // this clip's load event.
    PlaceFirstFrame(clip);
    ClipLoaded(clip);
}

void Vm::PlaceFirstFrame(MovieClip* clip) {
    EnterFrame(clip, 1, true);
}

void Vm::ClipLoaded(MovieClip* clip) {
    DispatchClipEvent(clip, kEventLoad, "onLoad");
}

// Trades places with whatever holds the target depth, or just moves there if it is empty.
void Vm::SwapDepths(DisplayObject* object, int depth) {
    MovieClip* parent = object->parent;
    if (!parent || object->removed || depth == object->depth) return;
    const int from = object->depth;
    auto it = parent->children.find(depth);
    DisplayObject* other = it == parent->children.end() ? nullptr : it->second;
    // The old entry goes first. If another object takes it over below, its own entry is then
    // overwritten by this object.
    parent->children.erase(from);
    if (other) {
        other->depth = from;
        parent->children[from] = other;
    }
    object->depth = depth;
    parent->children[depth] = object;
    // A clip moved by a script no longer belongs to the timeline that placed it.
    object->placeFrame = 0;
    // The object that gave way counts as moved by the script too, so Rewind leaves both of them
    // alone.
    if (other) other->placeFrame = 0;
    Changed();
}

// Starting from -1 gives 0 for a clip with no children or only timeline ones, whose depths are
// negative. Children at 3 and 7 give 8.
int Vm::NextHighestDepth(const MovieClip* clip) const {
    int highest = -1;
    for (const auto& [d, child] : clip->children) highest = std::max(highest, d);
    return highest + 1;
}

std::string Vm::TargetPath(const DisplayObject* object) const {
    if (!object) return "";
    std::vector<const DisplayObject*> chain;
    // Collected from the object upwards and written out in reverse, which gives for example
    // _level0.menu.ok. The length limit ends the walk if the holders form a loop.
    for (const DisplayObject* o = object; o && chain.size() < 4096; o = HolderOf(o)) chain.push_back(o);
    const auto* top =
        chain.back()->kind == ObjectKind::MovieClip ? static_cast<const MovieClip*>(chain.back()) : nullptr;
    std::string path = "_level" + std::to_string(top ? top->level : 0);
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) path += "." + (*it)->name;
    return path;
}

// Leaves out the topmost holder, so the root itself is "/" and a clip two levels down is
// "/menu/ok". Null gives "/" as well.
std::string Vm::SlashPath(const DisplayObject* object) const {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = object; o && HolderOf(o) && chain.size() < 4096; o = HolderOf(o))
        chain.push_back(o);
    if (chain.empty()) return "/";
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name;
    return path;
}

// --- timelines -----------------------------------------------------------------------------------

void Vm::ApplyPlace(MovieClip* clip, const PlaceOp& op, int frame) {
    // Used for a single frame step and for the merged moves of a goto. What happens depends on
    // whether the depth is taken and whether the tag is a move.
    const int depth = TimelineDepth(op.depth);
    const auto it = clip->children.find(depth);
    DisplayObject* existing = it == clip->children.end() ? nullptr : it->second;
    if (!existing) {
        // A move of an empty depth changes nothing, even when it names a character.
        if (op.character && !op.move) Instantiate(clip, op, frame);
        return;
    }
    // A placement onto a depth that holds something leaves it there.
    if (!op.move) return;
    // A move changes the object already there; with a character it also changes what a shape shows.
    if (op.character && *op.character != existing->characterId && existing->kind == ObjectKind::Shape) {
        if (const Character* def = movie_->Find(*op.character)) {
            // The id changes along with the definition, because Rewind compares ids to see whether
            // the object is still the same placement.
            existing->def = def;
            existing->characterId = *op.character;
        }
    }
    if (op.matrix) existing->SetMatrix(*op.matrix);
    if (op.colour) existing->colour = *op.colour;
    if (op.ratio) existing->ratio = *op.ratio / 65535.0;
    if (op.clipDepth) existing->clipDepth = TimelineDepth(*op.clipDepth);
    if (op.visible) existing->visible = *op.visible;
    Changed();
}

// Applies one frame's tags on top of what is already there, so it is right only when coming from
// the frame before or starting at 1. Scripts are queued, not run, so the whole frame is placed
// before they see it. Without runScripts only the placements happen.
void Vm::EnterFrame(MovieClip* clip, int frame, bool runScripts) {
    clip->current = frame;
    if (!clip->timeline || frame < 1 || frame > clip->FrameCount()) return;
    // Comes before the tags, so a class that an init action registers is known when its sprite is
    // placed.
    RunInitActions(clip, frame);
    const Frame& f = clip->timeline->frames[static_cast<std::size_t>(frame - 1)];
    for (const auto& tag : f.tags) {
        // A constructor called while placing may have removed this very clip.
        if (clip->removed) return;
        switch (tag.kind) {
        case ControlTag::Kind::Place:
            ApplyPlace(clip, tag.place, frame);
            break;
        case ControlTag::Kind::Remove: {
            const auto it = clip->children.find(TimelineDepth(tag.depth));
            if (it != clip->children.end()) RemoveObject(it->second);
            break;
        }
        case ControlTag::Kind::Action:
            if (runScripts) Queue({Queued::Kind::Frame, clip, nullptr, tag.code});
            break;
        }
    }
}

namespace {

// Lays a later move over an earlier tag: fields it carries replace the old ones and the rest stay.
// The name is the exception, where the first one given is kept.
void Merge(PlaceOp& into, const PlaceOp& move) {
    if (move.character) into.character = move.character;
    if (move.matrix) into.matrix = move.matrix;
    if (move.colour) into.colour = move.colour;
    if (move.ratio) into.ratio = move.ratio;
    if (move.clipDepth) into.clipDepth = move.clipDepth;
    if (move.visible) into.visible = move.visible;
    if (move.name && !into.name) into.name = move.name;
}

// Coalesces the place and remove tags of frames from..to per depth. Depths the run only moves keep
// a move; a depth whose object went and came back holds the new placement.
void Replay(const Timeline& timeline, int from, int to, std::map<int, DepthState>& state) {
    // Keys in state are depths as stored in the tags, without the timeline offset. Nothing is
    // created here; the callers act on the result. When frame 3 removes depth 5, frame 4 places
    // character 9 there and frame 6 moves it, the depth ends with placed and cleared set, frame 4,
    // and an op with character 9 and frame 6's matrix.
    for (int f = from; f <= to; ++f) {
        for (const auto& tag : timeline.frames[static_cast<std::size_t>(f - 1)].tags) {
            if (tag.kind == ControlTag::Kind::Remove) {
                DepthState& s = state[tag.depth];
                // Forgets all that happened at this depth before the removal.
                s = DepthState{};
                s.removed = true;
                continue;
            }
            if (tag.kind != ControlTag::Kind::Place) continue;
            const PlaceOp& op = tag.place;
            DepthState& s = state[op.depth];
            if (op.move && s.placed) {
                Merge(s.op, op);
            } else if (op.move && !s.removed) {
                // With no placement in the run, these moves belong to an object that was there
                // before it. The first is taken whole and later ones are merged in.
                if (!s.op.move) {
                    s.op = op;
                } else {
                    Merge(s.op, op);
                }
                s.op.move = true;
            } else if (op.character && !op.move) {
                // The removal has to outlast the reset below, since it tells GotoFrame that the
                // object now at the depth must make way.
                const bool cleared = s.removed || s.cleared;
                s = DepthState{};
                s.cleared = cleared;
                s.placed = true;
                s.frame = f;
                s.op = op;
                s.op.move = false;
            }
        }
    }
}

} // namespace

// Sets the play state even when the clip is already at the frame. Going back replays from frame 1,
// the next frame is simply entered, and a longer jump merges the frames between so that only the
// target frame's scripts run.
void Vm::GotoFrame(MovieClip* clip, int frame, bool play) {
    if (!clip || clip->removed) return;
    const int frames = clip->FrameCount();
    // The inner max keeps the upper bound at 1 for a clip with no frames, since std::clamp needs
    // the bounds in order.
    frame = std::clamp(frame, 1, std::max(frames, 1));
    clip->playing = play;
    if (frame == clip->current || !clip->timeline) return;
    if (frame < clip->current) {
        Rewind(clip, frame);
        return;
    }
    if (frame == clip->current + 1) {
        EnterFrame(clip, frame, true);
        return;
    }
    std::map<int, DepthState> state;
    // Starts after the current frame, whose result is already on the stage.
    Replay(*clip->timeline, clip->current + 1, frame, state);
    clip->current = frame;
    // Init actions of the frames jumped over still have to run before objects are made; those
    // already done are skipped by RunInitActions.
    if (clip == root_)
        for (int f = 1; f <= frame; ++f) RunInitActions(clip, f);
    std::set<int> create;
    for (auto& [stored, s] : state) {
        const int depth = TimelineDepth(static_cast<std::uint16_t>(stored));
        const auto it = clip->children.find(depth);
        DisplayObject* existing = it == clip->children.end() ? nullptr : it->second;
        if (s.removed) {
            if (existing) RemoveObject(existing);
        } else if (s.placed) {
            if (existing && !s.cleared) continue; // the depth was taken all along
            if (existing) RemoveObject(existing);
            // Only noted here. Settle makes the objects once the loop has done all removals and
            // moves.
            create.insert(stored);
        } else if (existing) {
            // All moves of the run are applied at once, as a single move of the object that was
            // there.
            PlaceOp move = s.op;
            move.move = true;
            ApplyPlace(clip, move, frame);
        }
    }
    Settle(clip, frame, state, create);
}

// Makes the objects a goto left to make, those of earlier frames first, then the target frame's in
// the order of its tags with its scripts among them.
void Vm::Settle(MovieClip* clip, int frame, std::map<int, DepthState>& state, const std::set<int>& create) {
    // The set is sorted, so these are made in order of rising stored depth.
    for (const int stored : create) {
        DepthState& s = state[stored];
        if (s.frame == frame) continue;
        s.op.move = false;
        // Records the frame that really placed the object, not the goto's target, so that a later
        // Rewind recognises it.
        Instantiate(clip, s.op, s.frame);
    }
    for (const auto& tag : clip->timeline->frames[static_cast<std::size_t>(frame - 1)].tags) {
        // Making an object can run a constructor, which may remove the clip.
        if (clip->removed) return;
        if (tag.kind == ControlTag::Kind::Action) {
            Queue({Queued::Kind::Frame, clip, nullptr, tag.code});
        } else if (tag.kind == ControlTag::Kind::Place && create.contains(tag.place.depth)) {
            DepthState& s = state[tag.place.depth];
            if (s.frame != frame || s.done) continue;
            s.done = true;
            s.op.move = false;
            Instantiate(clip, s.op, s.frame);
        }
    }
}

void Vm::Rewind(MovieClip* clip, int frame) {
    // Builds what the timeline alone would show at the frame, starting from nothing, and then
    // compares the children with it.
    std::map<int, DepthState> state;
    Replay(*clip->timeline, 1, frame, state);
    clip->current = frame;
    // Objects the timeline placed and that are not in the frame, or not the same placement, go.
    std::vector<DisplayObject*> gone;
    for (const auto& [depth, child] : clip->children) {
        // Skips what scripts made at depth 0 and up, or moved there or elsewhere with SwapDepths.
        if (depth >= 0 || child->placeFrame == 0) continue;
        const auto it = state.find(depth + kTimelineDepthOffset);
        // The same character is not enough; the same frame must have placed it. If frame 1 places
        // character 7, frame 4 removes it and frame 6 places it again, going from frame 7 back to
        // 2 finds placeFrame 6 against 1 and makes a new object.
        const bool keep = it != state.end() && it->second.placed && it->second.op.character &&
                          *it->second.op.character == child->characterId &&
                          it->second.frame == child->placeFrame;
        if (!keep) gone.push_back(child);
    }
    // Done after the walk, because removing changes the children map.
    for (DisplayObject* child : gone) RemoveObject(child);
    std::set<int> create;
    for (auto& [stored, s] : state) {
        if (!s.placed) continue;
        const int depth = TimelineDepth(static_cast<std::uint16_t>(stored));
        const auto it = clip->children.find(depth);
        if (it != clip->children.end() && it->second->placeFrame == s.frame &&
            it->second->characterId == *s.op.character) {
            DisplayObject* kept = it->second;
            // A kept object goes on as it is, with its own play position; only matrix, colour and
            // ratio return to what the frame gives. The comparison avoids a Changed call when
            // nothing differs.
            if (s.op.matrix && !(kept->matrix == *s.op.matrix)) {
                kept->SetMatrix(*s.op.matrix);
                Changed();
            }
            if (s.op.colour && !(kept->colour == *s.op.colour)) {
                kept->colour = *s.op.colour;
                Changed();
            }
            if (s.op.ratio && kept->ratio != *s.op.ratio / 65535.0) {
                kept->ratio = *s.op.ratio / 65535.0;
                Changed();
            }
            continue;
        }
        if (it != clip->children.end()) continue; // a script's object holds the depth
        create.insert(stored);
    }
    Settle(clip, frame, state, create);
}

// Runs the frame's scripts at once on the clip as it stands, without placing objects or moving the
// clip to that frame. A script that throws does not stop the next one, and false means only that
// there is no such frame.
bool Vm::CallFrame(MovieClip* clip, int frame) {
    if (!clip || !clip->timeline || frame < 1 || frame > clip->FrameCount()) return false;
    for (const auto& tag : clip->timeline->frames[static_cast<std::size_t>(frame - 1)].tags) {
        if (tag.kind != ControlTag::Kind::Action) continue;
        try {
            RunScript(clip, movie_->data, tag.code);
        } catch (const ScriptThrow&) {
        }
    }
    return true;
}

void Vm::RunFrameOf(MovieClip* clip) {
    if (!clip->playing || clip->removed) return;
    const int frames = clip->FrameCount();
    // A clip of one frame has nowhere to go, so its scripts do not run again on each tick.
    if (frames <= 1) return;
    if (clip->current + 1 <= frames) {
        EnterFrame(clip, clip->current + 1, true);
        return;
    }
    // The root stops on its last frame unless rootLoops is set; other clips start over.
    if (clip == root_ && !rootLoops) {
        clip->playing = false;
        return;
    }
    // Looping through Rewind keeps objects that frame 1 placed and that are still there, rather
    // than making them anew.
    Rewind(clip, 1);
}

// --- events and the action queue -----------------------------------------------------------------

void Vm::DispatchClipEvent(DisplayObject* object, std::uint32_t event, const char* method, int key) {
    if (!object) return;
    // The handler runs only when RunPending gets to it, by which time the object may have been
    // removed; RunQueued tests for that.
    Queued q;
    q.kind = Queued::Kind::ClipEvent;
    q.object = object;
    q.event = event;
    q.method = method;
    q.key = key;
    Queue(q);
}

void Vm::RunQueued(const Queued& q) {
    if (q.kind == Queued::Kind::Frame) {
        // A frame script dies with its clip if the clip was removed while the script waited.
        if (!q.clip || q.clip->removed) return;
        RunScript(q.clip, movie_->data, q.code);
        return;
    }
    DisplayObject* object = q.object;
    if (!object) return;
    // A clip kept for its unload handlers leaves once its own has run, even when a script throws.
    struct Leave {
        Vm& vm;
        DisplayObject* object;
        // Runs on each way out below, early returns included, and does nothing unless this event
        // ends an unload.
        ~Leave() {
            if (object) vm.Detach(object);
        }
    } leave{*this, q.endsUnload ? object : nullptr};
    // Unload runs for objects already gone; everything else only for those still there.
    if (object->removed && q.event != kEventUnload) return;
    if (object->kind == ObjectKind::MovieClip) {
        auto* clip = static_cast<MovieClip*>(object);
        if (q.kind == Queued::Kind::Init) {
            RunScript(clip, movie_->data, q.code);
            return;
        }
        // Instantiate queued one event per handler with its code, so the handlers are not searched
        // again here; otherwise each would run once per event.
        if (q.event == kEventInitialize) {
            RunScript(clip, movie_->data, q.code);
            return;
        }
        if (clip->clipActions) {
            for (const auto& a : *clip->clipActions) {
                // The events field is a bit mask, so one handler may serve several events.
                if (!(a.events & q.event)) continue;
                if (q.event == kEventKeyPress && a.keyCode != q.key) continue;
                RunScript(clip, movie_->data, a.code);
            }
        }
        // Clips made empty by a script get no load event.
        if (q.event == kEventLoad && clip->scriptMade) return;
    }
    if (q.method) {
        // Looked up when the event runs, so a handler set while it waited in the queue is found. A
        // member that is not a function is passed over.
        const Value fn = Get(Value::Obj(object), q.method);
        if (fn.IsObject() && fn.object->kind == ObjectKind::Function)
            CallMethod(Value::Obj(object), q.method, {});
    }
}

void Vm::DropQueue() {
    // Clips kept for their unload handlers leave all the same.
    std::vector<DisplayObject*> leaving;
    for (const Queued& q : queue_)
        if (q.endsUnload) leaving.push_back(q.object);
    // Emptied before the clips are detached, since Detach may queue unload events of its own that
    // should remain.
    queue_.clear();
    for (DisplayObject* o : leaving) Detach(o);
}

void Vm::RunPending() {
    // A script can bring about another call; that one returns at once and leaves the events to the
    // loop already running.
    if (running_) return;
    running_ = true;
    struct Reset {
        bool& running;
        // Clears the flag even when an exception other than ScriptThrow leaves the loop; otherwise
        // no event would run again.
        ~Reset() { running = false; }
    } reset{running_};
    int guard = 0;
    while (!queue_.empty()) {
        // Ends a chain of handlers that keep queueing each other, which would not empty the queue.
        if (++guard > 200000) {
            Report("too many events in one frame: the rest dropped");
            DropQueue();
            break;
        }
        // Copied and taken off first, because the script may add to the queue while it runs.
        const Queued q = queue_.front();
        queue_.pop_front();
        try {
            RunQueued(q);
        } catch (const ScriptThrow&) {
            // A throw nobody catches ends the script that threw it and nothing else.
        }
    }
}

void Vm::FireIntervals() {
    // The ids are gathered first and looked up again one by one, since a callback may add or clear
    // intervals.
    std::vector<int> due;
    for (const auto& [id, i] : intervals)
        if (i.next <= timeMs_) due.push_back(id);
    for (const int id : due) {
        auto it = intervals.find(id);
        if (it == intervals.end()) continue;
        // The callback works from a copy, as it may clear its own interval while running.
        Interval copy = it->second;
        // With period 40 and next 100, time 110 gives 140 and keeps the rhythm. At time 300 it
        // gives 261, so the missed beats are not all made up. A period of 0 or less waits for the
        // next millisecond. It is set before the call, so what the callback does to the interval
        // stands.
        it->second.next =
            copy.period > 0 ? std::max(copy.next + copy.period, timeMs_ - copy.period + 1) : timeMs_ + 1;
        if (copy.once) intervals.erase(it);
        try {
            if (copy.method.empty())
                Call(copy.function, Value::Undefined(), copy.args);
            else
                CallMethod(copy.function, copy.method, copy.args);
        } catch (const ScriptThrow&) {
        }
        // Events one callback caused are dealt with before the next callback runs.
        RunPending();
    }
}

// The first call only shows frame 1 and sends the root its load event. Each later one advances the
// time, steps every playing clip, runs the queued events and then fires the intervals.
void Vm::Tick() {
    // Refilled even when the call is nested in a running tick and returns on the next line.
    budget_ = limits_.actionsPerTick;
    if (ticking_) return;
    ticking_ = true;
    struct Reset {
        bool& ticking;
        ~Reset() { ticking = false; }
    } reset{ticking_};
    try {
        if (!started_) {
            started_ = true;
            EnterFrame(root_, 1, true);
            RunPending();
            DispatchClipEvent(root_, kEventLoad, "onLoad");
            RunPending();
        } else {
            timeMs_ += frameInterval;
            std::vector<MovieClip*> order;
            // Newest clips go first. The list is copied out because stepping a clip can add
            // objects to live_, and clips made now wait for the next tick.
            for (auto it = live_.rbegin(); it != live_.rend(); ++it)
                if (!(*it)->removed && (*it)->kind == ObjectKind::MovieClip)
                    order.push_back(static_cast<MovieClip*>(*it));
            for (MovieClip* clip : order) {
                // A clip stepped earlier in this loop may have removed this one.
                if (clip->removed) continue;
                // Queued before the clip steps, so its enter-frame handler runs ahead of the
                // scripts of the frame it enters.
                DispatchClipEvent(clip, kEventEnterFrame, "onEnterFrame");
                RunFrameOf(clip);
            }
            // Queued scripts start only after all clips have stepped, so they see the new frame
            // everywhere.
            RunPending();
            FireIntervals();
        }
    } catch (const ScriptAbort& abort) {
        // An abort ends this tick's scripts altogether, while a throw ends only one. Clips waiting
        // to unload still leave through DropQueue.
        Report(abort.why);
        DropQueue();
    }
    FlushChanges();
    // The threshold grows with the heap: with liveAfterCollect_ at 1000, it collects above 6096
    // objects.
    if (heap_.Count() > liveAfterCollect_ * 2 + 4096) Collect();
    // Counted after any collection. A budget of 0 lasts until the next Tick refills it.
    if (heap_.Count() > limits_.maxObjects) {
        Report("too many objects: scripts stopped");
        budget_ = 0;
    }
}

} // namespace standin
