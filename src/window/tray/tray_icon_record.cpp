/*
 * Fills the icon record in two steps: one function starts it with a tip for adding the icon, the
 * other overwrites its balloon part and leaves the tip alone.
 */
#include "window/tray/tray_icon_record.h"

namespace vt {

TrayIconRecord TrayIconRecordFor(std::u16string_view baseName) {
    TrayIconRecord record;
    record.tip = std::u16string(baseName.substr(0, TrayIconRecord::kMaxTip));
    return record;
}

void ApplyBalloon(TrayIconRecord& record, const BalloonRecord& balloon) {
    record.flags = balloon.flags;
    record.info = balloon.text.substr(0, TrayIconRecord::kMaxInfo);
    record.infoTitle = balloon.title.substr(0, TrayIconRecord::kMaxInfoTitle);
    record.infoFlags = balloon.infoFlags;
    record.timeoutMs = balloon.timeoutMs;
}

} // namespace vt
