// The program's reported line and facts, as the machine keeps them (lxsim/run_record.h).
#include "lxsim/run_record.h"

namespace lxsim
{

int16_t RunRecord::Number(std::string_view name, int16_t absent) const
{
    auto found = numbers_.find(name);
    return found == numbers_.end() ? absent : found->second;
}

std::string RunRecord::Text(std::string_view name) const
{
    auto found = texts_.find(name);
    return found == texts_.end() ? std::string() : found->second;
}

void RunRecord::Take(const char* name, int16_t number, const char* text)
{
    // A name is a number or a text, whichever it was last.
    if (text) {
        numbers_.erase(name);
        texts_[name] = text;
    } else {
        texts_.erase(name);
        numbers_[name] = number;
    }
}

} // namespace lxsim
