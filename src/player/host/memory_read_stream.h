#pragma once

#include "base/com_ptr.h"
#include "win32/com_object.h"

#include <cstddef>
#include <cstdint>
#include <objidl.h>
#include <span>

namespace vt {

// A read-only OLE stream over bytes owned by someone else: nothing is copied. The owner calls
// Invalidate() before it frees the bytes; from then on the stream reads nothing, so a reader that kept
// a reference cannot reach freed memory.
class MemoryReadStream final : public win32::ComObject<MemoryReadStream, IStream> {
public:
    static ComPtr<MemoryReadStream> Create(std::span<const std::uint8_t> bytes);
    static std::span<const win32::ComInterface<MemoryReadStream>> Interfaces();

    void Invalidate() {
        bytes_ = {};
        position_ = 0;
    }

    // ISequentialStream
    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override;
    STDMETHODIMP Write(const void*, ULONG, ULONG* written) override;

    // IStream
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override;
    STDMETHODIMP Clone(IStream** stream) override;

private:
    explicit MemoryReadStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    ~MemoryReadStream() override = default;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace vt
