/*
 * Keeps the settings as one fixed-size block of bytes and reaches the fields in it by offset and
 * type. ForEachField walks the layout list, and the compile-time checks, the table of names and
 * the places used by the setters all come from that walk, so a change of the layout reaches them
 * together. A record starts out zero, is filled from a stream or a span, and is then changed in
 * place. Writes by name are checked against the table first; the run-time setters have their
 * places fixed while compiling and skip the lookup.
 */
#include "config/engine_settings.h"

#include "base/bytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace vt {

namespace {

// A field's name in parts: base, optional 0-based index, optional member.
struct FieldName {
    std::string_view base;
    // -1 means the field has no index, and an empty member that it is not part of a group.
    // "SetupFonts", 3 and "Name" become "SetupFonts[3].Name" in Table().
    int index = -1;
    std::string_view member;
};

// Calls visit(name, offset, type, width) for every addressable field, in layout order.
template <class Visit> constexpr void ForEachField(Visit&& visit) {
#define VT_VISIT_FIELD(Name, Offset, Type, Width)                                                            \
    visit(FieldName{#Name, -1, {}}, Offset, FieldType::Type, Width);
#define VT_VISIT_ARRAY(Name, Offset, Type, Width, Count)                                                     \
    for (std::size_t i = 0; i < (Count); ++i)                                                                \
        visit(FieldName{#Name, static_cast<int>(i), {}}, (Offset) + i * (Width), FieldType::Type, Width);
// For elements that state their own offset and width, because they need not be equally wide or
// evenly spaced.
#define VT_VISIT_ELEMENT(Name, Index, Offset, Type, Width)                                                   \
    visit(FieldName{#Name, Index, {}}, Offset, FieldType::Type, Width);
// Uses group, count, i and base from the body of VT_VISIT_GROUP, so it can be expanded only there.
// A group of one record gets index -1, which gives "MenuItems.CloseCaption" without brackets.
#define VT_VISIT_MEMBER(Member, Offset, Type, Width)                                                         \
    visit(FieldName{group, count == 1 ? -1 : static_cast<int>(i), #Member}, base + (Offset),                 \
          FieldType::Type, Width);
// Finishes all members of one record before moving on by Stride; this keeps the visits in offset
// order, which LayoutIsSound demands.
#define VT_VISIT_GROUP(Name, Offset, Stride, Count, MEMBERS)                                                 \
    {                                                                                                        \
        constexpr std::string_view group = #Name;                                                            \
        constexpr std::size_t count = (Count);                                                               \
        for (std::size_t i = 0; i < count; ++i) {                                                            \
            const std::size_t base = (Offset) + i * (Stride);                                                \
            MEMBERS(VT_VISIT_MEMBER)                                                                         \
        }                                                                                                    \
    }
    VT_ENGINE_SETTINGS_LAYOUT(VT_VISIT_FIELD, VT_VISIT_ARRAY, VT_VISIT_ELEMENT, VT_VISIT_GROUP)
#undef VT_VISIT_FIELD
#undef VT_VISIT_ARRAY
#undef VT_VISIT_ELEMENT
#undef VT_VISIT_MEMBER
#undef VT_VISIT_GROUP
}

// Text and Bytes would also give 4 here, so callers must rule them out first, as LayoutIsSound
// does.
constexpr std::size_t WidthOfNumber(FieldType type) {
    return type == FieldType::U8 ? 1 : 4;
}

constexpr std::size_t FieldCount() {
    std::size_t n = 0;
    ForEachField([&](FieldName, std::size_t, FieldType, std::size_t) { ++n; });
    return n;
}

// The record's layout rules: fields in ascending order without overlaps, numbers as wide as their
// type, 32-bit values on multiples of 4, everything inside the record.
constexpr bool LayoutIsSound() {
    bool sound = true;
    std::size_t end = 0;
    ForEachField([&](FieldName, std::size_t offset, FieldType type, std::size_t width) {
        // end is where the previous field stopped, so one comparison catches both overlap and
        // wrong order. After a field at 8 of width 4, an offset of 10 fails, while 16 passes and
        // leaves a gap.
        if (offset < end || width == 0 || offset + width > EngineSettings::kSize) sound = false;
        if (type != FieldType::Text && type != FieldType::Bytes) {
            if (width != WidthOfNumber(type)) sound = false;
            if (width == 4 && offset % 4 != 0) sound = false;
        }
        end = offset + width;
    });
    return sound;
}

// The readers and writers use layout offsets without a bounds check of their own; this check keeps
// them inside the record.
static_assert(LayoutIsSound(), "the settings layout has overlapping, misaligned or oversized fields");

constexpr std::size_t kFieldCount = FieldCount();

// Each field's name is a view of the string at the same position in names. The strings must
// therefore stay where they are: a copied table would still point into the original's names.
struct FieldTable {
    std::vector<std::string> names;
    std::vector<SettingsField> fields;
};

const FieldTable& Table() {
    static const FieldTable table = [] {
        FieldTable t;
        // Reserving the full count prevents reallocation while the table grows. A reallocation
        // would move the strings, and views of short ones, whose characters may sit inside the
        // string object, would dangle.
        t.names.reserve(kFieldCount);
        t.fields.reserve(kFieldCount);
        ForEachField([&](FieldName name, std::size_t offset, FieldType type, std::size_t width) {
            std::string text(name.base);
            if (name.index >= 0) text += "[" + std::to_string(name.index) + "]";
            if (!name.member.empty()) text += "." + std::string(name.member);
            t.names.push_back(std::move(text));
            // The view is taken from the stored string, not from the local text, which ends with
            // this call.
            t.fields.push_back({t.names.back(), offset, type, width});
        });
        return t;
    }();
    return table;
}

} // namespace

std::string_view FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::U8:
        return "u8";
    case FieldType::I32:
        return "i32";
    case FieldType::U32:
        return "u32";
    case FieldType::Colour:
        return "colour";
    case FieldType::Text:
        return "text";
    case FieldType::Bytes:
        return "bytes";
    }
    return "?";
}

std::span<const SettingsField> EngineSettingsFields() {
    return Table().fields;
}

// A linear, case-sensitive search. The result points into the static table, so it stays valid
// after the call.
const SettingsField* FindSettingsField(std::string_view name) {
    for (const SettingsField& field : Table().fields)
        if (field.name == name) return &field;
    return nullptr;
}

EngineSettings::EngineSettings() = default;

EngineSettings EngineSettings::FromStream(Stream& item) {
    // Equivalent to padding the item with zeros and copying the first kSize bytes: the record starts
    // out zero and takes as much of the item as there is.
    EngineSettings settings;
    item.Seek(0, SeekOrigin::Begin);
    std::size_t filled = 0;
    while (filled < kSize) {
        // Read may deliver less than asked, so the loop goes on until the record is full or
        // nothing more comes. If an item of 100 bytes arrives in one read, the next returns 0 and
        // the bytes from 100 on stay zero.
        std::size_t n = item.Read(settings.bytes_.data() + filled, kSize - filled);
        if (n == 0) break;
        filled += n;
    }
    return settings;
}

EngineSettings EngineSettings::FromBytes(std::span<const std::uint8_t> bytes) {
    EngineSettings settings;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), settings.bytes_.begin());
    return settings;
}

// The width is unused, but the generated accessors call every reader with an offset and a width,
// so the signatures must match.
std::uint32_t EngineSettings::ReadU32(std::size_t offset, std::size_t) const {
    return LoadU32(bytes_, offset);
}

std::string EngineSettings::ReadText(std::size_t offset, std::size_t width) const {
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + offset);
    // memchr gives null when the text fills its field; the whole width is then the text.
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, width));
    return std::string(begin, end ? end : begin + width);
}

std::int32_t EngineSettings::MenuSwitches(std::size_t i) const {
    // Collected while compiling. An element with an index outside 0..3 would write past the array,
    // which is not allowed in a constant expression and so stops the build.
    static constexpr std::array<std::size_t, 4> kOffsets = [] {
        std::array<std::size_t, 4> offsets{};
        ForEachField([&](FieldName name, std::size_t offset, FieldType, std::size_t) {
            if (name.base == "MenuSwitches") offsets[static_cast<std::size_t>(name.index)] = offset;
        });
        return offsets;
    }();
    return i < kOffsets.size() ? ReadI32(kOffsets[i], 4) : 0;
}

namespace {

struct ByteRange {
    std::size_t offset = 0;
    std::size_t width = 0;
};

// Offset and width are both kept because the ranges differ in length.
constexpr std::array<ByteRange, 4> kJoystickKeyRanges = [] {
    std::array<ByteRange, 4> ranges{};
    ForEachField([&](FieldName name, std::size_t offset, FieldType, std::size_t width) {
        if (name.base == "JoystickKeys") ranges[static_cast<std::size_t>(name.index)] = {offset, width};
    });
    return ranges;
}();

static_assert(kJoystickKeyRanges[0].width + kJoystickKeyRanges[1].width + kJoystickKeyRanges[2].width +
                      kJoystickKeyRanges[3].width ==
                  48,
              "two joysticks with 24 keys each");

} // namespace

// The result is a view into this record, not a copy: it shows later changes and must not outlive
// the record.
std::span<const std::uint8_t> EngineSettings::JoystickKeys(std::size_t i) const {
    if (i >= kJoystickKeyRanges.size()) return {};
    return ReadBytes(kJoystickKeyRanges[i].offset, kJoystickKeyRanges[i].width);
}

std::uint8_t EngineSettings::JoystickKey(std::size_t k) const {
    for (const ByteRange& range : kJoystickKeyRanges) {
        // Takes off the width of each range passed until k falls inside one. With widths 8, 8, 28
        // and 4, k = 20 becomes 12, then 4, which is byte 4 of the third range; k = 48 runs
        // through all four and gives 0.
        if (k < range.width) return bytes_[range.offset + k];
        k -= range.width;
    }
    return 0;
}

namespace {

struct FieldPlace {
    std::size_t offset = 0;
    FieldType type = FieldType::U8;
};

// The place of a single field, found while compiling; a name that is not in the layout does not compile.
constexpr FieldPlace PlaceOf(std::string_view wanted) {
    FieldPlace place;
    bool found = false;
    ForEachField([&](FieldName name, std::size_t offset, FieldType type, std::size_t) {
        // Only fields without index and member match, so an array element or a group member cannot
        // be found by its base name.
        if (name.base == wanted && name.index < 0 && name.member.empty()) {
            place = {offset, type};
            found = true;
        }
    });
    // Reaching a throw makes the constant evaluation fail. This is a compile error only because
    // the setters store the result in a constexpr variable.
    if (!found) throw "no such field";
    return place;
}

} // namespace

// The size of 0 does no harm, as WriteNumber looks only at offset and type. The number of bytes
// written follows the type in the layout, not ValueType.
#define VT_RUN_TIME_SETTER(Name, ValueType)                                                                  \
    void EngineSettings::Set##Name(ValueType value) {                                                        \
        static constexpr FieldPlace place = PlaceOf(#Name);                                                  \
        WriteNumber({#Name, place.offset, place.type, 0}, value);                                            \
    }
VT_RUN_TIME_SETTER(ClickToMove, std::uint8_t)
VT_RUN_TIME_SETTER(MovementMode, std::int32_t)
VT_RUN_TIME_SETTER(OnTopValue, std::int32_t)
VT_RUN_TIME_SETTER(BounceValue, std::int32_t)
VT_RUN_TIME_SETTER(FollowMouseValue, std::int32_t)
VT_RUN_TIME_SETTER(AlwaysAtBottom, std::int32_t)
VT_RUN_TIME_SETTER(FullScreenMode, std::int32_t)
VT_RUN_TIME_SETTER(FullScreenPending, std::int32_t)
#undef VT_RUN_TIME_SETTER

void EngineSettings::WriteNumber(const SettingsField& field, std::int64_t value) {
    // Nothing is checked here: 300 would go into a U8 field as 44. SetByName tests the range
    // before calling. A negative I32 is stored as its 32-bit pattern, which ReadI32 casts back.
    if (field.type == FieldType::U8)
        bytes_[field.offset] = static_cast<std::uint8_t>(value);
    else
        StoreU32(bytes_, field.offset, static_cast<std::uint32_t>(value));
}

void EngineSettings::SetByName(std::string_view name, std::int64_t value) {
    const SettingsField* field = FindSettingsField(name);
    if (!field) throw SettingsError(std::string(name), "unknown field");
    // low stays 0 for the unsigned types, so -1 is accepted by an I32 field only, and 4294967295
    // by U32 and Colour but not by I32.
    std::int64_t low = 0;
    std::int64_t high = 0;
    switch (field->type) {
    case FieldType::U8:
        high = std::numeric_limits<std::uint8_t>::max();
        break;
    case FieldType::I32:
        low = std::numeric_limits<std::int32_t>::min();
        high = std::numeric_limits<std::int32_t>::max();
        break;
    case FieldType::U32:
    case FieldType::Colour:
        high = std::numeric_limits<std::uint32_t>::max();
        break;
    case FieldType::Text:
    case FieldType::Bytes:
        throw SettingsError(std::string(name), "expects a text, not a number");
    }
    // Checked before anything is written, so a refused number leaves the record as it was.
    if (value < low || value > high)
        throw SettingsError(std::string(name), std::to_string(value) + " is out of range for a " +
                                                   std::string(FieldTypeName(field->type)) + " field (" +
                                                   std::to_string(low) + ".." + std::to_string(high) + ")");
    WriteNumber(*field, value);
}

void EngineSettings::SetByName(std::string_view name, std::string_view text) {
    const SettingsField* field = FindSettingsField(name);
    if (!field) throw SettingsError(std::string(name), "unknown field");
    if (field->type != FieldType::Text && field->type != FieldType::Bytes)
        throw SettingsError(std::string(name), "expects a number, not a text");
    // A text exactly as long as the field is accepted. It leaves no room for a NUL, which ReadText
    // allows for.
    if (text.size() > field->size)
        throw SettingsError(std::string(name), "text of " + std::to_string(text.size()) +
                                                   " characters is longer than the field's " +
                                                   std::to_string(field->size));
    auto target = std::span<std::uint8_t>(bytes_).subspan(field->offset, field->size);
    // Clearing the whole field first removes the rest of a longer old text: "ab" written over
    // "hello" would otherwise read back as "abllo".
    std::fill(target.begin(), target.end(), std::uint8_t{0});
    std::memcpy(target.data(), text.data(), text.size());
}

} // namespace vt
