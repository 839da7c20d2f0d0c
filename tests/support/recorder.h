// A recorder between the toolkit and the graphics service: logs every call in order
// (function, operands, and the text or pattern it carried) and passes it on to the
// service installed before, if any.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "seam/regs.h"

namespace testsupport
{

struct GfxCall {
    uint8_t function; // AH
    uint8_t al;
    uint16_t cx, dx, si, di, bp;
    std::string text;             // 0Fh: the text drawn
    std::vector<uint8_t> pattern; // 01h: the 8 pattern bytes
    bool operator==(const GfxCall&) const = default;
};

class CallRecorder
{
  public:
    CallRecorder();  // starts recording
    ~CallRecorder(); // puts the previous handler back
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    const std::vector<GfxCall>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    std::vector<uint8_t> Functions() const; // the AH of every call, in order
    size_t Count(uint8_t function) const;
    // Answer given to 10h when no service is behind the recorder (AX unchanged otherwise).
    bool answerFonts = true;

  private:
    static void Handle(void* context, vor::Regs& regs);
    vor::InterruptBinding previous_;
    std::vector<GfxCall> calls_;
};

} // namespace testsupport
