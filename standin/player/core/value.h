#pragma once

#include <cstdint>
#include <string>

namespace standin {

class Object;

// A value on the AVM1 stack, in a register or in a property. Objects are owned by the heap; a value
// only points at one.
struct Value {
    enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };
    Type type = Type::Undefined;
    bool boolean = false;
    double number = 0;
    std::string text;
    Object* object = nullptr;

    static Value Undefined() { return {}; }
    static Value Null() { return {Type::Null}; }
    static Value Bool(bool on) { return {Type::Boolean, on}; }
    static Value Number(double value) { return {Type::Number, false, value}; }
    static Value String(std::string value) { return {Type::String, false, 0, std::move(value)}; }
    static Value Obj(Object* o) { return o ? Value{Type::Object, false, 0, {}, o} : Null(); }

    bool IsUndefined() const { return type == Type::Undefined; }
    bool IsNull() const { return type == Type::Null; }
    bool IsNullish() const { return type == Type::Undefined || type == Type::Null; }
    bool IsNumber() const { return type == Type::Number; }
    bool IsBoolean() const { return type == Type::Boolean; }
    bool IsString() const { return type == Type::String; }
    bool IsObject() const { return type == Type::Object; }
};

// Conversions that need no object: numbers to text the way the player writes them, text to numbers
// the way it reads them.
std::string NumberToText(double value);
// The number a text starts with (after blanks): digits with a point and an exponent; NaN for none.
double LeadingNumber(std::string_view text);
// NaN when the text is not a number. Before version 6 "0x" prefixes are not read as hexadecimal.
double TextToNumber(const std::string& text, int version);
// The 32-bit integer the bit operations work on (modulo 2^32; NaN and infinities give 0).
std::int32_t ToInt32(double value);
std::uint32_t ToUint32(double value);
// Integer part toward zero; NaN gives 0.
double ToInteger(double value);
// A number as an int within [low, high]: the integer part, clamped; NaN gives 0 (clamped too).
int ClampToInt(double value, int low = -2147483647 - 1, int high = 2147483647);

// A primitive's conversions as the player of a given SWF version makes them: movies before version 7
// turn undefined into "" and 0, later ones into "undefined" and NaN. Objects are not primitives; the
// machine converts them through their valueOf and toString first.
std::string PrimitiveToText(const Value& value, int version);
double PrimitiveToNumber(const Value& value, int version);
bool ToBoolean(const Value& value, int version);

} // namespace standin
