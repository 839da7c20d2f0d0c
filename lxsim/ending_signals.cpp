// The ending signals taken over where they have their default; see ending_signals.h.
#include "lxsim/ending_signals.h"

#include <signal.h>

#include <initializer_list>

namespace lxsim
{

void CatchEndingSignals(void (*handler)(int signal))
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now = {}, before = {};
        now.sa_handler = handler;
        sigemptyset(&now.sa_mask);
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
            sigaction(signal, &now, nullptr);
    }
}

} // namespace lxsim
