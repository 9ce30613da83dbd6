/*
 * Checks the built modules that lie beside the test program: none may contain debug sections, and
 * the link section of each must name an existing debug file and hold its checksum. ReadSections
 * walks the PE headers by hand and Find picks a section by name. The sections only point into the
 * loaded file's string, so that string must stay alive and unchanged while they are in use.
 */
#include "base/bytes.h"
#include "tests/win/support/file_access.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <windows.h>
#include <zlib.h>

namespace vt {
namespace {

struct Section {
    std::string name;
    std::span<const std::uint8_t> data; // the section's bytes in the file
};

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The sections of a PE file by their full names (long names are kept in the string table after the
// symbols); empty when the file is no PE image.
std::vector<Section> ReadSections(const std::string& file) {
    const std::span<const std::uint8_t> bytes = Bytes(file);
    // Offset 0x3C of the DOS header holds the position of the PE signature, from which the header
    // fields below are counted.
    const std::uint32_t pe = LoadU32(bytes, 0x3C);
    if (LoadU16(bytes, 0) != 0x5A4D || LoadU32(bytes, pe) != 0x00004550) return {};
    const std::uint16_t count = LoadU16(bytes, pe + 6);
    const std::uint32_t symbols = LoadU32(bytes, pe + 12);
    // The string table directly follows the symbols, which take 18 bytes each: 10 symbols at 4096
    // put it at 4276.
    const std::uint32_t strings = symbols + LoadU32(bytes, pe + 16) * 18;
    // Skips the 4-byte signature, the 20-byte file header and the optional header. With pe at 128
    // and an optional header of 240 bytes, the table starts at 392.
    const std::size_t table = pe + 24 + LoadU16(bytes, pe + 20);
    std::vector<Section> sections;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = table + i * 40;
        if (at + 40 > bytes.size()) return {};
        std::string name(reinterpret_cast<const char*>(bytes.data() + at), 8);
        // The field has no terminator when all 8 bytes are used; otherwise this cuts the name at
        // its first zero.
        name = name.c_str();
        if (name.size() > 1 && name[0] == '/') {
            // A name such as "/4" stands for the text 4 bytes into the string table.
            const std::size_t offset = strings + std::stoul(name.substr(1));
            if (offset >= bytes.size()) return {};
            name = reinterpret_cast<const char*>(bytes.data() + offset);
        }
        // The size in the file is padded to the file alignment, and the size in memory may include
        // zeros the file doesn't hold. The smaller one covers just the real bytes.
        const std::uint32_t size = std::min(LoadU32(bytes, at + 8), LoadU32(bytes, at + 16));
        const std::uint32_t start = LoadU32(bytes, at + 20);
        // Subtracting avoids the 32-bit overflow that start + size could run into.
        if (start > bytes.size() || bytes.size() - start < size) return {};
        sections.push_back({name, bytes.subspan(start, size)});
    }
    return sections;
}

std::optional<Section> Find(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections)
        if (s.name == name) return s;
    return std::nullopt;
}

std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

TEST(ShippedModules, CarryNoDebugInformationAndLinkTheFileThatHoldsIt) {
    for (const wchar_t* module :
         {L"vantrope.exe", L"Flash.ocx", L"vazav.dll", L"vantrope-pack.exe", L"sampleplug.dll"}) {
        SCOPED_TRACE(std::filesystem::path(module).string());
        const std::optional<std::string> image = e2e::ReadFileBytes(ProgramFolder() / module);
        ASSERT_TRUE(image);
        const std::vector<Section> sections = ReadSections(*image);
        ASSERT_FALSE(sections.empty());
        // With position 0, rfind matches only at the start of the name, so ".gnu_debuglink"
        // passes.
        for (const Section& s : sections) EXPECT_NE(s.name.rfind(".debug", 0), 0u) << s.name;

        // The link: the debug file's name, zero-padded to 4 bytes, then the CRC-32 of that file.
        const std::optional<Section> link = Find(sections, ".gnu_debuglink");
        ASSERT_TRUE(link);
        const std::string name(reinterpret_cast<const char*>(link->data.data()),
                               strnlen(reinterpret_cast<const char*>(link->data.data()), link->data.size()));
        EXPECT_EQ(name, std::filesystem::path(module).string() + ".debug");
        // Leaves room for at least one zero after the name. "Flash.ocx.debug" has 15 characters
        // and gives 16; "vantrope.exe.debug" has 18 and gives 20.
        const std::size_t crcAt = (name.size() + 4) & ~std::size_t{3};
        const std::optional<std::string> debug = e2e::ReadFileBytes(ProgramFolder() / name);
        ASSERT_TRUE(debug);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(debug->data()), static_cast<uInt>(debug->size())));
        EXPECT_EQ(LoadU32(link->data, crcAt), crc);
        EXPECT_TRUE(Find(ReadSections(*debug), ".debug_info"));
    }
}

} // namespace
} // namespace vt
