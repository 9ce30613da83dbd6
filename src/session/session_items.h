#pragma once

#include "base/stream.h"

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The session the engine reads from its own file.
inline constexpr std::string_view kEngineSessionName = "Quorlith";

// Item tags the engine gives a meaning to. Tags compare exactly.
inline constexpr std::string_view kSettingsItemTag = "Ini information";
inline constexpr std::string_view kMovieItemTag = "Main Flash Movie";
inline constexpr std::string_view kFrameSchemeTagPrefix = ":FrameScheme:";
inline constexpr std::string_view kButtonStreamTagPrefix = ":ButtonStream:";
inline constexpr std::string_view kInMemoryFileTagPrefix = ":InMemoryFile:";
inline constexpr std::string_view kHookLibraryItemTag = "ActiveX DLL";
inline constexpr std::string_view kAudioItemTag = "The Audio File";
inline constexpr std::string_view kCursorItemTag = "The Cursor File";
inline constexpr std::string_view kInstallerItemTag = "Flash ActiveX Installer";
inline constexpr std::string_view kSatelliteTagPrefix = "WTOOL.";
inline constexpr std::string_view kWToolsIniSuffix = ".wtools.ini";
inline constexpr std::string_view kWToolsIniName = "wtools.ini";
inline constexpr std::string_view kUserButtonPicture = "UserBMP";
inline constexpr std::size_t kButtonSlotCount = 12;

// A session item the engine cannot take: a button slot outside 0..11, or a name or tag that would
// put the file outside the folder meant for it.
class SessionItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The four kinds of extraction pass; each pass handles the items differently.
enum class ExtractMode { FirstPass, InstallerPass, ScanPass, MainPass };

struct ExtractContext {
    ExtractMode mode = ExtractMode::MainPass;
    std::string extractPath;      // main pass: the runtime folder, with or without a trailing "\"
    std::string tempDir;          // installer pass: the system temporary folder
    bool hookLibraryUsed = false; // `BlockTaskSwitch` or `BlockScreenSaver`: the hook library is written
};

// What the handler answers the reader for one item.
struct ExtractDecision {
    bool ignore = false;
    Stream* extractToStream = nullptr; // when set, the item goes into this stream (owned by SessionItems)
    std::string fileName;              // possibly rewritten
    std::string directory;             // possibly rewritten; ends in "\" unless empty
    std::string tag;                   // the reader's current tag after the handler
    std::string folderToCreate;        // a folder to create before the file is written; empty for none
    bool createParents = false;        // create missing parent folders of folderToCreate too
};

struct Satellite {
    std::string path;
    std::string tag;
};

// The item buffers and lists of the main window, filled by the extraction passes.
class SessionItems {
public:
    SessionItems();

    // Empties the two first-pass streams; the movie stream starts with the 8 bytes reserved for the loader.
    void BeginFirstPass();
    // Clears the lists before the main pass.
    void ClearLists();

    // The extraction handler: decides for one item from its tag, file name and the directory the reader
    // proposes. Throws SessionItemError for a malformed item in the main and installer passes.
    ExtractDecision OnExtractFile(const ExtractContext& context, std::string_view tag,
                                  std::string_view fileName, std::string_view directory);

    MemoryStream SettingsStream;
    MemoryStream MovieStream;
    std::string MovieFileName;
    std::unique_ptr<MemoryStream> FrameSchemeStream;
    std::string FrameSchemeExt;
    std::array<std::unique_ptr<MemoryStream>, kButtonSlotCount> ButtonStreams;
    std::array<std::string, kButtonSlotCount> ButtonPictures;
    std::vector<std::unique_ptr<MemoryStream>> InMemoryFileStreams;
    std::vector<std::string> InMemoryFileNames;
    std::string HookLibraryPath;
    std::string AudioFilePath;
    std::string CursorFilePath;
    std::string InstallerPath;
    std::vector<std::string> ExtractedFiles;
    std::vector<std::string> CreatedSubfolders;
    std::vector<std::string> WToolsIniFiles;
    std::vector<Satellite> Satellites;
    bool HasExtraFiles = false;

private:
    ExtractDecision MainPass(const ExtractContext& context, std::string_view tag, std::string_view fileName,
                             std::string_view directory);
};

// The slot of a ":ButtonStream:" tag: its characters 15 to 17, decimal. Throws SessionItemError when
// they are no number or name a slot outside 0..11.
std::size_t ButtonSlotFromTag(std::string_view tag);

// The folders to remove at exit, in order: each created tag folder from the last created to the first,
// each followed by its parent levels within the tag. Removal fails harmlessly for folders not empty.
std::vector<std::string> TagFolderRemovalOrder(std::string_view runtimeDir,
                                               const std::vector<std::string>& createdSubfolders);

} // namespace vt
