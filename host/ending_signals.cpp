// The handlers of SIGTERM and SIGHUP during a run (host/ending_signals.h).
#include "host/ending_signals.h"

#include <signal.h>

#include "lxsim/dos.h"

namespace host
{

namespace
{

constexpr int kSignals[] = {SIGTERM, SIGHUP};

void (*volatile keepWork)(int) = nullptr;
struct sigaction before[2];
bool installed[2] = {false, false};

int IndexOf(int signal)
{
    return signal == SIGTERM ? 0 : 1;
}

void KeepAndEnd(int signal)
{
    if (void (*keep)(int) = keepWork)
        keep(signal);
    // The DOS layer's handler is not there under this one: its save temporaries go here.
    lxsim::RemoveSaveTemporaries();
    // The action that was there before (the default: the process ends by the signal, as its
    // parent expects), taken once this handler returns, the signal being blocked until then.
    sigaction(signal, &before[IndexOf(signal)], nullptr);
    raise(signal);
}

} // namespace

EndingSignals::EndingSignals(void (*keep)(int signal))
{
    keepWork = keep;
    for (int signal : kSignals) {
        int i = IndexOf(signal);
        struct sigaction now = {};
        now.sa_handler = KeepAndEnd;
        sigemptyset(&now.sa_mask);
        for (int other : kSignals)
            sigaddset(&now.sa_mask, other); // one keeps the work, not both at once
        if (sigaction(signal, nullptr, &before[i]) == 0 && before[i].sa_handler == SIG_DFL)
            installed[i] = sigaction(signal, &now, nullptr) == 0;
    }
}

EndingSignals::~EndingSignals()
{
    for (int signal : kSignals) {
        int i = IndexOf(signal);
        struct sigaction now = {};
        // Put back only over our own: a handler installed since then stays.
        if (installed[i] && sigaction(signal, nullptr, &now) == 0 && now.sa_handler == KeepAndEnd)
            sigaction(signal, &before[i], nullptr);
        installed[i] = false;
    }
    keepWork = nullptr;
}

} // namespace host
