// The program's report of its run, handed to the seam: the launcher on the host prints it,
// the palmtop has nobody to tell.
#include "platform/program.h"

#include "seam/outcome.h"

namespace vor
{

void VorReportOutcome(const char* line)
{
    Outcome(line);
}

} // namespace vor
