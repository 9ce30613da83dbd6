/*
 * Writes sessions into memory streams and reads them back in three ways: with the hand-written
 * test reader, with TRVMExeAppender and with ListSessions. A session is a run of item records with
 * their data, closed by a 220-byte trailer, and several can follow each other behind a file's own
 * content. The hand reader pins the byte layout apart from the production reader, while the other
 * two show that writer and readers agree. The remaining tests cover damaged input and texts that
 * exceed their fields, both reported as SessionError.
 */
#include "session/exe_appender.h"
#include "session/session_listing.h"
#include "session/session_writer.h"
#include "tests/native/session/fake_session_files.h"
#include "tests/native/session/hand_session.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// The sizes sit around the compression limit: 108 bytes are stored as they are, 109 are
// compressed. The list also covers an empty item, empty directories and a zero file time.
std::vector<SessionItem> SampleItems() {
    return {
        {"movie.swf", "C:\\work\\", "Main Flash Movie", Pattern(4000, 1), 0x01D0000012345678ull},
        {"Ini", "", "Ini information", Pattern(50272, 2), 0},
        {"small.txt", "C:\\work\\data\\", "File", Pattern(108, 3), 0x01C9FFFFFFFFFFFFull},
        {"edge.bin", "", "WTOOL.helper", Pattern(109, 4), 7},
        {"empty", "", "File", {}, 0},
    };
}

Bytes Written(const SessionHeader& header, const std::vector<SessionItem>& items, std::size_t prefix = 777) {
    MemoryStream out(Pattern(prefix, 50));
    // The session goes where the stream stands, so it has to be moved behind the prefix first. The
    // layout test then checks that the 777 prefix bytes are unchanged.
    out.Seek(0, SeekOrigin::End);
    WriteSession(out, header, items);
    return out.Bytes();
}

TEST(SessionWriter, ProducesTheDocumentedLayout) {
    SessionHeader header;
    header.creator = "pack 1.0";
    header.user = "someone";
    header.key = "K-123";
    std::vector<SessionItem> items = SampleItems();
    Bytes file = Written(header, items);
    ASSERT_EQ(Bytes(file.begin(), file.begin() + 777), Pattern(777, 50));

    HandReadSession s = HandReadLast(file);
    EXPECT_TRUE(s.checkOk);
    // The header's name was not set, so this is the default one.
    EXPECT_EQ(s.name, "Quorlith");
    EXPECT_EQ(s.creator, "pack 1.0");
    EXPECT_EQ(s.user, "someone");
    EXPECT_EQ(s.key, "K-123");
    EXPECT_EQ(s.recordsOffset, 777u);
    // The data size spans the records and their stored data, from the first record up to the
    // trailer, which fills the last 220 bytes of the file.
    EXPECT_EQ(s.recordsOffset + s.dataSize, file.size() - 220);
    EXPECT_EQ(s.reserved, 0u);
    EXPECT_EQ(s.fileCount, items.size());
    // The trailer's total counts the sizes before compression, here 4000 + 50272 + 108 + 109 + 0 =
    // 54489.
    std::uint32_t total = 0;
    for (const SessionItem& item : items) total += static_cast<std::uint32_t>(item.data.size());
    EXPECT_EQ(s.totalSize, total);
    ASSERT_EQ(s.items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HandReadItem& got = s.items[i];
        SCOPED_TRACE(items[i].fileName);
        EXPECT_TRUE(got.checkOk);
        EXPECT_EQ(got.name, items[i].fileName);
        EXPECT_EQ(got.dir, items[i].directory);
        EXPECT_EQ(got.tag, items[i].tag);
        EXPECT_EQ(got.size, items[i].data.size());
        EXPECT_EQ(got.time, items[i].fileTime);
        // From 109 bytes on the stored form is a zlib stream that must inflate to the original.
        // Below that, the stored bytes are the item itself and both sizes agree.
        if (items[i].data.size() >= 109) {
            EXPECT_EQ(got.stored[0], 0x78); // a zlib stream
            EXPECT_EQ(got.stored[1], 0xDA); // at the best compression
            EXPECT_EQ(Inflate(got.stored, got.size), items[i].data);
        } else {
            EXPECT_EQ(got.storedSize, got.size);
            EXPECT_EQ(got.stored, items[i].data);
        }
    }
}

TEST(SessionWriter, WrittenSessionsReadBack) {
    SessionHeader a;
    a.name = "A";
    // A small session named A comes first, so that the file ends up holding two and the reader has
    // to choose by name.
    Bytes file = Written(a, {{"a.txt", "", "T", Pattern(10), 5}});
    MemoryStream out(file);
    out.Seek(0, SeekOrigin::End);
    std::vector<SessionItem> items = SampleItems();
    WriteSession(out, SessionHeader{}, items);

    auto files = std::make_shared<FakeSessionFiles>();
    files->source = out.Bytes();
    TRVMExeAppender reader(files);
    reader.ExtractPath = "X:\\";
    reader.Extract("Quorlith");
    // The files land directly under ExtractPath: the directories kept in the records, such as
    // C:\work\, play no part in the path. A file that was not extracted makes at() throw, which
    // fails the test.
    for (const SessionItem& item : items) {
        const auto& f = files->files.at("X:\\" + item.fileName);
        EXPECT_EQ(f.bytes, item.data) << item.fileName;
        EXPECT_EQ(f.fileTime, item.fileTime) << item.fileName;
    }
    // A lies in front of the session just extracted, so the search has to go on past the last one.
    reader.Extract("A");
    EXPECT_EQ(files->files.at("X:\\a.txt").bytes, Pattern(10));
}

TEST(SessionWriter, ListsEverySessionLastFirst) {
    SessionHeader a;
    a.name = "A";
    Bytes first = Written(a, {{"a.txt", "D:\\", "T", Pattern(10), 5}});
    MemoryStream out(first);
    out.Seek(0, SeekOrigin::End);
    std::vector<SessionItem> items = SampleItems();
    WriteSession(out, SessionHeader{}, items);
    // Bytes behind the last trailer show that it is searched for and not expected at the very end
    // of the file.
    Bytes tail(500, 1);
    out.Write(tail.data(), tail.size());

    std::vector<ListedSession> sessions = ListSessions(out, "f.exe");
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].name, "Quorlith");
    EXPECT_EQ(sessions[1].name, "A");
    EXPECT_EQ(sessions[1].recordsOffset, 777u);
    // One 796-byte record and ten bytes stored uncompressed lie between the start of the session
    // and its trailer, which gives 1583.
    EXPECT_EQ(sessions[1].trailerOffset, 777u + 796 + 10);
    // The second session starts right where the first one's trailer ends, at 1583 + 220 = 1803.
    EXPECT_EQ(sessions[0].recordsOffset, first.size());
    EXPECT_EQ(sessions[0].trailerOffset + 220 + 500, out.Bytes().size());
    ASSERT_EQ(sessions[0].items.size(), items.size());
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListedItem& li = sessions[0].items[i];
        EXPECT_EQ(li.fileName, items[i].fileName);
        EXPECT_EQ(li.directory, items[i].directory);
        EXPECT_EQ(li.tag, items[i].tag);
        EXPECT_EQ(li.size, items[i].data.size());
        EXPECT_EQ(li.fileTime, items[i].fileTime);
        EXPECT_EQ(li.compressed, items[i].data.size() >= 109);
        // dataOffset counts from the start of the file and not of the session, so the stored bytes
        // can be cut straight out of the whole stream.
        Bytes stored(out.Bytes().begin() + static_cast<std::ptrdiff_t>(li.dataOffset),
                     out.Bytes().begin() + static_cast<std::ptrdiff_t>(li.dataOffset + li.storedSize));
        // Only a compressed item is inflated. For the others the bytes at dataOffset are already
        // the content.
        EXPECT_EQ(li.compressed ? Inflate(stored, li.size) : stored, items[i].data);
        total += li.size;
    }
    EXPECT_EQ(sessions[0].totalSize, total);
    EXPECT_EQ(sessions[1].items.at(0).directory, "D:\\");
}

TEST(SessionWriter, ListingOfDamagedFiles) {
    Bytes file = Pattern(400);
    HandSessionInfo info = AppendHandSession(file, "Quorlith", {{"a", "", "", Pattern(300)}});
    {
        MemoryStream plain(Pattern(5000));
        // A file with no session in it is an error and not an empty list. The message carries the
        // name passed in, which serves as a label here, since the data comes from the stream.
        try {
            ListSessions(plain, "p.exe");
            ADD_FAILURE();
        } catch (const SessionError& e) {
            EXPECT_STREQ(e.what(), "Session not found on extract from p.exe");
        }
    }
    // This changes one bit inside the first record and leaves the trailer alone. The session is
    // therefore still found, and the failure is reported for the record instead of as a missing
    // session.
    file[info.recordOffsets[0] + 100] ^= 1;
    MemoryStream damaged(file);
    try {
        ListSessions(damaged, "d.exe");
        ADD_FAILURE();
    } catch (const SessionError& e) {
        EXPECT_STREQ(e.what(), "File prefix format error on extract from d.exe");
    }
}

// Each text is one character over what its field holds: 63 for the session and creator names, 35
// for the user, 23 for the key and 255 for the three texts of an item. Items are counted from 1 in
// the messages.
TEST(SessionWriter, RejectsOverlongTextsBeforeWriting) {
    struct Case {
        SessionHeader header;
        std::vector<SessionItem> items;
        std::string error;
    };
    auto header = [](std::string name, std::string creator, std::string user, std::string key) {
        SessionHeader h;
        h.name = std::move(name);
        h.creator = std::move(creator);
        h.user = std::move(user);
        h.key = std::move(key);
        return h;
    };
    std::vector<Case> cases = {
        {header(std::string(64, 'n'), "", "", ""), {}, "Session name too long"},
        {header("Q", std::string(64, 'c'), "", ""), {}, "Creator name too long"},
        {header("Q", "", std::string(36, 'u'), ""), {}, "User name too long"},
        {header("Q", "", "", std::string(24, 'k')), {}, "Key too long"},
        {SessionHeader{},
         {{"ok", "", "", {}}, {std::string(256, 'f'), "", "", {}}},
         "File name too long in item 2"},
        {SessionHeader{}, {{"d.txt", std::string(256, 'd'), "", {}}}, "Directory too long in item 1 (d.txt)"},
        {SessionHeader{}, {{"t.txt", "", std::string(256, 't'), {}}}, "Tag too long in item 1 (t.txt)"},
    };
    for (const Case& c : cases) {
        MemoryStream out;
        try {
            WriteSession(out, c.header, c.items);
            ADD_FAILURE() << c.error;
        } catch (const SessionError& e) {
            // Only the start of the message is compared, so a case need not spell out what may
            // follow it.
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error);
        }
        // All texts have to be checked before the first byte goes out. In the case with two items
        // the first is valid, and writing it before looking at the second would leave half a
        // session in the file.
        EXPECT_TRUE(out.Bytes().empty()) << c.error;
    }
    // The longest allowed texts are fine.
    MemoryStream out;
    // These lengths fill each field exactly, so a limit that is one too strict would throw here.
    // Reading the session back shows that the longest texts are not cut either.
    WriteSession(
        out, header(std::string(63, 'n'), std::string(63, 'c'), std::string(35, 'u'), std::string(23, 'k')),
        std::vector<SessionItem>{{std::string(255, 'f'), std::string(255, 'd'), std::string(255, 't'), {}}});
    HandReadSession s = HandReadLast(out.Bytes());
    EXPECT_EQ(s.name, std::string(63, 'n'));
    EXPECT_EQ(s.key, std::string(23, 'k'));
    EXPECT_EQ(s.items.at(0).tag, std::string(255, 't'));
}

} // namespace
} // namespace vt::test
