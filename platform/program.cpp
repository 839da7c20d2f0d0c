// The program's report of its run (its line and its facts) and what it asks of an end from outside,
// handed to the seam: the launcher and the page on the host read them, the palmtop has nobody to
// tell.
#include "platform/program.h"

#include "seam/leave.h"
#include "seam/outcome.h"

namespace vor
{

void VorReportOutcome(const char* line)
{
    Outcome(line);
}

void VorReportFact(const char* name, int16_t value)
{
    Fact(name, value, nullptr);
}

void VorReportText(const char* name, const char* text)
{
    Fact(name, 0, text ? text : "");
}

void VorSetCloseKeys(const KeyCode* keys, int16_t count)
{
    SetCloseKeys(keys, count);
}

void VorSetUnsavedWork(int16_t unsaved)
{
    SetUnsavedWork(unsaved);
}

} // namespace vor
