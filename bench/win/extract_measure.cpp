/*
 * Builds a large compressed session file and times how long its items take to extract, through
 * TRVMExeAppender or with bare Win32 calls and zlib, into files or into memory. MakeBigSession has
 * to run first, since the measures read the file it leaves behind. The bare measures list the
 * session to learn each item's offset and sizes, then run InflateItem over the stored streams;
 * that listing stays outside their timing. The memory measures set the process's commit before the
 * run against its peak afterwards.
 */
#include "bench/win/extract_measure.h"

#include "base/file_stream.h"
#include "bench/win/bench_stats.h"
#include "session/exe_appender.h"
#include "session/exe_appender_win.h"
#include "session/session_listing.h"
#include "session/session_writer.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <chrono>
#include <memory>
#include <psapi.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>
#include <zlib.h>

namespace vt::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kItemCount = 8;
// 89,000,000 / 8 is 11,125,000 with no remainder, so inflatedBytes comes to exactly 89,000,000. A
// count that does not divide evenly would make the total slightly smaller.
constexpr std::size_t kItemSize = 89'000'000 / kItemCount;
constexpr std::size_t kBlock = 1 << 20;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Blocks of 512 bytes, a little over half of them noise and the rest repeats of a few phrases.
std::vector<std::uint8_t> HalfCompressible(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    // The multiplication spreads small seeds over the 32 bits. A xorshift that starts at zero
    // stays at zero; the seeds 1 to 8 used here all give non-zero states.
    std::uint32_t x = seed * 2654435761u + 7;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (std::size_t at = 0; at < size; at += 512) {
        // The last block may be short: 11,125,000 bytes are 21,728 whole blocks and 264 bytes
        // more.
        const std::size_t n = std::min<std::size_t>(512, size - at);
        // The order of the draws is part of the result: the phrase is drawn for noise blocks too,
        // and leaving it out there would change the bytes that follow.
        const bool noise = next() % 100 < 57;
        const std::uint32_t phrase = next() % 48;
        // A phrase is 23 letters repeated through the block. Phrase 1 begins at (7 + 0) % 26, the
        // letter h, and begins again at i = 23.
        for (std::size_t i = 0; i < n; ++i)
            bytes[at + i] = noise ? static_cast<std::uint8_t>(next())
                                  : static_cast<std::uint8_t>('a' + (phrase * 7 + i % 23) % 26);
    }
    return bytes;
}

std::uint64_t PrivateBytes(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    // Both values are commit charge, not resident memory. The peak covers the whole life of the
    // process and does not fall when memory is freed, so earlier work in the same process counts
    // towards it.
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

ListedSession ListBigSession(const BigSession& session) {
    FileStream source(session.file, FileStream::Mode::Read);
    std::vector<ListedSession> sessions = ListSessions(source, session.file.string());
    if (sessions.empty()) throw std::runtime_error("no session in " + session.file.string());
    return sessions.front();
}

win32::UniqueHandle Open(const std::filesystem::path& path, bool write) {
    // Writing truncates a file left by an earlier run, so the same output folder can be used
    // again.
    HANDLE h = write ? ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                     : ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
    return win32::UniqueHandle(h);
}

// Inflates one item's stored stream, read from source in 1 MiB blocks, handing each full output
// block (and the last one) to put.
template <typename Put>
void InflateItem(HANDLE source, const ListedItem& item, std::uint8_t* out, std::size_t outSize, Put put) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(item.dataOffset);
    ::SetFilePointerEx(source, at, nullptr, FILE_BEGIN);
    std::vector<std::uint8_t> input(kBlock);
    // Zeroed members give inflateInit null allocator pointers, which select zlib's own allocators,
    // and no input yet.
    z_stream z{};
    inflateInit(&z);
    std::uint64_t left = item.storedSize;
    int result = Z_OK;
    z.next_out = out;
    z.avail_out = static_cast<uInt>(outSize);
    while (result != Z_STREAM_END) {
        // Input is refilled once inflate has consumed the previous block, because next_in points
        // into that buffer. Counting down from storedSize keeps the reads inside this item's
        // stream.
        if (z.avail_in == 0 && left > 0) {
            DWORD got = 0;
            ::ReadFile(source, input.data(), static_cast<DWORD>(std::min<std::uint64_t>(kBlock, left)), &got,
                       nullptr);
            if (got == 0) break;
            left -= got;
            z.next_in = input.data();
            z.avail_in = got;
        }
        result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        // A full buffer is handed over and reused from its start. With 1 MiB of output an
        // 11,125,000-byte item gives ten full blocks and a last one of 639,240 bytes. When the
        // data exactly fills the buffer, the end of the stream may come one call later, and put
        // then gets 0 bytes.
        if (z.avail_out == 0 || result == Z_STREAM_END) {
            put(out, outSize - z.avail_out);
            z.next_out = out;
            z.avail_out = static_cast<uInt>(outSize);
        }
    }
    inflateEnd(&z);
}

} // namespace

BigSession MakeBigSession(const std::filesystem::path& folder) {
    BigSession session;
    session.file = folder / L"big_session.exe";
    session.inflatedBytes = kItemCount * kItemSize;
    std::error_code ignored;
    // An existing file is used as it is, while inflatedBytes comes from the constants. After
    // changing the item count, the item size or HalfCompressible, delete the old file so that the
    // two agree.
    if (!std::filesystem::exists(session.file)) {
        std::vector<SessionItem> items;
        for (std::size_t i = 0; i < kItemCount; ++i)
            items.push_back({"item" + std::to_string(i) + ".bin", "", "",
                             HalfCompressible(kItemSize, static_cast<std::uint32_t>(i + 1)), 0});
        // Written under another name and renamed once closed, so an interrupted run leaves no
        // partial file that the check above would accept.
        const std::filesystem::path partial = folder / L"big_session.part";
        {
            FileStream out(partial, FileStream::Mode::Create);
            const std::vector<std::uint8_t> engine(4096, 'E');
            out.Write(engine.data(), engine.size());
            WriteSession(out, SessionHeader{}, items);
            out.Close();
        }
        std::filesystem::rename(partial, session.file);
    }
    session.fileBytes = std::filesystem::file_size(session.file, ignored);
    return session;
}

double EngineExtractToFiles(const BigSession& session, const std::filesystem::path& out) {
    // The clock starts before the reader exists, so its construction and whatever Extract does to
    // find the items are part of the result.
    const auto start = Clock::now();
    TRVMExeAppender reader(std::make_shared<Win32SessionFiles>());
    reader.UseCurrentExeOnExtract = false;
    reader.ExeFile = win32::WideToAnsi(session.file.wstring());
    reader.ExtractPath = win32::WideToAnsi(out.wstring());
    reader.OnExtractFile = [](TRVMExeAppender&, std::string&, std::string&, bool&) {};
    reader.Extract("Quorlith");
    return MsSince(start);
}

double BareExtractToFiles(const BigSession& session, const std::filesystem::path& out) {
    const ListedSession listed = ListBigSession(session);
    const auto start = Clock::now();
    win32::UniqueHandle source = Open(session.file, false);
    // One block serves every item, so the output buffer does not grow with the item size.
    std::vector<std::uint8_t> output(kBlock);
    for (const ListedItem& item : listed.items) {
        // The handle closes at the end of each pass, which puts the cost of closing the files
        // inside the measured time.
        win32::UniqueHandle target = Open(out / item.fileName, true);
        InflateItem(source.Get(), item, output.data(), output.size(),
                    [&](const std::uint8_t* bytes, std::size_t n) {
                        DWORD put = 0;
                        ::WriteFile(target.Get(), bytes, static_cast<DWORD>(n), &put, nullptr);
                    });
    }
    return MsSince(start);
}

MemorySample EngineExtractToMemory(const BigSession& session) {
    const std::uint64_t before = PrivateBytes(false);
    const auto start = Clock::now();
    // Declared before the reader and so destroyed after it: the reader is given raw pointers to
    // these streams. Holding them by unique_ptr keeps their addresses fixed while the vector
    // grows.
    std::vector<std::unique_ptr<MemoryStream>> items;
    TRVMExeAppender reader(std::make_shared<Win32SessionFiles>());
    reader.UseCurrentExeOnExtract = false;
    reader.ExeFile = win32::WideToAnsi(session.file.wstring());
    reader.OnExtractFile = [&](TRVMExeAppender& r, std::string&, std::string&, bool&) {
        items.push_back(std::make_unique<MemoryStream>());
        r.SetExtractToStream(items.back().get());
    };
    reader.Extract("Quorlith");
    MemorySample sample;
    sample.ms = MsSince(start);
    sample.peakPrivateMiB = static_cast<double>(PrivateBytes(true) - before) / kMiB;
    return sample;
}

MemorySample BareExtractToMemory(const BigSession& session) {
    const ListedSession listed = ListBigSession(session);
    // Taken after the listing, so the memory the list still holds belongs to the baseline.
    const std::uint64_t before = PrivateBytes(false);
    const auto start = Clock::now();
    win32::UniqueHandle source = Open(session.file, false);
    // Left uninitialised, as memory the reader makes room in is.
    std::vector<std::unique_ptr<std::uint8_t[]>> items;
    for (const ListedItem& item : listed.items) {
        // make_unique would zero the buffer first and add that work to the time.
        items.emplace_back(new std::uint8_t[item.size]);
        // The output buffer is the item's final place and has its full size, so put has nothing
        // left to do.
        InflateItem(source.Get(), item, items.back().get(), item.size,
                    [](const std::uint8_t*, std::size_t) {});
    }
    MemorySample sample;
    sample.ms = MsSince(start);
    sample.peakPrivateMiB = static_cast<double>(PrivateBytes(true) - before) / kMiB;
    return sample;
}

} // namespace vt::bench
