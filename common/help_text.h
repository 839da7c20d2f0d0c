// The help of every command in the columns of a terminal: at most 80 characters a line, the
// options' descriptions in a column of their own, as the launcher and the workshop print it.
#pragma once
#include <cstddef>
#include <string>

namespace common
{

constexpr size_t kHelpWidth = 80;  // the widest line of a help
constexpr size_t kHelpColumn = 24; // where an option's description starts

// The text cut at blanks into lines of at most width characters (a longer word stands
// alone), joined by new lines.
std::string WrappedText(const std::string& text, size_t width);

// Each line of the text longer than width cut as above, the lines it gives indented as it
// is; shorter lines as they are.
std::string WrappedLines(const std::string& text, size_t width = kHelpWidth);

// An option's description for the column at kHelpColumn.
inline std::string OptionHelp(const std::string& text)
{
    return WrappedText(text, kHelpWidth - kHelpColumn);
}

} // namespace common
