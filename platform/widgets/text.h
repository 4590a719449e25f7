#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace widgets {

// The database speaks Windows-1252; these are the one place where its bytes meet QString.
QString fromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes the substitute control character (0x1A),
// which no stored text contains, so a search for it finds nothing instead of something else.
std::string toCp1252(const QString& text);

} // namespace widgets
