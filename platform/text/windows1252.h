#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace text {

// Windows-1252, the single bytes of the spreadsheets that Portuguese office programs save and of
// the older proceedings databases.
QString fromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes the substitute control character (0x1A),
// which no stored text contains, so a search for it finds nothing instead of something else.
std::string toCp1252(const QString& text);
// Whether Windows-1252 assigns a byte to the character (its five unassigned positions excluded).
bool fitsCp1252(char32_t c);

} // namespace text
