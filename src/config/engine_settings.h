#pragma once

// EngineSettings: the fixed-size binary record of the product's settings that travels in the session
// as the item tagged "Ini information". Every field, its offset and its width come from the one list in
// engine_settings_layout.h; the accessors below, the field table and the builder's writes by name are
// all generated from it.
//
// Field names, as the field table and SetByName use them:
//   "Title"                      a single field
//   "Quality[1]"                 element 1 (0-based) of a multi-part field: SetupLabels[0..8],
//                                Quality[0..1], MenuSwitches[0..3], RemovedPlayerMenuIds[0..100],
//                                PrefDefaults[0..8], SetupWindow[0..3], JoystickKeys[0..3]
//   "MenuItems.CloseCaption"     a member of MenuItems
//   "SetupFonts[3].Name"         a member of one of the ten setup fonts
//
// Texts: a text field of width N holds up to N single-byte characters; the readers stop at the first NUL
// and never look past N, so a text that fills its whole field has no NUL and keeps all N characters.
// The menu captions are 127 bytes wide: the byte after each one is left zero as its end.
// JoystickKeys[i] are raw bytes (key characters), read and written at their full width.

#include "base/stream.h"
#include "config/engine_settings_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

enum class FieldType { U8, I32, U32, Colour, Text, Bytes };

// The field's type as the builder prints it: "u8", "i32", "u32", "colour", "text", "bytes".
std::string_view FieldTypeName(FieldType type);

// A write by name that cannot be done. The message names the field; Field() gives it alone.
class SettingsError : public std::runtime_error {
public:
    SettingsError(std::string field, const std::string& problem)
        : std::runtime_error(field + ": " + problem), field_(std::move(field)) {}
    const std::string& Field() const { return field_; }

private:
    std::string field_;
};

// One addressable field of the record. For Text and Bytes, size is the field's width.
struct SettingsField {
    std::string_view name;
    std::size_t offset;
    FieldType type;
    std::size_t size;
};

// Every addressable field, in offset order.
std::span<const SettingsField> EngineSettingsFields();
// The field of that exact name, or nullptr.
const SettingsField* FindSettingsField(std::string_view name);

#define VT_SETTINGS_VALUE_U8 std::uint8_t
#define VT_SETTINGS_VALUE_I32 std::int32_t
#define VT_SETTINGS_VALUE_U32 std::uint32_t
#define VT_SETTINGS_VALUE_Colour std::uint32_t
#define VT_SETTINGS_VALUE_Text std::string
#define VT_SETTINGS_VALUE_Bytes std::span<const std::uint8_t>

class EngineSettings {
public:
    static constexpr std::size_t kSize = 50272;

    EngineSettings(); // all zero

    // The record from a settings item: the item's bytes from its start, padded with zeros up to kSize;
    // bytes past kSize are ignored. An empty item gives an all-zero record.
    static EngineSettings FromStream(Stream& item);
    static EngineSettings FromBytes(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> Bytes() const { return bytes_; }

    // Typed read access, one accessor per field, named as the field.
#define VT_SETTINGS_FIELD_ACCESSOR(Name, Offset, Type, Width)                                                \
    VT_SETTINGS_VALUE_##Type Name() const {                                                                  \
        return Read##Type(Offset, Width);                                                                    \
    }
#define VT_SETTINGS_ARRAY_ACCESSOR(Name, Offset, Type, Width, Count)                                         \
    /* Element i (0-based); a neutral value past the last element. */                                        \
    VT_SETTINGS_VALUE_##Type Name(std::size_t i) const {                                                     \
        return i < (Count) ? Read##Type((Offset) + i * (Width), Width) : VT_SETTINGS_VALUE_##Type{};         \
    }
#define VT_SETTINGS_MEMBER_ACCESSOR(Member, Offset, Type, Width)                                             \
    VT_SETTINGS_VALUE_##Type Member() const {                                                                \
        return settings_ ? settings_->Read##Type(base_ + (Offset), Width) : VT_SETTINGS_VALUE_##Type{};      \
    }
#define VT_SETTINGS_GROUP_ACCESSOR(Name, Offset, Stride, Count, MEMBERS)                                     \
    /* One record of the group: MenuItems().CloseCaption(), SetupFonts(3).Name(). */                         \
    class Name##View {                                                                                       \
    public:                                                                                                  \
        MEMBERS(VT_SETTINGS_MEMBER_ACCESSOR)                                                                 \
    private:                                                                                                 \
        friend class EngineSettings;                                                                         \
        Name##View(const EngineSettings* settings, std::size_t base) : settings_(settings), base_(base) {}   \
        const EngineSettings* settings_;                                                                     \
        std::size_t base_;                                                                                   \
    };                                                                                                       \
    Name##View Name(std::size_t i = 0) const {                                                               \
        return i < (Count) ? Name##View(this, (Offset) + i * (Stride)) : Name##View(nullptr, 0);             \
    }
#define VT_SETTINGS_IGNORE(...)

    VT_ENGINE_SETTINGS_LAYOUT(VT_SETTINGS_FIELD_ACCESSOR, VT_SETTINGS_ARRAY_ACCESSOR, VT_SETTINGS_IGNORE,
                              VT_SETTINGS_GROUP_ACCESSOR)

    // The switches of the built-in menu items Close, Minimize, Maximize/restore and Setup (i = 0..3).
    std::int32_t MenuSwitches(std::size_t i) const;
    // The four ranges of joystick key characters (i = 0..3), 8, 8, 28 and 4 bytes long.
    std::span<const std::uint8_t> JoystickKeys(std::size_t i) const;
    // Key character k (0..47) counted through the four ranges in order; 0 past the end.
    std::uint8_t JoystickKey(std::size_t k) const;

    // The fields the engine changes at run time.
    void SetClickToMove(std::uint8_t value);
    void SetMovementMode(std::int32_t value);
    void SetOnTopValue(std::int32_t value);
    void SetBounceValue(std::int32_t value);
    void SetFollowMouseValue(std::int32_t value);
    void SetAlwaysAtBottom(std::int32_t value);
    void SetFullScreenMode(std::int32_t value);
    void SetFullScreenPending(std::int32_t value);

    // Writes by field name, for the builder. Throws SettingsError naming the field for an unknown name,
    // a number out of range for the field's type, a number given to a text field or a text to a number
    // field, and a text longer than its field. A text shorter than its field is followed by zeros.
    void SetByName(std::string_view name, std::int64_t value);
    void SetByName(std::string_view name, std::string_view text);

private:
    std::uint8_t ReadU8(std::size_t offset, std::size_t) const {
        return bytes_[offset];
    }
    std::int32_t ReadI32(std::size_t offset, std::size_t) const {
        return static_cast<std::int32_t>(ReadU32(offset, 4));
    }
    std::uint32_t ReadU32(std::size_t offset, std::size_t) const;
    std::uint32_t ReadColour(std::size_t offset, std::size_t) const {
        return ReadU32(offset, 4);
    }
    std::string ReadText(std::size_t offset, std::size_t width) const;
    std::span<const std::uint8_t> ReadBytes(std::size_t offset, std::size_t width) const {
        return std::span<const std::uint8_t>(bytes_).subspan(offset, width);
    }
    void WriteNumber(const SettingsField& field, std::int64_t value);

    std::array<std::uint8_t, kSize> bytes_{};
};

} // namespace vt
