// Turn-taking between the launcher and the program by switching stacks on one thread
// (host/stack_switch.h).
// Under AddressSanitizer every switch is announced to it, so that it knows which stack is live.
#include "host/program_fiber.h"

#include <cstdlib>
#include <vector>

// GCC says AddressSanitizer by a macro, clang (before 15) only by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define HOST_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_FIBER_ASAN 1
#endif
#endif
#ifdef HOST_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace host
{

namespace
{

constexpr size_t kStackSize = 8 << 20; // as a thread's default stack; untouched pages cost nothing

ProgramFiber* starting = nullptr; // the fiber whose first frame is about to run

// Stopped programs kept to the process's end: their stacks stay allocated and reachable.
std::vector<ProgramFiber*>* kept = nullptr;

void BeginSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] size_t size)
{
#ifdef HOST_FIBER_ASAN
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

// The stack that was left: its bottom and size, for the switch back to it.
void EndSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** leftBottom = nullptr,
               [[maybe_unused]] size_t* leftSize = nullptr)
{
#ifdef HOST_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, leftBottom, leftSize);
#endif
}

} // namespace

ProgramFiber::ProgramFiber(std::function<int()> entry)
    : entry_(std::move(entry)), stack_(new char[kStackSize])
{
}

void ProgramFiber::Start()
{
    ProgramFiber* self = starting;
    EndSwitch(nullptr, &self->launcherBottom_, &self->launcherSize_);
    int status = self->entry_();
    self->returned_ = true;
    self->report_ = Report{Stop::Returned, status};
    self->SwitchToLauncher();
    std::abort(); // a fiber that returned is never resumed
}

ProgramFiber::Report ProgramFiber::Resume()
{
    if (!started_) {
        started_ = true;
        PrepareStack(program_, stack_.get(), kStackSize, Start);
        starting = this;
    }
    void* fake = nullptr;
    BeginSwitch(&fake, stack_.get(), kStackSize);
    SwitchStack(launcher_, program_);
    EndSwitch(fake);
    return report_;
}

void ProgramFiber::SwitchToLauncher()
{
    BeginSwitch(&fakeStack_, launcherBottom_, launcherSize_);
    SwitchStack(program_, launcher_);
    EndSwitch(fakeStack_, &launcherBottom_, &launcherSize_);
}

void ProgramFiber::Pause(Stop stop)
{
    report_ = Report{stop, 0};
    SwitchToLauncher();
}

void ProgramFiber::End(int status)
{
    report_ = Report{Stop::Exited, status};
    SwitchToLauncher();
    std::abort(); // never resumed
}

void ProgramFiber::Abandon(std::unique_ptr<ProgramFiber> program)
{
    if (!program || program->Returned() || !program->started_)
        return; // freed here with its stack
    if (!kept)
        kept = new std::vector<ProgramFiber*>;
    kept->push_back(program.release());
}

} // namespace host
