// The stack switch of stack_switch.h: an x86-64 routine of its own, else the ucontext calls.
#include "host/stack_switch.h"

#include <cstdint>

#ifdef HOST_STACK_SWITCH_OWN
#include <xmmintrin.h>
#endif

#ifdef HOST_STACK_SWITCH_OWN
// glyf_stack_switch(void** saveFrom, void* to): pushes rbp, rbx, r12-r15 and the x87 control
// word and MXCSR (the state the System V ABI has a callee keep), stores the stack pointer
// through saveFrom, takes to as the stack pointer and pops the same from it. The `ret` goes
// on where the other context called this, or into its entry on a prepared stack. No signal
// mask is touched: the program and the launcher share one.
extern "C" void glyf_stack_switch(void** saveFrom, void* to);
asm(R"(
    .text
    .p2align 4
    .type glyf_stack_switch, @function
glyf_stack_switch:
    .cfi_startproc
    pushq %rbp
    .cfi_adjust_cfa_offset 8
    pushq %rbx
    .cfi_adjust_cfa_offset 8
    pushq %r12
    .cfi_adjust_cfa_offset 8
    pushq %r13
    .cfi_adjust_cfa_offset 8
    pushq %r14
    .cfi_adjust_cfa_offset 8
    pushq %r15
    .cfi_adjust_cfa_offset 8
    subq $16, %rsp
    .cfi_adjust_cfa_offset 16
    stmxcsr 8(%rsp)
    fnstcw (%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    fldcw (%rsp)
    ldmxcsr 8(%rsp)
    addq $16, %rsp
    .cfi_adjust_cfa_offset -16
    popq %r15
    .cfi_adjust_cfa_offset -8
    popq %r14
    .cfi_adjust_cfa_offset -8
    popq %r13
    .cfi_adjust_cfa_offset -8
    popq %r12
    .cfi_adjust_cfa_offset -8
    popq %rbx
    .cfi_adjust_cfa_offset -8
    popq %rbp
    .cfi_adjust_cfa_offset -8
    ret
    .cfi_endproc
    .size glyf_stack_switch, .-glyf_stack_switch
)");
#endif

namespace host
{

#ifdef HOST_STACK_SWITCH_OWN

void PrepareStack(StackContext& context, char* stack, size_t size, void (*entry)())
{
    // From the top, aligned to 16: a null return address for entry's frame (where a backtrace
    // ends), entry's address for the routine's `ret`, six zero registers and the control
    // words. entry then starts as if called: its stack pointer 8 past a multiple of 16.
    auto top = (reinterpret_cast<uintptr_t>(stack) + size) & ~uintptr_t{15};
    auto* slots = reinterpret_cast<uint64_t*>(top);
    slots[-1] = 0;
    slots[-2] = reinterpret_cast<uint64_t>(entry);
    for (int i = 3; i <= 8; ++i)
        slots[-i] = 0; // rbp, rbx, r12, r13, r14, r15
    uint16_t controlWord;
    asm volatile("fnstcw %0" : "=m"(controlWord));
    slots[-9] = _mm_getcsr();
    slots[-10] = controlWord;
    context.stackPointer = &slots[-10];
}

void SwitchStack(StackContext& from, const StackContext& to)
{
    glyf_stack_switch(&from.stackPointer, to.stackPointer);
}

#else

void PrepareStack(StackContext& context, char* stack, size_t size, void (*entry)())
{
    getcontext(&context.context);
    context.context.uc_stack.ss_sp = stack;
    context.context.uc_stack.ss_size = size;
    context.context.uc_link = nullptr;
    makecontext(&context.context, entry, 0);
}

// Made of getcontext and setcontext rather than swapcontext, whose sanitizer interceptor
// warns on the standard error stream at its first use, announced switches or not.
void SwitchStack(StackContext& from, const StackContext& to)
{
    volatile bool resumed = false;
    getcontext(&from.context);
    if (resumed)
        return;
    resumed = true;
    setcontext(&to.context);
}

#endif

} // namespace host
