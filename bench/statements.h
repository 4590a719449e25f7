#pragma once

#include "data/UdtmMain.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Points the data module at `database` with the credentials its attach() uses.
void useDatabase(TdtmMain& module, const std::string& database);

// One statement of the program, as a page gives it to one of the data module's queries.
struct ProgramStatement {
    std::string name;
    dataset::Query& query;
    std::function<void()> prepare; // closes the query, sets the page's SQL text and binds its values
    std::map<std::string, std::string> values; // the bound values by upper-case parameter name
};

// The statements of the fetch-* figures, with values drawn from the database's own rows.
std::vector<ProgramStatement> programStatements(TdtmMain& module);

} // namespace bench
