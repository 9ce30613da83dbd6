#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vt::swf {

// Action codes of the AVM1 subset the writer knows by name.
enum class ActionCode : std::uint8_t {
    End = 0x00,
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    Not = 0x12,
    Pop = 0x17,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    StringAdd = 0x21,
    Trace = 0x26,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    ConstantPool = 0x88,
    GotoLabel = 0x8C,
    Push = 0x96,
    Jump = 0x99,
    GetUrl2 = 0x9A,
    If = 0x9D,
};

// GetURL2 flag bits.
inline constexpr std::uint8_t kGetUrl2LoadVariables = 0x01;
inline constexpr std::uint8_t kGetUrl2LoadTarget = 0x02;
inline constexpr std::uint8_t kGetUrl2MethodGet = 0x40;
inline constexpr std::uint8_t kGetUrl2MethodPost = 0x80;

// Builds the action list of one DoAction tag. Jump and If name a label set with Label(); the
// offsets are filled in by Finish(), which also appends the closing End action.
class ActionWriter {
public:
    ActionWriter& PushString(const std::string& text);
    ActionWriter& PushNumber(double value); // an integer push when the value is a 32-bit integer
    ActionWriter& PushDouble(double value);
    ActionWriter& PushFloat(float value);
    ActionWriter& PushBool(bool value);
    ActionWriter& PushNull();
    ActionWriter& PushUndefined();
    ActionWriter& PushRegister(std::uint8_t index);
    ActionWriter& PushConstant(std::uint16_t index); // one-byte form below 256
    ActionWriter& Pop() { return Simple(ActionCode::Pop); }
    ActionWriter& ConstantPool(const std::vector<std::string>& strings);
    ActionWriter& GetVariable() { return Simple(ActionCode::GetVariable); }
    ActionWriter& SetVariable() { return Simple(ActionCode::SetVariable); }
    ActionWriter& GetUrl(const std::string& url, const std::string& target);
    ActionWriter& GetUrl2(std::uint8_t flags);
    ActionWriter& Play() { return Simple(ActionCode::Play); }
    ActionWriter& Stop() { return Simple(ActionCode::Stop); }
    ActionWriter& NextFrame() { return Simple(ActionCode::NextFrame); }
    ActionWriter& PreviousFrame() { return Simple(ActionCode::PreviousFrame); }
    ActionWriter& GotoFrame(std::uint16_t frame);
    ActionWriter& GotoLabel(const std::string& label);
    ActionWriter& Jump(const std::string& label);
    ActionWriter& If(const std::string& label);
    ActionWriter& Label(const std::string& label);
    ActionWriter& Not() { return Simple(ActionCode::Not); }
    ActionWriter& Equals2() { return Simple(ActionCode::Equals2); }
    ActionWriter& Less2() { return Simple(ActionCode::Less2); }
    ActionWriter& Add2() { return Simple(ActionCode::Add2); }
    ActionWriter& StringAdd() { return Simple(ActionCode::StringAdd); }
    ActionWriter& Trace() { return Simple(ActionCode::Trace); }

    // Conveniences built from the actions above.
    ActionWriter& FsCommand(const std::string& command, const std::string& args); // GetURL "FSCommand:..."
    ActionWriter& SetVariable(const std::string& name, const std::string& value);
    ActionWriter& TraceString(const std::string& text);

    // Any action, for tests of unknown or malformed actions. Codes of 0x80 and above get a length.
    ActionWriter& Raw(std::uint8_t code, const std::vector<std::uint8_t>& payload = {});
    // Bytes appended exactly as given.
    ActionWriter& Bytes(const std::vector<std::uint8_t>& bytes);

    // The action bytes with jump offsets resolved, followed by End unless withEnd is false.
    // Throws std::logic_error for a jump to a label that was never set or that lies too far.
    std::vector<std::uint8_t> Finish(bool withEnd = true) const;

private:
    ActionWriter& Simple(ActionCode code);
    ActionWriter& WithPayload(std::uint8_t code, const std::vector<std::uint8_t>& payload);
    ActionWriter& Branch(ActionCode code, const std::string& label);

    struct Fixup {
        std::size_t offsetAt; // where the 16-bit offset goes
        std::string label;
    };
    std::vector<std::uint8_t> bytes_;
    std::map<std::string, std::size_t> labels_;
    std::vector<Fixup> fixups_;
};

} // namespace vt::swf
