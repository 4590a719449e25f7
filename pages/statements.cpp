/*
 * Keeps in one place the steps for refilling a closed query and for walking an open one to its end
 * and back.
 */
#include "pages/statements.h"

namespace pages {

void replaceSql(dataset::Query& query, const std::vector<std::string>& lines, std::vector<std::string> fallback)
{
    query.close();
    query.clearSql();
    for (const auto& line : lines)
        query.addSql(line);
    query.setFallbackSql(std::move(fallback));
}

void openAllRows(dataset::Query& query)
{
    query.open();
    query.last();
    query.first();
}

} // namespace pages
