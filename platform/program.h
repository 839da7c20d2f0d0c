// A program on the toolkit: the entry routine it defines, which is what main is on the
// palmtop (argv[0] its name, then its own arguments), and the line it may hand whoever runs
// it on what came of the run.
#pragma once

/// The program's whole run on the palmtop, defined by the program: argv[0] is its name and
/// argv[1] to argv[argc - 1] its own arguments; its result is the exit status.
int PalmtopMain(int argc, char** argv);

namespace vor
{

/// Says in one line what came of the run ("saved the note to C:\\NOTES\\A.TXT"). The last
/// line reported before the run ends is what the launcher prints after it, as
/// "NAME: LINE"; on the palmtop itself the call does nothing. The line is copied.
void VorReportOutcome(const char* line);

} // namespace vor
