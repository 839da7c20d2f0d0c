// The folders a workshop command makes for its files, recorded so that a refused command
// removes them again and leaves the file system as it was.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/whole_file.h"

namespace workshop
{

struct CommandContext;

// The folders a run makes, removed again when the object goes (deepest first, each only
// while empty) unless the run keeps them. Declared before the command's common::WholeFileWriter, so
// that the writer's temporaries are gone when the folders are removed.
class MadeFolders
{
  public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders();

    // The folder and the parents it lacks; false with "FOLDER: reason" in error.
    bool Make(const std::filesystem::path& folder, std::string& error);
    // The folders made stay (the run wrote into them), each synced into its parent so that
    // its files, synced already, are found after a power loss. False with a line for each
    // folder that would not sync in errors; the folders stay all the same.
    bool Keep(std::vector<std::string>& errors);

  private:
    std::vector<std::filesystem::path> made_;
    bool kept_ = false;
};

// The writer's files placed (synced together, then named), then, when any is in place, the
// folders made kept; every error told. False when anything failed.
bool PlaceFilesAndFolders(common::WholeFileWriter& writer, MadeFolders& folders,
                          const CommandContext& context);

// The folder that export and convert write into, made when missing and recorded in made:
// WORKSHOP_DONE, or the status with the reason told ("-" names no folder).
int MakeOutputFolder(const CommandContext& context, const std::filesystem::path& folder,
                     MadeFolders& made);

} // namespace workshop
