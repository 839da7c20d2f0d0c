// The address layout of the children a test starts, made the same from run to run while an
// object of this class lives. A fault injected at "the Nth call of this name" hits the same
// call in every run only when the run makes the same calls; a sanitizer's runtime maps and
// trims its memory by where the kernel put it, so under a random layout a run now and then
// makes one mmap more or fewer (3 runs in 1,000 here), and a kill point listed from one run
// falls on another call, or on none, in the next.
#pragma once

namespace testsupport
{

class FixedAddressLayout
{
  public:
    // Turns address randomisation off for the children started from now on (the personality
    // is inherited through fork and exec); a sandbox may refuse, and then nothing changes.
    FixedAddressLayout();
    ~FixedAddressLayout();
    FixedAddressLayout(const FixedAddressLayout&) = delete;
    FixedAddressLayout& operator=(const FixedAddressLayout&) = delete;

    bool Fixed() const { return fixed_; }

  private:
    int before_ = -1; // this process's personality before, to put back
    bool fixed_ = false;
};

} // namespace testsupport
