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
// Whether Windows-1252 assigns a byte to the character (its five unassigned positions excluded).
bool fitsCp1252(char32_t c);
// Every letter whose capital Windows-1252 can hold, upper-cased; the others (such as "µ") stay.
// The search edits type this way and the builder stores titles and names this way, so both match.
QString upperCase(QString text);

} // namespace widgets
