// Switching the one thread between two stacks, as the program fiber does at every key. On
// x86-64 a switch is a few instructions of our own: the registers a call must keep and the
// floating-point control words go on the stack that is left, its stack pointer into the
// context. Elsewhere getcontext/setcontext do it, at the price of a system call each (they
// save and restore the signal mask, which no fiber here changes).
#pragma once
#include <cstddef>

#if defined(__x86_64__) && defined(__linux__)
#define HOST_STACK_SWITCH_OWN 1
#else
#include <ucontext.h>
#endif

namespace host
{

struct StackContext {
#ifdef HOST_STACK_SWITCH_OWN
    void* stackPointer = nullptr; // where the context's saved registers are
#else
    ucontext_t context{};
#endif
};

// Makes context start entry on the stack [stack, stack + size) at the first switch to it.
// entry must never return: it leaves by a switch to another context.
void PrepareStack(StackContext& context, char* stack, size_t size, void (*entry)());

// Saves the running context in from and continues in to; returns when something switches
// to from again.
void SwitchStack(StackContext& from, const StackContext& to);

} // namespace host
