// For the icon workshop: the toolkit's file calls (the APPMGR.DAT loader, the bitmap loader
// and saver) on host paths, for as long as the object lives.
#pragma once
#include "lxsim/dos.h"

namespace workshop
{

class HostPathDos
{
  public:
    HostPathDos() : previous_(vor::GetDosOps())
    {
        lxsim::UseHostPaths(true);
        vor::SetDosOps(&lxsim::MachineDosOps());
    }
    ~HostPathDos()
    {
        lxsim::UseHostPaths(false);
        vor::SetDosOps(previous_);
    }
    HostPathDos(const HostPathDos&) = delete;
    HostPathDos& operator=(const HostPathDos&) = delete;

  private:
    const vor::DosOps* previous_;
};

} // namespace workshop
