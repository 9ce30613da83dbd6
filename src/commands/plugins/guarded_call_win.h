#pragma once

#include <cstdint>
#include <initializer_list>

namespace vt {

// Calls a function of a plug-in or add-on with 32-bit arguments (the first one at the lowest address,
// as both stdcall and cdecl expect) and gives its 32-bit result in result. False when the call raised a
// structured exception that nothing inside it handled: the frames it left are unwound (their handlers
// see the unwind) and the call counts as not done. The stack is restored whether the function removed
// its arguments or not, so a library declaring the other calling convention does no harm.
//
// Only for code outside the engine: a fault inside the engine's own code called back from the plug-in
// skips that code's destructors.
bool GuardedCall(const void* function, std::initializer_list<std::uint32_t> arguments,
                 std::uint32_t& result) noexcept;
bool GuardedCall(const void* function, std::initializer_list<std::uint32_t> arguments) noexcept;

// A pointer or handle as a call argument.
template <class T> std::uint32_t Argument(T* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

} // namespace vt
