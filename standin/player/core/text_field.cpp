// Text fields bound to timeline variables.
#include "standin/player/core/text_layout.h"
#include "standin/player/core/variables_text.h"
#include "standin/player/core/vm.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace standin {
namespace {

// A field's variable lives on the timeline of its parent clip. The result can be null, so callers
// check it before they open an activation.
MovieClip* OwnerOf(TextField* field) {
    return field->parent;
}

} // namespace

FieldLines LayOutField(Vm& vm, TextField* field, double pixelsPerTwip, std::size_t maxLines) {
    FieldLines out;
    const double height = std::clamp(field->height, 0.0, 1e6);
    // Spacing may shrink by at most one font height. With height held to 0 to 1e6, the lower bound
    // cannot pass the upper one, which std::clamp requires.
    out.leading = std::clamp(field->leading, -height, 1e6);
    const std::u16string text = ShownText(vm.TextFieldText(field), field->html, field->password);
    const auto& b = field->bounds;
    // The 80 twips are the gutters FitText adds: a box 2080 wide wraps at 2000. The floor of 1
    // keeps a very narrow box wrapping, since 0 tells BreakLines not to wrap.
    const double wrap = field->wordWrap ? std::max(1.0, static_cast<double>(b.xmax - b.xmin) - 80) : 0;

    const Character* def = field->font && field->movie ? field->movie->Find(field->font) : nullptr;
    const auto* font = def ? std::get_if<FontDef>(def) : nullptr;
    if (font && font->HasOutlines()) {
        // The movie's own outlines: advances scale with the size.
        out.outlines = font;
        // Font units become twips here: at height 240 with 1024 units to the em, an advance of 512
        // gives 120.
        const double scale = height / font->unitsPerEm;
        out.ascent = font->ascent > 0 ? font->ascent * scale : height * 0.8;
        out.descent = font->descent > 0 ? font->descent * scale : height * 0.2;
        std::unordered_map<char16_t, double> advances;
        // emplace keeps the first glyph when two share a code. A glyph without a positive advance
        // gets half the height, as does a character the font lacks.
        for (const auto& g : font->glyphs)
            advances.emplace(g.code, g.advance > 0 ? g.advance * scale : height * 0.5);
        out.lines = BreakLines(
            text, wrap,
            [&](std::u16string_view s) {
                double w = 0;
                for (const char16_t c : s) {
                    const auto it = advances.find(c);
                    w += it != advances.end() ? it->second : height * 0.5;
                }
                return w;
            },
            maxLines);
        return out;
    }
    out.device.name = field->fontName.empty() ? kDefaultFont : field->fontName;
    out.device.bold = field->bold;
    out.device.italic = field->italic;
    out.device.pixels = height * pixelsPerTwip;
    const DeviceFonts* fonts = vm.Host().Fonts();
    // With nothing to measure by, each UTF-16 unit counts as half the height. The negated test
    // also catches NaN, and it keeps zero out of the divisions below.
    if (!fonts || !(pixelsPerTwip > 0) || out.device.pixels <= 0) {
        out.ascent = height * 0.9;
        out.descent = height * 0.25;
        out.lines = BreakLines(
            text, wrap, [&](std::u16string_view s) { return static_cast<double>(s.size()) * height * 0.5; },
            maxLines);
        return out;
    }
    const FontMetrics metrics = fonts->Metrics(out.device);
    out.ascent = metrics.ascent / pixelsPerTwip;
    out.descent = metrics.descent / pixelsPerTwip;
    // The font measures in pixels, so widths are divided back into twips to be comparable with
    // wrap.
    out.lines = BreakLines(
        text, wrap, [&](std::u16string_view s) { return fonts->Width(out.device, s) / pixelsPerTwip; },
        maxLines);
    return out;
}

// A defined variable wins over the stored text and is copied into it on each read. This must not
// call FitText, which reads the text through here and would recurse.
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
        // On a first binding with startsVariable unset, an undefined variable stays undefined and
        // the field merely shows its initial text.
        if (field->startsVariable) SetVariable(act, field->variable, Value::String(field->text));
    } else {
        field->text = ToText(v);
    }
    // Binding it again later always gives the variable the field's first text.
    field->startsVariable = true;
    FitText(field);
    Changed();
}

void Vm::FitText(TextField* field) {
    if (!field->autoSize) return;
    // The fixed scale of 20 twips to the pixel makes the fitted size independent of the scale the
    // field is drawn at.
    const FieldLines laid = LayOutField(*this, field, 1.0 / 20, kMaxFieldLines);
    double width = 0;
    for (const auto& line : laid.lines) width = std::max(width, line.width);
    const auto lines = static_cast<double>(laid.lines.size());
    // Leading goes only between lines: three lines of ascent 200 and descent 50 with leading 40
    // take 750 + 80 = 830, and 910 with the gutters.
    const double height = lines * (laid.ascent + laid.descent) + std::max(0.0, lines - 1) * laid.leading;
    // Two pixels of gutter on each side.
    auto twips = [](double v) { return static_cast<std::int32_t>(std::clamp(std::round(v + 80), 0.0, 1e8)); };
    auto& b = field->bounds;
    b.ymax = b.ymin + twips(height);
    if (!field->wordWrap) {
        const std::int32_t w = twips(width);
        if (field->autoSizeMode == "right") {
            b.xmin = b.xmax - w;
        } else if (field->autoSizeMode == "center") {
            // The middle stays put: a box from 0 to 1000 fitted to 600 becomes 200 to 800. xmin
            // must move first because xmax is derived from it.
            b.xmin = b.xmin + (b.xmax - b.xmin - w) / 2;
            b.xmax = b.xmin + w;
        } else {
            b.xmax = b.xmin + w;
        }
    }
    Changed();
}

void Vm::TextChanged(TextField* field) {
    FitText(field);
    if (!field->variable.empty() && OwnerOf(field)) {
        Activation act = TimelineActivation(OwnerOf(field));
        SetVariable(act, field->variable, Value::String(field->text));
    }
    Changed();
}

// Values are set as strings even when they look like numbers, and only the value passes through
// MovieText, not the name.
void Vm::LoadVariablesInto(Object* target, const std::string& text) {
    for (const auto& [name, value] : ParseVariables(text))
        SetOn(target, name, Value::String(MovieText(value)));
}

} // namespace standin
