/*
 * Runs RunUninstall against a recording UninstallSystem and compares the ordered list of its
 * calls, so the order of the steps is tested along with their outcome. A test sets the recorder's
 * answer fields, runs a request and then reads calls; the text of a written file is kept apart in
 * written. Comparing the whole list also fails on an extra call, which is how a test shows that
 * nothing was removed. Text lookups and the NtFamily question leave no entry in the list.
 */
#include "engine/uninstall/uninstall_run.h"

#include <gtest/gtest.h>
#include <map>

namespace vt {
namespace {

// Records every call in order and answers from its fields.
class RecordingSystem : public UninstallSystem {
public:
    // Key path and value name are joined with a bar, so a test stores a text under "key|name". A
    // missing entry gives nullopt, and the default text is then used.
    std::optional<std::string> ReadUserText(const std::string& keyPath,
                                            const std::string& valueName) override {
        auto found = registry.find(keyPath + "|" + valueName);
        if (found == registry.end()) return std::nullopt;
        return found->second;
    }
    bool Confirm(const UninstallTexts& texts) override {
        calls.push_back("confirm " + texts.confirmationTitle + "/" + texts.confirmationYes + "/" +
                        texts.confirmationNo + "/" + texts.confirmationInfo);
        return answerYes;
    }
    void ShowCompletion(const UninstallTexts& texts) override {
        calls.push_back("completion " + texts.successTitle + "/" + texts.successOk + "/" + texts.successInfo);
    }
    void ShowError(const std::string& message) override { calls.push_back("error " + message); }
    void CloseHandleNumber(std::uint32_t handle) override {
        calls.push_back("close " + std::to_string(handle));
    }
    std::optional<std::string> ReadListFile(const std::string& path) override {
        calls.push_back("read " + path);
        return list;
    }
    // Path and key path are joined without a separator. For the default list only the path shows,
    // as in "carry C:\P".
    void Carry(const UninstallAction& action) override {
        calls.push_back("carry " + action.path + action.keyPath);
    }
    // The fixed ending makes the derived names predictable: folder C:\Apps and prefix WSS give
    // C:\Apps\WSS7F.tmp, from which the batch file becomes C:\Apps\WSS7F.bat.
    std::optional<std::string> CreateTemporaryFile(const std::string& folder,
                                                   const std::string& prefix) override {
        calls.push_back("temporary " + folder + " " + prefix);
        if (!temporaryWorks) return std::nullopt;
        return folder + "\\" + prefix + "7F.tmp";
    }
    void RemoveFile(const std::string& path) override { calls.push_back("delete " + path); }
    bool WriteTextFile(const std::string& path, const std::string& bytes) override {
        calls.push_back("write " + path);
        written[path] = bytes;
        return true;
    }
    void MakeWritable(const std::string& path) override { calls.push_back("writable " + path); }
    bool NtFamily() override { return nt; }
    void RemoveFolderAtRestart(const std::string& folder) override {
        calls.push_back("at restart " + folder);
    }
    void StartHidden(const std::string& path) override { calls.push_back("start " + path); }

    std::map<std::string, std::string> registry;
    bool answerYes = true;
    // A file and then its folder; the expected calls carry them out from the last line to the
    // first. nullopt means the list cannot be read, while an empty string is a readable list
    // without entries.
    std::optional<std::string> list = std::string("F:C:\\P\\a.txt\r\nD:C:\\P\r\n");
    bool temporaryWorks = true;
    bool nt = true;
    std::vector<std::string> calls;
    std::map<std::string, std::string> written;
};

// The %2 is still in the text when Confirm receives it: RunUninstall hands the placeholder over
// unfilled.
const std::string kConfirm = "confirm Uninstall Confirmation/&Yes/&No/"
                             "Are you sure you want to remove %2 from your machine?";
const std::string kCompletion = "completion Uninstall Complete/&OK/Uninstall completed successfully";

// The engine path fixes what is derived from it: product Demo, and folder C:\Apps for the
// temporary file and the removal at restart.
UninstallRequest Request(std::vector<std::string> params) {
    return {std::move(params), "C:\\Apps\\Demo.exe"};
}

TEST(UninstallRun, RemovesTheListThenDeletesItselfThroughTheBatchFile) {
    RecordingSystem system;
    EXPECT_EQ(RunUninstall(Request({"/UNINSTALL", "C:\\list.txt"}), system), kUninstallDone);
    // The temporary file only reserves a name, so it is deleted before the batch file is written
    // beside it. The batch file starts last, after the completion message, because it loops until
    // the engine's file is gone and Windows does not delete the file of a running program.
    EXPECT_EQ(system.calls, (std::vector<std::string>{
                                kConfirm,
                                "read C:\\list.txt",
                                "carry C:\\P",
                                "carry C:\\P\\a.txt",
                                "temporary C:\\Apps WSS",
                                "delete C:\\Apps\\WSS7F.tmp",
                                "write C:\\Apps\\WSS7F.bat",
                                "at restart C:\\Apps",
                                kCompletion,
                                "writable C:\\Apps\\Demo.exe",
                                "start C:\\Apps\\WSS7F.bat",
                            }));
    EXPECT_EQ(system.written["C:\\Apps\\WSS7F.bat"], ":f\r\ndel \"C:\\Apps\\Demo.exe\"\r\n"
                                                     "if exist \"C:\\Apps\\Demo.exe\" goto f\r\n"
                                                     "del \"C:\\Apps\\WSS7F.bat\r\n");
}

TEST(UninstallRun, AnswerNoRemovesNothingAndWritesNoBatchFile) {
    RecordingSystem system;
    system.answerYes = false;
    // A refusal still counts as done, and the list file is not even read.
    EXPECT_EQ(RunUninstall(Request({"/UNINSTALL", "C:\\list.txt"}), system), kUninstallDone);
    EXPECT_EQ(system.calls, std::vector<std::string>{kConfirm});
}

TEST(UninstallRun, TextsComeFromTheProductsKey) {
    RecordingSystem system;
    system.answerYes = false;
    // Each key holds one text, so the two runs show which key was read. Demo.exe gets its own
    // title but the default "&Yes": the value in the parent key is no fallback for a named
    // product.
    system.registry["Software\\Corvane\\Demo|lblUninstallConfirmationTitle"] = "Demo goes";
    system.registry["Software\\Corvane|lblUninstallConfirmationYes"] = "Sure";
    RunUninstall(Request({"/UNINSTALL", "x"}), system);
    // Copied after the first run to keep the registry and the answer; the calls are cleared so
    // that calls[0] is the second run's own confirmation.
    RecordingSystem unnamed = system;
    unnamed.calls.clear();
    RunUninstall({{"/UNINSTALL", "x"}, "C:\\Apps\\demo.bin"}, unnamed);
    // rfind with position 0 tests for a prefix, so the remaining texts do not matter here.
    EXPECT_EQ(system.calls[0].rfind("confirm Demo goes/&Yes/", 0), 0u) << system.calls[0];
    EXPECT_EQ(unnamed.calls[0].rfind("confirm Uninstall Confirmation/Sure/", 0), 0u) << unnamed.calls[0];
}

TEST(UninstallRun, DeleteExeClosesTheTwoHandlesAndEnds) {
    // The switch is matched in any letter case, and the numbers after the third parameter are the
    // handles to close. "12a" and "-3" are not plain decimal numbers and close nothing. No list is
    // read in this mode, although "x" stands where a parameter follows the switch.
    const struct {
        std::vector<std::string> params;
        std::vector<std::string> closes;
    } cases[] = {
        {{"/UNINSTALL", "/DELETEEXE", "x", "124", "128"}, {"close 124", "close 128"}},
        {{"/UNINSTALL", "/deleteexe", "x", "12"}, {"close 12"}},
        {{"/UNINSTALL", "/DeleteExe", "x", "12a", "-3"}, {}},
        {{"/UNINSTALL", "/DELETEEXE"}, {}},
    };
    for (const auto& c : cases) {
        RecordingSystem system;
        EXPECT_EQ(RunUninstall(Request(c.params), system), kUninstallDone);
        std::vector<std::string> expected{kConfirm};
        expected.insert(expected.end(), c.closes.begin(), c.closes.end());
        EXPECT_EQ(system.calls, expected) << c.params[1];
    }
}

TEST(UninstallRun, UnreadableListIsReportedAndRemovesNothing) {
    RecordingSystem system;
    // Without a list the run stops after the error: no temporary file, batch file or completion
    // message follows.
    system.list.reset();
    EXPECT_EQ(RunUninstall(Request({"/UNINSTALL", "C:\\gone.txt"}), system), kUninstallListUnreadable);
    EXPECT_EQ(system.calls, (std::vector<std::string>{kConfirm, "read C:\\gone.txt",
                                                      "error " + UninstallListErrorMessage("C:\\gone.txt")}));
    RecordingSystem noList;
    noList.list.reset();
    EXPECT_EQ(RunUninstall(Request({"/UNINSTALL"}), noList), kUninstallListUnreadable);
}

TEST(UninstallRun, WithoutATemporaryNameOrOutsideNtTheRestStillRuns) {
    RecordingSystem system;
    system.temporaryWorks = false;
    system.nt = false;
    // An empty list has nothing to carry out but is no error. Without a temporary name the batch
    // steps drop out, and the completion message is still shown.
    system.list = std::string();
    RunUninstall(Request({"/UNINSTALL", "l"}), system);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{kConfirm, "read l", "temporary C:\\Apps WSS", kCompletion}));
}

} // namespace
} // namespace vt
