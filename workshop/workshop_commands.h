// The workshop's commands as the command table (workshop/workshop.cpp) takes them: each one,
// in its own file workshop/workshop_NAME.cpp, declares its description and options on its
// subcommand, bound to a request of its own, and answers the run of that request.
#pragma once
#include <memory>

#include "workshop/workshop.h"

namespace workshop
{

// What a declaration answers: run of the request that its options were bound to.
template <typename Request>
CommandRun RunOf(std::shared_ptr<Request> request,
                 int (*run)(const Request& request, const CommandContext& context))
{
    return [request, run](const CommandContext& context) { return run(*request, context); };
}

CommandRun ListCommand(CLI::App& command);
CommandRun ExportCommand(CLI::App& command);
CommandRun SheetCommand(CLI::App& command);
CommandRun ConvertCommand(CLI::App& command);
CommandRun PackCommand(CLI::App& command);
CommandRun UnpackCommand(CLI::App& command);

} // namespace workshop
