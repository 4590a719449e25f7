#pragma once

#include "builder/event/diagnostics.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace builder {

// The file's bytes, or nullopt with an error naming it as `label`.
std::optional<QByteArray> readBytes(const std::filesystem::path& path, const std::string& label,
                                    Diagnostics& diagnostics);

// Text as spreadsheets and editors save it: valid UTF-8 (a byte-order mark dropped) is UTF-8,
// anything else Windows-1252. A NUL, or outside UTF-8 a byte that Windows-1252 leaves
// unassigned, makes it no text file at all: nullopt, with an error on that byte's line.
std::optional<QString> decodeText(const QByteArray& bytes, const std::string& label,
                                  Diagnostics& diagnostics);

std::optional<QString> readText(const std::filesystem::path& path, const std::string& label,
                                Diagnostics& diagnostics);

} // namespace builder
