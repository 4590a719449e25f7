#pragma once

#include "dataset/query.h"

#include <map>
#include <string>
#include <vector>

class TfrmMain;
class TdtmMain;

namespace bench {

// One statement of the program as a page gave it to one of the data module's queries: its SQL
// lines and the values it bound.
struct ProgramStatement {
    std::string name;
    dataset::Query& query;
    std::vector<std::string> sql;
    std::map<std::string, std::string> values; // by upper-case parameter name
    int pageRows = 0;                          // the rows the page's own action fetched

    // Closes the query, gives it the statement again and binds the values.
    void load() const;
};

// Every paper (or those with identifiers up to `lastId`) with its category and format, whatever
// its status, in the columns of the paper list: one row per paper.
std::string everyPaper(int lastId = 0);

// The first name of four words or more (one author's, seldom part of another name) from row
// `row` of the authors list on, as the authors page holds it.
std::string longNameFrom(TfrmMain& window, TdtmMain& module, int row);

// The statements of the fetch-* figures, each taken from the query after the page's own
// action ran with what a visitor would choose on the synthetic event.
std::vector<ProgramStatement> programStatements(TfrmMain& window, TdtmMain& module);

} // namespace bench
