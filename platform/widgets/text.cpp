#include "widgets/text.h"

#include "text/windows1252.h"

namespace widgets {

QString fromDatabase(std::string_view bytes)
{
    return text::fromCp1252(bytes);
}

std::string toDatabase(const QString& text)
{
    return text::toCp1252(text);
}

} // namespace widgets
