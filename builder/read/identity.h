#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/event.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace builder {

// One key=value of the event's identity, under evento.conf's own key names.
struct IdentityEntry {
    SourceLocation where;
    std::string key;
    QString value;
};

// nome is required; inicio and fim are read as dates (YYYY-MM-DD or DD/MM/YYYY) and kept as
// YYYY-MM-DD; keys beyond the known ones are kept in `more`. `whole` locates a missing nome.
EventIdentity identityFrom(const std::vector<IdentityEntry>& entries, const SourceLocation& whole,
                           Diagnostics& diagnostics);

// evento.conf: key=value lines, "#" starts a comment line.
EventIdentity readIdentityFile(const std::filesystem::path& path, const std::string& label,
                               Diagnostics& diagnostics);

} // namespace builder
