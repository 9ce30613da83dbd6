#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

// Any failure of the engine's DirectDraw wrapper.
class EDelphiDirectDrawError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A DirectDraw call that returned a failure code.
class EDirectDrawError : public EDelphiDirectDrawError {
public:
    explicit EDirectDrawError(std::uint32_t code);
    std::uint32_t Code() const { return code_; }

private:
    std::uint32_t code_;
};

// What DirectX says a DirectDraw result code means; "Unrecognized error value." for others.
std::string_view DirectDrawErrorDescription(std::uint32_t code);

// "DirectDraw call failed: " + the code in hexadecimal + CR + the description.
std::string DirectDrawErrorMessage(std::uint32_t code);

} // namespace vt
