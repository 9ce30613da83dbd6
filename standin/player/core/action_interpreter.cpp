/*
 * Executes one ActionScript byte-code list against a value stack, passing everything that touches
 * the timeline, variables or host to an ActionContext. RunActions builds a Machine for the call,
 * and its Run loop decodes one action at a time and hands code and payload to Execute. Execute
 * works through Pop and Push, and conversions follow the movie's version. A branch comes back to
 * Run as a byte offset, so the position changes in Run alone. The stack, constant pool and
 * registers last for one call, while the budget belongs to the caller and stays spent afterwards.
 */
#include "standin/player/core/action_interpreter.h"

#include "swf/bit_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>
#include <vector>

namespace standin {
namespace {

// Codes from 0x80 up are followed by a two-byte length and a payload, and lower codes stand alone.
// Run relies on that split to step over codes that have no entry here.
enum : std::uint8_t {
    kEnd = 0x00,
    kNextFrame = 0x04,
    kPreviousFrame = 0x05,
    kPlay = 0x06,
    kStop = 0x07,
    kNot = 0x12,
    kPop = 0x17,
    kGetVariable = 0x1C,
    kSetVariable = 0x1D,
    kStringAdd = 0x21,
    kTrace = 0x26,
    kAdd2 = 0x47,
    kLess2 = 0x48,
    kEquals2 = 0x49,
    kGotoFrame = 0x81,
    kGetUrl = 0x83,
    kConstantPool = 0x88,
    kGotoLabel = 0x8C,
    kPush = 0x96,
    kJump = 0x99,
    kGetUrl2 = 0x9A,
    kIf = 0x9D,
};

class Machine {
public:
    Machine(int version, ActionContext& context, std::size_t& budget)
        : version_(version), context_(context), budget_(budget) {}

    // Keeps pc at or below actions.size() throughout, which is what lets the length checks
    // subtract pc without wrapping. Messages that end the run go straight to Skipped, as they can
    // occur just once, whereas those inside the loop go through Report.
    void Run(std::span<const std::uint8_t> actions) {
        std::size_t pc = 0;
        for (;;) {
            if (pc >= actions.size()) return; // a list without End ends with its bytes
            // Tested before the decrement because the budget is unsigned and would wrap from 0 to
            // a huge value.
            if (budget_ == 0) {
                context_.Skipped("script stopped: too much work for one frame");
                return;
            }
            --budget_;
            const std::uint8_t code = actions[pc++];
            if (code == kEnd) return;
            std::span<const std::uint8_t> payload;
            if (code >= 0x80) {
                if (actions.size() - pc < 2) {
                    context_.Skipped("action list cut short");
                    return;
                }
                // Low byte first: the bytes 05 01 give 0x0105, or 261.
                const std::size_t length = actions[pc] | actions[pc + 1] << 8;
                pc += 2;
                if (length > actions.size() - pc) {
                    context_.Skipped("action 0x" + Hex(code) + " runs past the end of its list");
                    return;
                }
                payload = actions.subspan(pc, length);
                pc += length;
            }
            std::int64_t branch = 0;
            if (!Execute(code, payload, branch)) continue;
            // Offsets count from the byte after the branch action. A jump at position 0 takes 5
            // bytes (code, length, offset), so pc is 5 here and an offset of -5 leads back to 0.
            const std::int64_t target = static_cast<std::int64_t>(pc) + branch;
            // A target equal to the size is allowed: it ends the list at the next turn of the
            // loop, just as running off the end does.
            if (target < 0 || target > static_cast<std::int64_t>(actions.size())) {
                context_.Skipped("branch out of its action list");
                return;
            }
            pc = static_cast<std::size_t>(target);
        }
    }

private:
    static std::string Hex(std::uint8_t code) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[code >> 4], digits[code & 15]};
    }

    // An empty stack yields undefined instead of failing, so an action with too few operands still
    // runs.
    ActionValue Pop() {
        if (stack_.empty()) return ActionValue::Undefined();
        ActionValue v = std::move(stack_.back());
        stack_.pop_back();
        return v;
    }
    void Push(ActionValue v) {
        if (stack_.size() >= kMaxStackDepth) {
            Report("stack overflow: value dropped");
            return;
        }
        if (v.type == ActionValue::Type::String && v.text.size() > kMaxStringBytes) {
            Report("string cut to " + std::to_string(kMaxStringBytes) + " bytes");
            v.text.resize(kMaxStringBytes);
        }
        // Charged after the cut, so one string costs at most 64 and one below 1024 bytes costs
        // nothing extra. The min stops the unsigned budget at 0, and Run then ends before the next
        // action.
        if (v.type == ActionValue::Type::String) budget_ -= std::min(budget_, v.text.size() / 1024);
        stack_.push_back(std::move(v));
    }
    std::string PopText() { return ToText(Pop(), version_); }

    // Reports a message once per run, so a loop cannot flood the host.
    void Report(const std::string& what) {
        if (reported_.insert(what).second) context_.Skipped(what);
    }

    // Reads type byte and value pairs until the payload is used up, so one push action can add
    // many values. An unknown type ends it, since the length of its value cannot be known and the
    // next type byte cannot be found. Values pushed before that stay.
    void PushValues(std::span<const std::uint8_t> payload) {
        vt::swf::BitReader in(payload);
        while (in.Remaining() > 0) {
            const std::uint8_t type = in.U8();
            switch (type) {
            case 0:
                Push(ActionValue::String(in.String()));
                break;
            case 1:
                Push(ActionValue::Number(std::bit_cast<float>(in.U32())));
                break;
            case 2:
                Push(ActionValue::Null());
                break;
            case 3:
                Push(ActionValue::Undefined());
                break;
            case 4: {
                const std::uint8_t reg = in.U8();
                Push(reg < 4 ? registers_[reg] : ActionValue::Undefined());
                break;
            }
            case 5:
                Push(ActionValue::Bool(in.U8() != 0));
                break;
            case 6: {
                // The high word of a double comes first: 0x3FF00000 then 0 makes 1.0. Two
                // statements fix the order of the reads, which a single expression would leave
                // open.
                const std::uint64_t high = in.U32();
                const std::uint64_t low = in.U32();
                Push(ActionValue::Number(std::bit_cast<double>(high << 32 | low)));
                break;
            }
            case 7:
                // The cast to a signed type makes 0xFFFFFFFF push -1, not 4294967295.
                Push(ActionValue::Number(static_cast<std::int32_t>(in.U32())));
                break;
            case 8:
            case 9: {
                // Type 8 has a one-byte index and reaches constants 0 to 255; type 9 has two bytes
                // for larger pools.
                const std::size_t index = type == 8 ? in.U8() : in.U16();
                if (index < pool_.size()) {
                    Push(ActionValue::String(pool_[index]));
                } else {
                    Report("constant " + std::to_string(index) + " outside the constant pool");
                    Push(ActionValue::Undefined());
                }
                break;
            }
            default:
                Report("push of unknown type " + std::to_string(type));
                return;
            }
            if (in.overrun()) {
                Report("push cut short");
                return;
            }
        }
    }

    // Returns true when the action branches by `branch` bytes.
    bool Execute(std::uint8_t code, std::span<const std::uint8_t> payload, std::int64_t& branch) {
        // Operands are popped into locals where their order matters, because C++ does not fix the
        // order in which function arguments are evaluated.
        switch (code) {
        case kNextFrame:
            context_.NextFrame();
            break;
        case kPreviousFrame:
            context_.PreviousFrame();
            break;
        case kPlay:
            context_.Play();
            break;
        case kStop:
            context_.Stop();
            break;
        case kNot: {
            const bool on = !ToBoolean(Pop(), version_);
            // Movies before version 5 get the number 1 or 0 in place of a Boolean.
            Push(version_ >= 5 ? ActionValue::Bool(on) : ActionValue::Number(on ? 1 : 0));
            break;
        }
        case kPop:
            Pop();
            break;
        case kGetVariable:
            Push(context_.GetVariable(PopText()));
            break;
        case kSetVariable: {
            // The value lies on top of the name, so it has to be popped first.
            ActionValue value = Pop();
            context_.SetVariable(PopText(), value);
            break;
        }
        case kStringAdd: {
            // The right operand is on top: pushing "a" and then "b" gives "ab".
            const std::string b = PopText();
            Push(ActionValue::String(PopText() + b));
            break;
        }
        case kTrace: {
            const ActionValue v = Pop();
            // ToText would give an empty string for undefined before version 7, so the trace
            // spells it out for every version.
            context_.Trace(v.type == ActionValue::Type::Undefined ? "undefined" : ToText(v, version_));
            break;
        }
        case kAdd2: {
            const ActionValue b = Pop();
            Push(Add(Pop(), b, version_));
            break;
        }
        case kLess2: {
            const ActionValue b = Pop();
            Push(LessThan(Pop(), b, version_));
            break;
        }
        case kEquals2: {
            const ActionValue b = Pop();
            Push(ActionValue::Bool(LooseEquals(Pop(), b, version_)));
            break;
        }
        case kGotoFrame: {
            vt::swf::BitReader in(payload);
            const int frame = in.U16();
            if (in.overrun())
                Report("GotoFrame cut short");
            else
                context_.GotoFrame(frame);
            break;
        }
        case kGetUrl: {
            vt::swf::BitReader in(payload);
            const std::string url = in.String();
            const std::string target = in.String();
            context_.GetUrl(url, target, 0);
            break;
        }
        case kGetUrl2: {
            vt::swf::BitReader in(payload);
            const std::uint8_t flags = in.U8();
            // The target is on top of the stack with the address beneath it; swapping these two
            // lines would swap the arguments.
            const std::string target = PopText();
            const std::string url = PopText();
            context_.GetUrl(url, target, flags);
            break;
        }
        case kConstantPool: {
            vt::swf::BitReader in(payload);
            const std::size_t count = in.U16();
            // A new pool replaces the old one entirely, and later pushes of types 8 and 9 index
            // into it until the next such action.
            pool_.clear();
            // The test on the remaining bytes stops a large count in a short payload from filling
            // the pool with empty entries.
            for (std::size_t i = 0; i < count && in.Remaining() > 0; ++i) pool_.push_back(in.String());
            if (pool_.size() < count) Report("constant pool cut short");
            break;
        }
        case kGotoLabel: {
            vt::swf::BitReader in(payload);
            context_.GotoLabel(in.String());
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
                Report("branch cut short");
                break;
            }
            // Only kIf takes a condition from the stack; kJump leaves the stack as it is.
            if (code == kIf && !ToBoolean(Pop(), version_)) break;
            branch = offset;
            return true;
        }
        default:
            // Skipping needs nothing more, as Run has already moved pc past the payload.
            Report("unknown action 0x" + Hex(code));
            break;
        }
        return false;
    }

    int version_;
    ActionContext& context_;
    // A reference to the caller's counter, so several lists run with the same counter draw on one
    // allowance.
    std::size_t& budget_;
    std::vector<ActionValue> stack_;
    std::vector<std::string> pool_;
    ActionValue registers_[4];
    std::set<std::string> reported_;
};

} // namespace

void RunActions(std::span<const std::uint8_t> actions, int version, ActionContext& context,
                std::size_t& budget) {
    Machine(version, context, budget).Run(actions);
}

} // namespace standin
