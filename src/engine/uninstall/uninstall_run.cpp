/*
 * Drives an uninstall from the confirmation to the engine's own deletion, reaching the system only
 * through UninstallSystem. After a Yes, RunUninstall either closes handles passed as numbers or
 * carries out the list and prepares a batch file. That batch file is started last, because it
 * loops until the engine's file can be deleted, which takes the end of this process.
 */
#include "engine/uninstall/uninstall_run.h"

#include "engine/uninstall/self_delete_batch.h"

#include <charconv>

namespace vt {

namespace {

bool IsDeleteExe(const std::string& param) {
    static constexpr std::string_view kDeleteExe = "/DELETEEXE";
    if (param.size() != kDeleteExe.size()) return false;
    for (std::size_t i = 0; i < param.size(); ++i) {
        const char c =
            param[i] >= 'a' && param[i] <= 'z' ? static_cast<char>(param[i] - 'a' + 'A') : param[i];
        if (c != kDeleteExe[i]) return false;
    }
    return true;
}

// Only a whole decimal number within 32 bits counts: "12" gives 12, while "12x", "-1" and an empty
// text give nullopt.
std::optional<std::uint32_t> HandleNumber(const std::vector<std::string>& params, std::size_t index) {
    if (index >= params.size()) return std::nullopt;
    const std::string& text = params[index];
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

std::string UninstallListErrorMessage(const std::string& path) {
    return "Cannot open file \"" + path + "\".";
}

int RunUninstall(const UninstallRequest& request, UninstallSystem& system) {
    const std::string key = UninstallTextsKey(UninstallProductName(request.enginePath));
    const UninstallTexts texts = ReadUninstallTexts(
        [&](std::string_view name) { return system.ReadUserText(key, std::string(name)); });

    // Nothing has been changed yet, and declining is no error for the exit code.
    if (!system.Confirm(texts)) return kUninstallDone;

    const std::string list = request.params.size() > 1 ? request.params[1] : std::string();
    if (IsDeleteExe(list)) {
        // The two parameters stand alone: if one is missing or malformed, the other is still used.
        for (std::size_t index : {std::size_t{3}, std::size_t{4}}) {
            if (std::optional<std::uint32_t> handle = HandleNumber(request.params, index))
                system.CloseHandleNumber(*handle);
        }
        return kUninstallDone;
    }

    const std::optional<std::string> text = system.ReadListFile(list);
    if (!text) {
        system.ShowError(UninstallListErrorMessage(list));
        return kUninstallListUnreadable;
    }
    for (const UninstallAction& action : UninstallActions(*text)) system.Carry(action);

    const std::string folder = FolderOf(request.enginePath);
    std::optional<std::string> batch;
    if (std::optional<std::string> temporary = system.CreateTemporaryFile(folder, "WSS")) {
        // The temporary file only served to find a free name; the batch file takes that name with
        // ".bat".
        system.RemoveFile(*temporary);
        batch = BatchFileName(*temporary);
        if (!system.WriteTextFile(*batch, SelfDeleteBatchText(request.enginePath, *batch))) batch.reset();
    }
    // The folder still holds the running engine, so its removal has to wait for a restart.
    if (system.NtFamily()) system.RemoveFolderAtRestart(folder);

    system.ShowCompletion(texts);
    if (batch) {
        // A read-only engine file could never be deleted, and the batch file would wait for ever.
        system.MakeWritable(request.enginePath);
        system.StartHidden(*batch);
    }
    return kUninstallDone;
}

} // namespace vt
