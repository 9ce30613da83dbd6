// Feeds arbitrary blocks to the file delivery reader, as another process may send them with
// WM_COPYDATA. The block is copied into a buffer of exactly its size, so a read past it is caught;
// a record that is accepted must lie inside the block and write back to the block's first bytes.
#include "commands/channel/file_delivery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> block(data, data + size);
    const auto delivery = vt::ReadFileDelivery(block);
    if (!delivery) return 0;
    const auto written = vt::WriteFileDelivery(delivery->name, delivery->content);
    if (written.size() > block.size() || std::memcmp(written.data(), block.data(), written.size()) != 0)
        std::abort();
    return 0;
}
