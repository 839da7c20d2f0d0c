// Test helper: for the life of one object the emulated heap refuses the next request of the
// memory calls, under a failure hook that gives up at once (no retry, no out-of-memory end);
// the heap and the hook are as they were once it goes.
#pragma once
#include <cstdint>
#include "lxsim/heap.h"
#include "platform/mem.h"

namespace testsupport
{

class RefuseNextRequest
{
  public:
    RefuseNextRequest() : before_(vor::SetMemFailHook(GiveUp))
    {
        lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 1;
    }
    ~RefuseNextRequest()
    {
        lxsim::Heap().failAt = -1;
        vor::SetMemFailHook(before_);
    }
    RefuseNextRequest(const RefuseNextRequest&) = delete;
    RefuseNextRequest& operator=(const RefuseNextRequest&) = delete;

  private:
    static int GiveUp(uint16_t) { return 0; }
    vor::MemFailHook before_;
};

} // namespace testsupport
