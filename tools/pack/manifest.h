#pragma once

// The builder's manifest: a JSON file naming the engine, the movie, the settings and further items.
//
//   {
//     "engine": "path/to/vantrope.exe",          optional
//     "movie": "movie.swf",                       required
//     "session": "Quorlith",                      optional
//     "settings": { "Title": "Demo", "Quality": [3, 3], "MenuItems": { "CloseCaption": "Quit" },
//                   "SetupFonts[2].Name": "Tahoma" },
//     "password": "secret",                       optional; sets PasswordRequired and PasswordCheck
//     "items": [ { "path": "data.txt", "tag": "...", "name": "data.txt", "directory": "" } ],
//     "skin": { "name": "skin.bsk", "cornerTop": "ct.bmp", ..., "buttons": { "close": "x.ico" } }
//   }
//
// Paths are relative to the manifest's folder. Settings take the record's field names: a number for a
// number field (true and false count as 1 and 0), a text for a text field (UTF-8, stored in code page
// 1252), a list for a multi-part field (its first elements in order) and an object for the members of
// MenuItems and of each SetupFonts entry. JoystickKeys ranges take a text or a list of byte values.
// A skin is made from ordinary picture files (see skin_pack.h); it turns UseSkin on unless the settings
// give UseSkin themselves.

#include "tools/pack/pack_builder.h"

#include <filesystem>
#include <string_view>

namespace vt {

// Where the engine is looked for when the manifest names none: vantrope.exe in the builder's own folder,
// then in the Windows tree's bin folder beside the builder's tree (build/<tree>/bin -> build/win/bin).
std::vector<std::filesystem::path> DefaultEngineCandidates(const std::filesystem::path& builderDir);

// Reads the manifest and every file it names. Throws PackError naming the file and the problem.
PackRequest LoadManifest(const std::filesystem::path& manifest, const std::filesystem::path& builderDir);

// The same from manifest text already read; relative paths are taken from baseDir.
PackRequest ParseManifest(std::string_view json, const std::filesystem::path& manifestName,
                          const std::filesystem::path& baseDir, const std::filesystem::path& builderDir);

// Applies a password to the settings: PasswordRequired 1 and PasswordCheck its hash. Throws PackError for
// a password the engine could not tell apart from a cancelled dialog.
void ApplyPassword(EngineSettings& settings, std::string_view password);

} // namespace vt
