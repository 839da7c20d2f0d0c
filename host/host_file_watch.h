// A warning for a program that opens a host file named like a palmtop path ("C:\PHONE.TXT")
// with the C library: on the host that name is a file of that literal name in the current
// folder, almost certainly meant for the palmtop's drive, which DosOpen reaches.
#pragma once
#include <string>

namespace host
{

// While on, the first open (fopen, open and their 64-bit forms) of a name that starts with a
// drive letter and a colon writes one warning line to the standard error stream, once per
// process; the open itself goes on as asked. The launcher turns it on while the program runs.
void WatchHostFileNames(bool on, const std::string& programName = std::string());

} // namespace host
