// The ending signals taken over where they have their default; see ending_signals.h.
#include "lxsim/ending_signals.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace lxsim
{

void CatchEndingSignals(void (*handler)(int signal))
{
    // The handlers already installed (or passed over): the emulated drive's and the workshop's.
    static std::array<void (*)(int), 4> done{};
    if (std::find(done.begin(), done.end(), handler) != done.end())
        return;
    if (auto free = std::find(done.begin(), done.end(), nullptr); free != done.end())
        *free = handler;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now = {}, before = {};
        now.sa_handler = handler;
        sigemptyset(&now.sa_mask);
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
            sigaction(signal, &now, nullptr);
    }
}

} // namespace lxsim
