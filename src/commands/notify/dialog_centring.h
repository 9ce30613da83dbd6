#pragma once

#include "base/geometry.h"

#include <cstddef>
#include <functional>

namespace vt {

// When the polling timer looks for new message dialogs: at every second tick, and then only when the
// number of the application's windows has changed since it last looked.
class DialogCheckSchedule {
public:
    // One tick of the polling timer. countWindows is asked only on the ticks that look; true when
    // the dialogs are to be centred now.
    bool Tick(const std::function<std::size_t()>& countWindows);

private:
    bool odd_ = false;
    std::size_t seen_ = 0;
};

// The top-left corner that centres a window of `size` on `screen`.
Point CentredOn(const Rect& screen, Size size);

} // namespace vt
