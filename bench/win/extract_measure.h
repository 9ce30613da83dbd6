#pragma once

#include <cstdint>
#include <filesystem>

namespace vt::bench {

// A session of a few large items, most of them half compressible, as a movie's companion files are.
struct BigSession {
    std::filesystem::path file;
    std::uint64_t fileBytes = 0;
    std::uint64_t inflatedBytes = 0;
};

// Writes the session (a short engine stand-in with the session appended) into folder unless it is
// there from an earlier run.
BigSession MakeBigSession(const std::filesystem::path& folder);

// Milliseconds to extract every item into files in `out` through the engine's reader.
double EngineExtractToFiles(const BigSession& session, const std::filesystem::path& out);
// The same with nothing but ReadFile, inflate and WriteFile on the same streams, in 1 MiB blocks.
double BareExtractToFiles(const BigSession& session, const std::filesystem::path& out);

struct MemorySample {
    double ms = 0;
    double peakPrivateMiB = 0; // above what the process held before
};
// Every item into memory through the reader, as the engine keeps its in-memory items, or inflated
// straight into buffers of the known sizes. Peaks are only meaningful in a process of their own.
MemorySample EngineExtractToMemory(const BigSession& session);
MemorySample BareExtractToMemory(const BigSession& session);

} // namespace vt::bench
