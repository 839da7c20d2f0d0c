// Call-level fixture for the window, label and key-bar tests: the drawing state at the
// start-up defaults, a recorder of graphics-service calls with no service behind it, and a
// heap behind the memory calls that logs request sizes and can refuse the Nth request.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/gfx.h"
#include "seam/heap.h"
#include "platform/mem.h"
#include "tests/support/recorder.h"

namespace uitest
{

struct HeapLog {
    std::vector<size_t> requests; // sizes asked for, in order
    std::vector<void*> blocks;    // the block handed out for each request (null when refused)
    std::vector<void*> freed;
    int refuseRequest = 0; // 1-based request number to refuse; 0 never
};

inline HeapLog& Log()
{
    static HeapLog log;
    return log;
}

inline void* LoggedAlloc(void*, size_t size)
{
    HeapLog& log = Log();
    log.requests.push_back(size);
    void* block = nullptr;
    if ((int)log.requests.size() != log.refuseRequest && size)
        block = malloc(size);
    log.blocks.push_back(block);
    return block;
}
inline void* LoggedRealloc(void*, void* block, size_t size)
{
    return realloc(block, size);
}
inline void LoggedFree(void*, void* block)
{
    Log().freed.push_back(block);
    free(block);
}

inline int GiveUp(uint16_t)
{
    return 0;
}

// Shorthand for the operands most assertions look at.
struct Call {
    uint8_t function, al;
    uint16_t cx, dx;
    bool operator==(const Call&) const = default;
};

inline std::vector<Call> Brief(const std::vector<testsupport::GfxCall>& calls)
{
    std::vector<Call> out;
    for (const auto& c : calls)
        out.push_back({c.function, c.al, c.cx, c.dx});
    return out;
}

inline void PrintTo(const Call& c, std::ostream* os)
{
    *os << std::hex << "{" << int(c.function) << "h al " << int(c.al) << " (" << std::dec
        << int16_t(c.cx) << ", " << int16_t(c.dx) << ")}";
}

class UiCallTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Log() = HeapLog{};
        static const vor::HeapOps ops = {LoggedAlloc, LoggedRealloc, LoggedFree};
        vor::SetHeapOps({&ops, nullptr});
        vor::gfxState = {};
        vor::gfxState.font = vor::FONT_DEFAULT;
        vor::gfxState.color = vor::GFX_INK;
        vor::gfxState.lineStyle = vor::GFX_LINE_SOLID;
        vor::gfxDepth = 0;
        recorder.Clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(vor::gfxDepth, 0) << "a drawing bracket was left open";
        vor::SetMemFailHook(vor::VorMemFail);
        vor::SetHeapOps({});
    }

    std::vector<testsupport::GfxCall> CallsOf(uint8_t function) const
    {
        std::vector<testsupport::GfxCall> out;
        for (const auto& c : recorder.calls())
            if (c.function == function)
                out.push_back(c);
        return out;
    }

    testsupport::CallRecorder recorder;
};

} // namespace uitest
