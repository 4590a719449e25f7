#pragma once
// Indico's event export with its contributions (/export/event/ID.json?detail=contributions):
// contributions are papers, their speakers and authors in order, tracks the categories, and the
// contributions of one session in one room on one day the session, at the event's own times.

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"

#include <QByteArray>

#include <optional>

namespace builder {

// Whether a JSON file is an answer of Indico's export interface.
bool isIndicoExport(const QByteArray& bytes);

// nullopt when the file is not such an export (with an error saying why). Contributions of one
// session that start more than `gapMinutes` after the previous one ends are a new session
// (a session held twice in a day).
std::optional<Draft> readIndico(const QByteArray& bytes, int gapMinutes, const std::string& file,
                                Diagnostics& diagnostics);

} // namespace builder
