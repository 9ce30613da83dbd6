/*
 * Builds AVM1 bytecode by appending to one byte buffer, with calls chained through the returned
 * reference. Actions with operands pass through WithPayload, which adds the code and a 16-bit
 * length. Branches leave a zero operand and a fixup, which Finish resolves against the recorded
 * label positions in a copy of the buffer. Bodies of functions, with and try are separate writers:
 * they are finished first, without End, and appended right behind the action that states their
 * size.
 */
#include "swf/action_writer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vt::swf {
namespace {

// Low byte first: 0x1234 is stored as 34 12.
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The closing NUL is the only end mark, so text must not contain a NUL itself; a reader would take
// the rest as the next field.
void AppendString(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

} // namespace

// Writes the code byte alone. This suits codes below 0x80; from 0x80 up a reader expects a length
// next, so those belong in WithPayload.
ActionWriter& ActionWriter::Simple(ActionCode code) {
    bytes_.push_back(static_cast<std::uint8_t>(code));
    return *this;
}

ActionWriter& ActionWriter::WithPayload(std::uint8_t code, const std::vector<std::uint8_t>& payload) {
    // Checked before anything is appended, so a throw leaves the buffer unchanged. The length
    // counts the payload only: 3 payload bytes take 6 bytes in the buffer.
    if (payload.size() > 0xFFFF) throw std::length_error("action payload longer than 65535 bytes");
    bytes_.push_back(code);
    AppendU16(bytes_, static_cast<std::uint16_t>(payload.size()));
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    return *this;
}

ActionWriter& ActionWriter::PushString(const std::string& text) {
    // The first payload byte of a Push is the type of the value and tells the reader how to decode
    // what follows. Each Push method here sets its own.
    std::vector<std::uint8_t> payload{0};
    AppendString(payload, text);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), payload);
}

ActionWriter& ActionWriter::PushNumber(double value) {
    // The range test must precede the cast, since converting an out-of-range double to an integer
    // is undefined. Negative zero compares equal to 0 but would lose its sign as an integer, so it
    // goes to PushDouble, as do NaN and the infinities. For example, 5.0 becomes 07 05 00 00 00,
    // while 5.5 and 2147483648.0 are pushed as doubles.
    if (std::isfinite(value) && value == std::floor(value) &&
        value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max() && !(value == 0 && std::signbit(value))) {
        std::vector<std::uint8_t> payload{7};
        AppendU32(payload, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), payload);
    }
    return PushDouble(value);
}

ActionWriter& ActionWriter::PushDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // AVM1 stores the high 32 bits first, each half little-endian.
    std::vector<std::uint8_t> payload{6};
    // 1.0 has the bits 0x3FF0000000000000, so the payload is 06 00 00 F0 3F 00 00 00 00. Swapping
    // the two halves would change the number.
    AppendU32(payload, static_cast<std::uint32_t>(bits >> 32));
    AppendU32(payload, static_cast<std::uint32_t>(bits));
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), payload);
}

ActionWriter& ActionWriter::PushFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<std::uint8_t> payload{1};
    AppendU32(payload, bits);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), payload);
}

ActionWriter& ActionWriter::PushBool(bool value) {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push),
                       {5, static_cast<std::uint8_t>(value ? 1 : 0)});
}

ActionWriter& ActionWriter::PushNull() {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), {2});
}

ActionWriter& ActionWriter::PushUndefined() {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), {3});
}

ActionWriter& ActionWriter::PushRegister(std::uint8_t index) {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), {4, index});
}

ActionWriter& ActionWriter::PushConstant(std::uint16_t index) {
    // Index 255 is written as 08 FF, index 256 as 09 00 01.
    if (index < 256)
        return WithPayload(static_cast<std::uint8_t>(ActionCode::Push),
                           {8, static_cast<std::uint8_t>(index)});
    std::vector<std::uint8_t> payload{9};
    AppendU16(payload, index);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::Push), payload);
}

// A string's position in the list is the index PushConstant refers to, so duplicates are kept and
// order matters. The count and all strings with their NULs share one payload of at most 65535
// bytes.
ActionWriter& ActionWriter::ConstantPool(const std::vector<std::string>& strings) {
    std::vector<std::uint8_t> payload;
    AppendU16(payload, static_cast<std::uint16_t>(strings.size()));
    for (const auto& s : strings) AppendString(payload, s);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::ConstantPool), payload);
}

ActionWriter& ActionWriter::GetUrl(const std::string& url, const std::string& target) {
    std::vector<std::uint8_t> payload;
    AppendString(payload, url);
    AppendString(payload, target);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::GetUrl), payload);
}

ActionWriter& ActionWriter::GetUrl2(std::uint8_t flags) {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::GetUrl2), {flags});
}

ActionWriter& ActionWriter::GotoFrame(std::uint16_t frame) {
    std::vector<std::uint8_t> payload;
    AppendU16(payload, frame);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::GotoFrame), payload);
}

ActionWriter& ActionWriter::GotoLabel(const std::string& label) {
    std::vector<std::uint8_t> payload;
    AppendString(payload, label);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::GotoLabel), payload);
}

ActionWriter& ActionWriter::Branch(ActionCode code, const std::string& label) {
    WithPayload(static_cast<std::uint8_t>(code), {0, 0});
    // The operand is the last thing WithPayload wrote, so it starts 2 bytes before the end. A Jump
    // in an empty writer fills bytes 0 to 4 and its fixup points at 3. The label need not exist
    // yet, which allows forward jumps.
    fixups_.push_back({bytes_.size() - 2, label});
    return *this;
}

ActionWriter& ActionWriter::Jump(const std::string& label) {
    return Branch(ActionCode::Jump, label);
}
ActionWriter& ActionWriter::If(const std::string& label) {
    return Branch(ActionCode::If, label);
}

// Emits nothing; the label marks where the next action will start. Setting a name again moves it
// for earlier jumps too, because names are looked up only in Finish.
ActionWriter& ActionWriter::Label(const std::string& label) {
    labels_[label] = bytes_.size();
    return *this;
}

ActionWriter& ActionWriter::FsCommand(const std::string& command, const std::string& args) {
    return GetUrl("FSCommand:" + command, args);
}

ActionWriter& ActionWriter::SetVariable(const std::string& name, const std::string& value) {
    // The name has to lie below the value on the stack, as the action pops the value first.
    PushString(name);
    PushString(value);
    return SetVariable();
}

ActionWriter& ActionWriter::TraceString(const std::string& text) {
    PushString(text);
    return Trace();
}

ActionWriter& ActionWriter::Raw(std::uint8_t code, const std::vector<std::uint8_t>& payload) {
    // Below 0x80 there is no length field, so the payload argument is ignored.
    if (code >= 0x80) return WithPayload(code, payload);
    bytes_.push_back(code);
    return *this;
}

// Brings no labels or fixups along. A finished body can still be placed anywhere, since its branch
// offsets are relative.
ActionWriter& ActionWriter::Bytes(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<std::uint8_t> ActionWriter::Finish(bool withEnd) const {
    // Patching a copy keeps the writer unchanged, so more actions can be added and Finish called
    // again.
    std::vector<std::uint8_t> out = bytes_;
    for (const auto& fixup : fixups_) {
        auto label = labels_.find(fixup.label);
        if (label == labels_.end()) throw std::logic_error("jump to unknown label " + fixup.label);
        // The offset counts from the end of the branch action, which ends right after its operand.
        const auto from = static_cast<std::int64_t>(fixup.offsetAt + 2);
        // A Jump at the very start back to a label at 0 has its operand at 3 and ends at 5, giving
        // -5, stored as FB FF.
        const std::int64_t delta = static_cast<std::int64_t>(label->second) - from;
        if (delta < -32768 || delta > 32767) throw std::logic_error("jump to " + fixup.label + " is too far");
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(delta));
        out[fixup.offsetAt] = static_cast<std::uint8_t>(value);
        out[fixup.offsetAt + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    // End is never part of bytes_, so a label set after the last action lands on it.
    if (withEnd) out.push_back(0);
    return out;
}

ActionWriter& ActionWriter::StoreRegister(std::uint8_t index) {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::StoreRegister), {index});
}

ActionWriter& ActionWriter::SetTarget(const std::string& target) {
    std::vector<std::uint8_t> payload;
    AppendString(payload, target);
    return WithPayload(static_cast<std::uint8_t>(ActionCode::SetTarget), payload);
}

ActionWriter& ActionWriter::GotoFrame2(bool play) {
    return WithPayload(static_cast<std::uint8_t>(ActionCode::GotoFrame2),
                       {static_cast<std::uint8_t>(play ? 1 : 0)});
}

namespace {

// The enclosing action stores the block's size in 16 bits, which is why the limit applies and no
// End is needed. Only the body's own labels are known here, so a jump to a label of the enclosing
// writer throws.
std::vector<std::uint8_t> BodyBytes(const ActionWriter& body) {
    const auto bytes = body.Finish(false);
    if (bytes.size() > 0xFFFF) throw std::length_error("action block longer than 65535 bytes");
    return bytes;
}

} // namespace

ActionWriter& ActionWriter::DefineFunction(const std::string& name,
                                           const std::vector<std::string>& parameters,
                                           const ActionWriter& body) {
    // Finishing the body first means that a bad jump in it throws before this writer has changed.
    const auto code = BodyBytes(body);
    std::vector<std::uint8_t> payload;
    AppendString(payload, name);
    AppendU16(payload, static_cast<std::uint16_t>(parameters.size()));
    for (const auto& p : parameters) AppendString(payload, p);
    AppendU16(payload, static_cast<std::uint16_t>(code.size()));
    // The action's length leaves out the body, which must follow immediately. A function "f"
    // without parameters and with 10 bytes of code has a payload of 6 bytes ending in 0A 00, then
    // the 10 bytes.
    WithPayload(static_cast<std::uint8_t>(ActionCode::DefineFunction), payload);
    return Bytes(code);
}

ActionWriter& ActionWriter::DefineFunction2(const std::string& name, std::uint8_t registers,
                                            std::uint16_t flags, const std::vector<Parameter>& parameters,
                                            const ActionWriter& body) {
    const auto code = BodyBytes(body);
    std::vector<std::uint8_t> payload;
    AppendString(payload, name);
    AppendU16(payload, static_cast<std::uint16_t>(parameters.size()));
    // The register count and flags sit between the parameter count and the list, and each name is
    // preceded by its register byte.
    payload.push_back(registers);
    AppendU16(payload, flags);
    for (const auto& p : parameters) {
        payload.push_back(p.reg);
        AppendString(payload, p.name);
    }
    AppendU16(payload, static_cast<std::uint16_t>(code.size()));
    WithPayload(static_cast<std::uint8_t>(ActionCode::DefineFunction2), payload);
    return Bytes(code);
}

// The payload is just the body's size. The object comes from the stack, so it has to be pushed
// before this call.
ActionWriter& ActionWriter::With(const ActionWriter& body) {
    const auto code = BodyBytes(body);
    std::vector<std::uint8_t> payload;
    AppendU16(payload, static_cast<std::uint16_t>(code.size()));
    WithPayload(static_cast<std::uint8_t>(ActionCode::With), payload);
    return Bytes(code);
}

ActionWriter& ActionWriter::Try(const ActionWriter& body, const std::string& catchName,
                                const ActionWriter* handler, const ActionWriter* cleanup,
                                std::optional<std::uint8_t> catchRegister) {
    const auto tryCode = BodyBytes(body);
    const auto catchCode = handler ? BodyBytes(*handler) : std::vector<std::uint8_t>{};
    const auto finallyCode = cleanup ? BodyBytes(*cleanup) : std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> payload;
    std::uint8_t flags = 0;
    // The pointers decide, not the contents: a handler without actions still sets its flag, with
    // size 0, while a null one leaves it clear. Handler, cleanup and register together give 0x07.
    if (handler) flags |= 0x01;
    if (cleanup) flags |= 0x02;
    if (catchRegister) flags |= 0x04;
    payload.push_back(flags);
    AppendU16(payload, static_cast<std::uint16_t>(tryCode.size()));
    AppendU16(payload, static_cast<std::uint16_t>(catchCode.size()));
    AppendU16(payload, static_cast<std::uint16_t>(finallyCode.size()));
    // The register flag tells the reader whether one byte or a string comes here. A given register
    // wins over catchName; without one the string is written even if there is no handler, keeping
    // the layout intact.
    if (catchRegister)
        payload.push_back(*catchRegister);
    else
        AppendString(payload, catchName);
    WithPayload(static_cast<std::uint8_t>(ActionCode::Try), payload);
    // The blocks must follow in the order of their sizes above, as those sizes are the only
    // boundaries between them.
    Bytes(tryCode);
    Bytes(catchCode);
    return Bytes(finallyCode);
}

} // namespace vt::swf
