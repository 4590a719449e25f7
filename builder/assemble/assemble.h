#pragma once

#include "builder/assemble/abstract_markup.h"
#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/event/event.h"

namespace builder {

// What every input shares once read: texts checked for control characters and against their
// columns' widths, titles and names in capitals, authors matched, categories and formats numbered,
// sessions numbered in programme order, the programme's papers checked, abstracts rendered in
// `abstractFormat` (Auto: as the draft says its abstracts are written), and the warnings.
Event assembleEvent(const Draft& draft, AbstractFormat abstractFormat, Diagnostics& diagnostics);

} // namespace builder
