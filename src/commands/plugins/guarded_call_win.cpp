#include "commands/plugins/guarded_call_win.h"

// The call sets up a frame of the system's exception chain (fs:0) that holds, besides the link and the
// handler, where to resume: the stack pointer (the frame's own address), the frame pointer and the
// resume address. The handler declines unwinds; for an exception it unwinds every frame above its own
// (RtlUnwind leaves fs:0 at it) and jumps to the resume address with the saved stack, as a compiler's
// own exception blocks do, so non-continuable exceptions are caught too.
//
// uint32_t vt_guarded_call(const void* function, const uint32_t* arguments, uint32_t count,
//                          uint32_t* result): 1 when the function returned, 0 after an exception.
extern "C" std::uint32_t vt_guarded_call(const void* function, const std::uint32_t* arguments,
                                         std::uint32_t count, std::uint32_t* result);

__asm__(R"(
    .text
    .globl _vt_guarded_call
_vt_guarded_call:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl $Lvt_guarded_resume
    pushl %ebp
    pushl $0
    pushl $Lvt_guarded_handler
    pushl %fs:0
    movl %esp, 8(%esp)
    movl %esp, %fs:0
    movl 16(%ebp), %ecx
    movl 12(%ebp), %edx
    leal (,%ecx,4), %eax
    subl %eax, %esp
    andl $-16, %esp
    addl %eax, %esp
Lvt_guarded_push:
    testl %ecx, %ecx
    jz Lvt_guarded_call
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp Lvt_guarded_push
Lvt_guarded_call:
    cld
    call *8(%ebp)
    leal -32(%ebp), %esp
    movl 20(%ebp), %edx
    testl %edx, %edx
    jz Lvt_guarded_done
    movl %eax, (%edx)
Lvt_guarded_done:
    movl $1, %eax
    jmp Lvt_guarded_leave
Lvt_guarded_resume:
    cld
    xorl %eax, %eax
Lvt_guarded_leave:
    movl (%esp), %ecx
    movl %ecx, %fs:0
    addl $20, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

Lvt_guarded_handler:
    movl 4(%esp), %eax
    testl $6, 4(%eax)
    jnz Lvt_guarded_decline
    movl 8(%esp), %eax
    pushl $0
    pushl $0
    pushl $Lvt_guarded_unwound
    pushl %eax
    call _RtlUnwind@16
Lvt_guarded_unwound:
    movl %fs:0, %eax
    movl 12(%eax), %ebp
    movl 8(%eax), %esp
    jmp *16(%eax)
Lvt_guarded_decline:
    movl $1, %eax
    ret
)");

namespace vt {

bool GuardedCall(const void* function, std::initializer_list<std::uint32_t> arguments,
                 std::uint32_t& result) noexcept {
    if (!function) return false;
    return vt_guarded_call(function, arguments.begin(), static_cast<std::uint32_t>(arguments.size()),
                           &result) != 0;
}

bool GuardedCall(const void* function, std::initializer_list<std::uint32_t> arguments) noexcept {
    std::uint32_t ignored = 0;
    return GuardedCall(function, arguments, ignored);
}

} // namespace vt
