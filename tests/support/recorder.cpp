// The graphics-call recorder: logs each call the toolkit makes on the service (with the
// text or pattern it carried) and passes it on, or answers font look-ups itself when
// no service is installed behind it.
#include "tests/support/recorder.h"

#include <algorithm>

#include "seam/int5f.h"

namespace testsupport
{

namespace
{

// What a real service answers for the two fonts the toolkit uses; other ids stay unanswered.
void AnswerFont(vor::Regs& regs)
{
    if (regs.cx == 0x0A0B)
        regs.ax = 8;
    else if (regs.cx == 0x0808)
        regs.ax = 4;
    else
        return;
    regs.dx = 0xF000;
}

} // namespace

// A recorder made while another records sits in front of it: the call reaches the other
// one as the service installed before.
CallRecorder::CallRecorder()
{
    previous_ = vor::SetInt5F({&CallRecorder::Handle, this});
}

CallRecorder::~CallRecorder()
{
    vor::SetInt5F(previous_);
}

std::vector<uint8_t> CallRecorder::Functions() const
{
    std::vector<uint8_t> functions;
    functions.reserve(calls_.size());
    for (const GfxCall& call : calls_)
        functions.push_back(call.function);
    return functions;
}

size_t CallRecorder::Count(uint8_t function) const
{
    return std::count_if(calls_.begin(), calls_.end(),
                         [function](const GfxCall& call) { return call.function == function; });
}

void CallRecorder::Handle(void* context, vor::Regs& regs)
{
    CallRecorder* recorder = static_cast<CallRecorder*>(context);
    GfxCall call{};
    call.function = vor::RegsHigh(regs.ax);
    call.al = vor::RegsLow(regs.ax);
    call.cx = regs.cx;
    call.dx = regs.dx;
    call.si = regs.si;
    call.di = regs.di;
    call.bp = regs.bp;
    if (call.function == 0x0F && regs.esdi)
        call.text = static_cast<const char*>(regs.esdi);
    if (call.function == 0x01 && regs.esdi) {
        const uint8_t* bytes = static_cast<const uint8_t*>(regs.esdi);
        call.pattern.assign(bytes, bytes + 8);
    }

    // Each recorder hands the call on to what was installed before it.
    recorder->calls_.push_back(call);
    if (recorder->previous_.handler)
        vor::CallBinding(recorder->previous_, regs);
    else if (recorder->answerFonts && call.function == 0x10)
        AnswerFont(regs);
}

} // namespace testsupport
