// A number with its noun as a reader says it: "1 file", "2 files", "1 icon record".
#pragma once
#include <cstddef>
#include <string>

namespace common
{

// The count and the noun, its plural made with "s" unless one is given ("1 entry", "2
// entries").
inline std::string Counted(long long count, const std::string& singular,
                           const std::string& plural = "")
{
    return std::to_string(count) + " " +
           (count == 1       ? singular
            : plural.empty() ? singular + "s"
                             : plural);
}

} // namespace common
