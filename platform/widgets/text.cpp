#include "widgets/text.h"

namespace widgets {

// The connection speaks UTF-8 to every database, whatever character set it keeps.
QString fromDatabase(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toDatabase(const QString& text)
{
    return text.toStdString();
}

} // namespace widgets
