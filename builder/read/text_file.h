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

// Text as spreadsheets and editors save it: UTF-8 (a byte-order mark dropped), or else
// Windows-1252. A file that is UTF-8 but for a few bytes is UTF-8, with an error on each of
// their lines; so is a stray NUL. Many NULs (UTF-16), or outside UTF-8 a byte that
// Windows-1252 leaves unassigned, make it no text file at all: nullopt, with an error on that
// byte's line. Otherwise the text comes back even after an error, the bad bytes left out, so
// that the rest of the file is checked too.
std::optional<QString> decodeText(const QByteArray& bytes, const std::string& label,
                                  Diagnostics& diagnostics);

std::optional<QString> readText(const std::filesystem::path& path, const std::string& label,
                                Diagnostics& diagnostics);

} // namespace builder
