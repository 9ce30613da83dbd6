/*
 * Connects an appender's extraction callback to SessionItems, turning each decision into the name,
 * directory, tag and stream settings of the reader.
 */
#include "session/session_items_handler.h"

#include <utility>

namespace vt {

void AttachSessionItems(TRVMExeAppender& appender, SessionItems& items, ExtractContext context,
                        CreateFolderFunction createFolder) {
    // `items` is captured by reference and must outlive the callback; the context is a copy, so a
    // new pass needs a new attach.
    appender.OnExtractFile = [&items, context = std::move(context), createFolder = std::move(createFolder)](
                                 TRVMExeAppender& sender, std::string& fileName, std::string& directory,
                                 bool& ignore) {
        ExtractDecision d = items.OnExtractFile(context, sender.CurrentTag(), fileName, directory);
        if (!d.ignore && !d.folderToCreate.empty() && createFolder)
            createFolder(d.folderToCreate, d.createParents);
        fileName = std::move(d.fileName);
        directory = std::move(d.directory);
        ignore = d.ignore;
        sender.SetCurrentTag(d.tag);
        sender.SetExtractToStream(d.extractToStream);
    };
}

} // namespace vt
