#pragma once

namespace vt::ui {

// Hands out every message waiting for this thread. A quit message stops it and is posted again, so
// the message loop still sees it; false then.
bool ProcessPendingMessages();

} // namespace vt::ui
