/*
 * Exercises a table of named in-memory files that is read through negative integer handles. The
 * tests store, rename and delete entries by name, then open, seek and read them by handle, with
 * the read position kept by the table rather than by the caller. The last test runs readers and
 * writers on one table at the same time.
 */
#include "commands/memory_file_table.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace vt {
namespace {

// The span views the vector's own storage, so the table writes straight into the buffer, which
// must outlive the call.
std::span<std::uint8_t> Bytes(std::vector<std::uint8_t>& buffer) {
    return buffer;
}

// The count must not exceed the buffer size, since the end iterator is computed from it unchecked.
std::string Text(const std::vector<std::uint8_t>& buffer, std::size_t count) {
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(MemoryFileTable, StoreReplacesByNameIgnoringCase) {
    MemoryFileTable table;
    table.StoreMemoryFile("Data.txt", "one");
    table.StoreMemoryFile("DATA.TXT", "two");
    EXPECT_EQ(table.Count(), 1u);
    // Replacing an entry also takes over the new spelling of its name.
    EXPECT_EQ(table.Names(), std::vector<std::string>{"DATA.TXT"});
    EXPECT_EQ(table.FindMemoryFile("data.txt"), "two");
    EXPECT_EQ(table.FindMemoryFile("other"), std::nullopt);
    table.StoreMemoryFile("empty", "");
    // A stored empty file is found as "", which differs from the nullopt of an absent one.
    EXPECT_EQ(table.FindMemoryFile("EMPTY"), "");
}

TEST(MemoryFileTable, RenameAndDelete) {
    MemoryFileTable table;
    table.StoreMemoryFile("a", "1");
    table.StoreMemoryFile("b", "2");
    table.StoreMemoryFile("c", "3");
    EXPECT_EQ(table.RenameMemoryFile("missing", "x"), kMemoryFileNotFound);
    // The old name is looked up first, so even a delete request, marked by the empty new name,
    // reports that nothing was found.
    EXPECT_EQ(table.RenameMemoryFile("missing", ""), kMemoryFileNotFound);
    EXPECT_EQ(table.RenameMemoryFile("B", "Bee"), kMemoryFileOk);
    EXPECT_EQ(table.FindMemoryFile("bee"), "2");
    EXPECT_EQ(table.FindMemoryFile("b"), std::nullopt);
    // Onto an existing name, including the same name in another case: refused, nothing changes.
    EXPECT_EQ(table.RenameMemoryFile("a", "C"), kMemoryFileAlreadyExists);
    EXPECT_EQ(table.RenameMemoryFile("a", "A"), kMemoryFileAlreadyExists);
    // The renamed entry keeps its place between its neighbours, and the two refused renames left
    // "a" as it was.
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"a", "Bee", "c"}));
    EXPECT_EQ(table.RenameMemoryFile("bee", ""), kMemoryFileOk);
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(table.RenameMemoryFile("a", ""), kMemoryFileOk);
    EXPECT_EQ(table.RenameMemoryFile("c", ""), kMemoryFileOk);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(MemoryFileTable, OpenIgnoresTheFolderAndResetsTheSharedPosition) {
    MemoryFileTable table;
    table.StoreMemoryFile("other", "x");
    table.StoreMemoryFile("intro.xml", "0123456789");
    auto handle = table.OpenMemoryFile("C:\\some\\where/INTRO.XML");
    // The entry at index 0 has handle -2, so "intro.xml", stored second at index 1, gets -2 - 1 =
    // -3.
    ASSERT_EQ(handle, MemoryFileTable::HandleOf(1));
    EXPECT_EQ(*handle, -3);
    // Only the part after the last separator counts as the name; here it is empty and matches no
    // entry.
    EXPECT_EQ(table.OpenMemoryFile("intro.xml/"), std::nullopt);
    EXPECT_EQ(table.OpenMemoryFile("missing.xml"), std::nullopt);

    std::vector<std::uint8_t> buffer(4);
    EXPECT_EQ(table.ReadMemoryFile(*handle, Bytes(buffer)), 4u);
    EXPECT_EQ(Text(buffer, 4), "0123");
    // Opening again returns the same handle and rewinds it. Without the rewind the next read would
    // give "4567".
    EXPECT_EQ(table.OpenMemoryFile("intro.xml"), handle);
    EXPECT_EQ(table.ReadMemoryFile(*handle, Bytes(buffer)), 4u);
    EXPECT_EQ(Text(buffer, 4), "0123");
}

TEST(MemoryFileTable, ReadSeekAndSize) {
    MemoryFileTable table;
    table.StoreMemoryFile("f", "0123456789");
    const std::int32_t h = *table.OpenMemoryFile("f");
    std::vector<std::uint8_t> big(100);
    EXPECT_EQ(table.MemoryFileSize(h), 10u);
    // Method 2 counts from the end, so 10 - 4 = 6 and four bytes remain. Below, method 0 counts
    // from the start and method 1 from the current position.
    EXPECT_EQ(table.SeekMemoryFile(h, -4, 2), 6);
    EXPECT_EQ(table.ReadMemoryFile(h, Bytes(big)), 4u);
    EXPECT_EQ(Text(big, 4), "6789");
    EXPECT_EQ(table.ReadMemoryFile(h, Bytes(big)), 0u);
    EXPECT_EQ(table.SeekMemoryFile(h, 2, 0), 2);
    EXPECT_EQ(table.SeekMemoryFile(h, 3, 1), 5);
    EXPECT_EQ(table.SeekMemoryFile(h, 3, 7), 5); // unknown method keeps the position
    EXPECT_EQ(table.ReadMemoryFile(h, std::span<std::uint8_t>()), 0u);
    // A seek may land before the start: 5 - 20 = -15 is kept and returned, and a read from there
    // yields 0 bytes rather than failing.
    EXPECT_EQ(table.SeekMemoryFile(h, -20, 1), -15);
    EXPECT_EQ(table.ReadMemoryFile(h, Bytes(big)), 0u);
    EXPECT_EQ(table.SeekMemoryFile(h, 50, 0), 50);
    EXPECT_EQ(table.ReadMemoryFile(h, Bytes(big)), 0u);
    // 50 + 2147483647 does not fit in an int32, so the position stops at the maximum.
    EXPECT_EQ(table.SeekMemoryFile(h, 2147483647, 1), 2147483647);
    EXPECT_EQ(table.SeekMemoryFile(h, 2147483647, 1), 2147483647);
    // A store resets the position.
    table.StoreMemoryFile("F", "abc");
    // The handle outlives the replacement because the entry keeps its index, and the position is
    // back at 0 after standing at the int32 maximum.
    EXPECT_EQ(table.ReadMemoryFile(h, Bytes(big)), 3u);
    EXPECT_EQ(Text(big, 3), "abc");
}

TEST(MemoryFileTable, OtherHandlesAreNotServed) {
    MemoryFileTable table;
    std::vector<std::uint8_t> buffer(4);
    // The value -2 is refused only because the table is still empty; the same handle is accepted
    // below once an entry exists.
    for (std::int32_t handle : {0, -1, -2, 5, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_FALSE(table.IsMemoryHandle(handle));
        EXPECT_EQ(table.ReadMemoryFile(handle, Bytes(buffer)), std::nullopt);
        EXPECT_EQ(table.SeekMemoryFile(handle, 0, 0), std::nullopt);
        EXPECT_EQ(table.MemoryFileSize(handle), std::nullopt);
    }
    table.StoreMemoryFile("one", "1");
    EXPECT_TRUE(table.IsMemoryHandle(-2));
    EXPECT_FALSE(table.IsMemoryHandle(-3));
    // With index 0 at -2, the last possible index is kMaxEntries - 1, so this is the first handle
    // beyond the range.
    EXPECT_FALSE(table.IsMemoryHandle(-2 - static_cast<std::int32_t>(MemoryFileTable::kMaxEntries)));
    table.RenameMemoryFile("one", "");
    EXPECT_FALSE(table.IsMemoryHandle(-2));
}

// Readers open, seek and read while writers store, rename and delete. The sanitizer trees catch any
// access outside the lock; every read must give bytes of one of the contents stored under that name.
TEST(MemoryFileTable, ConcurrentReadersAndWriters) {
    MemoryFileTable table;
    // The 3000-byte content is larger than the readers' 512-byte buffer and the last content is
    // empty, so reads come back full, partial and with nothing.
    const std::array<std::string, 3> contents = {std::string(64, 'a'), std::string(3000, 'b'), std::string()};
    table.StoreMemoryFile("shared.txt", contents[0]);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; !stop; ++i) {
                table.StoreMemoryFile("shared.txt",
                                      contents[static_cast<std::size_t>(i + w) % contents.size()]);
                // The writer number is part of the name, so the two writers never touch each
                // other's temporary entries. Each round ends by deleting its own one.
                const std::string name = "tmp" + std::to_string(w) + "_" + std::to_string(i % 50);
                table.StoreMemoryFile(name, "x");
                table.RenameMemoryFile(name, name + "r");
                table.RenameMemoryFile(name + "r", "");
            }
        });
    }
    for (int r = 0; r < 4; ++r) {
        threads.emplace_back([&] {
            std::vector<std::uint8_t> buffer(512);
            for (int i = 0; i < 20000; ++i) {
                auto handle = table.OpenMemoryFile("dir\\SHARED.TXT");
                if (!handle) continue;
                // Offsets run to 99, past the end of the 64-byte content, and method 2 lands at or
                // after the end, so reads of 0 bytes are normal here.
                table.SeekMemoryFile(*handle, i % 100, static_cast<std::uint32_t>(i % 3));
                table.MemoryFileSize(*handle);
                auto got = table.ReadMemoryFile(*handle, buffer);
                if (!got) continue; // the index moved on to nothing after a delete
                for (std::size_t k = 0; k < *got; ++k)
                    if (buffer[k] != 'a' && buffer[k] != 'b' && buffer[k] != 'x') ++badReads;
                table.FindMemoryFile("shared.txt");
            }
        });
    }
    // Threads 0 and 1 are the writers, which loop until stop is set, while the readers run a fixed
    // number of rounds. Joining the readers first keeps the writers busy during all reads; joining
    // a writer before setting stop would never return.
    for (std::size_t r = 2; r < threads.size(); ++r) threads[r].join();
    stop = true;
    threads[0].join();
    threads[1].join();
    EXPECT_EQ(badReads, 0);
    // Just "shared.txt" is left, because each temporary entry was deleted in the round that stored
    // it.
    EXPECT_EQ(table.Count(), 1u);
}

} // namespace
} // namespace vt
