#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The dwData of a WM_COPYDATA that hands the main window a file for the in-memory table.
inline constexpr std::uintptr_t kFileDeliveryData = 111;

// A delivered file: its name (single-byte, no terminator) and its bytes.
struct FileDelivery {
    std::string name;
    std::string content;
    friend bool operator==(const FileDelivery&, const FileDelivery&) = default;
};

// Reads the record of a file delivery: the name length N (32-bit little-endian), N name bytes, the
// content length M, M content bytes. The block comes from another process: a block shorter than 8
// bytes, or a length that runs past its end, gives nothing, and nothing past the block is read.
// Bytes after the content are ignored.
std::optional<FileDelivery> ReadFileDelivery(std::span<const std::uint8_t> block);

// The record ReadFileDelivery reads, for senders.
std::vector<std::uint8_t> WriteFileDelivery(std::string_view name, std::string_view content);

} // namespace vt
