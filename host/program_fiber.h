// The program's run on a stack of its own (a fiber) that takes turns with the
// launcher on the one thread: at any time exactly one of the two runs. The program stops at
// each of its key waits and at its end and hands the launcher what happened; the launcher
// does its front end's work (the window, the screenshots) and lets the program go on, or
// ends the run there. A run that the launcher ends (the script ran out, the window closed,
// the DOS exit) is never resumed: its stack is kept, untouched, until the process ends, so
// the end of a run comes back to the launcher's loop without exceptions or an exit from a
// callback, and every system call stays on the process's one thread.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "host/stack_switch.h"

namespace host
{

class ProgramFiber
{
  public:
    // Why the program stopped.
    enum class Stop {
        Wait,     // it waits for a key (the moment of a screenshot)
        Empty,    // it waits for a key and none is buffered or scripted
        Returned, // its entry routine returned status
        Exited,   // it ended through DOS with status
    };
    struct Report {
        Stop stop;
        int status; // for Returned and Exited
    };

    explicit ProgramFiber(std::function<int()> entry);
    ProgramFiber(const ProgramFiber&) = delete;
    ProgramFiber& operator=(const ProgramFiber&) = delete;

    // The launcher's side: lets the program run (the first call starts it) until it stops.
    Report Resume();
    bool Returned() const { return returned_; }
    // The end of the launcher's run: a program that returned is freed with its stack; one
    // that stays stopped keeps both to the process's end (what it holds stays reachable).
    static void Abandon(std::unique_ptr<ProgramFiber> program);

    // The program's side. Pause hands the launcher a Wait or Empty and returns when the
    // launcher resumes the program; End hands it an Exited and never returns.
    void Pause(Stop stop);
    [[noreturn]] void End(int status);

  private:
    static void Start(); // the fiber's first frame
    void SwitchToLauncher();

    std::function<int()> entry_;
    std::unique_ptr<char[]> stack_;
    StackContext launcher_, program_;
    bool started_ = false, returned_ = false;
    Report report_{Stop::Returned, 0};
    // For AddressSanitizer: its record of the program's stack while the launcher runs, and
    // the launcher's stack, learnt at the first switch into the program.
    void* fakeStack_ = nullptr;
    const void* launcherBottom_ = nullptr;
    size_t launcherSize_ = 0;
};

} // namespace host
