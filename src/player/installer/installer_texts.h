#pragma once

// The texts of the player installer fallback: the offers' prompts, the download page and its files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// A prompt of the settings with its one "%d" replaced by the movie's version. "%%" gives a "%";
// anything else after a "%" is kept as it stands, so no prompt can ask for more than the number.
std::string FormatVersionPrompt(std::string_view prompt, int version);

// The message when neither offer is made.
std::string NoPlayerMessage(int version);

// The download address the page's player object points at when a product sets none of its own.
inline constexpr std::string_view kDefaultPlayerDownloadAddress =
    "https://player-download.invalid/player.cab";

// The registry value, under the product's preferences key, that gives the download address.
inline constexpr std::string_view kPlayerDownloadAddressValue = "PlayerDownloadAddress";
// The address a product stored, or the default when it stored none (or an empty one).
std::string PlayerDownloadAddress(const std::optional<std::string>& stored);

// The page that makes the browser fetch and install the player, then show the movie file (a name in
// the page's own folder) once it works.
std::string DownloadPageText(std::string_view downloadAddress, std::string_view movieFileName);

// A path as a command-line parameter: in double quotes when it holds a blank.
std::string QuotedIfSpaced(std::string_view path);

// The name of a numbered file: the pattern with its "%d" replaced by n.
std::string NumberedFileName(std::string_view pattern, int n);

inline constexpr std::string_view kSuccessMoviePattern = "Success%d.swf";
inline constexpr std::string_view kDownloadPagePattern = "InstTheLatestFlashActiveX%d.htm";

} // namespace vt
