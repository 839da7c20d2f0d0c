// The program's run on a thread of its own that takes turns with the launcher: at any time
// exactly one of the two runs. The program stops at each of its key waits and at its end and
// hands the launcher what happened; the launcher does its front end's work (the window, the
// screenshots) on its own thread and lets the program go on, or ends the run there. A run
// that the launcher ends (the script ran out, the window closed, the DOS exit) is never
// resumed: its thread stays parked, holding nothing, until the process ends, so the end of a
// run comes back to the launcher's loop without exceptions or an exit from a callback.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host
{

class ProgramThread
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

    explicit ProgramThread(std::function<int()> entry);
    ~ProgramThread(); // joins the thread of a program that returned
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;

    // The launcher's side: lets the program run (the first call starts it) until it stops.
    Report Resume();

    bool Returned();
    // The end of the launcher's run: a program that returned is joined and freed; one that
    // stays parked keeps its thread and this object, on which it waits, to the process's end.
    static void Abandon(std::unique_ptr<ProgramThread> program);

    // The program's side, called on its thread. Pause hands the launcher a Wait or Empty and
    // returns when the launcher resumes the program; End hands it an Exited and never returns.
    void Pause(Stop stop);
    [[noreturn]] void End(int status);

  private:
    void Hand(Report report); // the turn goes to the launcher
    void AwaitTurn();         // the program waits for its turn

    std::function<int()> entry_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool programsTurn_ = false;
    Report report_{Stop::Returned, 0};
    bool returned_ = false;
};

} // namespace host
