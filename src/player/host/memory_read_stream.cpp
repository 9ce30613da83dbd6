#include "player/host/memory_read_stream.h"

#include <algorithm>
#include <cstring>

namespace vt {

ComPtr<MemoryReadStream> MemoryReadStream::Create(std::span<const std::uint8_t> bytes) {
    return ComPtr<MemoryReadStream>::Adopt(new MemoryReadStream(bytes));
}

std::span<const win32::ComInterface<MemoryReadStream>> MemoryReadStream::Interfaces() {
    static const win32::ComInterface<MemoryReadStream> kInterfaces[] = {
        win32::ComEntry<MemoryReadStream, IStream>(IID_IStream),
        win32::ComEntry<MemoryReadStream, IStream>(IID_ISequentialStream),
    };
    return kInterfaces;
}

STDMETHODIMP MemoryReadStream::Read(void* buffer, ULONG count, ULONG* read) {
    if (read) *read = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const auto n = static_cast<ULONG>(std::min<std::size_t>(left, count));
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (read) *read = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP MemoryReadStream::Write(const void*, ULONG, ULONG* written) {
    if (written) *written = 0;
    return STG_E_ACCESSDENIED;
}

STDMETHODIMP MemoryReadStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
    long long base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<long long>(position_);
        break;
    case STREAM_SEEK_END:
        base = static_cast<long long>(bytes_.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    const long long offset = move.QuadPart;
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > (1LL << 62) - offset))
        return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(std::min<long long>(base + offset, 0x7FFFFFFF));
    if (position) position->QuadPart = position_;
    return S_OK;
}

STDMETHODIMP MemoryReadStream::Stat(STATSTG* stat, DWORD) {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes_.size();
    stat->grfMode = STGM_READ;
    return S_OK;
}

// A clone would outlive Invalidate(), so there is none.
STDMETHODIMP MemoryReadStream::Clone(IStream** stream) {
    if (stream) *stream = nullptr;
    return E_NOTIMPL;
}

} // namespace vt
