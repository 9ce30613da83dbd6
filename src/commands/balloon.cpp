#include "commands/balloon.h"

#include "commands/arg_items.h"
#include "commands/command_text.h"

namespace vt {

namespace {

// At most limit units of text; a surrogate pair that the limit would split is left out whole.
std::u16string CutText(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    std::size_t end = limit;
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    return std::u16string(text.substr(0, end));
}

} // namespace

BalloonRecord MakeBalloonRecord(std::u16string_view args) {
    BalloonRecord record;
    record.text = CutText(ArgItem(args, 1), BalloonRecord::kMaxText);
    record.title = CutText(ArgItem(args, 2), BalloonRecord::kMaxTitle);
    const std::u16string icon = AsciiLower(ArgItem(args, 3));
    if (icon == u"none")
        record.infoFlags = 0;
    else if (icon == u"warning")
        record.infoFlags = 2;
    else if (icon == u"error")
        record.infoFlags = 3;
    else
        record.infoFlags = 1;
    if (AsciiLower(ArgItem(args, 4)) == u"false") record.infoFlags |= BalloonRecord::kNoSoundFlag;
    return record;
}

} // namespace vt
