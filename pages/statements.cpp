#include "pages/statements.h"

namespace pages {

void replaceSql(dataset::Query& query, const std::vector<std::string>& lines)
{
    query.close();
    query.clearSql();
    for (const auto& line : lines)
        query.addSql(line);
}

void openAllRows(dataset::Query& query)
{
    query.open();
    query.last();
    query.first();
}

} // namespace pages
