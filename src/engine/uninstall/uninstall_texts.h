#pragma once

// The texts of the uninstaller's two dialogs: per product from the registry, with defaults.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct UninstallTexts {
    std::string confirmationInfo = "Are you sure you want to remove %2 from your machine?";
    std::string confirmationTitle = "Uninstall Confirmation";
    std::string confirmationYes = "&Yes";
    std::string confirmationNo = "&No";
    std::string successInfo = "Uninstall completed successfully";
    std::string successTitle = "Uninstall Complete";
    std::string successOk = "&OK";
};

// The product of an engine file: its file name up to the first ".exe" in it (any case); empty when
// the name holds no ".exe".
std::string UninstallProductName(std::string_view enginePath);

// The current user's key that holds the texts: "Software\Corvane\" + product ("Software\Corvane"
// itself for an empty product).
std::string UninstallTextsKey(std::string_view product);

// The texts, each read by its value name; a missing value keeps the default.
using UninstallTextReader = std::function<std::optional<std::string>(std::string_view valueName)>;
UninstallTexts ReadUninstallTexts(const UninstallTextReader& read);

} // namespace vt
