/*
 * Sends numbered requests to AnswerHostCallback as a plug-in would, with pointers passed as plain
 * integers, and checks the 32-bit answers and what changed in the host. Window queries, movie
 * variables and in-memory files are served from FakeHost. FakeMemory decides which addresses count
 * as present, so bad pointers can be tried without a crash. Several requests answer the same
 * number on success and on failure, and there the tests look at the stored state instead.
 */
#include "commands/plugins/host_callback.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace vt {
namespace {

class FakeVariables : public PluginVariables {
public:
    std::map<std::string, std::string> values;
    bool failReads = false;
    // An unknown variable reads as an empty text; nullopt stands for a read that failed. The
    // callback stores nothing in the second case.
    std::optional<std::string> GetVariable(std::string_view name) override {
        if (failReads) return std::nullopt;
        auto it = values.find(std::string(name));
        return it == values.end() ? std::string() : it->second;
    }
    void SetVariable(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
    }
};

class FakeHost : public PluginHostServices {
public:
    FakeVariables variables;
    MemoryFileTable files;
    bool fullScreen = false;
    bool uiThread = true;
    // The handles differ from one another, so an answer taken from the wrong query is noticed.
    std::uintptr_t ApplicationWindow() override { return 0x1010; }
    std::uintptr_t MainWindow() override { return 0x2020; }
    bool IsFullScreen() override { return fullScreen; }
    std::uintptr_t PlayerInterface() override { return 0x3030; }
    PluginVariables& Variables() override { return variables; }
    MemoryFileTable& MemoryFiles() override { return files; }
    bool OnUiThread() override { return uiThread; }
};

// The process's memory, except the ranges marked as not there; blocks are kept until the end.
class FakeMemory : public PluginMemory {
public:
    std::vector<std::pair<std::uintptr_t, std::size_t>> missing;
    // The callback hands out bare addresses, so the fake keeps ownership here and the blocks stay
    // valid until the test ends.
    std::vector<std::unique_ptr<char[]>> blocks;
    bool failAllocation = false;

    bool Readable(std::uintptr_t address, std::size_t count) override { return Present(address, count); }
    bool Writable(std::uintptr_t address, std::size_t count) override { return Present(address, count); }
    // Zero is the failure answer, as no block has that address.
    std::uintptr_t AllocateGlobal(std::size_t size) override {
        if (failAllocation) return 0;
        blocks.push_back(std::make_unique<char[]>(size));
        return reinterpret_cast<std::uintptr_t>(blocks.back().get());
    }
    // Only marks the range. The bytes still exist, so a test can look at them afterwards to see
    // that nothing was written.
    void Hide(const void* at, std::size_t count) {
        missing.push_back({reinterpret_cast<std::uintptr_t>(at), count});
    }

private:
    // Two half-open ranges overlap when each starts before the other ends. With 2 bytes hidden at
    // offset 6, a one-byte query at offset 5 passes and one at offset 6 fails. Address zero is
    // never present.
    bool Present(std::uintptr_t address, std::size_t count) const {
        if (address == 0) return false;
        for (const auto& [start, size] : missing)
            if (address < start + size && start < address + count) return false;
        return true;
    }
};

std::uintptr_t At(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// A counted block: 32-bit length, then the bytes.
std::vector<char> Counted(std::string_view bytes) {
    std::vector<char> block(4 + bytes.size());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Low byte first: a length of 9 becomes 9, 0, 0, 0. The length leaves out its own four bytes.
    for (int i = 0; i < 4; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    std::memcpy(block.data() + 4, bytes.data(), bytes.size());
    return block;
}

class HostCallbackTest : public ::testing::Test {
protected:
    FakeHost host;
    FakeMemory memory;
    // Parameters default to zero for the codes that take none.
    std::int32_t Call(std::int32_t code, std::uintptr_t p1 = 0, std::uintptr_t p2 = 0) {
        return AnswerHostCallback(code, p1, p2, host, memory);
    }
};

TEST_F(HostCallbackTest, WindowQueries) {
    EXPECT_EQ(Call(-1), 0x1010);
    EXPECT_EQ(Call(0), 0x2020);
    EXPECT_EQ(Call(1), 0);
    EXPECT_EQ(Call(2), 0);
    host.fullScreen = true;
    EXPECT_EQ(Call(2), 1);
    EXPECT_EQ(Call(3), 0x3030);
    // Neighbours of the known codes and the largest value answer 0. The parameters 1 and 2 are no
    // usable pointers, so following them would crash.
    for (std::int32_t unknown : {-2, 6, 100, 105, 0x7FFFFFFF}) EXPECT_EQ(Call(unknown, 1, 2), 0) << unknown;
}

TEST_F(HostCallbackTest, MovieVariables) {
    EXPECT_EQ(Call(4, At("score"), At("12")), 0);
    EXPECT_EQ(host.variables.values["score"], "12");

    char* block = nullptr;
    // The first parameter is where the new block's address goes, the second the variable's name.
    // The answer is 0 on failure too, so only the slot tells the outcome.
    EXPECT_EQ(Call(5, At(&block), At("score")), 0);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "12");

    // A variable that cannot be read, or no memory for its block, stores nothing.
    for (int failure = 0; failure < 2; ++failure) {
        // The first pass fails the read, the second the allocation.
        host.variables.failReads = failure == 0;
        memory.failAllocation = failure == 1;
        char* untouched = nullptr;
        EXPECT_EQ(Call(5, At(&untouched), At("score")), 0);
        EXPECT_EQ(untouched, nullptr);
    }
}

TEST_F(HostCallbackTest, MovieVariablesOnlyFromTheUiThread) {
    host.uiThread = false;
    // Off the UI thread the set request is dropped but still answers 0, hence the look at the
    // stored values below.
    EXPECT_EQ(Call(4, At("a"), At("1")), 0);
    char* block = nullptr;
    EXPECT_EQ(Call(5, At(&block), At("a")), 0);
    EXPECT_TRUE(host.variables.values.empty());
    EXPECT_EQ(block, nullptr);
    // The in-memory files have their own lock and serve any thread.
    EXPECT_EQ(Call(101, At("a.txt"), At("x")), 0);
    EXPECT_EQ(host.files.FindMemoryFile("a.txt"), "x");
}

TEST_F(HostCallbackTest, InMemoryFiles) {
    EXPECT_EQ(Call(101, At("Data.txt"), At("a=1")), 0);
    // Names ignore case, here and in the requests below.
    EXPECT_EQ(host.files.FindMemoryFile("data.txt"), "a=1");

    // 102: the length with a null buffer, the bytes (no terminator) with one, -1 for a missing file.
    EXPECT_EQ(Call(102, At("DATA.TXT"), 0), 3);
    char buffer[8] = "zzzzzzz";
    // Copying answers -1 just as a missing file does, so a caller learns of the file by asking for
    // the length first. The z after "a=1" shows that no terminator was added.
    EXPECT_EQ(Call(102, At("data.txt"), At(buffer)), -1);
    EXPECT_STREQ(buffer, "a=1zzzz");
    EXPECT_EQ(Call(102, At("missing.txt"), 0), -1);
    EXPECT_EQ(Call(102, At("missing.txt"), At(buffer)), -1);

    // 103: binary content from a counted block.
    const std::string binary("b\0c\xff", 4);
    const std::vector<char> block = Counted(binary);
    EXPECT_EQ(Call(103, At("bin.dat"), At(block.data())), 1);
    EXPECT_EQ(host.files.FindMemoryFile("bin.dat"), binary);
    EXPECT_EQ(Call(102, At("bin.dat"), 0), 4);

    // 104: rename to a counted name, delete with null.
    const std::vector<char> newName = Counted("moved.dat");
    EXPECT_EQ(Call(104, At("bin.dat"), At(newName.data())), 0);
    EXPECT_EQ(host.files.FindMemoryFile("moved.dat"), binary);
    // The new name is taken by now as well, yet the answer is 2: a missing source is reported
    // before an occupied target.
    EXPECT_EQ(Call(104, At("bin.dat"), At(newName.data())), 2);
    const std::vector<char> sameName = Counted("MOVED.DAT");
    // A name differing only in case counts as taken, even by the file itself, which stays under
    // its name.
    EXPECT_EQ(Call(104, At("moved.dat"), At(sameName.data())), 183);
    EXPECT_EQ(Call(104, At("moved.dat"), 0), 0);
    EXPECT_FALSE(host.files.FindMemoryFile("moved.dat"));
    EXPECT_EQ(Call(104, At("moved.dat"), 0), 2);
}

TEST_F(HostCallbackTest, PointersIntoMemoryThatIsNotThereAreRefused) {
    // A name whose terminator lies in memory that is not there.
    char unterminated[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Six letters can be read before the hidden part. The name is refused, not cut to "abcdef".
    memory.Hide(unterminated + 6, 2);
    EXPECT_EQ(Call(101, At(unterminated), At("x")), 0);
    EXPECT_EQ(Call(101, 0, At("x")), 0);
    EXPECT_EQ(Call(101, At("n.txt"), 0), 0);
    // 101 answers 0 either way, so the empty table is the proof of refusal.
    EXPECT_EQ(host.files.Count(), 0u);
    EXPECT_EQ(Call(4, At(unterminated), At("1")), 0);
    EXPECT_TRUE(host.variables.values.empty());

    // A counted block claiming more bytes than are there.
    std::vector<char> block = Counted("12345678");
    // The length says 8, but only the first four content bytes are there.
    memory.Hide(block.data() + 8, 4);
    EXPECT_EQ(Call(103, At("n.txt"), At(block.data())), 0);
    EXPECT_EQ(host.files.Count(), 0u);
    std::vector<char> huge = Counted("");
    // A length of 4294967295, which would be -1 if read as signed. The byte right after the length
    // is hidden, so no content can be read.
    huge[0] = huge[1] = huge[2] = huge[3] = static_cast<char>(0xFF);
    memory.Hide(huge.data() + 4, 1);
    EXPECT_EQ(Call(103, At("n.txt"), At(huge.data())), 0);

    host.files.StoreMemoryFile("n.txt", "0123456789");
    // 104 has an answer of its own for bad pointers, and the file is neither renamed nor deleted.
    EXPECT_EQ(Call(104, At("n.txt"), At(block.data())), kHostBadParameter);
    EXPECT_EQ(Call(104, At(unterminated), 0), kHostBadParameter);
    EXPECT_TRUE(host.files.FindMemoryFile("n.txt"));

    // A buffer too small for the content (the rest of it not there) gets nothing.
    char small[4] = "xyz";
    // The content has 10 bytes: 4 fit and the 6 after them are hidden. The whole length must be
    // writable before the first byte is copied.
    memory.Hide(small + 4, 6);
    EXPECT_EQ(Call(102, At("n.txt"), At(small)), -1);
    EXPECT_STREQ(small, "xyz");

    // Nowhere to store the variable's block.
    host.variables.values["v"] = "1";
    char* slot = nullptr;
    memory.Hide(&slot, sizeof slot);
    EXPECT_EQ(Call(5, At(&slot), At("v")), 0);
    // The slot is checked before allocating; otherwise a block would exist whose address nobody
    // received.
    EXPECT_TRUE(memory.blocks.empty());
}

} // namespace
} // namespace vt
