#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/event/event.h"

namespace builder {

// What every input shares once read: texts checked for control characters and against their
// columns' widths, titles and names in capitals, authors matched, categories and formats numbered,
// sessions numbered in programme order, the programme's papers checked, and the warnings.
Event assembleEvent(const Draft& draft, Diagnostics& diagnostics);

} // namespace builder
