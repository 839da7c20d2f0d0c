// Telling a mistyped command from a FILE: glyfkeep FILE opens a file, so a word is only taken
// for a slip when no file has that name and it is a small edit away from a command's name.
#include "glyfkeep/command_words.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "common/dos_text.h"
#include "glyfkeep/commands.h"

namespace glyfkeep
{

namespace
{

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// Optimal string alignment distance: insertions, deletions, changes and swaps of two
// neighbours, each one edit.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> CommandWords()
{
    std::vector<std::string> words;
    for (const Command& command : Commands())
        words.emplace_back(command.name);
    return words;
}

std::vector<std::string> SimilarCommands(const std::string& word)
{
    const std::string typed = Lower(word);
    std::vector<std::string> closest, started;
    size_t best = SIZE_MAX;
    for (const std::string& command : CommandWords()) {
        if (typed.size() >= 3 && typed.size() < command.size() && command.rfind(typed, 0) == 0)
            started.push_back(command);
        size_t distance = EditDistance(typed, command);
        size_t allowed = command.size() <= 4 ? 1 : 2;
        if (distance > allowed || distance > best)
            continue;
        if (distance < best)
            closest.clear();
        best = distance;
        closest.push_back(command);
    }
    if (closest.empty() && started.size() == 1)
        return started;
    return closest;
}

std::string MistypedCommandError(const std::string& word)
{
    if (word.empty() || word[0] == '-')
        return "";
    // A file of that name (a dangling link too), or one that may be there unseen: FILE.
    std::error_code error;
    if (std::filesystem::symlink_status(word, error).type() !=
        std::filesystem::file_type::not_found)
        return "";
    std::vector<std::string> similar = SimilarCommands(word);
    if (similar.empty())
        return "";
    std::string choices;
    for (size_t i = 0; i < similar.size(); ++i)
        choices += (i == 0 ? "" : i + 1 == similar.size() ? " or " : ", ") + similar[i];
    return "glyfkeep: " + common::TerminalUtf8(word) +
           ": no such command, file or folder; did you mean " + choices + "?";
}

} // namespace glyfkeep
