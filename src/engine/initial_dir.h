#pragma once

#include <cstdint>

namespace vt {

// Where the movie runs: the directory made current while it plays.
enum class InitialDirSource { RuntimeFolder, CurrentDirectory };

// `InitialDirMode` 0 (automatic) decides only after a scan pass has looked for extra items.
bool InitialDirNeedsScan(std::int32_t InitialDirMode);

// 1: the runtime folder; 2: the current directory; 0: the runtime folder when the session holds items
// other than the movie, the settings and the in-memory items. Other values keep the current directory.
InitialDirSource ChooseInitialDir(std::int32_t InitialDirMode, bool hasExtraFiles);

} // namespace vt
