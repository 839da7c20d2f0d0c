// The one-line edit field.
#include "dialog/edit.h"

namespace vor {

int16_t EditInsertMode = 1;

} // namespace vor
