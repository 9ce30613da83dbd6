#pragma once

#include "standin/player/core/movie.h"
#include "standin/player/core/object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

class MovieClip;
class Button;

// Depths the timeline places at lie below 0 (the stored depth minus this); scripts use 0 and up.
inline constexpr int kTimelineDepthOffset = 16384;

// Something on the display list: a clip, a button, a text field, or a shape, text or picture.
class DisplayObject : public Object {
public:
    DisplayObject(Object* prototype, ObjectKind objectKind, bool caseInsensitive)
        : Object(prototype, objectKind, caseInsensitive) {}
    DisplayObject(Object* prototype, bool caseInsensitive)
        : Object(prototype, ObjectKind::Shape, caseInsensitive) {}
    void Trace(std::vector<Object*>& out) override;
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;

    // The matrix, with the scale and rotation the scripts see kept apart so that setting one keeps
    // the others exact.
    void SetMatrix(const Matrix& m);
    void ApplyScaleRotation();

    MovieClip* parent = nullptr;
    Button* button = nullptr; // the button whose state shows it, for what lives inside a button
    int depth = 0;
    std::string name;
    std::uint16_t characterId = 0;
    std::shared_ptr<const Movie> movie; // the movie the character comes from
    const Character* def = nullptr;
    Matrix matrix;
    ColourTransform colour;
    double xscale = 100, yscale = 100, rotation = 0;
    bool visible = true;
    int clipDepth = 0;  // a mask for the depths up to this one (0: none)
    double ratio = 0;   // morph ratio 0..1
    int placeFrame = 0; // the timeline frame that made it; 0 when a script did
    bool removed = false;
    bool unloading = false;   // removed, kept at a depth below the timeline's until its unload runs
    std::uint64_t serial = 0; // creation order
    std::uint8_t blendMode = 0;
    DisplayObject* maskedBy = nullptr; // setMask
    bool usedAsMask = false;           // another object's setMask: not drawn itself
};

// A dynamic drawing (the drawing methods of a clip), kept as a shape.
struct Drawing {
    Shape shape;
    int fill = -1, line = -1;
    double penX = 0, penY = 0, startX = 0, startY = 0;
    bool filling = false;
};

class MovieClip final : public DisplayObject {
public:
    MovieClip(Object* prototype, bool caseInsensitive)
        : DisplayObject(prototype, ObjectKind::MovieClip, caseInsensitive) {}
    void Trace(std::vector<Object*>& out) override;
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    void SpecialKeys(Vm& vm, std::vector<std::string>& out) override;

    int FrameCount() const;
    DisplayObject* ChildNamed(Vm& vm, std::string_view name) const;

    const Timeline* timeline = nullptr;
    int current = 0; // 1-based; 0 before the first frame was shown
    bool playing = true;
    std::map<int, DisplayObject*> children;
    std::shared_ptr<const std::vector<ClipAction>> clipActions;
    bool loaded = false;
    bool isRoot = false;
    bool scriptMade = false; // createEmptyMovieClip: no load event
    int level = 0;
    std::unique_ptr<Drawing> drawing;
    bool enabled = true;
    bool hitArea = false;
    DisplayObject* hitAreaObject = nullptr;
};

class Button final : public DisplayObject {
public:
    Button(Object* prototype, bool caseInsensitive)
        : DisplayObject(prototype, ObjectKind::Button, caseInsensitive) {}
    void Trace(std::vector<Object*>& out) override;
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;

    const ButtonDef* button = nullptr;
    enum class State : std::uint8_t { Up, Over, Down } state = State::Up;
    std::map<int, DisplayObject*> children; // what the current state shows
    std::vector<DisplayObject*> hitChildren;
    bool enabled = true;
    bool pressedInside = false;
};

// The font of text fields that name none.
// What holds an object: its clip, or the button whose state shows it.
inline DisplayObject* HolderOf(const DisplayObject* o) {
    if (o->parent) return o->parent;
    return o->button;
}

inline constexpr const char* kDefaultFont = "Times New Roman";

class TextField final : public DisplayObject {
public:
    TextField(Object* prototype, bool caseInsensitive)
        : DisplayObject(prototype, ObjectKind::TextField, caseInsensitive) {}
    void Trace(std::vector<Object*>& out) override;
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;

    vt::swf::TwipsRect bounds;
    std::string text;            // plain text
    std::string initialText;     // what the definition holds: a variable bound later starts with it
    bool startsVariable = false; // placing the field sets its variable when that is not there yet
    std::string variable;        // the timeline variable it shows
    std::uint16_t font = 0;      // the movie's font, 0 for none
    std::string fontName;        // the system font when the movie's has no outlines
    bool bold = false, italic = false;
    double height = 240; // twips
    double leading = 0;  // twips between lines
    std::uint32_t textColour = 0xFF000000;
    bool html = false, multiline = false, wordWrap = false, password = false, selectable = true;
    bool border = false, background = false, embedFonts = false, editable = false, autoSize = false;
    std::uint32_t borderColour = 0xFF000000, backgroundColour = 0xFFFFFFFF;
    int maxChars = 0;
    int align = 0;
    std::string autoSizeMode = "none";
    Object* textFormat = nullptr;
};

} // namespace standin
