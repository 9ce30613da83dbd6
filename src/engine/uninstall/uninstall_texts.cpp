/*
 * Finds the wording of the uninstaller's dialogs: the engine file's path gives a product name, the
 * name gives a registry key, and a reader supplied by the caller looks up each text by its value
 * name.
 */
#include "engine/uninstall/uninstall_texts.h"

#include <algorithm>

namespace vt {

std::string UninstallProductName(std::string_view enginePath) {
    const std::size_t slash = enginePath.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? enginePath : enginePath.substr(slash + 1);
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The search runs on the lowercased copy but the cut is made in the original, which has the
    // same length, so "C:\Apps\Demo.EXE" gives "Demo" with its case kept.
    const std::size_t exe = lower.find(".exe");
    return exe == std::string::npos ? std::string() : std::string(name.substr(0, exe));
}

std::string UninstallTextsKey(std::string_view product) {
    std::string key = "Software\\Corvane";
    if (!product.empty()) {
        key += '\\';
        key += product;
    }
    return key;
}

UninstallTexts ReadUninstallTexts(const UninstallTextReader& read) {
    UninstallTexts texts;
    const struct {
        std::string_view name;
        std::string UninstallTexts::*text;
    } kValues[] = {
        {"lblUninstallConfirmationInfo", &UninstallTexts::confirmationInfo},
        {"lblUninstallConfirmationTitle", &UninstallTexts::confirmationTitle},
        {"lblUninstallConfirmationYes", &UninstallTexts::confirmationYes},
        {"lblUninstallConfirmationNo", &UninstallTexts::confirmationNo},
        {"lblUninstallSuccessInfo", &UninstallTexts::successInfo},
        {"lblUninstallSuccessTitle", &UninstallTexts::successTitle},
        {"lblUninstallSuccessOK", &UninstallTexts::successOk},
    };
    for (const auto& value : kValues) {
        // A value that was found but is empty still replaces the default; only a missing one keeps
        // it.
        if (std::optional<std::string> text = read(value.name)) texts.*value.text = std::move(*text);
    }
    return texts;
}

} // namespace vt
