#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace widgets {

// The one place where the database's texts meet QString: what the queries hand out, and what
// the pages bind.
QString fromDatabase(std::string_view bytes);
std::string toDatabase(const QString& text);

} // namespace widgets
