/*
 * Checks the pure text helpers of the uninstaller: the product name taken from the engine's path,
 * the registry key built from it, the texts read through a lookup callback, and the name and
 * content of the batch file. None of them touches the system, so plain tables of inputs and
 * results are enough.
 */
#include "engine/uninstall/self_delete_batch.h"
#include "engine/uninstall/uninstall_texts.h"

#include <gtest/gtest.h>
#include <map>

namespace vt {
namespace {

// The search ignores letter case and looks at the file name alone: for
// C:\a.exe.dir\My.Exe.Copy.exe the folder's ".exe" is skipped and the name ends at the first one,
// giving "My". Without ".exe" the product is empty, which selects the parent key.
TEST(UninstallTexts, ProductIsTheFileNameUpToItsFirstExe) {
    const struct {
        const char* path;
        const char* product;
    } cases[] = {
        {"C:\\Apps\\Demo.EXE", "Demo"},
        {"C:\\Apps\\demo.exe", "demo"},
        {"C:\\a.exe.dir\\My.Exe.Copy.exe", "My"},
        {"C:\\Apps\\demo.bin", ""},
        {"demo.exe", "demo"},
        {"C:\\Apps\\.exe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UninstallProductName(c.path), c.product) << c.path;
    EXPECT_EQ(UninstallTextsKey("Demo"), "Software\\Corvane\\Demo");
    EXPECT_EQ(UninstallTextsKey(""), "Software\\Corvane");
}

TEST(UninstallTexts, StoredValuesReplaceTheirDefaultsOnly) {
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    const std::map<std::string, std::string, std::less<>> stored{
        {"lblUninstallConfirmationTitle", "Remove?"},
        {"lblUninstallSuccessOK", "Fine"},
        {"lblUninstallConfirmationNo", ""},
    };
    const UninstallTexts texts = ReadUninstallTexts([&](std::string_view name) -> std::optional<std::string> {
        auto found = stored.find(name);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(texts.confirmationInfo, "Are you sure you want to remove %2 from your machine?");
    EXPECT_EQ(texts.confirmationTitle, "Remove?");
    EXPECT_EQ(texts.confirmationYes, "&Yes");
    EXPECT_EQ(texts.confirmationNo, ""); // an empty stored text is a text
    EXPECT_EQ(texts.successInfo, "Uninstall completed successfully");
    EXPECT_EQ(texts.successTitle, "Uninstall Complete");
    EXPECT_EQ(texts.successOk, "Fine");
}

TEST(SelfDeleteBatch, FourLinesThatLoopUntilTheEngineIsGone) {
    // The label, del and goto lines repeat the deletion for as long as the file still exists.
    EXPECT_EQ(SelfDeleteBatchText("C:\\Apps\\Demo.exe", "C:\\Apps\\WSS1A.bat"),
              ":f\r\n"
              "del \"C:\\Apps\\Demo.exe\"\r\n"
              "if exist \"C:\\Apps\\Demo.exe\" goto f\r\n"
              "del \"C:\\Apps\\WSS1A.bat\r\n");
    // A percent sign names no variable.
    EXPECT_EQ(SelfDeleteBatchText("C:\\100%\\a%PATH%.exe", "C:\\100%\\W.bat"),
              ":f\r\n"
              "del \"C:\\100%%\\a%%PATH%%.exe\"\r\n"
              "if exist \"C:\\100%%\\a%%PATH%%.exe\" goto f\r\n"
              "del \"C:\\100%%\\W.bat\r\n");
}

TEST(SelfDeleteBatch, NameGetsTheBatchExtension) {
    // Only a dot in the file name starts an extension. In C:\Apps.d\WSS1A2 the dot belongs to the
    // folder, so .bat is appended instead of replacing anything.
    EXPECT_EQ(BatchFileName("C:\\Apps\\WSS1A2.tmp"), "C:\\Apps\\WSS1A2.bat");
    EXPECT_EQ(BatchFileName("C:\\Apps.d\\WSS1A2"), "C:\\Apps.d\\WSS1A2.bat");
    EXPECT_EQ(BatchFileName("WSS1.TMP"), "WSS1.bat");
}

} // namespace
} // namespace vt
