#pragma once

#include <cstdint>
#include <map>
#include <optional>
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
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    Throw = 0x2A,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    Extends = 0x69,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    StoreRegister = 0x87,
    ConstantPool = 0x88,
    SetTarget = 0x8B,
    GotoLabel = 0x8C,
    DefineFunction2 = 0x8E,
    Try = 0x8F,
    With = 0x94,
    Push = 0x96,
    Jump = 0x99,
    GetUrl2 = 0x9A,
    DefineFunction = 0x9B,
    If = 0x9D,
    Call = 0x9E,
    GotoFrame2 = 0x9F,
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
    // Any action without a payload, by its code.
    ActionWriter& Op(ActionCode code) { return Simple(code); }
    ActionWriter& StoreRegister(std::uint8_t index);
    ActionWriter& SetTarget(const std::string& target);
    ActionWriter& GotoFrame2(bool play);
    // DefineFunction: the body follows the action. DefineFunction2 names each parameter's register
    // (0: a named local) and the preload and suppress flags.
    ActionWriter& DefineFunction(const std::string& name, const std::vector<std::string>& parameters,
                                 const ActionWriter& body);
    struct Parameter {
        std::uint8_t reg = 0;
        std::string name;
    };
    ActionWriter& DefineFunction2(const std::string& name, std::uint8_t registers, std::uint16_t flags,
                                  const std::vector<Parameter>& parameters, const ActionWriter& body);
    // with (popped object) { body }
    ActionWriter& With(const ActionWriter& body);
    // try { body } catch (name) { handler } finally { cleanup }; an empty name with catchRegister
    // set catches into that register. Blocks left empty are left out.
    ActionWriter& Try(const ActionWriter& body, const std::string& catchName, const ActionWriter* handler,
                      const ActionWriter* cleanup, std::optional<std::uint8_t> catchRegister = std::nullopt);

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
