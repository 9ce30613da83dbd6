#pragma once

#include "base/geometry.h"

#include <cstddef>

namespace vt {

// The top-level windows of the calling thread, visible or not.
std::size_t CountThreadWindows();

// Centres on `screen` every showing message dialog (class "#32770") of the calling thread that has
// not been centred before, and marks it so that the user can move it away afterwards. Returns how
// many were centred.
std::size_t CentreNewMessageDialogs(const Rect& screen);

} // namespace vt
