/*
 * Frees automation strings and variants when their owners go out of scope, through the late-loaded
 * functions. Put empties the owner and lends its storage to a call that fills it, while Get lends
 * the value without giving up ownership.
 */
#pragma once

// Windows only: an owned BSTR and an owned VARIANT.
#include "win32/late_com.h"

#include <ole2.h>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace vt {

class UniqueBstr {
public:
    UniqueBstr() = default;
    // Empty text still allocates a string of length zero, unlike the default constructor, which
    // holds null.
    explicit UniqueBstr(std::wstring_view text)
        : s_(late::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    UniqueBstr(UniqueBstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueBstr() { Reset(); }

    // The string passed in becomes owned; it must not be the one already held, which is freed
    // first.
    void Reset(BSTR s = nullptr) {
        if (s_) late::SysFreeString(s_);
        s_ = s;
    }
    // The caller must free the result with SysFreeString.
    BSTR Release() { return std::exchange(s_, nullptr); }
    BSTR Get() const { return s_; }
    BSTR* Put() {
        Reset();
        return &s_;
    }
    // Uses the stored length, so embedded nulls survive.
    std::wstring Text() const { return s_ ? std::wstring(s_, late::SysStringLen(s_)) : std::wstring(); }

private:
    BSTR s_ = nullptr;
};

class UniqueVariant {
public:
    // Clearing reads the type field, so it must be initialized first.
    UniqueVariant() { late::VariantInit(&v_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { late::VariantClear(&v_); }

    VARIANT* Put() {
        late::VariantClear(&v_);
        return &v_;
    }
    VARIANT* Get() { return &v_; }
    const VARIANT& operator*() const { return v_; }

    // The value converted to type vt, or false when it cannot be converted.
    bool ChangeType(VARTYPE vt) { return SUCCEEDED(late::VariantChangeType(&v_, &v_, 0, vt)); }

private:
    VARIANT v_;
};

} // namespace vt
