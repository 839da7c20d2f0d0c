// The words that name glyfkeep's commands (edit, apps and the workshop's), and the ones a mistyped
// word is close to, for the "did you mean" of a word that names neither a command nor a file.
#pragma once
#include <string>
#include <vector>

namespace glyfkeep
{

// The names of glyfkeep's table of commands, in its order (glyfkeep/commands.h).
std::vector<std::string> CommandWords();

// The commands closest to word when it is a likely slip for one of them (a letter dropped,
// added, changed or two swapped; a longer name allows two; case does not count; or the first
// three letters or more of exactly one), in the order of CommandWords; empty when none is.
std::vector<std::string> SimilarCommands(const std::string& word);

// A word of the command line that is no option and no existing file or folder, close to a
// command: its usage error ("glyfkeep: lst: no such command, file or folder; did you mean
// list?"), else empty, when the word goes on to be opened as the picker's FILE.
std::string MistypedCommandError(const std::string& word);

} // namespace glyfkeep
