// Text fields bound to timeline variables.
#include "standin/player/core/variables_text.h"
#include "standin/player/core/vm.h"

namespace standin {
namespace {

MovieClip* OwnerOf(TextField* field) {
    return field->parent;
}

} // namespace

std::string Vm::TextFieldText(TextField* field) {
    if (field->variable.empty() || !OwnerOf(field)) return field->text;
    Activation act = TimelineActivation(OwnerOf(field));
    const Value v = GetVariable(act, field->variable);
    if (v.IsUndefined()) return field->text;
    field->text = ToText(v);
    return field->text;
}

void Vm::SetTextFieldVariable(TextField* field) {
    if (field->variable.empty() || !OwnerOf(field)) return;
    Activation act = TimelineActivation(OwnerOf(field));
    const Value v = GetVariable(act, field->variable);
    // A variable that is not there yet starts with the field's text; one that is sets the text.
    if (v.IsUndefined()) {
        field->text = field->initialText;
        if (field->startsVariable) SetVariable(act, field->variable, Value::String(field->text));
    } else {
        field->text = ToText(v);
    }
    // Binding it again later always gives the variable the field's first text.
    field->startsVariable = true;
    Changed();
}

void Vm::TextChanged(TextField* field) {
    if (!field->variable.empty() && OwnerOf(field)) {
        Activation act = TimelineActivation(OwnerOf(field));
        SetVariable(act, field->variable, Value::String(field->text));
    }
    Changed();
}

void Vm::LoadVariablesInto(Object* target, const std::string& text) {
    for (const auto& [name, value] : ParseVariables(text))
        SetOn(target, name, Value::String(MovieText(value)));
}

} // namespace standin
