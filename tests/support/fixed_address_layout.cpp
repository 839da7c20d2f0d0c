// Address randomisation off for a test's children, through this process's personality.
#include "tests/support/fixed_address_layout.h"

#include <sys/personality.h>

namespace testsupport
{

namespace
{
constexpr unsigned long kQuery = 0xffffffff; // personality's "change nothing, tell"
}

FixedAddressLayout::FixedAddressLayout()
{
    before_ = personality(kQuery);
    if (before_ == -1)
        return;
    if ((before_ & ADDR_NO_RANDOMIZE) != 0) {
        fixed_ = true;
        return;
    }
    fixed_ = personality((unsigned long)before_ | ADDR_NO_RANDOMIZE) != -1 &&
             (personality(kQuery) & ADDR_NO_RANDOMIZE) != 0;
}

FixedAddressLayout::~FixedAddressLayout()
{
    if (before_ != -1)
        personality((unsigned long)before_);
}

} // namespace testsupport
