#pragma once

#include "swf/action_writer.h"
#include "swf/records.h"
#include "swf/shape_writer.h"
#include "swf/tag_codes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::swf {

struct PlaceObject {
    std::uint16_t depth = 1;
    std::optional<std::uint16_t> character;
    std::optional<Matrix> matrix;
    bool move = false;                      // modify what is already at depth
    std::optional<std::uint16_t> clipDepth; // a clipping layer for the depths up to this one
    std::optional<std::string> name;
    std::optional<ColourTransform> colour;
    std::optional<std::uint16_t> ratio;
    std::optional<std::uint8_t> blendMode; // written as a PlaceObject3 when there is one
    // Clip actions: each entry an event mask (version 6 and later layout) and its actions.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> actions;
};

// Builds a whole movie in memory. The header's frame count is the number of ShowFrame tags written
// unless SetFrameCount overrides it. Finish appends End unless End() was called.
class MovieWriter {
public:
    MovieWriter(int version, std::int32_t widthTwips, std::int32_t heightTwips, double frameRate);

    MovieWriter& SetFrameRect(std::int32_t xmin, std::int32_t xmax, std::int32_t ymin, std::int32_t ymax);
    MovieWriter& SetFrameCount(std::uint16_t count);
    MovieWriter& SetFrameRateRaw(std::uint16_t raw); // 8.8 fixed point as stored

    MovieWriter& SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    MovieWriter& ShowFrame();
    MovieWriter& FrameLabel(const std::string& label);
    MovieWriter& DoAction(const ActionWriter& actions);
    MovieWriter& DoAction(const std::vector<std::uint8_t>& actionBytes);
    MovieWriter& DefineShape(std::uint16_t id, const ShapeWriter& shape, int shapeVersion = 1);
    MovieWriter& DefineMorphShape(std::uint16_t id, const ShapeWriter& start, const ShapeWriter& end);
    MovieWriter& PlaceObject2(const PlaceObject& place);
    MovieWriter& Place(std::uint16_t depth, std::uint16_t character, std::int32_t x = 0, std::int32_t y = 0);
    MovieWriter& RemoveObject2(std::uint16_t depth);
    // A DefineBitsLossless2 of 32-bit pixels (0xAARRGGBB, straight alpha; stored premultiplied).
    MovieWriter& DefineBitsLossless(std::uint16_t id, int width, int height,
                                    const std::vector<std::uint32_t>& argb);
    // A DefineSprite holding the frames another writer made (its tags, not its header).
    MovieWriter& DefineSprite(std::uint16_t id, const MovieWriter& frames);
    MovieWriter& ExportAssets(std::uint16_t id, const std::string& name);
    // A DefineButton2: what each state shows, and actions for state changes (the condition bits:
    // 1 idle to over, 2 over to idle, 4 press, 8 release, ...; keys in bits 9 to 15).
    struct ButtonRecord {
        std::uint8_t states = 0x0F; // 1 up, 2 over, 4 down, 8 hit area
        std::uint16_t character = 0;
        std::uint16_t depth = 1;
        Matrix matrix;
    };
    struct ButtonAction {
        std::uint16_t conditions = 0;
        std::vector<std::uint8_t> actions;
    };
    MovieWriter& DefineButton2(std::uint16_t id, const std::vector<ButtonRecord>& records,
                               const std::vector<ButtonAction>& actions);
    // A DefineFont2 that only names a system font: its glyphs have no outlines, only the
    // characters in codes (for DefineText runs to index).
    MovieWriter& DefineDeviceFont(std::uint16_t id, const std::string& name, bool bold = false,
                                  bool italic = false, const std::u16string& codes = {});
    // A DefineEditText.
    struct EditText {
        std::int32_t xmin = 0, xmax = 2000, ymin = 0, ymax = 400; // twips
        std::optional<std::uint16_t> font;
        std::uint16_t height = 240; // twips
        std::optional<Rgba> colour;
        std::string variable;
        std::optional<std::string> text;
        bool wordWrap = false, multiline = false, password = false, readOnly = true, border = false,
             html = false, useOutlines = false;
        std::uint8_t align = 0;   // 0 left, 1 right, 2 centre, 3 justified
        std::int16_t leading = 0; // twips
    };
    MovieWriter& DefineEditText(std::uint16_t id, const EditText& field);
    // A DefineText2: runs of glyphs of one font, each glyph an index into the font and an advance.
    struct TextRun {
        std::uint16_t font = 0;
        std::uint16_t height = 240; // twips
        Rgba colour;
        std::int16_t x = 0, y = 0; // the baseline's start, twips
        std::vector<std::pair<std::uint16_t, std::int16_t>> glyphs;
    };
    MovieWriter& DefineText(std::uint16_t id, const std::vector<TextRun>& runs);
    MovieWriter& End();
    // Any tag; longForm writes the 32-bit length even for short bodies.
    MovieWriter& RawTag(std::uint16_t code, const std::vector<std::uint8_t>& body, bool longForm = false);
    // Bytes appended to the tag stream exactly as given (a tag header that lies, say).
    MovieWriter& RawBytes(const std::vector<std::uint8_t>& bytes);

    // The movie: "FWS", or "CWS" with everything after the 8-byte header deflated.
    std::vector<std::uint8_t> Finish(bool compress = false) const;

private:
    int version_;
    std::int32_t xmin_ = 0, xmax_, ymin_ = 0, ymax_;
    std::uint16_t frameRateRaw_;
    std::optional<std::uint16_t> frameCount_;
    std::uint16_t frames_ = 0;
    bool ended_ = false;
    std::vector<std::uint8_t> tags_;
};

} // namespace vt::swf
