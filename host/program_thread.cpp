// Turn-taking between the launcher and the program: one mutex, one condition, and whose
// turn it is. The hand-over orders every write of one side before the other side reads.
#include "host/program_thread.h"

#include <unistd.h>

namespace host
{

ProgramThread::ProgramThread(std::function<int()> entry) : entry_(std::move(entry)) {}

ProgramThread::~ProgramThread()
{
    if (thread_.joinable())
        thread_.join();
}

bool ProgramThread::Returned()
{
    std::lock_guard lock(mutex_);
    return returned_;
}

void ProgramThread::Abandon(std::unique_ptr<ProgramThread> program)
{
    if (!program || program->Returned())
        return; // destroyed here, its thread joined
    // The parked thread waits on the object's own condition: both stay as they are.
    program->thread_.detach();
    (void)program.release();
}

ProgramThread::Report ProgramThread::Resume()
{
    std::unique_lock lock(mutex_);
    programsTurn_ = true;
    if (!thread_.joinable()) {
        thread_ = std::thread([this] {
            AwaitTurn();
            int status = entry_();
            std::lock_guard done(mutex_);
            returned_ = true;
            report_ = Report{Stop::Returned, status};
            programsTurn_ = false;
            turn_.notify_all();
        });
    } else {
        turn_.notify_all();
    }
    turn_.wait(lock, [this] { return !programsTurn_; });
    return report_;
}

void ProgramThread::Hand(Report report)
{
    std::lock_guard lock(mutex_);
    report_ = report;
    programsTurn_ = false;
    turn_.notify_all();
}

void ProgramThread::AwaitTurn()
{
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return programsTurn_; });
}

void ProgramThread::Pause(Stop stop)
{
    Hand(Report{stop, 0});
    AwaitTurn();
}

void ProgramThread::End(int status)
{
    Hand(Report{Stop::Exited, status});
    // Never resumed: the launcher finishes the run and the process ends with this thread
    // asleep here, touching nothing that the launcher tears down.
    for (;;)
        pause();
}

} // namespace host
