/*
 * Builds executables with sessions appended by hand and checks what TRVMExeAppender extracts from
 * them. A session is a run of records with their data, closed by a trailer; the reader looks for a
 * trailer near the end of the file, steps back from session to session until the name fits, then
 * goes through the records from the first to the last. For an item it calls the handlers, which
 * may rename, skip, redirect or abort, and copies the data in chunks. The tests hold this against
 * a fake file system that remembers which targets were created, finished or discarded.
 */
#include "session/exe_appender.h"
#include "session/inflate_stream.h"
#include "tests/native/session/fake_session_files.h"
#include "tests/native/session/hand_session.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Error texts must name this path as long as UseCurrentExeOnExtract keeps its default.
const std::string kOwn = "C:\\Program\\own.exe";

// Extracts with a fake file system. Items go to files under "X:\" unless a test's handler says
// otherwise, and every handler call is logged.
struct Reader {
    // Shared with the appender, so a test can inspect the targets after Extract. It has to stand
    // before the appender, because members are initialised in the order of their declaration.
    std::shared_ptr<FakeSessionFiles> files = std::make_shared<FakeSessionFiles>();
    TRVMExeAppender appender{files};
    std::vector<std::string> log;
    std::vector<std::uint64_t> fileDone; // CurrentFileDone at each OnProgressFile
    std::vector<int> filePercent;
    std::vector<int> totalPercent;

    // The handlers capture this, so a Reader has to stay where it was built: in a copied or moved
    // one they would still write into the old object.
    explicit Reader(Bytes source) {
        files->source = std::move(source);
        appender.ExtractPath = "X:";
        // Leaves name, directory and ignore flag as they are, so the item goes to a file under the
        // extract path.
        appender.OnExtractFile = [this](TRVMExeAppender& a, std::string& name, std::string&, bool&) {
            log.push_back("extract " + name + " " + a.CurrentTag());
        };
        appender.OnProgress = [this](TRVMExeAppender&, const std::string&, int p, bool&) {
            totalPercent.push_back(p);
        };
        appender.OnProgressFile = [this](TRVMExeAppender& a, const std::string&, int p, bool&) {
            fileDone.push_back(a.CurrentFileDone());
            filePercent.push_back(p);
        };
    }

    // The key has no backslash, because a directory that ends in a colon is joined to the name
    // directly: "X:" and "a.txt" give "X:a.txt". at() throws if that file was not created.
    const Bytes& FileBytes(const std::string& name) { return files->files.at("X:" + name).bytes; }
};

// Gives the text of a standard exception, or a fixed marker when nothing was thrown, so success
// and failure can be compared in the same way. Other exception types pass through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Filler in front of the sessions, so that offsets in the file differ from offsets within a
// session.
Bytes EnginePrefix(std::size_t n = 1000) {
    return Pattern(n, 99);
}

// The file is prefix, A, B and 300 foreign bytes. Both names need the scan over that tail, and "A"
// also needs the step from B back to the session before it.
TEST(ExeAppender, FindsSessionsByNameWalkingBackThroughEarlierOnes) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "A", {{"a.txt", "", "Tag A", Pattern(50, 1)}});
    AppendHandSession(file, "B", {{"b.txt", "", "Tag B", Pattern(500, 2)}});
    Bytes tail = Pattern(300, 3);
    file.insert(file.end(), tail.begin(), tail.end());

    for (const char* name : {"A", "B"}) {
        Reader r(file);
        r.appender.Extract(name);
        std::string item = std::string(name) == "A" ? "a.txt" : "b.txt";
        ASSERT_EQ(r.files->created, std::vector<std::string>{"X:" + item}) << name;
        EXPECT_EQ(r.FileBytes(item),
                  Pattern(std::string(name) == "A" ? 50 : 500, std::string(name) == "A" ? 1 : 2));
    }
    Reader r(file);
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract("C"); }), "Session not found on extract from " + kOwn);
    EXPECT_TRUE(r.files->created.empty());
    // Names compare exactly.
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract("a"); }), "Session not found on extract from " + kOwn);
}

// Without the advanced search the trailer must be the very end of the file, so a single trailing
// byte hides the session. With it, MaxSearchBytes limits the reach: with 100, 99 foreign bytes are
// bridged and 101 are not, and with 0 not even five are.
TEST(ExeAppender, TrailingBytesWithinReachOfTheScan) {
    struct Case {
        std::size_t trailing;
        bool advanced;
        int maxSearch;
        bool found;
    } cases[] = {
        {0, true, 16384, true},      {1, true, 16384, true},  {16383, true, 16384, true},
        {16385, true, 16384, false}, {0, false, 16384, true}, {1, false, 16384, false},
        {99, true, 100, true},       {101, true, 100, false}, {5, true, 0, false},
    };
    for (const Case& c : cases) {
        Bytes file = EnginePrefix();
        AppendHandSession(file, "Quorlith", {{"m.swf", "", "Main Flash Movie", Pattern(40)}});
        Bytes tail(c.trailing, 0);
        // Only the low byte of i * 7 is kept, so the tail varies instead of being one repeated
        // value: i = 37 gives 259, stored as 3.
        for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<std::uint8_t>(i * 7);
        file.insert(file.end(), tail.begin(), tail.end());
        Reader r(file);
        r.appender.AdvancedSessionSearch = c.advanced;
        r.appender.MaxSearchBytes = c.maxSearch;
        std::string error = ErrorOf([&] { r.appender.Extract("Quorlith"); });
        if (c.found) {
            EXPECT_EQ(error, "(no error)") << c.trailing << " " << c.advanced;
            EXPECT_EQ(r.files->created.size(), 1u);
        } else {
            EXPECT_EQ(error, "Session not found on extract from " + kOwn) << c.trailing << " " << c.advanced;
        }
    }
}

TEST(ExeAppender, WalksBackThroughAnEmptySession) {
    // An empty session's records offset is its own trailer's offset: the walk still moves back.
    Bytes file = EnginePrefix();
    AppendHandSession(file, "A", {{"a.txt", "", "", Pattern(20)}});
    AppendHandSession(file, "E", {});
    AppendHandSession(file, "E", {});
    Reader r(file);
    // With the scan off, A can be reached only through the offsets stored in the two empty
    // trailers.
    r.appender.AdvancedSessionSearch = false;
    r.appender.Extract("A");
    EXPECT_EQ(r.files->created, std::vector<std::string>{"X:a.txt"});
    r.appender.Extract("E");
    // The count is still the one file from "A": the second Extract finds "E", which has no items,
    // and ends without an error.
    EXPECT_EQ(r.files->created.size(), 1u);
}

TEST(ExeAppender, ScanAlsoReachesAnEarlierSessionNearTheEnd) {
    // A's trailer sits a few bytes before B's records: the scan from B's records offset finds it
    // while the window is still near the end of the file.
    Bytes file = EnginePrefix();
    AppendHandSession(file, "A", {{"a.txt", "", "", Pattern(20)}});
    // The gap keeps A's trailer from ending where B's records begin, so stepping back by the
    // stored offset alone would miss it.
    Bytes gap(10, 0x42);
    file.insert(file.end(), gap.begin(), gap.end());
    AppendHandSession(file, "B", {{"b.txt", "", "", Pattern(20)}});
    Reader r(file);
    r.appender.Extract("A");
    EXPECT_EQ(r.files->created, std::vector<std::string>{"X:a.txt"});
}

TEST(ExeAppender, StorageIsChosenBySizeAlone) {
    // 108 bytes are raw even when they look like a zlib stream; 109 bytes are inflated.
    Bytes zlibLooking = Deflate(Pattern(2000));
    zlibLooking.resize(108);
    Bytes file = EnginePrefix();
    AppendHandSession(
        file, "Quorlith",
        {{"raw108", "", "", zlibLooking}, {"z109", "", "", Pattern(109, 5)}, {"raw1", "", "", {7}}});
    Reader r(file);
    r.appender.Extract("Quorlith");
    EXPECT_EQ(r.FileBytes("raw108"), zlibLooking);
    EXPECT_EQ(r.FileBytes("z109"), Pattern(109, 5));
    EXPECT_EQ(r.FileBytes("raw1"), Bytes{7});

    // 109 bytes stored raw are still fed to the inflater, which rejects them.
    Bytes bad = EnginePrefix();
    // The last field replaces the bytes that would otherwise be stored for the item, which puts
    // plain text where the size calls for a zlib stream.
    AppendHandSession(bad, "Quorlith", {{"z109", "", "", Bytes(109, 'x'), 0, Bytes(109, 'x')}});
    Reader r2(bad);
    EXPECT_THROW(r2.appender.Extract("Quorlith"), ZlibError);
    // The target is created before the inflater sees the first byte, so the failure has to get rid
    // of a file that already exists.
    EXPECT_TRUE(r2.files->files.at("X:z109").discarded);
}

// Progress is reported once at zero and then after each chunk. Percentages are rounded, so 100 can
// come before the end: 131072 of 131073 bytes is already 100, and the last single byte reports 100
// again.
TEST(ExeAppender, CopiesInChunksOf64KiB) {
    struct Case {
        std::size_t size;
        std::vector<std::uint64_t> done;
        std::vector<int> percent;
    } cases[] = {
        {65536, {0, 65536}, {0, 100}},
        {65537, {0, 65536, 65537}, {0, 100, 100}},
        {131073, {0, 65536, 131072, 131073}, {0, 50, 100, 100}},
        {100, {0, 100}, {0, 100}},
    };
    for (const Case& c : cases) {
        Bytes file = EnginePrefix();
        HandItem item{"big", "", "", Pattern(c.size, 9)};
        AppendHandSession(file, "Quorlith", {item});
        Reader r(file);
        r.appender.Extract("Quorlith");
        EXPECT_EQ(r.fileDone, c.done) << c.size;
        EXPECT_EQ(r.filePercent, c.percent) << c.size;
        EXPECT_EQ(r.FileBytes("big"), item.data);
    }
}

TEST(ExeAppender, EmptyItemIsCreatedAndReportedComplete) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith", {{"empty", "", "", {}}, {"x", "", "", Pattern(5)}});
    Reader r(file);
    r.appender.Extract("Quorlith");
    EXPECT_TRUE(r.files->files.at("X:empty").finished);
    EXPECT_TRUE(r.FileBytes("empty").empty());
    // The empty item reports a single 100, with no 0 before it; the 0 and 100 after that belong to
    // the second item.
    EXPECT_EQ(r.filePercent, (std::vector<int>{100, 0, 100}));
}

TEST(ExeAppender, TotalProgressAndRounding) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"a", "", "", Pattern(1)}, {"b", "", "", Pattern(1)}, {"c", "", "", Pattern(1)}});
    Reader r(file);
    r.appender.Extract("Quorlith");
    // Before and after each item: 0, 33, 33, 67, 67, 100.
    EXPECT_EQ(r.totalPercent, (std::vector<int>{0, 33, 33, 67, 67, 100}));
    EXPECT_EQ(r.appender.TotalDone(), 3u);
    EXPECT_EQ(r.appender.TotalSize(), 3u);
    EXPECT_EQ(ProgressPercentage(1, 8), 13); // 12.5 rounds up
    // At the top of the 32-bit range the value times 100 no longer fits into 32 bits, so the
    // calculation must be done in something wider.
    EXPECT_EQ(ProgressPercentage(0xFFFFFFFFu, 0xFFFFFFFFu), 100);
}

TEST(ExeAppender, EmptySessionCallsNoHandler) {
    Bytes file = EnginePrefix();
    // A file count of 3 with no records behind it: nothing is read because the total is 0.
    AppendHandSession(file, "Quorlith", {}, {.fileCount = 3});
    Reader r(file);
    // The session itself is valid, so Extract has to return normally and not report it as missing.
    r.appender.Extract("Quorlith");
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(r.totalPercent.empty());
    EXPECT_TRUE(r.fileDone.empty());
}

// The next record begins right behind the stored bytes. For a compressed item that is the stored
// size and not the original one; a skip by the wrong number would land off the next record and
// fail its check.
TEST(ExeAppender, IgnoreSkipsExactlyTheStoredBytes) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"big.swf", "", "Main Flash Movie", Pattern(70000, 1)},
                       {"raw.txt", "", "Keep", Pattern(30, 2)},
                       {"small", "", "Skip", Pattern(60, 3)},
                       {"mid.bin", "", "Keep", Pattern(5000, 4)}});
    for (int skipCompressed : {0, 1}) {
        Reader r(file);
        r.appender.OnExtractFile = [&](TRVMExeAppender& a, std::string&, std::string&, bool& ignore) {
            // 109 bytes is the size from which items are compressed, so the two rounds skip the
            // compressed items once and the raw ones once.
            ignore = skipCompressed ? a.CurrentFileSize() >= 109 : a.CurrentFileSize() < 109;
        };
        r.appender.Extract("Quorlith");
        if (skipCompressed) {
            EXPECT_EQ(r.files->created, (std::vector<std::string>{"X:raw.txt", "X:small"}));
            EXPECT_EQ(r.FileBytes("small"), Pattern(60, 3));
        } else {
            EXPECT_EQ(r.files->created, (std::vector<std::string>{"X:big.swf", "X:mid.bin"}));
            EXPECT_EQ(r.FileBytes("mid.bin"), Pattern(5000, 4));
        }
        // Ignored items still count towards the total.
        EXPECT_EQ(r.totalPercent.back(), 100);
    }
}

// A stored directory is joined to the name with a backslash unless it is empty or already ends in
// a backslash or a colon: "E:\x" gains one, "D:" and "C:\build\" do not.
TEST(ExeAppender, TargetPathsFromDirectoryAndHandler) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"a.txt", "C:\\build\\", "T", Pattern(5)},
                       {"b.txt", "", "T", Pattern(5)},
                       {"c.txt", "D:", "T", Pattern(5)},
                       {"d.txt", "E:\\x", "T", Pattern(5)},
                       {"renamed", "", "Rename", Pattern(5)}});
    Reader r(file);
    r.appender.ExtractPath.clear();
    std::vector<std::string> directories;
    r.appender.OnExtractFile = [&](TRVMExeAppender& a, std::string& name, std::string& dir, bool&) {
        // Taken before the handler changes anything, so this is the directory from the record; the
        // last entry is therefore empty although that item ends up in R:\out.
        directories.push_back(a.CurrentDirectory());
        if (a.CurrentTag() == "Rename") {
            name = "new.txt";
            dir = "R:\\out";
            a.SetCurrentTag("changed");
        }
    };
    r.appender.Extract("Quorlith");
    EXPECT_EQ(r.files->created, (std::vector<std::string>{"C:\\build\\a.txt", "b.txt", "D:c.txt",
                                                          "E:\\x\\d.txt", "R:\\out\\new.txt"}));
    EXPECT_EQ(directories, (std::vector<std::string>{"C:\\build\\", "", "D:", "E:\\x", ""}));
    // The values of the last item remain after Extract, including what the handler changed.
    EXPECT_EQ(r.appender.CurrentTag(), "changed");
    EXPECT_EQ(r.appender.CurrentFileName(), "new.txt");

    // ExtractPath replaces every stored directory.
    Reader r2(file);
    r2.appender.ExtractPath = "Z:\\run";
    // A handler may be absent; the item then goes to its default path.
    r2.appender.OnExtractFile = nullptr;
    r2.appender.Extract("Quorlith");
    EXPECT_EQ(r2.files->created.front(), "Z:\\run\\a.txt");
}

// The 10-byte item is stored raw and the 300-byte one compressed, so both ways of copying must
// pass the time on when the file is finished.
TEST(ExeAppender, FinishedFilesCarryTheStoredTime) {
    Bytes file = EnginePrefix();
    AppendHandSession(
        file, "Quorlith",
        {{"t.txt", "", "", Pattern(10), 0x01D2345678ABCDEFull}, {"z.bin", "", "", Pattern(300), 0}});
    Reader r(file);
    r.appender.Extract("Quorlith");
    EXPECT_TRUE(r.files->files.at("X:t.txt").finished);
    EXPECT_EQ(r.files->files.at("X:t.txt").fileTime, 0x01D2345678ABCDEFull);
    EXPECT_TRUE(r.files->files.at("X:z.bin").finished);
    EXPECT_EQ(r.files->files.at("X:z.bin").fileTime, 0u);
}

TEST(ExeAppender, AbortDeletesOnlyTheItemBeingWritten) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"first", "", "", Pattern(200, 1)},
                       {"second", "", "", Pattern(200000, 2)},
                       {"third", "", "", Pattern(9)}});
    // Abort after the first chunk of the second item.
    Reader r(file);
    r.appender.OnProgressFile = [](TRVMExeAppender& a, const std::string&, int, bool& abort) {
        // The first chunk of 65536 bytes is written by then, so a partial file exists and must be
        // discarded. The 200-byte first item has long been finished and stays.
        abort = a.CurrentFileName() == "second" && a.CurrentFileDone() == 65536;
    };
    // An abort is a quiet end: Extract returns normally, and the caller learns of it only through
    // the flag it set itself.
    EXPECT_NO_THROW(r.appender.Extract("Quorlith"));
    EXPECT_TRUE(r.files->files.at("X:first").finished);
    EXPECT_TRUE(r.files->files.at("X:second").discarded);
    EXPECT_FALSE(r.files->files.at("X:second").finished);
    EXPECT_EQ(r.files->files.count("X:third"), 0u);

    // Abort from the overall progress before the second item is opened.
    Reader r2(file);
    r2.appender.OnProgress = [](TRVMExeAppender& a, const std::string&, int, bool& abort) {
        // The overall progress call made before an item already carries that item's name, and the
        // abort takes effect before a file is created for it.
        abort = a.CurrentFileName() == "second";
    };
    r2.appender.Extract("Quorlith");
    EXPECT_EQ(r2.files->created, std::vector<std::string>{"X:first"});

    // Abort at the progress call before the first chunk.
    Reader r3(file);
    r3.appender.OnProgressFile = [](TRVMExeAppender&, const std::string&, int, bool& abort) { abort = true; };
    r3.appender.Extract("Quorlith");
    EXPECT_EQ(r3.files->created, std::vector<std::string>{"X:first"});
    // At this point the file has been created but holds no data yet; it is discarded all the same.
    EXPECT_TRUE(r3.files->files.at("X:first").discarded);
}

TEST(ExeAppender, ExtractToStreamTakesTheItemInsteadOfAFile) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"Ini", "", "Ini information", Pattern(50272, 1)},
                       {"f.txt", "", "File", Pattern(20, 2)},
                       {"m.swf", "", "Main Flash Movie", Pattern(3000, 3)}});
    Reader r(file);
    MemoryStream settings;
    settings.Write("keep", 4); // the reader writes at the stream's position and leaves it open
    MemoryStream movie;
    r.appender.OnExtractFile = [&](TRVMExeAppender& a, std::string&, std::string&, bool&) {
        // The choice of a stream holds for one item. If it stayed set, f.txt would follow the
        // settings into their stream instead of becoming a file.
        EXPECT_EQ(a.ExtractToStream(), nullptr);
        if (a.CurrentTag() == "Ini information") a.SetExtractToStream(&settings);
        if (a.CurrentTag() == "Main Flash Movie") a.SetExtractToStream(&movie);
    };
    r.appender.Extract("Quorlith");
    Bytes expected{'k', 'e', 'e', 'p'};
    Bytes ini = Pattern(50272, 1);
    expected.insert(expected.end(), ini.begin(), ini.end());
    EXPECT_EQ(settings.Bytes(), expected);
    EXPECT_EQ(movie.Bytes(), Pattern(3000, 3));
    EXPECT_EQ(r.files->created, std::vector<std::string>{"X:f.txt"});
    settings.Write("!", 1);
}

TEST(ExeAppender, MemoryTargetsMakeRoomForTheWholeItemOnce) {
    // Each item goes into a stream that already holds a few bytes, as the movie's does.
    const std::size_t sizes[] = {0, 108, 109, 65536, 65537, 300000};
    for (std::size_t size : sizes) {
        Bytes file = EnginePrefix();
        AppendHandSession(file, "Quorlith", {{"item.bin", "", "", Pattern(size, 7)}});
        Reader r(file);
        MemoryStream target;
        // With eight bytes already there, the room needed is 8 plus the item's size, and the item
        // must be added behind them.
        target.Write("12345678", 8);
        r.appender.OnExtractFile = [&](TRVMExeAppender& a, std::string&, std::string&, bool&) {
            a.SetExtractToStream(&target);
        };
        r.appender.Extract("Quorlith");
        Bytes expected{'1', '2', '3', '4', '5', '6', '7', '8'};
        const Bytes item = Pattern(size, 7);
        expected.insert(expected.end(), item.begin(), item.end());
        EXPECT_EQ(target.Bytes(), expected) << size;
        // Grown chunk by chunk, a large item would pass through several ever larger copies.
        EXPECT_EQ(target.Bytes().capacity(), expected.size()) << size;
    }
}

TEST(ExeAppender, RoomIsOnlyMadeForWhatTheStoredDataCanHold) {
    // A record claiming 200 MB for a zlib stream of a few hundred bytes.
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith",
                      {{"liar.bin", "", "", Pattern(5000, 2), 0, std::nullopt, 200'000'000u}});
    Reader r(file);
    MemoryStream target;
    r.appender.OnExtractFile = [&](TRVMExeAppender& a, std::string&, std::string&, bool&) {
        a.SetExtractToStream(&target);
    };
    // The stream ends after 5000 bytes, far short of the claim, so the copy counts as incomplete.
    // The error names the path the item would have had, although it was going into a stream.
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract("Quorlith"); }), "Extract error on X:liar.bin");
    // Deflate can expand by about 1032 to 1 at most, so 300 stored bytes could give roughly
    // 310,000. The limit here lies well above such a figure and far below the claimed 200 million.
    EXPECT_LT(target.Bytes().capacity(), 2'000'000u);
}

TEST(ExeAppender, SourceChoiceAndNameLength) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith", {{"a", "", "", Pattern(3)}});
    Reader r(file);
    // With this switched off, ExeFile decides both which file is opened and which path the error
    // texts name.
    r.appender.UseCurrentExeOnExtract = false;
    r.appender.ExeFile = "D:\\other.exe";
    r.appender.Extract("Quorlith");
    // Must be checked before the later Extract calls, since the list holds the files opened so
    // far.
    EXPECT_EQ(r.files->opened, std::vector<std::string>{"D:\\other.exe"});
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract("Nope"); }),
              "Session not found on extract from D:\\other.exe");

    // The length is checked before the search: 64 characters are refused outright, while 63 get as
    // far as not being found.
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract(std::string(64, 'n')); }), "Session name too long");
    EXPECT_EQ(ErrorOf([&] { r.appender.Extract(std::string(63, 'n')); }),
              "Session not found on extract from D:\\other.exe");
}

// Each field is tried at its greatest length and one character beyond: 63 for the creator, 23 for
// the key and 35 for the user. A setter that throws must leave the earlier value in place.
TEST(ExeAppender, DescriptiveFieldsKeepTheirOldValueWhenTooLong) {
    auto files = std::make_shared<FakeSessionFiles>();
    TRVMExeAppender a(files);
    EXPECT_TRUE(a.UseCurrentExeOnExtract);
    EXPECT_TRUE(a.AdvancedSessionSearch);
    EXPECT_EQ(a.MaxSearchBytes, 16384);
    a.SetCreator(std::string(63, 'c'));
    a.SetKey(std::string(23, 'k'));
    a.SetUser(std::string(35, 'u'));
    EXPECT_EQ(ErrorOf([&] { a.SetCreator(std::string(64, 'x')); }), "Creator name too long");
    EXPECT_EQ(ErrorOf([&] { a.SetKey(std::string(24, 'x')); }), "Key too long");
    EXPECT_EQ(ErrorOf([&] { a.SetUser(std::string(36, 'x')); }), "User name too long");
    EXPECT_EQ(a.Creator(), std::string(63, 'c'));
    EXPECT_EQ(a.Key(), std::string(23, 'k'));
    EXPECT_EQ(a.User(), std::string(35, 'u'));
}

// Damage to one session, and the error it must end in.
struct Damage {
    const char* what;
    // Receives the finished file and the offsets of its parts, so a case can change one field
    // without searching for it.
    std::function<void(Bytes&, const HandSessionInfo&)> apply;
    std::string error; // exact text, or "zlib" for a ZlibError
};

// A damaged trailer doesn't count as a trailer, so the session is simply not found. Once the
// trailer has passed, the session counts as found, and damage in a record gives the format error
// instead.
TEST(ExeAppender, DamagedSessionsEndInTheirError) {
    const std::string recordError = "File prefix format error on extract from " + kOwn;
    const std::string notFound = "Session not found on extract from " + kOwn;
    std::vector<Damage> damages = {
        {"record magic 1", [](Bytes& f, const HandSessionInfo& s) { f[s.recordOffsets[1]] ^= 1; },
         recordError},
        {"record magic 2", [](Bytes& f, const HandSessionInfo& s) { f[s.recordOffsets[1] + 795] ^= 1; },
         recordError},
        {"record check", [](Bytes& f, const HandSessionInfo& s) { f[s.recordOffsets[1] + 10] ^= 1; },
         recordError},
        {"trailer check", [](Bytes& f, const HandSessionInfo& s) { f[s.trailerOffset + 100] ^= 1; },
         notFound},
        {"trailer magic", [](Bytes& f, const HandSessionInfo& s) { f[s.trailerOffset + 217] ^= 1; },
         notFound},
        {"records offset past the trailer",
         [](Bytes& f, const HandSessionInfo& s) {
             Put32(f, s.trailerOffset + 4, static_cast<std::uint32_t>(s.trailerOffset + 1));
             // The check value is renewed after the edit; otherwise the case would stop at the
             // check, as "trailer check" does, and not reach the rule about the offset. The later
             // cases do the same.
             Recheck(f, s.trailerOffset, true);
         },
         notFound},
        {"records offset far beyond the file",
         [](Bytes& f, const HandSessionInfo& s) {
             // So near the 32-bit limit that adding 16 would wrap round to 0, which must not make
             // the offset look valid.
             Put32(f, s.trailerOffset + 4, 0xFFFFFFF0u);
             Recheck(f, s.trailerOffset, true);
         },
         notFound},
        {"records offset into the middle of a record",
         [](Bytes& f, const HandSessionInfo& s) {
             // The offset lies before the trailer and is plausible there, so the fault shows only
             // when the record read three bytes too late fails its check.
             Put32(f, s.trailerOffset + 4, static_cast<std::uint32_t>(s.recordsOffset + 3));
             Recheck(f, s.trailerOffset, true);
         },
         recordError},
        {"file count far too large",
         [](Bytes& f, const HandSessionInfo& s) {
             // The trailer still passes with this count, so the result is a record error and not a
             // missing session.
             Put32(f, s.trailerOffset + 12, 0xFFFFFFFFu);
             Recheck(f, s.trailerOffset, true);
         },
         recordError},
        {"stored size past the trailer",
         [](Bytes& f, const HandSessionInfo& s) {
             // The record holds the original size at 772 and the stored size at 776. This value
             // would reach beyond the session's own trailer.
             Put32(f, s.recordOffsets[2] + 776, 0x7FFFFFFFu);
             Recheck(f, s.recordOffsets[2], false);
         },
         recordError},
        {"raw stored size differs from size",
         [](Bytes& f, const HandSessionInfo& s) {
             // Item 0 has 30 bytes and is stored raw, so both sizes must agree; 9 doesn't.
             Put32(f, s.recordOffsets[0] + 776, 9);
             Recheck(f, s.recordOffsets[0], false);
         },
         recordError},
        {"size larger than the zlib stream gives",
         [](Bytes& f, const HandSessionInfo& s) {
             // One more than the 5000 bytes the stream yields, so it ends a byte short. That
             // counts as an incomplete copy, not as a zlib error.
             Put32(f, s.recordOffsets[1] + 772, 5001);
             Recheck(f, s.recordOffsets[1], false);
         },
         "Extract error on X:b.bin"},
        {"stored size shorter than the zlib stream",
         [](Bytes& f, const HandSessionInfo& s) {
             // The input ends after 40 bytes while the inflater still wants more: again an
             // incomplete copy and not corrupt data.
             Put32(f, s.recordOffsets[1] + 776, 40);
             Recheck(f, s.recordOffsets[1], false);
         },
         "Extract error on X:b.bin"},
        {"zlib data corrupt", [](Bytes& f, const HandSessionInfo& s) { f[s.dataOffsets[1] + 2] ^= 0xFF; },
         "zlib"},
        {"zlib header corrupt", [](Bytes& f, const HandSessionInfo& s) { f[s.dataOffsets[1]] = 0; }, "zlib"},
    };
    for (const Damage& d : damages) {
        Bytes file = EnginePrefix();
        HandSessionInfo info = AppendHandSession(file, "Quorlith",
                                                 {{"a.txt", "", "", Pattern(30, 1)},
                                                  {"b.bin", "", "", Pattern(5000, 2)},
                                                  {"c.bin", "", "", Pattern(200, 3)}});
        d.apply(file, info);
        Reader r(file);
        std::string error;
        bool zlib = false;
        // Catch clauses are tried from top to bottom, so ZlibError stands before the general one:
        // it is judged by its type, whereas the other errors are compared by text.
        try {
            r.appender.Extract("Quorlith");
            error = "(no error)";
        } catch (const ZlibError&) {
            zlib = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (d.error == "zlib") {
            EXPECT_TRUE(zlib) << d.what << ": " << error;
        } else {
            EXPECT_EQ(error, d.error) << d.what;
        }
        // Whatever was being written when it failed is gone; nothing is left half-written.
        for (const auto& [path, f] : r.files->files)
            EXPECT_TRUE(f.finished || f.discarded) << d.what << " " << path;
        // rfind with position 0 asks whether the text starts with the phrase. These cases damage
        // the second item, so the first must be complete and the second discarded.
        if (d.error == "zlib" || d.error.rfind("Extract error", 0) == 0) {
            EXPECT_TRUE(r.files->files.at("X:b.bin").discarded) << d.what;
            EXPECT_TRUE(r.files->files.at("X:a.txt").finished) << d.what;
        }
    }
}

TEST(ExeAppender, TruncatedFilesNeverFindTheSession) {
    Bytes file = EnginePrefix(300);
    AppendHandSession(file, "Quorlith", {{"a.txt", "", "", Pattern(30)}, {"b.bin", "", "", Pattern(5000)}});
    // The trailer is the last part of the file and the loop stops before the full size, so every
    // cut takes at least some of it away. The first cut, 0, leaves an empty file.
    for (std::size_t cut = 0; cut < file.size(); cut += 37) {
        Reader r(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_EQ(ErrorOf([&] { r.appender.Extract("Quorlith"); }),
                  "Session not found on extract from " + kOwn)
            << cut;
    }
}

// The second target can't be created, and the StreamError must reach the caller as it is, not
// turned into an extract error. The item before it stays finished.
TEST(ExeAppender, TargetThatCannotBeCreatedPropagates) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith", {{"ok", "", "", Pattern(3)}, {"bad?", "", "", Pattern(3)}});
    Reader r(file);
    EXPECT_THROW(r.appender.Extract("Quorlith"), StreamError);
    EXPECT_TRUE(r.files->files.at("X:ok").finished);
}

// A write that fails part of the way (the disk is full) is a chunk copied short: the item's partial file
// goes and the error names it; the items after it are not written.
TEST(ExeAppender, AWriteFailingHalfwayDeletesThePartialFile) {
    struct Case {
        std::size_t size, space;
    };
    // The disk fills halfway through a single chunk, before the first byte, exactly on the chunk
    // limit of 65536, and within the third chunk, since 150000 lies between 131072 and 196608.
    for (const Case c : {Case{100, 50}, Case{100, 0}, Case{200000, 65536}, Case{200000, 150000}}) {
        Bytes file = EnginePrefix();
        AppendHandSession(file, "Quorlith", {{"a.bin", "", "", Pattern(c.size)}, {"b", "", "", Pattern(3)}});
        Reader r(file);
        r.files->diskSpace = c.space;
        EXPECT_EQ(ErrorOf([&] { r.appender.Extract("Quorlith"); }), "Extract error on X:a.bin")
            << c.size << " " << c.space;
        EXPECT_TRUE(r.files->files.at("X:a.bin").discarded);
        EXPECT_FALSE(r.files->files.at("X:a.bin").finished);
        EXPECT_FALSE(r.files->files.contains("X:b"));
    }
}

TEST(ExeAppender, HandlerExceptionDiscardsTheItem) {
    Bytes file = EnginePrefix();
    AppendHandSession(file, "Quorlith", {{"a", "", "", Pattern(200000)}});
    Reader r(file);
    r.appender.OnProgressFile = [](TRVMExeAppender& a, const std::string&, int, bool&) {
        // Zero is the call before the first chunk, so this throws only once data has been written.
        // The exception must arrive with its own type, and the partial file must be discarded on
        // the way.
        if (a.CurrentFileDone() > 0) throw std::runtime_error("stop");
    };
    EXPECT_THROW(r.appender.Extract("Quorlith"), std::runtime_error);
    EXPECT_TRUE(r.files->files.at("X:a").discarded);
}

} // namespace
} // namespace vt::test
