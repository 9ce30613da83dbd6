#include "commands/balloon.h"

#include "commands/arg_items.h"
#include "commands/command_text.h"

namespace vt {

BalloonRecord MakeBalloonRecord(std::string_view args) {
    BalloonRecord record;
    record.text = std::string(ArgItem(args, 1).substr(0, BalloonRecord::kMaxText));
    record.title = std::string(ArgItem(args, 2).substr(0, BalloonRecord::kMaxTitle));
    std::string icon = AsciiLower(ArgItem(args, 3));
    if (icon == "none")
        record.infoFlags = 0;
    else if (icon == "warning")
        record.infoFlags = 2;
    else if (icon == "error")
        record.infoFlags = 3;
    else
        record.infoFlags = 1;
    if (AsciiLower(ArgItem(args, 4)) == "false") record.infoFlags |= BalloonRecord::kNoSoundFlag;
    return record;
}

} // namespace vt
