#pragma once
// Indico's exports: the event export with its contributions (/export/event/ID.json?detail=
// contributions) and the timetable export (/export/timetable/ID.json). The event export gives the
// identity and the papers (speakers and authors in order, tracks the categories); the timetable
// gives the sessions, block by block, with their own names, rooms and times. Either may be given
// alone; the other is taken from beside it when it holds the same event.

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"

#include <QByteArray>

#include <filesystem>
#include <optional>

namespace builder {

// Whether a JSON file is an answer of Indico's export interface.
bool isIndicoExport(const QByteArray& bytes);

// `bytes` are the input's. nullopt when it is not such an export (with an error saying why).
// Without a timetable, the contributions of one session in one room on one day are the session,
// and those that start more than `gapMinutes` after the previous one ends are a new one (a
// session held twice in a day); contributions outside any session block are grouped so too.
std::optional<Draft> readIndico(const std::filesystem::path& input, const QByteArray& bytes, int gapMinutes,
                                Diagnostics& diagnostics);

} // namespace builder
