#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/event/event.h"

namespace builder {

struct AssembledEvent {
    Event event;
    int replacedCharacters = 0;
};

// What every input shares once read: texts checked against Windows-1252 and their columns'
// widths, titles and names in capitals, authors matched, categories and formats numbered,
// sessions numbered in programme order, the programme's papers checked, and the warnings.
AssembledEvent assembleEvent(const Draft& draft, bool replaceUnmappable, Diagnostics& diagnostics);

} // namespace builder
