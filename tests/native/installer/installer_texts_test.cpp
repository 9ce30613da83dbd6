/*
 * Checks the texts the installer fallback shows or writes, and the choice of a numbered temporary
 * file. The text functions depend on their arguments alone. NumberedTemporaryFile works through
 * the TemporaryFiles interface, here backed by a map, and counts up from 1 until a number is free
 * or already holds the wanted content.
 */
#include "player/installer/installer_texts.h"
#include "player/installer/numbered_temp_file.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vt {
namespace {

// Only the first %d is replaced and %% becomes a single percent sign; anything else stays as
// written. A prompt such as "%s %n" would make a printf call read arguments that are not there, so
// it has to come out unchanged.
TEST(InstallerTexts, PromptGetsTheVersionAndNothingElse) {
    const struct {
        const char* prompt;
        const char* text;
    } cases[] = {
        {"This movie needs player %d. Install it?", "This movie needs player 9. Install it?"},
        {"%d", "9"},
        {"Version %d, not %d", "Version 9, not %d"},
        {"100%% sure? %d", "100% sure? 9"},
        {"%s %n %x %", "%s %n %x %"},
        {"", ""},
        {"no number", "no number"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatVersionPrompt(c.prompt, 9), c.text) << c.prompt;
    // The spaces in the search make sure that the 8 stands alone and is not part of a longer
    // number.
    EXPECT_NE(NoPlayerMessage(8).find(" 8 "), std::string::npos);
}

// Compared byte for byte, so the line ends, the spacing and the order of the attributes all count.
// The version is appended to the address after a # sign, and the movie is named without a folder.
TEST(InstallerTexts, PageAsTheBrowserGetsIt) {
    EXPECT_EQ(
        DownloadPageText("http://example.invalid/p.cab", "Success2.swf"),
        "<HTML>\r\n"
        "<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\""
        "codebase=\"http://example.invalid/p.cab#version=77,0,99,0\""
        "WIDTH=\"550\" HEIGHT=\"400\" id=\"success loading flash\"><PARAM NAME=movie VALUE=\"Success2.swf\">"
        " <PARAM NAME=quality VALUE=high>\r\n"
        "<PARAM NAME=bgcolor VALUE=#FFFFFF>\r\n"
        "</OBJECT></HTML>");
}

// An empty address is treated like a missing one, and both give the default.
TEST(InstallerTexts, DownloadAddressIsTheProductsOrTheDefault) {
    EXPECT_EQ(PlayerDownloadAddress("http://example.invalid/own.cab"), "http://example.invalid/own.cab");
    EXPECT_EQ(PlayerDownloadAddress(std::string()), kDefaultPlayerDownloadAddress);
    EXPECT_EQ(PlayerDownloadAddress(std::nullopt), kDefaultPlayerDownloadAddress);
}

TEST(InstallerTexts, NamesAndParameters) {
    EXPECT_EQ(NumberedFileName(kSuccessMoviePattern, 1), "Success1.swf");
    EXPECT_EQ(NumberedFileName(kDownloadPagePattern, 12), "InstTheLatestFlashActiveX12.htm");
    // Quotes are added only when the path contains a space, since a command line would split it
    // there.
    EXPECT_EQ(QuotedIfSpaced("C:\\Temp\\a.htm"), "C:\\Temp\\a.htm");
    EXPECT_EQ(QuotedIfSpaced("C:\\My Temp\\a.htm"), "\"C:\\My Temp\\a.htm\"");
}

class MapFiles : public TemporaryFiles {
public:
    // An unreadable path exists but gives no content. That is a different case from a free number,
    // where Exists is false and a write may follow.
    bool Exists(const std::string& path) override {
        return files.count(path) > 0 || unreadable.count(path) > 0;
    }
    std::optional<std::string> Read(const std::string& path) override {
        if (unreadable.count(path)) return std::nullopt;
        return files.at(path);
    }
    bool Write(const std::string& path, const std::string& content) override {
        // A refused write stores nothing and leaves the map as it was.
        if (!writable) return false;
        files[path] = content;
        return true;
    }
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    bool writable = true;
};

TEST(NumberedTemporaryFile, FirstFreeOrEqualNumber) {
    MapFiles files;
    EXPECT_EQ(NumberedTemporaryFile(files, "T\\", "S%d.swf", "movie"), "T\\S1.swf");
    EXPECT_EQ(files.files["T\\S1.swf"], "movie");
    // A second run on the same folder uses number 1 again.
    EXPECT_EQ(NumberedTemporaryFile(files, "T\\", "S%d.swf", "movie"), "T\\S1.swf");
    EXPECT_EQ(files.files.size(), 1u);
    // Another version's file of that name is never overwritten.
    EXPECT_EQ(NumberedTemporaryFile(files, "T\\", "S%d.swf", "other"), "T\\S2.swf");
    EXPECT_EQ(files.files["T\\S1.swf"], "movie");
    // A file that cannot be read counts as another's.
    files.unreadable.insert("T\\S3.swf");
    // S1 holds "movie" and S2 holds "other", S3 cannot be read, and so the first usable number for
    // "third" is 4.
    EXPECT_EQ(NumberedTemporaryFile(files, "T\\", "S%d.swf", "third"), "T\\S4.swf");
}

// The search ends without a path in two cases: when no write succeeds, and when the numbers from 1
// to kNumberedFileLimit are all taken by other content.
TEST(NumberedTemporaryFile, GivesUpWhenNothingCanBeWritten) {
    MapFiles files;
    files.writable = false;
    EXPECT_EQ(NumberedTemporaryFile(files, "T\\", "S%d.swf", "movie"), std::nullopt);
    MapFiles full;
    for (int n = 1; n <= kNumberedFileLimit; ++n) full.files["T\\S" + std::to_string(n) + ".swf"] = "x";
    EXPECT_EQ(NumberedTemporaryFile(full, "T\\", "S%d.swf", "movie"), std::nullopt);
}

} // namespace
} // namespace vt
