// For the icon workshop: the toolkit's file calls on host paths, for as long as the object
// lives, so that the toolkit's own loaders (APPMGR.DAT, .ICN) read the files named on the
// command line exactly as the picker reads them on its drive. The DOS table installed is the
// workshop's own; the emulated palmtop's, and whatever was installed before, comes back after.
#pragma once
#include "seam/dos.h"

namespace workshop
{

class HostFiles
{
  public:
    HostFiles();  // installs the host-path table
    ~HostFiles(); // puts back the table that was installed before
    HostFiles(const HostFiles&) = delete;
    HostFiles& operator=(const HostFiles&) = delete;

  private:
    vor::DosBinding previous_;
};

} // namespace workshop
