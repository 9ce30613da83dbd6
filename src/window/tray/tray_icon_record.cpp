#include "window/tray/tray_icon_record.h"

namespace vt {

TrayIconRecord TrayIconRecordFor(std::u16string_view baseName) {
    TrayIconRecord record;
    record.tip = std::u16string(baseName.substr(0, TrayIconRecord::kMaxTip));
    return record;
}

void ApplyBalloon(TrayIconRecord& record, const BalloonRecord& balloon,
                  const std::function<std::u16string(std::string_view)>& toUtf16) {
    record.flags = balloon.flags;
    record.info = toUtf16(balloon.text).substr(0, TrayIconRecord::kMaxInfo);
    record.infoTitle = toUtf16(balloon.title).substr(0, TrayIconRecord::kMaxInfoTitle);
    record.infoFlags = balloon.infoFlags;
    record.timeoutMs = balloon.timeoutMs;
}

} // namespace vt
