/*
 * Decides, item by item, where a session's contents go: into a memory stream, into a file, or
 * nowhere. OnExtractFile picks the rules by the pass in the context; the scan, installer and first
 * passes are settled there, while the main pass goes on to MainPass. Streams, paths and lists are
 * filled while the decision is formed, so they name files the caller has yet to write. The
 * subfolder list gathered that way is the input TagFolderRemovalOrder expects.
 */
#include "session/session_items.h"

#include "base/relative_path.h"

#include <algorithm>

namespace vt {
namespace {

constexpr std::string_view kReservedTag = ".";
constexpr std::size_t kMovieLoaderBytes = 8;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// An empty directory stays empty and "C:" stays "C:", so adding a file name to either keeps its
// relative meaning; "C:\Temp" becomes "C:\Temp\".
std::string WithBackslash(std::string_view dir) {
    std::string result(dir);
    if (!result.empty() && result.back() != '\\' && result.back() != ':') result += '\\';
    return result;
}

std::string WithoutBackslash(std::string_view dir) {
    while (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
    return std::string(dir);
}

// The extension with its dot, as the file name's last dot starts it; empty without one.
std::string Extension(std::string_view fileName) {
    auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot));
}

[[noreturn]] void Malformed(std::string_view tag, std::string_view fileName) {
    throw SessionItemError("Malformed session item \"" + std::string(fileName) + "\" tagged \"" +
                           std::string(tag) + "\"");
}

} // namespace

SessionItems::SessionItems() {
    // The movie stream holds its reserved bytes from construction on, even if no pass has begun.
    BeginFirstPass();
}

void SessionItems::BeginFirstPass() {
    SettingsStream.Clear();
    MovieStream.Clear();
    const std::uint8_t reserved[kMovieLoaderBytes] = {};
    MovieStream.Write(reserved, sizeof reserved);
}

void SessionItems::ClearLists() {
    ExtractedFiles.clear();
    CreatedSubfolders.clear();
    WToolsIniFiles.clear();
    Satellites.clear();
}

std::size_t ButtonSlotFromTag(std::string_view tag) {
    // The min keeps substr from throwing std::out_of_range on a tag shorter than the prefix; such
    // a tag yields no digits and is rejected below. At most three characters are taken, so the
    // value stays below 1000 and cannot overflow: ":ButtonStream:007" gives slot 7,
    // ":ButtonStream:012" is rejected.
    std::string_view digits = tag.substr(std::min(tag.size(), kButtonStreamTagPrefix.size()), 3);
    if (digits.empty()) Malformed(tag, "");
    std::size_t slot = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') Malformed(tag, "");
        slot = slot * 10 + static_cast<std::size_t>(c - '0');
    }
    if (slot >= kButtonSlotCount) Malformed(tag, "");
    return slot;
}

ExtractDecision SessionItems::OnExtractFile(const ExtractContext& context, std::string_view tag,
                                            std::string_view fileName, std::string_view directory) {
    ExtractDecision d;
    d.fileName = fileName;
    d.directory = WithBackslash(directory);
    d.tag = tag;
    switch (context.mode) {
    case ExtractMode::ScanPass:
        // Only tells whether the main pass has more to do than fill memory streams. Untagged items
        // do not count, and the flag is only ever set here, so it keeps its value across later
        // scans.
        if (!tag.empty() && !StartsWith(tag, kFrameSchemeTagPrefix) &&
            !StartsWith(tag, kButtonStreamTagPrefix) && !StartsWith(tag, kInMemoryFileTagPrefix) &&
            tag != kMovieItemTag && tag != kSettingsItemTag)
            HasExtraFiles = true;
        d.ignore = true;
        return d;
    case ExtractMode::InstallerPass:
        if (tag != kInstallerItemTag) {
            d.ignore = true;
            return d;
        }
        // Checked before the name is joined to the temporary folder, since the joined path is also
        // kept in InstallerPath.
        if (!IsPlainFileName(fileName)) Malformed(tag, fileName);
        d.directory = WithBackslash(context.tempDir);
        InstallerPath = d.directory + d.fileName;
        return d;
    case ExtractMode::FirstPass:
        if (tag == kSettingsItemTag) {
            d.extractToStream = &SettingsStream;
        } else if (tag == kMovieItemTag) {
            MovieFileName = fileName;
            d.extractToStream = &MovieStream;
        } else {
            d.ignore = true;
        }
        return d;
    case ExtractMode::MainPass:
        break;
    }
    return MainPass(context, tag, fileName, directory);
}

// Works in stages: items already taken by the first pass are skipped, in-memory kinds return with
// a stream, and the rest become files. From the file stage on, `tag` keeps the item's original tag
// for error messages, while d.tag may be replaced and steers the branches.
ExtractDecision SessionItems::MainPass(const ExtractContext& context, std::string_view tag,
                                       std::string_view fileName, std::string_view directory) {
    ExtractDecision d;
    d.tag = tag;
    d.directory = WithBackslash(directory);
    if (tag == kSettingsItemTag || tag == kMovieItemTag) {
        d.fileName = fileName;
        d.ignore = true;
        return d;
    }
    // Lowered before anything looks at it, so the extension and the ".wtools.ini" test below work
    // for names in any ASCII case.
    d.fileName = LowerAscii(fileName);
    const std::string extension = Extension(d.fileName);

    // The three kinds that stay in memory.
    if (StartsWith(tag, kFrameSchemeTagPrefix)) {
        // A second frame scheme item replaces the first and destroys its stream, so a stream
        // pointer from an earlier decision must not be kept.
        FrameSchemeStream = std::make_unique<MemoryStream>();
        FrameSchemeExt = extension;
        d.extractToStream = FrameSchemeStream.get();
        return d;
    }
    if (StartsWith(tag, kInMemoryFileTagPrefix)) {
        // Holding the streams by unique_ptr keeps their addresses valid when the vector grows.
        // Names and streams are added in pairs, so the same index fits both lists.
        InMemoryFileStreams.push_back(std::make_unique<MemoryStream>());
        InMemoryFileNames.push_back(d.fileName);
        d.extractToStream = InMemoryFileStreams.back().get();
        return d;
    }
    if (StartsWith(tag, kButtonStreamTagPrefix)) {
        std::size_t slot = 0;
        try {
            slot = ButtonSlotFromTag(tag);
        } catch (const SessionItemError&) {
            Malformed(tag, d.fileName); // the same error, naming the item
        }
        // When two items name the same slot, the later one wins and the earlier stream is
        // destroyed.
        ButtonStreams[slot] = std::make_unique<MemoryStream>();
        ButtonPictures[slot] = kUserButtonPicture;
        d.extractToStream = ButtonStreams[slot].get();
        return d;
    }

    // Everything else becomes a file whose name must stay in its folder. Only an ordinary tag names a
    // folder (below the runtime folder); the reserved tags and satellite tags ("WTOOL.SATELLITE:" and a
    // program name) are no folder names.
    if (!IsPlainFileName(d.fileName)) Malformed(tag, fileName);
    const std::string extractPath = WithBackslash(context.extractPath);

    enum class Remember { Nothing, Audio, Cursor } remember = Remember::Nothing;
    if (tag == kHookLibraryItemTag) {
        // The path is recorded even when the library is not going to be written; it uses the
        // directory the reader proposed.
        HookLibraryPath = d.directory + d.fileName;
        d.ignore = !context.hookLibraryUsed;
        // The reserved tag sends the item through the branch below without making a folder from
        // its tag.
        d.tag = kReservedTag;
    } else if (tag == kAudioItemTag) {
        d.tag = kReservedTag;
        remember = Remember::Audio;
    } else if (tag == kCursorItemTag) {
        d.tag = kReservedTag;
        remember = Remember::Cursor;
    }

    if (!d.tag.empty() && !StartsWith(d.tag, kSatelliteTagPrefix)) {
        if (d.tag != kReservedTag) {
            // The tag becomes part of a path, so it must pass this check before the folder is
            // built and recorded.
            if (!IsPathBelowFolder(d.tag)) Malformed(tag, fileName);
            d.directory = WithBackslash(extractPath + d.tag);
            // Only the first item of a tag asks for the folder. With extract path "C:\Run" and tag
            // "skins\blue" the file goes to "C:\Run\skins\blue\" and the folder to create is
            // "C:\Run\skins\blue". The comparison is exact, so tags differing in case are listed
            // separately.
            if (std::find(CreatedSubfolders.begin(), CreatedSubfolders.end(), d.tag) ==
                CreatedSubfolders.end()) {
                d.folderToCreate = WithoutBackslash(d.directory);
                d.createParents = true;
                CreatedSubfolders.push_back(d.tag);
            }
        }
        const std::string path = d.directory + d.fileName;
        // An ignored item never reaches the disk through this decision, so it is left out of the
        // list.
        if (!d.ignore) ExtractedFiles.push_back(path);
        if (remember == Remember::Audio) AudioFilePath = path;
        if (remember == Remember::Cursor) CursorFilePath = path;
        return d;
    }

    // Reached by untagged items and satellite tags. "clock.wtools.ini" has 16 characters, 11 of
    // them suffix, so the base is "clock" and the file becomes "wtools.ini" in a folder of that
    // name. The strict size test leaves a bare ".wtools.ini" alone, as its base would be empty.
    if (d.fileName.size() > kWToolsIniSuffix.size() && EndsWith(d.fileName, kWToolsIniSuffix)) {
        const std::string base = d.fileName.substr(0, d.fileName.size() - kWToolsIniSuffix.size());
        // The base now serves as a folder name, so it needs its own check: "...wtools.ini" leaves
        // ".." as its base.
        if (!IsPlainFileName(base)) Malformed(tag, fileName);
        const std::string folder = extractPath + base;
        d.directory = folder + "\\";
        d.fileName = kWToolsIniName;
        // Entries come in pairs, the folder with its trailing backslash and then the file's full
        // path; readers of the list depend on that order.
        WToolsIniFiles.push_back(d.directory);
        WToolsIniFiles.push_back(d.directory + d.fileName);
        d.folderToCreate = folder;
        // Only the last level is made, so the extract folder has to exist by then.
        d.createParents = false;
        return d;
    }
    if (StartsWith(d.tag, kSatelliteTagPrefix)) {
        // Satellites go straight into the extract folder, whatever directory was proposed. An
        // untagged item skips this and keeps the proposed one.
        d.directory = extractPath;
        Satellites.push_back({extractPath + d.fileName, d.tag});
    }
    return d;
}

std::vector<std::string> TagFolderRemovalOrder(std::string_view runtimeDir,
                                               const std::vector<std::string>& createdSubfolders) {
    const std::string root = WithBackslash(runtimeDir);
    std::vector<std::string> order;
    // A tag may separate its levels with "/" as well as "\\", as the folders were made.
    const auto withoutSeparators = [](std::string_view tag) {
        while (!tag.empty() && (tag.back() == '\\' || tag.back() == '/')) tag.remove_suffix(1);
        return std::string(tag);
    };
    for (auto it = createdSubfolders.rbegin(); it != createdSubfolders.rend(); ++it) {
        std::string tag = withoutSeparators(*it);
        while (!tag.empty()) {
            // For "a\b" then "a\c" under "R" the order is R\a\c, R\a, R\a\b, R\a. The repeated
            // parent matters: its first removal fails while R\a\b is still there, and the second
            // comes after that folder's turn. An empty tag ends the loop, so the runtime folder
            // itself is not listed.
            order.push_back(root + tag);
            auto cut = tag.find_last_of("\\/");
            if (cut == std::string::npos) break;
            tag = withoutSeparators(tag.substr(0, cut));
        }
    }
    return order;
}

} // namespace vt
