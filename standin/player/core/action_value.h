#pragma once

#include <string>

namespace standin {

// A value on the AVM1 stack or in a variable.
struct ActionValue {
    enum class Type { Undefined, Null, Boolean, Number, String };
    Type type = Type::Undefined;
    bool boolean = false;
    double number = 0;
    std::string text;

    static ActionValue Undefined() { return {}; }
    static ActionValue Null() { return {Type::Null}; }
    static ActionValue Bool(bool on) { return {Type::Boolean, on}; }
    static ActionValue Number(double value) { return {Type::Number, false, value}; }
    static ActionValue String(std::string value) { return {Type::String, false, 0, std::move(value)}; }
};

// Conversions as the player of a given SWF version makes them: movies before version 7 turn
// undefined into "" and 0, later ones into "undefined" and NaN.
std::string NumberToText(double value);
std::string ToText(const ActionValue& value, int version);
double ToNumber(const ActionValue& value, int version);
bool ToBoolean(const ActionValue& value, int version);

// The comparisons of Equals2 and Less2; Less2 gives undefined when either side is NaN.
bool LooseEquals(const ActionValue& a, const ActionValue& b, int version);
ActionValue LessThan(const ActionValue& a, const ActionValue& b, int version);
ActionValue Add(const ActionValue& a, const ActionValue& b, int version);

} // namespace standin
