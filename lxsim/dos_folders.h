// The folder calls of the emulated DOS, which the machine's DOS table holds: listing a
// folder with DOS's wildcards, and making and removing a folder. Each failure is kept in the
// machine's DosRecord with the system's reason, as the file calls keep theirs.
#pragma once
#include <cstdint>
#include <string_view>
#include "seam/dos_files.h"

namespace lxsim
{

// The 11 characters DOS compares a name by (its file control block form): the name and the
// extension, each padded with blanks to 8 and 3, in upper case. With wildcards, '*' fills the
// rest of its part with '?' and characters past 8 (3) are dropped, as DOS parses a pattern;
// without, false when name is no DOS name (longer than 8.3, an empty name, a second dot,
// a blank or a character DOS refuses). "." and ".." are names.
bool DosNameForm(std::string_view name, bool wildcards, char form[11]);
// Whether name matches the pattern, both in that form: '?' matches any character.
bool DosFormMatches(const char pattern[11], const char name[11]);

namespace folders
{

// Each takes first the context the table was installed with: the Machine.
int FindFirst(void* machine, const char* pattern, uint8_t attributes, vor::DosFindData* found);
int FindNext(void* machine, vor::DosFindData* found);
int MakeFolder(void* machine, const char* dosPath);
int RemoveFolder(void* machine, const char* dosPath);

} // namespace folders

} // namespace lxsim
