#pragma once

#include "session/exe_appender.h"
#include "session/session_items.h"

#include <functional>
#include <string>

namespace vt {

// Makes the folder a main-pass item asks for: with all missing parents, or only the last level.
// A folder that exists already is no failure; other failures throw.
using CreateFolderFunction = std::function<void(const std::string& path, bool withParents)>;

// Hands every item the appender meets to items.OnExtractFile for the pass the context names, and carries
// out its answer: the name, folder, tag and target stream the reader uses, and the folder to create.
void AttachSessionItems(TRVMExeAppender& appender, SessionItems& items, ExtractContext context,
                        CreateFolderFunction createFolder);

} // namespace vt
