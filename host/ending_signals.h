// SIGTERM and SIGHUP during a run: they end it without a question, so the program is given
// the moment to keep what it holds of the user's work (the editor's recovery copy) before the
// signal ends the process as it would have.
#pragma once

namespace host
{

// While it lives, SIGTERM and SIGHUP call keep(signal), remove the emulated DOS's save
// temporaries and then end the process as the handler that was there before would have. Installed
// only over the default action: a signal the caller ignores (nohup) stays ignored. keep runs in the
// signal handler and may make only async-signal-safe calls.
class EndingSignals
{
  public:
    explicit EndingSignals(void (*keep)(int signal));
    ~EndingSignals(); // the handlers that were there before, back
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
};

} // namespace host
