// The run's deadline as a real-time timer whose signal ends the process. The program runs
// on the launcher's one thread and may be anywhere (inside malloc, inside a system call), so
// the handler only writes a line prepared in advance and calls _exit, which are safe there.
#include "host/run_timeout.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace host
{

namespace
{

char line[512];
size_t lineLength = 0;

void OnDeadline(int)
{
    ssize_t written = write(STDERR_FILENO, line, lineLength);
    (void)written;
    _exit(6);
}

} // namespace

void ArmRunTimeout(const std::string& programName, double seconds)
{
    int length = std::snprintf(line, sizeof line,
                               "%s: timed out: the run was ended after %g s (--timeout), "
                               "status 6\n",
                               programName.c_str(), seconds);
    lineLength = length < 0 ? 0 : std::min((size_t)length, sizeof line - 1);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnDeadline;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    double whole = std::floor(seconds);
    struct itimerval timer;
    std::memset(&timer, 0, sizeof timer);
    timer.it_value.tv_sec = (time_t)whole;
    timer.it_value.tv_usec = (suseconds_t)((seconds - whole) * 1e6);
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0)
        timer.it_value.tv_usec = 1;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void DisarmRunTimeout()
{
    struct itimerval off;
    std::memset(&off, 0, sizeof off);
    setitimer(ITIMER_REAL, &off, nullptr);
}

} // namespace host
