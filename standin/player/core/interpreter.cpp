// The AVM1 action interpreter: runs one action list (a frame script, a clip event, a function body).
#include "standin/player/core/vm.h"
#include "swf/bit_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace standin {

namespace {

// Action codes as they stand in the byte stream. Codes below 0x80 are a lone byte; from 0x80 up a
// 16-bit payload length follows, and Block relies on that split to find the next action.
enum : std::uint8_t {
    kEnd = 0x00,
    kNextFrame = 0x04,
    kPreviousFrame = 0x05,
    kPlay = 0x06,
    kStop = 0x07,
    kToggleQuality = 0x08,
    kStopSounds = 0x09,
    kAdd = 0x0A,
    kSubtract = 0x0B,
    kMultiply = 0x0C,
    kDivide = 0x0D,
    kEquals = 0x0E,
    kLess = 0x0F,
    kAnd = 0x10,
    kOr = 0x11,
    kNot = 0x12,
    kStringEquals = 0x13,
    kStringLength = 0x14,
    kStringExtract = 0x15,
    kPop = 0x17,
    kToInteger = 0x18,
    kGetVariable = 0x1C,
    kSetVariable = 0x1D,
    kSetTarget2 = 0x20,
    kStringAdd = 0x21,
    kGetProperty = 0x22,
    kSetProperty = 0x23,
    kCloneSprite = 0x24,
    kRemoveSprite = 0x25,
    kTrace = 0x26,
    kStartDrag = 0x27,
    kEndDrag = 0x28,
    kStringLess = 0x29,
    kThrow = 0x2A,
    kCastOp = 0x2B,
    kImplementsOp = 0x2C,
    kRandomNumber = 0x30,
    kMbStringLength = 0x31,
    kCharToAscii = 0x32,
    kAsciiToChar = 0x33,
    kGetTime = 0x34,
    kMbStringExtract = 0x35,
    kMbCharToAscii = 0x36,
    kMbAsciiToChar = 0x37,
    kDelete = 0x3A,
    kDelete2 = 0x3B,
    kDefineLocal = 0x3C,
    kCallFunction = 0x3D,
    kReturn = 0x3E,
    kModulo = 0x3F,
    kNewObject = 0x40,
    kDefineLocal2 = 0x41,
    kInitArray = 0x42,
    kInitObject = 0x43,
    kTypeOf = 0x44,
    kTargetPath = 0x45,
    kEnumerate = 0x46,
    kAdd2 = 0x47,
    kLess2 = 0x48,
    kEquals2 = 0x49,
    kToNumber = 0x4A,
    kToString = 0x4B,
    kPushDuplicate = 0x4C,
    kStackSwap = 0x4D,
    kGetMember = 0x4E,
    kSetMember = 0x4F,
    kIncrement = 0x50,
    kDecrement = 0x51,
    kCallMethod = 0x52,
    kNewMethod = 0x53,
    kInstanceOf = 0x54,
    kEnumerate2 = 0x55,
    kBitAnd = 0x60,
    kBitOr = 0x61,
    kBitXor = 0x62,
    kBitLShift = 0x63,
    kBitRShift = 0x64,
    kBitURShift = 0x65,
    kStrictEquals = 0x66,
    kGreater = 0x67,
    kStringGreater = 0x68,
    kExtends = 0x69,
    kGotoFrame = 0x81,
    kGetUrl = 0x83,
    kStoreRegister = 0x87,
    kConstantPool = 0x88,
    kWaitForFrame = 0x8A,
    kSetTarget = 0x8B,
    kGotoLabel = 0x8C,
    kWaitForFrame2 = 0x8D,
    kDefineFunction2 = 0x8E,
    kTry = 0x8F,
    kWith = 0x94,
    kPush = 0x96,
    kJump = 0x99,
    kGetUrl2 = 0x9A,
    kDefineFunction = 0x9B,
    kIf = 0x9D,
    kCall = 0x9E,
    kGotoFrame2 = 0x9F,
};

// Two upper-case digits for reports: 0x9D gives "9D".
std::string Hex(std::uint8_t code) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[code >> 4], digits[code & 15]};
}

// Stack values above this are dropped.
constexpr std::size_t kMaxStackDepth = 100000;
// Elements one InitArray or InitObject may make, and values one action may pop for arguments.
constexpr std::size_t kMaxArguments = 1u << 16;

// Indexed by the number GetProperty and SetProperty take from the stack, so the order is fixed: 0
// is _x, 13 is _name and 21 is _ymouse. The bounds checks use the array's size.
const char* const kPropertyNames[] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "_quality",      "_xmouse",
    "_ymouse"};

} // namespace

// Runs one action list for one activation. The operand stack and the return value live here and
// end with the run, while registers, scope, target and constants belong to the activation. Block
// steps through the bytes, Execute performs one action, and nested bodies of with and try go back
// through Block, sharing the same stack.
class Interpreter {
public:
    Interpreter(Vm& vm, Activation& act) : vm_(vm), act_(act), code_(*act.bytes) {}

    // Runs the bytes from begin up to end. A jump that still has no home at this level is reported
    // and ends the run; without a Return action the result is undefined.
    Value Run(std::size_t begin, std::size_t end) {
        const Exit exit = Block(begin, end);
        if (exit.kind == Exit::Kind::Jump) vm_.Report("branch out of its action list");
        return returned_;
    }

private:
    // How a block ended: it ran out, it returned, or it branched to a position outside its own
    // range. Target means something for Jump alone and is a position in the whole byte array.
    struct Exit {
        enum class Kind { End, Return, Jump } kind = Kind::End;
        std::size_t target = 0;
    };

    // --- the stack -------------------------------------------------------------------------------
    Value Pop() {
        // An empty stack yields undefined, so actions can pop without checking first.
        if (stack_.empty()) return Value::Undefined();
        Value v = std::move(stack_.back());
        stack_.pop_back();
        return v;
    }
    void Push(Value v) {
        if (stack_.size() >= kMaxStackDepth) {
            vm_.Report("stack overflow: value dropped");
            return;
        }
        // The limit is applied here so that it holds for strings from whichever action pushes
        // them.
        if (v.IsString() && v.text.size() > kMaxStringBytes) {
            vm_.Report("string cut to " + std::to_string(kMaxStringBytes) + " bytes");
            v.text.resize(kMaxStringBytes);
        }
        stack_.push_back(std::move(v));
    }
    void PushBool(bool on) {
        // Movies before version 5 have no booleans: comparisons give 1 and 0.
        Push(vm_.Version() >= 5 ? Value::Bool(on) : Value::Number(on ? 1 : 0));
    }
    std::string PopText() { return vm_.ToText(Pop()); }
    double PopNumber() { return vm_.ToNumber(Pop()); }
    std::size_t PopCount() {
        const double n = PopNumber();
        // Written so that NaN also gives 0. A count of -3 gives 0, 2.7 gives 2, and a huge one is
        // held to 65536.
        if (!(n > 0)) return 0;
        return static_cast<std::size_t>(std::min<double>(n, kMaxArguments));
    }
    // The top of the stack becomes the first argument. Missing values become undefined, so the
    // result has exactly n elements.
    std::vector<Value> PopArgs(std::size_t n) {
        std::vector<Value> args;
        // Reserves by what the stack holds, so a large count on a nearly empty stack does not ask
        // for all its memory up front.
        args.reserve(std::min(n, stack_.size() + 1));
        for (std::size_t i = 0; i < n; ++i) args.push_back(Pop());
        return args;
    }

    // Numbers for the arithmetic of version 4 movies: text counts as the number it starts with, or
    // 0 when it starts with none.
    double Number4(const Value& v) {
        if (vm_.Version() >= 5) return vm_.ToNumber(v);
        if (v.IsString()) {
            const double n = LeadingNumber(v.text);
            return std::isnan(n) ? 0 : n;
        }
        const double n = vm_.ToNumber(v);
        return std::isnan(n) ? 0 : n;
    }
    // Truth: version 4 movies test the number a value converts to.
    bool Truth(const Value& v) {
        if (vm_.Version() >= 5) return ToBoolean(v, vm_.Version());
        return Number4(v) != 0;
    }

    // An activation without registers of its own uses the four global ones; otherwise its own are
    // used. An index outside the range gets a shared scratch value, reset on each such use, so
    // reads give undefined and writes are lost. Do not hold the reference across another call.
    Value& Register(std::size_t index) {
        static Value none;
        if (act_.registers.empty()) {
            if (index < 4) return vm_.globalRegisters[index];
        } else if (index < act_.registers.size()) {
            return act_.registers[index];
        }
        none = Value::Undefined();
        return none;
    }

    // Reads a zero-terminated string from an action's payload and puts it through the movie's text
    // conversion.
    std::string String(vt::swf::BitReader& in) { return vm_.MovieText(in.String()); }

    // --- running ---------------------------------------------------------------------------------
    Exit Block(std::size_t begin, std::size_t end) {
        std::size_t pc = begin;
        for (;;) {
            if (pc >= end) return {};
            // Charged before every action, so that a loop of nothing but branches uses up the
            // budget too.
            vm_.Spend(1);
            const std::uint8_t code = code_[pc++];
            if (code == kEnd) return {};
            std::size_t length = 0;
            if (code >= 0x80) {
                if (end - pc < 2) {
                    vm_.Report("action list cut short");
                    return {};
                }
                // The length is little-endian: bytes 05 01 give 0x0105, or 261. It is checked
                // against what remains before pc moves on.
                length = code_[pc] | code_[pc + 1] << 8;
                pc += 2;
                if (length > end - pc) {
                    vm_.Report("action 0x" + Hex(code) + " runs past the end of its list");
                    return {};
                }
            }
            const std::size_t at = pc;
            pc += length;
            Exit exit;
            // Starts as the action that follows; branches, function definitions, with and try
            // change it to continue elsewhere.
            std::size_t next = pc;
            if (!Execute(code, at, length, next, end, exit)) return exit;
            // A target equal to end is still inside and simply finishes the block. Anything beyond
            // goes to the caller as a jump, since an enclosing block may contain it.
            if (next < begin || next > end) return {Exit::Kind::Jump, next};
            pc = next;
        }
    }

    // Runs a nested block and continues after it, or leaves when it returned or jumped out.
    bool Nested(std::size_t begin, std::size_t end, std::size_t outerEnd, std::size_t& next, Exit& exit) {
        const Exit inner = Block(begin, end);
        if (inner.kind == Exit::Kind::Return) {
            exit = inner;
            return false;
        }
        if (inner.kind == Exit::Kind::Jump) {
            if (inner.target > outerEnd) {
                exit = inner;
                return false;
            }
            next = inner.target;
            return true;
        }
        next = end;
        return true;
    }

    // Executes one action; false when the block ends (exit says how). next is where to go on.
    bool Execute(std::uint8_t code, std::size_t at, std::size_t length, std::size_t& next, std::size_t end,
                 Exit& exit) {
        // Limited to this action's own data, so a reader that runs over stops here and does not
        // take in the next action's bytes.
        const std::span<const std::uint8_t> payload(code_.data() + at, length);
        Vm& vm = vm_;
        switch (code) {
        case kNextFrame:
            // Frame actions do nothing when the activation has no target clip.
            if (act_.target) vm.GotoFrame(act_.target, act_.target->current + 1, false);
            break;
        case kPreviousFrame:
            if (act_.target) vm.GotoFrame(act_.target, act_.target->current - 1, false);
            break;
        case kPlay:
            if (act_.target) act_.target->playing = true;
            break;
        case kStop:
            if (act_.target) act_.target->playing = false;
            break;
        case kToggleQuality:
        case kStopSounds:
            break;
        case kAdd: {
            // The right operand is on top, so it is popped in a statement of its own. With two
            // pops in one expression C++ would not fix which came first, and subtraction or
            // comparison could come out reversed.
            const double b = Number4(Pop());
            Push(Value::Number(Number4(Pop()) + b));
            break;
        }
        case kSubtract: {
            // For 10 - 4 the stack holds 10 with 4 on top: b is 4 and the push is 6.
            const double b = Number4(Pop());
            Push(Value::Number(Number4(Pop()) - b));
            break;
        }
        case kMultiply: {
            const double b = Number4(Pop());
            Push(Value::Number(Number4(Pop()) * b));
            break;
        }
        case kDivide: {
            const double b = Number4(Pop());
            const double a = Number4(Pop());
            // Version 4 movies get this text as the result of dividing by zero. Later ones get the
            // floating-point result: 1 / 0 is infinity and 0 / 0 is NaN.
            if (b == 0 && vm.Version() < 5)
                Push(Value::String("#ERROR#"));
            else
                Push(Value::Number(a / b));
            break;
        }
        case kEquals: {
            const double b = Number4(Pop());
            PushBool(Number4(Pop()) == b);
            break;
        }
        case kLess: {
            const double b = Number4(Pop());
            PushBool(Number4(Pop()) < b);
            break;
        }
        case kAnd: {
            const bool b = Truth(Pop());
            // Both values are popped whatever the first one is, because b is read before the && is
            // evaluated.
            PushBool(Truth(Pop()) && b);
            break;
        }
        case kOr: {
            const bool b = Truth(Pop());
            PushBool(Truth(Pop()) || b);
            break;
        }
        case kNot:
            PushBool(!Truth(Pop()));
            break;
        case kStringEquals: {
            const std::string b = PopText();
            PushBool(PopText() == b);
            break;
        }
        case kStringLess: {
            const std::string b = PopText();
            // Compares the strings byte by byte, so upper-case letters sort before lower-case
            // ones: "Z" is less than "a".
            PushBool(PopText() < b);
            break;
        }
        case kStringGreater: {
            const std::string b = PopText();
            PushBool(PopText() > b);
            break;
        }
        case kStringLength:
            // Before version 6 strings are bytes; later ones count UTF-16 units.
            if (vm.Version() >= 6) {
                Push(Value::Number(static_cast<double>(Utf16Length(PopText()))));
            } else {
                Push(Value::Number(static_cast<double>(PopText().size())));
            }
            break;
        case kMbStringLength:
            // Counts code points: a character outside the basic plane is 1 here and 2 in UTF-16
            // units.
            Push(Value::Number(static_cast<double>(CodePointCount(PopText()))));
            break;
        case kStringExtract:
        case kMbStringExtract: {
            const double count = PopNumber();
            const double index = PopNumber();
            const std::u16string s = Utf8ToUtf16(PopText());
            // 1-based index; a count below 0 takes the rest.
            double from = std::isnan(index) ? 0 : std::trunc(index) - 1;
            // An index of 0 or below is treated as 1. For "hello", index 2 and count 3 take from
            // offset 1 and give "ell"; count -1 becomes 5, is held to the 4 units left and gives
            // "ello".
            if (from < 0) from = 0;
            double n = std::isnan(count) ? 0 : std::trunc(count);
            if (n < 0) n = static_cast<double>(s.size());
            // Tested before the conversion to size_t, so a start past the end gives an empty
            // string and a huge number is not cast.
            if (from >= static_cast<double>(s.size())) {
                Push(Value::String(""));
            } else {
                const std::size_t f = static_cast<std::size_t>(from);
                const std::size_t c =
                    static_cast<std::size_t>(std::min<double>(n, static_cast<double>(s.size() - f)));
                Push(Value::String(Utf16ToUtf8(s.substr(f, c))));
            }
            break;
        }
        case kStringAdd: {
            const std::string b = PopText();
            std::string a = PopText();
            if (a.size() + b.size() > kMaxStringBytes) {
                vm.Report("string cut to " + std::to_string(kMaxStringBytes) + " bytes");
                // The left part is kept first and the right part fills whatever room is left.
                a.resize(std::min(a.size(), kMaxStringBytes));
                a += b.substr(0, kMaxStringBytes - a.size());
            } else {
                a += b;
            }
            // Long results cost extra budget, 1 for each full 1024 bytes, so a loop that keeps
            // doubling a string pays for the copying. A result of 3000 bytes costs 2 more.
            vm.Spend(a.size() / 1024);
            Push(Value::String(std::move(a)));
            break;
        }
        case kPop:
            Pop();
            break;
        case kToInteger:
            Push(Value::Number(ToInteger(PopNumber())));
            break;
        case kCharToAscii: {
            const std::string s = PopText();
            if (s.empty()) {
                Push(Value::Number(0));
            } else if (vm.Version() >= 6) {
                const std::u16string u = Utf8ToUtf16(s);
                // Gives the first UTF-16 unit, so a character outside the basic plane yields its
                // high surrogate.
                Push(Value::Number(u.empty() ? 0 : u[0]));
            } else {
                Push(Value::Number(static_cast<unsigned char>(s[0])));
            }
            break;
        }
        case kMbCharToAscii: {
            const std::u16string u = Utf8ToUtf16(PopText());
            Push(Value::Number(u.empty() ? 0 : u[0]));
            break;
        }
        case kAsciiToChar:
        case kMbAsciiToChar: {
            // Reduced to 16 bits: 65601 becomes 65 and gives "A". Zero gives an empty string, not
            // a string holding a NUL.
            const std::uint32_t c = ToUint32(PopNumber()) & 0xFFFF;
            if (c == 0) {
                Push(Value::String(""));
            } else if (code == kAsciiToChar && vm.Version() < 6 && c < 256) {
                // Before version 6 a code below 256 is a byte in the movie's own encoding and is
                // converted as such. The multibyte action takes the same number as a UTF-16 unit.
                Push(Value::String(vm.MovieText(std::string(1, static_cast<char>(c)))));
            } else {
                Push(Value::String(Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c)))));
            }
            break;
        }
        case kGetVariable: {
            const std::string name = PopText();
            Push(vm.GetVariable(act_, name));
            break;
        }
        case kSetVariable: {
            Value value = Pop();
            // The value is on top and the name beneath it.
            vm.SetVariable(act_, PopText(), value);
            break;
        }
        case kSetTarget: {
            vt::swf::BitReader in(payload);
            SetTarget(String(in));
            break;
        }
        case kSetTarget2: {
            const Value target = Pop();
            // A clip on the stack is used directly, so it need not be found again through its
            // path.
            if (target.IsObject() && target.object->kind == ObjectKind::MovieClip)
                SetTargetClip(static_cast<MovieClip*>(target.object));
            else
                SetTarget(vm.ToText(target));
            break;
        }
        case kGetProperty: {
            const double index = PopNumber();
            const std::string target = PopText();
            DisplayObject* o = target.empty() ? act_.target : vm.ResolveTarget(act_, target);
            // NaN and negative indices end up as -1, and large ones at most 1000. Both fail the
            // table check below.
            const int i = std::isnan(index) ? -1 : ClampToInt(index, -1, 1000);
            if (!o || i < 0 || i >= static_cast<int>(std::size(kPropertyNames))) {
                Push(Value::Undefined());
                break;
            }
            Value v;
            if (!o->GetSpecial(vm, kPropertyNames[i], v)) v = Value::Undefined();
            Push(v);
            break;
        }
        case kSetProperty: {
            Value value = Pop();
            const double index = PopNumber();
            const std::string target = PopText();
            DisplayObject* o = target.empty() ? act_.target : vm.ResolveTarget(act_, target);
            const int i = std::isnan(index) ? -1 : ClampToInt(index, -1, 1000);
            // With an unknown target or index the value is dropped, but its three operands have
            // been popped, so the stack stays in step.
            if (o && i >= 0 && i < static_cast<int>(std::size(kPropertyNames)))
                o->SetSpecial(vm, kPropertyNames[i], value);
            break;
        }
        case kCloneSprite: {
            const double depth = PopNumber();
            const std::string name = PopText();
            const std::string source = PopText();
            DisplayObject* o = vm.ResolveTarget(act_, source);
            if (o) vm.Duplicate(o, name, ClampToInt(depth));
            break;
        }
        case kRemoveSprite: {
            const Value target = Pop();
            DisplayObject* o = target.IsObject() && target.object->kind == ObjectKind::MovieClip
                                   ? static_cast<DisplayObject*>(target.object)
                                   : vm.ResolveTarget(act_, vm.ToText(target));
            // Depth 0 and up belongs to scripts. Objects the timeline placed lie below 0 and are
            // left alone.
            if (o && o->depth >= 0) vm.RemoveObject(o);
            break;
        }
        case kTrace: {
            const Value v = Pop();
            vm.Host().Trace(v.IsUndefined() ? "undefined" : vm.ToText(v));
            break;
        }
        case kStartDrag: {
            Pop(); // target
            Pop(); // lock centre
            // The constraint flag decides whether four more values, the rectangle, are on the
            // stack. They have to be popped although no drag takes place, or later actions would
            // read them as their own operands.
            if (ToBoolean(Pop(), vm.Version())) {
                Pop();
                Pop();
                Pop();
                Pop();
            }
            vm.Report("startDrag does nothing in the stand-in");
            break;
        }
        case kEndDrag:
            break;
        case kThrow:
            // Leaves through C++ unwinding. Try catches it in this list; with no try around it, it
            // goes out of Run to the caller.
            throw ScriptThrow{Pop()};
        case kCastOp: {
            const Value object = Pop();
            const Value ctor = Pop();
            // A failed cast gives null, not an error.
            Push(ctor.IsObject() && vm.InstanceOf(object, ctor.object) ? object : Value::Null());
            break;
        }
        case kImplementsOp: {
            const Value ctor = Pop();
            const std::size_t n = PopCount();
            std::vector<Value> interfaces = PopArgs(n);
            if (ctor.IsObject())
                for (const Value& i : interfaces)
                    if (i.IsObject()) ctor.object->interfaces.push_back(i.object);
            break;
        }
        case kRandomNumber: {
            const double max = PopNumber();
            // The state advances by xorshift, so the sequence depends on the starting state alone.
            // A state of 0 would stay 0.
            vm.randomState ^= vm.randomState << 13;
            vm.randomState ^= vm.randomState >> 7;
            vm.randomState ^= vm.randomState << 17;
            const double m = std::isnan(max) || max < 1 ? 1 : std::trunc(max);
            // The fraction lies in 0 up to but not including 1, so a maximum of 3 gives 0, 1 or 2.
            // A maximum below 1, or NaN, counts as 1 and gives 0.
            Push(Value::Number(
                std::floor(static_cast<double>(vm.randomState % 1000000007ULL) / 1000000007.0 * m)));
            break;
        }
        case kGetTime:
            Push(Value::Number(std::floor(vm.TimeMs())));
            break;
        case kDelete: {
            const std::string name = PopText();
            const Value object = Pop();
            PushBool(object.IsObject() && vm.Delete(object.object, name));
            break;
        }
        case kDelete2: {
            const std::string name = PopText();
            bool done = false;
            for (auto it = act_.scope.rbegin(); it != act_.scope.rend(); ++it) {
                // Searches from the innermost scope outwards and stops at the first object that
                // has the name itself. If that delete fails, outer objects with the same name are
                // not tried.
                if ((*it)->properties.Find(name)) {
                    done = vm.Delete(*it, name);
                    break;
                }
            }
            PushBool(done);
            break;
        }
        case kDefineLocal: {
            Value value = Pop();
            DefineLocal(PopText(), value);
            break;
        }
        case kDefineLocal2: {
            const std::string name = PopText();
            Object* where = act_.locals ? act_.locals : act_.target;
            // Declaring a name that already exists keeps its value. A new one is added without a
            // value being assigned.
            if (where && !where->properties.Find(name)) where->properties.FindOrAdd(name);
            break;
        }
        case kCallFunction: {
            const std::string name = PopText();
            const std::size_t n = PopCount();
            std::vector<Value> args = PopArgs(n);
            Push(CallNamed(name, args));
            break;
        }
        case kReturn:
            returned_ = Pop();
            exit = {Exit::Kind::Return, 0};
            return false;
        case kModulo: {
            const double b = PopNumber();
            const double a = PopNumber();
            // The result takes the sign of the dividend: -7 modulo 3 is -1. A divisor of 0 gives
            // NaN.
            Push(Value::Number(std::fmod(a, b)));
            break;
        }
        case kNewObject: {
            const std::string name = PopText();
            const std::size_t n = PopCount();
            std::vector<Value> args = PopArgs(n);
            // Looked up after the arguments are popped, so an unknown constructor still leaves the
            // stack in step and pushes undefined.
            const Value ctor = vm.GetVariable(act_, name);
            if (!ctor.IsObject()) {
                Push(Value::Undefined());
                break;
            }
            Push(vm.Construct(ctor, args));
            break;
        }
        case kNewMethod: {
            const Value nameValue = Pop();
            const Value object = Pop();
            const std::size_t n = PopCount();
            std::vector<Value> args = PopArgs(n);
            const std::string name = nameValue.IsUndefined() ? std::string() : vm.ToText(nameValue);
            // With no name the object itself is the constructor; otherwise the constructor is that
            // member of it.
            const Value ctor = name.empty() ? object : vm.Get(object, name);
            Push(ctor.IsObject() ? vm.Construct(ctor, args) : Value::Undefined());
            break;
        }
        case kInitArray: {
            const std::size_t n = PopCount();
            // PopArgs takes the top value first, so the top of the stack becomes element 0.
            Push(Value::Obj(vm.NewArray(PopArgs(n))));
            break;
        }
        case kInitObject: {
            const std::size_t n = PopCount();
            Object* o = vm.NewObject();
            for (std::size_t i = 0; i < n; ++i) {
                Value value = Pop();
                // Pairs come off value first, then name. If a name occurs twice, the pair deeper
                // in the stack is set last.
                const std::string name = PopText();
                vm.SetOn(o, name, value);
            }
            Push(Value::Obj(o));
            break;
        }
        case kTypeOf:
            Push(Value::String(vm.TypeOf(Pop())));
            break;
        case kTargetPath: {
            const Value v = Pop();
            // Clips, buttons and text fields have a path; other values give undefined.
            if (v.IsObject() &&
                (v.object->kind == ObjectKind::MovieClip || v.object->kind == ObjectKind::Button ||
                 v.object->kind == ObjectKind::TextField))
                Push(Value::String(vm.TargetPath(static_cast<DisplayObject*>(v.object))));
            else
                Push(Value::Undefined());
            break;
        }
        case kEnumerate: {
            const std::string name = PopText();
            const Value object = vm.GetVariable(act_, name);
            PushKeys(object);
            break;
        }
        case kEnumerate2:
            PushKeys(Pop());
            break;
        case kAdd2: {
            const Value b = Pop();
            Push(vm.Add(Pop(), b));
            break;
        }
        case kLess2: {
            const Value b = Pop();
            Push(vm.Less(Pop(), b));
            break;
        }
        case kGreater: {
            const Value b = Pop();
            // Greater is Less with the operands swapped: b is the right operand, so this asks
            // whether b < a.
            Push(vm.Less(b, Pop()));
            break;
        }
        case kEquals2: {
            const Value b = Pop();
            PushBool(vm.LooseEquals(Pop(), b));
            break;
        }
        case kStrictEquals: {
            const Value b = Pop();
            PushBool(vm.StrictEquals(Pop(), b));
            break;
        }
        case kToNumber:
            Push(Value::Number(PopNumber()));
            break;
        case kToString:
            Push(Value::String(PopText()));
            break;
        case kPushDuplicate: {
            // Copies the top value and leaves the original in place. An empty stack gives a single
            // undefined.
            Value top = stack_.empty() ? Value::Undefined() : stack_.back();
            Push(std::move(top));
            break;
        }
        case kStackSwap: {
            // Missing values count as undefined, so two values are on the stack afterwards even
            // when fewer were there before.
            Value a = Pop();
            Value b = Pop();
            Push(std::move(a));
            Push(std::move(b));
            break;
        }
        case kGetMember: {
            const Value name = Pop();
            const Value object = Pop();
            Push(GetMember(object, name));
            break;
        }
        case kSetMember: {
            Value value = Pop();
            const Value name = Pop();
            const Value object = Pop();
            // Setting a member of something that is not an object does nothing. Nothing is pushed
            // in either case.
            if (object.IsObject()) vm.SetOn(object.object, MemberName(name), value);
            break;
        }
        case kIncrement:
            Push(Value::Number(PopNumber() + 1));
            break;
        case kDecrement:
            Push(Value::Number(PopNumber() - 1));
            break;
        case kCallMethod: {
            const Value nameValue = Pop();
            const Value object = Pop();
            const std::size_t n = PopCount();
            std::vector<Value> args = PopArgs(n);
            Push(CallMethod(object, nameValue, args));
            break;
        }
        case kInstanceOf: {
            const Value ctor = Pop();
            const Value object = Pop();
            PushBool(ctor.IsObject() && vm.InstanceOf(object, ctor.object));
            break;
        }
        case kBitAnd:
        case kBitOr:
        case kBitXor:
        case kBitLShift:
        case kBitRShift:
        case kBitURShift: {
            const double bn = PopNumber();
            const double an = PopNumber();
            const std::int32_t a = ToInt32(an), b = ToInt32(bn);
            // Just the low five bits of the count matter, so a shift by 33 moves by 1. Shifting a
            // 32-bit value by 32 or more would be undefined in C++.
            const std::uint32_t shift = static_cast<std::uint32_t>(b) & 31;
            double r = 0;
            switch (code) {
            case kBitAnd:
                r = a & b;
                break;
            case kBitOr:
                r = a | b;
                break;
            case kBitXor:
                r = a ^ b;
                break;
            case kBitLShift:
                // Shifts as unsigned, then reads the bits as signed again: 1 << 31 gives
                // -2147483648.
                r = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << shift);
                break;
            case kBitRShift:
                r = a >> shift;
                break;
            default:
                // Stays unsigned and fits a double exactly: -1 shifted by 0 gives 4294967295,
                // where the signed shift gives -1.
                r = static_cast<std::uint32_t>(a) >> shift;
                break;
            }
            Push(Value::Number(r));
            break;
        }
        case kExtends: {
            const Value superclass = Pop();
            const Value subclass = Pop();
            if (!subclass.IsObject() || !superclass.IsObject()) break;
            // The subclass gets a fresh prototype that inherits from the superclass's, so methods
            // are found through the chain without running the superclass constructor.
            Object* proto = vm.NewObject(vm.Prototype(superclass));
            // CallMethod reads this name for super(...). It is hidden from enumeration, so loops
            // over an instance's keys do not meet it.
            proto->properties.FindOrAdd("__constructor__") = {superclass, nullptr, nullptr, kDontEnum};
            vm.SetOn(subclass.object, "prototype", Value::Obj(proto));
            break;
        }
        case kGotoFrame: {
            vt::swf::BitReader in(payload);
            const int frame = in.U16();
            if (in.overrun()) {
                vm.Report("GotoFrame cut short");
            } else if (act_.target) {
                // Frames are stored from 0 in the action and counted from 1 in the player: a
                // stored 4 goes to frame 5.
                vm.GotoFrame(act_.target, frame + 1, false);
            }
            break;
        }
        case kGetUrl: {
            vt::swf::BitReader in(payload);
            const std::string url = String(in);
            const std::string target = String(in);
            GetUrl(url, target, 0);
            break;
        }
        case kStoreRegister: {
            vt::swf::BitReader in(payload);
            const std::uint8_t reg = in.U8();
            // The value is copied and stays on the stack; scripts that do not want it pop it
            // themselves.
            Register(reg) = stack_.empty() ? Value::Undefined() : stack_.back();
            break;
        }
        case kConstantPool: {
            vt::swf::BitReader in(payload);
            const std::size_t count = in.U16();
            auto pool = std::make_shared<std::vector<std::string>>();
            // Stops when the data runs out, so a false count cannot make the loop run on. The
            // strings read up to then are kept.
            for (std::size_t i = 0; i < count && in.Remaining() > 0; ++i) pool->push_back(String(in));
            if (pool->size() < count) vm.Report("constant pool cut short");
            // A new pool replaces the pointer and leaves the old pool unchanged, because functions
            // defined earlier share that one and go on using its indices.
            act_.constants = std::move(pool);
            break;
        }
        case kWaitForFrame:
        case kWaitForFrame2: {
            // The whole movie is loaded before it plays, so every frame is there, even those past the
            // end: the actions that wait for one never skip.
            if (code == kWaitForFrame2) Pop();
            break;
        }
        case kGotoLabel: {
            vt::swf::BitReader in(payload);
            const std::string label = String(in);
            if (act_.target)
                if (const auto frame = vm.FindLabel(act_.target, label))
                    vm.GotoFrame(act_.target, *frame, false);
            break;
        }
        case kPush:
            PushValues(payload);
            break;
        case kJump:
        case kIf: {
            vt::swf::BitReader in(payload);
            const std::int16_t offset = in.S16();
            if (in.overrun()) {
                vm.Report("branch cut short");
                break;
            }
            // An If pops its condition; when that is false, next still points behind the branch.
            // The offset counts from there: with the next action at 15, an offset of -15 leads to
            // 0.
            if (code == kIf && !Truth(Pop())) break;
            const std::int64_t target = static_cast<std::int64_t>(next) + offset;
            if (target < 0) {
                // A negative target cannot be held in size_t. The largest value lies beyond every
                // block's end, so the jump passes out through all nested blocks and Run reports
                // it.
                exit = {Exit::Kind::Jump, std::numeric_limits<std::size_t>::max()};
                return false;
            }
            next = static_cast<std::size_t>(target);
            break;
        }
        case kGetUrl2: {
            vt::swf::BitReader in(payload);
            const std::uint8_t flags = in.U8();
            const std::string target = PopText();
            // The target is on top and the address beneath it.
            const std::string url = PopText();
            GetUrl(url, target, flags);
            break;
        }
        case kDefineFunction:
        case kDefineFunction2:
            return DefineFunction(code, payload, at + length, next, end, exit);
        case kCall: {
            const Value frame = Pop();
            if (!act_.target) break;
            const auto f = FrameOf(act_.target, frame);
            if (f) vm.CallFrame(act_.target, *f);
            break;
        }
        case kGotoFrame2: {
            vt::swf::BitReader in(payload);
            const std::uint8_t flags = in.U8();
            // The bias is in the payload just when bit 1 is set; bit 0 says whether to play from
            // the frame.
            const int bias = (flags & 0x02) ? in.U16() : 0;
            const Value frame = Pop();
            GotoFrame2(frame, (flags & 0x01) != 0, bias);
            break;
        }
        case kWith: {
            vt::swf::BitReader in(payload);
            const std::size_t size = in.U16();
            const Value object = Pop();
            // A body size that runs past the list is cut at its end, so the body stays within the
            // block that holds it.
            const std::size_t bodyEnd = std::min(next + size, end);
            Object* o = vm.ToObject(object);
            if (!o) {
                // Without an object to put in scope the whole body is skipped.
                next = bodyEnd;
                break;
            }
            act_.scope.push_back(o);
            // The destructor takes the object off the scope again however the body ends: at its
            // end, by a return, by a branch or by a script throw. The size is worked out after the
            // push, so subtracting one gives the size before it.
            struct PopScope {
                Activation& act;
                std::size_t size;
                ~PopScope() { act.scope.resize(size); }
            } restore{act_, act_.scope.size() - 1};
            return Nested(next, bodyEnd, end, next, exit);
        }
        case kTry:
            return Try(payload, next, end, exit);
        default:
            vm.Report("unknown action 0x" + Hex(code));
            break;
        }
        return true;
    }

    // One Push action may carry many values, each a type byte followed by its data. An unknown
    // type ends the action, because the length of its data is not known and the following bytes
    // could not be read in step.
    void PushValues(std::span<const std::uint8_t> payload) {
        vt::swf::BitReader in(payload);
        const auto* pool = act_.constants.get();
        while (in.Remaining() > 0) {
            const std::uint8_t type = in.U8();
            switch (type) {
            case 0: {
                // Long literals cost extra budget by size, as joined strings do.
                std::string s = String(in);
                vm_.Spend(s.size() / 1024);
                Push(Value::String(std::move(s)));
                break;
            }
            case 1:
                Push(Value::Number(std::bit_cast<float>(in.U32())));
                break;
            case 2:
                Push(Value::Null());
                break;
            case 3:
                Push(Value::Undefined());
                break;
            case 4:
                Push(Register(in.U8()));
                break;
            case 5:
                Push(Value::Bool(in.U8() != 0));
                break;
            case 6: {
                const std::uint64_t high = in.U32();
                const std::uint64_t low = in.U32();
                // A double is stored as two 32-bit halves, high half first, each little-endian.
                // For 1.0 the halves are 0x3FF00000 and 0.
                Push(Value::Number(std::bit_cast<double>(high << 32 | low)));
                break;
            }
            case 7:
                Push(Value::Number(static_cast<std::int32_t>(in.U32())));
                break;
            case 8:
            case 9: {
                // Type 8 has a one-byte index and type 9 a two-byte one, for pools of more than
                // 256 strings. A bad index still pushes undefined, so the actions after it find
                // the number of values they expect.
                const std::size_t index = type == 8 ? in.U8() : in.U16();
                if (pool && index < pool->size()) {
                    Push(Value::String((*pool)[index]));
                } else {
                    vm_.Report("constant " + std::to_string(index) + " outside the constant pool");
                    Push(Value::Undefined());
                }
                break;
            }
            default:
                vm_.Report("push of unknown type " + std::to_string(type));
                return;
            }
            if (in.overrun()) {
                vm_.Report("push cut short");
                return;
            }
        }
    }

    void PushKeys(const Value& object) {
        // The null goes in first and so lies under the keys: a loop pops names until it meets
        // null. A value that is no object leaves just the null, and the loop ends at once. The
        // last key pushed is the first one seen.
        Push(Value::Null());
        if (!object.IsObject()) return;
        for (auto& k : vm_.Keys(object.object)) Push(Value::String(std::move(k)));
    }

    std::string MemberName(const Value& name) {
        // Whole numbers from 0 to below 1e15 take a direct route to text, so index 3 becomes "3".
        // Fractions, negative numbers and NaN go through the general conversion.
        if (name.IsNumber() && name.number >= 0 && name.number == std::floor(name.number) &&
            name.number < 1e15)
            return NumberToText(name.number);
        return vm_.ToText(name);
    }

    Value GetMember(const Value& object, const Value& nameValue) {
        const std::string name = MemberName(nameValue);
        if (object.IsObject() && object.object->kind == ObjectKind::Super) {
            bool found = false;
            // A lookup through super starts at its proto, so it passes over an override in the
            // running method's own class.
            Object* start = object.object->proto;
            return start ? vm_.GetOwnOrInherited(start, name, found) : Value::Undefined();
        }
        return vm_.Get(object, name);
    }

    // Handles three cases: a call through super, a call of the value itself when the name is
    // empty, and an ordinary method call. The caller has already popped the arguments, so the
    // early returns of undefined leave the stack in step.
    Value CallMethod(const Value& object, const Value& nameValue, std::vector<Value>& args) {
        const std::string name =
            nameValue.IsUndefined() || nameValue.IsNull() ? std::string() : MemberName(nameValue);
        if (object.IsObject() && object.object->kind == ObjectKind::Super) {
            Object* super = object.object;
            Object* home = super->constructor; // the prototype the running method belongs to
            const Value self = super->primitive;
            if (name.empty()) {
                // super(...): the constructor the home prototype names.
                if (!home) return Value::Undefined();
                bool found = false;
                const Value ctor = vm_.GetOwnOrInherited(home, "__constructor__", found);
                // Passes the next prototype up as the new home, so a super(...) inside that
                // constructor goes one class further. With the same home it would call itself
                // without end. The instance stays the same throughout.
                return vm_.CallWithHome(ctor, self, args, home->proto);
            }
            if (!super->proto) return Value::Undefined();
            bool found = false;
            const Value fn = vm_.GetOwnOrInherited(super->proto, name, found);
            Object* holder = super->proto;
            // Finds which prototype really holds the method, since it may be several classes up.
            // That one becomes the home, so that super inside the method continues from where it
            // was found and not from the nearest class.
            for (Object* p = super->proto; p; p = p->proto)
                if (p->properties.Find(name)) {
                    holder = p;
                    break;
                }
            return vm_.CallWithHome(fn, self, args, holder);
        }
        // The value itself is the function and gets an undefined this.
        if (name.empty()) return vm_.Call(object, Value::Undefined(), args);
        if (object.IsNullish()) return Value::Undefined();
        return vm_.CallMethod(object, name, args);
    }

    Value CallNamed(const std::string& name, std::vector<Value>& args) {
        // A path names the object the function is called on.
        const auto dot = name.find_last_of(".:");
        // "a.b.f" splits at the last dot into the object "a.b" and the method "f"; "/clip:f" gives
        // "/clip" and "f". If the first part is no object, the whole name is looked up as a
        // variable below.
        if (dot != std::string::npos && name.find_first_of("./:") != std::string::npos) {
            const Value base = vm_.GetVariable(act_, name.substr(0, dot));
            if (base.IsObject()) return vm_.CallMethod(base, name.substr(dot + 1), args);
        }
        const Value fn = vm_.GetVariable(act_, name);
        if (!fn.IsObject()) return Value::Undefined();
        Value self = act_.target ? Value::Obj(act_.target) : Value::Undefined();
        // A function found on an object of a `with` is called on that object.
        if (name.find_first_of("./:") == std::string::npos)
            for (auto it = act_.scope.rbegin(); it != act_.scope.rend(); ++it) {
                Object* o = *it;
                // Stops at the innermost scope object that has the name. Unless that is the global
                // object, an activation or a clip, it becomes this; in those cases this stays the
                // target clip.
                if (!vm_.HasProperty(o, name)) continue;
                if (o != vm_.global && !o->activation && o->kind != ObjectKind::MovieClip)
                    self = Value::Obj(o);
                break;
            }
        return vm_.Call(fn, self, args);
    }

    void DefineLocal(const std::string& name, const Value& value) {
        Object* where = act_.locals ? act_.locals : act_.target;
        if (!where) return;
        if (act_.locals) {
            // A function's local is written straight into its own locals, so an outer variable of
            // the same name is untouched. Outside a function the value goes on the target clip
            // through SetOn.
            act_.locals->properties.FindOrAdd(name).value = value;
            return;
        }
        vm_.SetOn(where, name, value);
    }

    void SetTargetClip(MovieClip* clip) {
        // The old target also stands in the scope chain. It is exchanged there too, or plain
        // variable names would still be looked up on the old clip.
        for (auto& o : act_.scope)
            if (o == act_.target) o = clip;
        act_.target = clip;
    }

    void SetTarget(const std::string& path) {
        if (path.empty()) {
            // An empty path ends a tellTarget and goes back to the clip the activation started
            // with.
            SetTargetClip(act_.base);
            return;
        }
        DisplayObject* o = vm_.ResolveTarget(act_, path);
        if (o && o->kind == ObjectKind::MovieClip) {
            SetTargetClip(static_cast<MovieClip*>(o));
        } else {
            vm_.Report("tellTarget of a clip that is not there");
            // Falls back on the base clip, so the actions that follow do not act on the previous
            // target.
            SetTargetClip(act_.base);
        }
    }

    // Turns a stack value into a frame number. Text that reads as a number is taken as one before
    // labels are tried, so "12" means frame 12 even if a label has that name. NaN or an unknown
    // label gives nothing.
    std::optional<int> FrameOf(MovieClip* clip, const Value& frame) {
        if (frame.IsNumber()) {
            if (std::isnan(frame.number)) return std::nullopt;
            return ClampToInt(frame.number);
        }
        const std::string text = vm_.ToText(frame);
        const double n = TextToNumber(text, vm_.Version());
        if (!std::isnan(n)) return ClampToInt(n);
        return vm_.FindLabel(clip, text);
    }

    void GotoFrame2(const Value& frame, bool play, int bias) {
        MovieClip* clip = act_.target;
        Value f = frame;
        if (f.IsString()) {
            // "target:frame" or "/target:label" names another clip's frame.
            const auto colon = f.text.find_last_of(':');
            if (colon != std::string::npos) {
                DisplayObject* o = vm_.ResolveTarget(act_, f.text.substr(0, colon));
                // A path that leads to no clip clears clip, and the action then does nothing; it
                // does not fall back on the current target.
                clip = o && o->kind == ObjectKind::MovieClip ? static_cast<MovieClip*>(o) : nullptr;
                f = Value::String(f.text.substr(colon + 1));
            }
        }
        if (!clip) return;
        const auto n = FrameOf(clip, f);
        if (!n) return;
        // The bias is added to frame numbers but not to labels. Text "5" with a bias of 10 goes to
        // 15 when the clip has no label "5"; a label found at frame 5 stays at 5.
        vm_.GotoFrame(clip, *n + (f.IsNumber() || !vm_.FindLabel(clip, vm_.ToText(f)) ? bias : 0), play);
    }

    // Sorts an address by its prefix and flags: commands for the host, probes, movie loads, which
    // are reported, and variables fetched through the host.
    void GetUrl(const std::string& url, const std::string& target, std::uint8_t flags) {
        Vm& vm = vm_;
        if (StartsWithNoCase(url, "FSCommand:")) {
            // Skips the ten characters of the prefix. The target string carries the command's
            // argument here and names no clip.
            const std::string command = url.substr(10);
            if (EqualsNoCase(command, "quit")) vm.quit = true;
            vm.Host().FsCommand(command, target);
            return;
        }
        if (StartsWithNoCase(url, "standin:")) {
            const std::string rest = url.substr(8);
            // "standin:a:b" gives the name "a" and the text "b"; without a second colon the text
            // is empty. Later colons stay part of the text.
            const auto colon = rest.find(':');
            vm.Host().Probe(rest.substr(0, colon),
                            colon == std::string::npos ? std::string() : rest.substr(colon + 1));
            return;
        }
        if ((flags & 0x01) == 0) {
            if (flags & 0x02 || StartsWithNoCase(target, "_level"))
                vm.Report("loading movies is not supported by the stand-in");
            return; // the stand-in opens no browser windows
        }
        const auto text = vm.Host().LoadVariables(url);
        // When the host has nothing to give, no variables change and no data event is sent.
        if (!text) return;
        DisplayObject* where = target.empty() ? act_.target : vm.ResolveTarget(act_, target);
        // A target that cannot be found falls back on the root, so the variables are still stored.
        if (!where) where = vm.Root();
        vm.LoadVariablesInto(where, *text);
        vm.DispatchClipEvent(where, kEventData, "onData");
    }

    // Makes a function object and steps over its body, which follows the action in the same list
    // and does not run now.
    bool DefineFunction(std::uint8_t code, std::span<const std::uint8_t> payload, std::size_t bodyStart,
                        std::size_t& next, std::size_t end, Exit& exit) {
        (void)exit;
        vt::swf::BitReader in(payload);
        const std::string name = String(in);
        FunctionObject::Parameter p;
        std::vector<FunctionObject::Parameter> params;
        int registers = 0;
        std::uint16_t flags = 0;
        const std::size_t count = in.U16();
        if (code == kDefineFunction2) {
            // DefineFunction2 has a register count and flags before its parameters, and a register
            // byte before each name. The older form has names alone, so its reg is set to 0.
            registers = in.U8();
            flags = in.U16();
            for (std::size_t i = 0; i < count && !in.overrun(); ++i) {
                p.reg = in.U8();
                p.name = String(in);
                params.push_back(p);
            }
        } else {
            for (std::size_t i = 0; i < count && !in.overrun(); ++i) {
                p.reg = 0;
                p.name = String(in);
                params.push_back(p);
            }
        }
        const std::size_t size = in.U16();
        if (in.overrun()) {
            vm_.Report("function definition cut short");
            return true;
        }
        const std::size_t bodyEnd = std::min(bodyStart + size, end);
        // A body size that is too large is reported and cut at the end of this list. With a body
        // start of 40, a size of 12 and an end of 50, the body is 40 to 50.
        if (bodyStart + size > end) vm_.Report("function body runs past its action list");
        // The body refers to the same bytes by offset and shares the constant pool in force now,
        // so a later ConstantPool action does not change what its indices mean.
        ScriptCode body{act_.bytes, bodyStart, bodyEnd - bodyStart, act_.constants, act_.version};
        FunctionObject* f = vm_.NewScriptFunction(act_, std::move(body), name);
        f->isFunction2 = code == kDefineFunction2;
        f->registerCount = registers;
        f->flags = flags;
        f->parameters = std::move(params);
        next = bodyEnd;
        // A nameless function is an expression and goes on the stack. A named one is a
        // declaration: it becomes a local and pushes nothing.
        if (name.empty())
            Push(Value::Obj(f));
        else
            DefineLocal(name, Value::Obj(f));
        return true;
    }

    // Runs the try, catch and finally blocks that lie one after another behind the action. A throw
    // or an early exit is held back until the finally block has run, and is then carried on.
    bool Try(std::span<const std::uint8_t> payload, std::size_t& next, std::size_t end, Exit& exit) {
        vt::swf::BitReader in(payload);
        const std::uint8_t flags = in.U8();
        const std::size_t trySize = in.U16(), catchSize = in.U16(), finallySize = in.U16();
        const bool catchInRegister = (flags & 0x04) != 0;
        std::string catchName;
        int catchRegister = 0;
        // The payload ends in either a register number or a variable name, as flag 0x04 says.
        if (catchInRegister)
            catchRegister = in.U8();
        else
            catchName = String(in);
        if (in.overrun()) {
            vm_.Report("try cut short");
            return true;
        }
        const std::size_t tryStart = next;
        // Each start is held to the end of the enclosing list, so sizes that are too large give
        // shorter or empty blocks.
        const std::size_t catchStart = std::min(tryStart + trySize, end);
        const std::size_t finallyStart = std::min(catchStart + catchSize, end);
        const std::size_t after = std::min(finallyStart + finallySize, end);
        const bool hasCatch = (flags & 0x01) != 0;
        const bool hasFinally = (flags & 0x02) != 0;

        Exit inner;
        std::optional<ScriptThrow> pending;
        try {
            inner = Block(tryStart, catchStart);
        } catch (const ScriptThrow& thrown) {
            if (!hasCatch) {
                // Without a catch block the throw waits until finally has run.
                pending = thrown;
            } else {
                if (catchInRegister)
                    Register(static_cast<std::size_t>(catchRegister)) = thrown.value;
                else if (act_.locals)
                    act_.locals->properties.FindOrAdd(catchName).value = thrown.value;
                else
                    vm_.SetVariable(act_, catchName, thrown.value);
                try {
                    inner = Block(catchStart, finallyStart);
                } catch (const ScriptThrow& again) {
                    // A throw from inside the catch block takes the place of the first one and
                    // also waits for finally.
                    pending = again;
                }
            }
        }
        if (hasFinally) {
            const Value saved = returned_;
            const Exit fin = Block(finallyStart, after);
            // A return inside finally wins: it replaces an earlier return and drops a throw that
            // was waiting.
            if (fin.kind != Exit::Kind::End) {
                exit = fin;
                return false;
            }
            // A finally block that runs to its end leaves the return value as the try or catch
            // block set it.
            returned_ = saved;
        }
        // Thrown again just after finally, for a try further out or for the caller.
        if (pending) throw *pending;
        if (inner.kind == Exit::Kind::Return) {
            exit = inner;
            return false;
        }
        if (inner.kind == Exit::Kind::Jump) {
            // Works as in Nested: a target up to this list's end continues here, while one beyond
            // it is handed to the caller.
            if (inner.target > end) {
                exit = inner;
                return false;
            }
            next = inner.target;
            return true;
        }
        // On a normal finish all three blocks are stepped over. This also skips the catch block
        // when nothing was thrown.
        next = after;
        return true;
    }

    Vm& vm_;
    Activation& act_;
    // A reference to the activation's bytes, which have to stay alive during the run; Vm::Execute
    // checks that they exist before it builds an Interpreter.
    const std::vector<std::uint8_t>& code_;
    std::vector<Value> stack_;
    Value returned_;
};

// Runs a part of the activation's bytes and gives what it returned. A missing byte array or an
// offset past its end gives undefined, and a length that is too long is cut: offset 90 and length
// 20 in 100 bytes run 90 to 100. A script throw without a catch goes on to the caller.
Value Vm::Execute(Activation& act, std::size_t offset, std::size_t length) {
    if (!act.bytes || offset > act.bytes->size()) return Value::Undefined();
    length = std::min(length, act.bytes->size() - offset);
    Interpreter interpreter(*this, act);
    return interpreter.Run(offset, offset + length);
}

} // namespace standin
