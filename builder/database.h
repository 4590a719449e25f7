#pragma once

#include "builder/event.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace dataset {
class ClientLibrary;
}

namespace builder {

class Progress;

// The rows the database of `event` holds: the steps writeDatabase reports to its progress.
std::size_t databaseRows(const Event& event);

// Writes the database of `event` at `path`, which must not exist: tables, every row in one
// transaction, then keys and indexes; readable by everyone and marked read-only.
void writeDatabase(const std::shared_ptr<const dataset::ClientLibrary>& library, const Event& event,
                   const std::filesystem::path& path, Progress& progress);

} // namespace builder
