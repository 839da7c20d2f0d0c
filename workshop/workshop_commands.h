// The workshop's commands as the command table (workshop/workshop.cpp) takes them: each one,
// in its own file workshop/workshop_NAME.cpp, declares its description and options on its
// subcommand, bound to a request of its own, and answers the run of that request.
#pragma once
#include "workshop/workshop.h"

namespace host
{

CommandRun ListCommand(CLI::App& command);
CommandRun ExportCommand(CLI::App& command);
CommandRun SheetCommand(CLI::App& command);
CommandRun ConvertCommand(CLI::App& command);
CommandRun PackCommand(CLI::App& command);
CommandRun UnpackCommand(CLI::App& command);

} // namespace host
