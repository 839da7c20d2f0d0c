// The launcher's Program of a glyfkeep command on one FILE, and its command line
// (glyfkeep/file_program.h).
#include "glyfkeep/file_program.h"

#include <cstdio>

#include "common/user_drive.h"
#include "host/options.h"

namespace glyfkeep
{

namespace
{

// FILE's folder made drive D: and the program given FILE's DOS path there.
bool PrepareFile(const std::string& word, FileCheck check, host::RunSetup& setup,
                 std::string& error)
{
    if (setup.args.size() > 2) {
        error = word + " takes one FILE, not " + std::to_string(setup.args.size() - 1);
        return false;
    }
    if (setup.args.size() < 2)
        return true;
    std::optional<FileOnDrive> file = check(setup.args[1], error);
    if (!file)
        return false; // FileCommand refused it before with status 1; a file changed since
    setup.options.otherDrives[kFileDrive] = file->folder;
    setup.args[1] = file->dosPath;
    return true;
}

} // namespace

host::Program FileProgram(const FileProgramParts& parts)
{
    host::Program program;
    program.name = "glyfkeep";
    program.entry = parts.entry;
    program.version = GLYFKEEP_VERSION;
    program.usage = "glyfkeep " + parts.word + " [OPTIONS] [FILE]";
    program.headlessExample =
        "glyfkeep " + parts.word + " --keys \"" + parts.exampleKeys + "\" --screenshot shot.png";
    program.description = parts.description;
    program.footer = parts.footer;
    program.sampleDrive = common::SampleDrive();
    program.wordsAreArguments = true;
    program.prepare = [word = parts.word, check = parts.check](host::RunSetup& setup,
                                                               std::string& error) {
        return PrepareFile(word, check, setup, error);
    };
    program.outcome = parts.outcome;
    program.closeKeys = parts.closeKeys;
    program.onWait = parts.onWait;
    program.keepWork = parts.keepWork;
    return program;
}

int FileCommand(int argc, char** argv, FileCheck check, const host::Program& program)
{
    // The launcher's own parse finds FILE among the options; a usage error is left to it.
    std::vector<std::string> words(argv + 1, argv + argc);
    host::ParseResult parsed = host::ParseOptions(words, true);
    if (parsed.ok && !parsed.options.help && !parsed.options.version &&
        parsed.options.programArgs.size() == 1) {
        std::string error;
        if (!check(parsed.options.programArgs[0], error)) {
            std::fprintf(stderr, "glyfkeep: %s\n", error.c_str());
            return 1;
        }
    }
    return host::LauncherMain(argc, argv, program);
}

} // namespace glyfkeep
