// Fixed-cell fonts and hot-key labels.
#include "ui/font.h"

namespace vor {

FontOps fontOps = {FontDrawText, FontTextWidth, FontHeight};

} // namespace vor
