#pragma once

#include "standin/player/core/matrix.h"
#include "standin/player/core/runtime.h"
#include "standin/player/core/shape.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace standin {

// Multiplies (in 1/256) and adds colour channels, as a PlaceObject colour transform does.
struct ColourTransform {
    int multR = 256, multG = 256, multB = 256, multA = 256;
    int addR = 0, addG = 0, addB = 0, addA = 0;
    std::uint32_t Apply(std::uint32_t argb) const;
    // this after inner: first inner, then this.
    ColourTransform Then(const ColourTransform& outer) const;
    bool IsIdentity() const { return *this == ColourTransform{}; }
    bool operator==(const ColourTransform&) const = default;
};

struct ByteRange {
    std::size_t offset = 0, length = 0;
};

// Events a clip's own actions (PlaceObject2 and 3) answer, as stored.
enum ClipEvent : std::uint32_t {
    kEventLoad = 1u << 0,
    kEventEnterFrame = 1u << 1,
    kEventUnload = 1u << 2,
    kEventMouseMove = 1u << 3,
    kEventMouseDown = 1u << 4,
    kEventMouseUp = 1u << 5,
    kEventKeyDown = 1u << 6,
    kEventKeyUp = 1u << 7,
    kEventData = 1u << 8,
    kEventInitialize = 1u << 9,
    kEventPress = 1u << 10,
    kEventRelease = 1u << 11,
    kEventReleaseOutside = 1u << 12,
    kEventRollOver = 1u << 13,
    kEventRollOut = 1u << 14,
    kEventDragOver = 1u << 15,
    kEventDragOut = 1u << 16,
    kEventKeyPress = 1u << 17,
    kEventConstruct = 1u << 18,
};

struct ClipAction {
    std::uint32_t events = 0;
    std::uint8_t keyCode = 0; // for kEventKeyPress
    ByteRange code;
};

// A PlaceObject, PlaceObject2 or PlaceObject3.
struct PlaceOp {
    std::uint16_t depth = 0;
    bool move = false;
    std::optional<std::uint16_t> character;
    std::optional<Matrix> matrix;
    std::optional<ColourTransform> colour;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<std::uint16_t> clipDepth;
    std::optional<bool> visible;
    std::uint8_t blendMode = 0;
    std::shared_ptr<const std::vector<ClipAction>> actions;
};

// One tag of a frame that does something when the frame is reached, in the order stored.
struct ControlTag {
    enum class Kind : std::uint8_t { Place, Remove, Action } kind = Kind::Action;
    PlaceOp place;           // Place
    std::uint16_t depth = 0; // Remove
    ByteRange code;          // Action
};

struct Frame {
    std::vector<ControlTag> tags;
    std::vector<ByteRange> initActions; // DoInitAction bodies (after the sprite id)
    std::vector<std::uint16_t> initSprites;
    std::vector<std::string> labels;
};

struct Timeline {
    std::vector<Frame> frames; // at least one
    int declaredFrames = 0;
    int shownFrames = 0; // ShowFrame tags read
};

struct ShapeDef {
    Shape shape;
};

struct MorphDef {
    Shape start, end; // the same styles and edges in the same order
};

struct SpriteDef {
    Timeline timeline;
};

struct ButtonRecord {
    std::uint8_t states = 0; // 1 up, 2 over, 4 down, 8 hit test
    std::uint16_t character = 0;
    std::uint16_t depth = 0;
    Matrix matrix;
    ColourTransform colour;
};

struct ButtonAction {
    std::uint16_t conditions = 0; // DefineButton2's condition bits; DefineButton: release
    ByteRange code;
};

enum ButtonCondition : std::uint16_t {
    kIdleToOverUp = 1 << 0,
    kOverUpToIdle = 1 << 1,
    kOverUpToOverDown = 1 << 2,
    kOverDownToOverUp = 1 << 3,
    kOverDownToOutDown = 1 << 4,
    kOutDownToOverDown = 1 << 5,
    kOutDownToIdle = 1 << 6,
    kIdleToOverDown = 1 << 7,
    kOverDownToIdle = 1 << 8,
};

struct ButtonDef {
    bool trackAsMenu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonAction> actions;
};

struct Glyph {
    Shape shape; // in glyph units: 1024 to the em (20 times that for DefineFont3)
    std::uint16_t code = 0;
    double advance = 0; // in the same units
};

struct FontDef {
    std::string name;
    bool bold = false, italic = false;
    double unitsPerEm = 1024;
    double ascent = 0, descent = 0;
    std::vector<Glyph> glyphs;
    // Some glyph has a shape: fonts that only name a system font have none.
    bool HasOutlines() const {
        for (const auto& g : glyphs)
            if (!g.shape.edges.empty()) return true;
        return false;
    }
};

struct TextRun {
    std::uint16_t font = 0;
    std::uint32_t argb = 0xFF000000;
    double x = 0, y = 0, height = 0;                      // twips
    std::vector<std::pair<std::uint32_t, double>> glyphs; // glyph index, advance in twips
};

struct TextDef {
    vt::swf::TwipsRect bounds;
    Matrix matrix;
    std::vector<TextRun> runs;
};

struct EditTextDef {
    vt::swf::TwipsRect bounds;
    std::uint16_t font = 0;
    bool hasFont = false;
    double height = 240; // twips
    std::uint32_t argb = 0xFF000000;
    bool wordWrap = false, multiline = false, password = false, readOnly = true, autoSize = false;
    bool noSelect = false, border = false, html = false, useOutlines = false;
    int maxLength = 0;
    int align = 0;
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    std::string variable;
    std::string text;
    bool hasText = false;
};

// Premultiplied 0xAARRGGBB pixels, rows top-down.
struct BitmapDef {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

using Character =
    std::variant<ShapeDef, MorphDef, SpriteDef, ButtonDef, EditTextDef, TextDef, FontDef, BitmapDef>;

struct Movie {
    bool compressed = false;
    int version = 0;
    PixelRect frameTwips;
    double frameRate = 0;
    int headerFrameCount = 0;
    std::optional<std::uint32_t> background;         // 0x00RRGGBB
    bool actionScript3 = false;                      // FileAttributes says its scripts are ABC
    std::shared_ptr<std::vector<std::uint8_t>> data; // the movie after its 8-byte header, inflated
    std::map<std::uint16_t, Character> characters;
    std::map<std::string, std::uint16_t> exports; // ExportAssets names, as stored
    Timeline root;

    const Character* Find(std::uint16_t id) const {
        const auto it = characters.find(id);
        return it == characters.end() ? nullptr : &it->second;
    }
};

} // namespace standin
