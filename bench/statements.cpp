#include "statements.h"

#include "app/UfrmMain.h"
#include "data/UdtmMain.h"
#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "pages/Search.h"
#include "widgets/edit.h"
#include "widgets/text.h"

#include <algorithm>
#include <stdexcept>

namespace bench {
namespace {

// A name of four words or more: one author's, seldom part of another name.
bool longName(const std::string& name)
{
    return std::count(name.begin(), name.end(), ' ') >= 3;
}

// The statement that the page's action left in `query`, bound to `values`, the values that
// the page bound (as the page makes them from what the visitor chose).
ProgramStatement taken(std::string name, dataset::Query& query, std::map<std::string, std::string> values = {})
{
    query.last();
    return {std::move(name), query, query.sql(), std::move(values), query.recordCount()};
}

// The pattern of the search and authors pages for a text that a name contains.
std::string containing(const std::string& text)
{
    return "%" + text + "%";
}

ProgramStatement searched(TfrmMain& window, TdtmMain& module, std::string name, const std::string& author)
{
    auto& search = *window.search;
    search.openForm();
    search.edtAutor->setText(widgets::fromDatabase(author));
    search.SpeedButton6Click();
    std::map<std::string, std::string> values;
    if (!author.empty())
        values["AUTOR"] = containing(author);
    return taken(std::move(name), module.IBqryPesquisa, values);
}

} // namespace

std::string longNameFrom(TfrmMain& window, TdtmMain& module, int row)
{
    window.authors->openList();
    auto& authors = module.IBqryAutores;
    authors.moveTo(row);
    while (!authors.eof() && !longName(authors.fieldText("NOME")))
        authors.next();
    return authors.fieldText("NOME");
}

std::string everyPaper(int lastId)
{
    std::string sql = "select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME\n"
                      "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT\n"
                      "where P.ID_CTT = C.ID_CTT and FT.ID_FMT = P.ID_FMT";
    if (lastId > 0)
        sql += " and P.ID_TRA <= " + std::to_string(lastId);
    return sql;
}

void ProgramStatement::load() const
{
    query.clearSql();
    for (const auto& line : sql)
        query.addSql(line);
    for (const auto& [parameter, value] : values)
        query.setParam(parameter, value);
}

std::vector<ProgramStatement> programStatements(TfrmMain& window, TdtmMain& m)
{
    // What a visitor would choose: a common surname, a long name far down the authors list,
    // the second day, the tenth session of that day.
    const std::string commonAuthor = "SILVA";
    std::vector<ProgramStatement> statements;
    window.paperList->listAllByTitle();
    statements.push_back(taken("fetch-title-list", m.IBqryPesquisa));
    statements.push_back(searched(window, m, "fetch-search-all", ""));
    statements.push_back(searched(window, m, "fetch-search-author-common", commonAuthor));

    const std::string rareAuthor = longNameFrom(window, m, 75000);
    statements.push_back(searched(window, m, "fetch-search-author-rare", rareAuthor));

    window.programme->openDays();
    m.IBqryDiaSessao.moveTo(1);
    const std::string day = m.IBqryDiaSessao.fieldText("DIA");
    window.programme->dbctgTodosClick();
    statements.push_back(taken("fetch-sessions-of-day", m.IBqrySessao, {{"DIA", day}}));

    m.IBqrySessao.moveTo(9);
    const std::string session = m.IBqrySessao.fieldText("ID_SES");
    window.programme->DBCtrlGrid1Click();
    statements.push_back(taken("fetch-agenda", m.IBqryAgenda, {{"DIA", day}, {"SESSAO", session}}));

    window.authors->DBGrid1DblClick();
    statements.push_back(taken("fetch-author-agenda", m.IBqryAgenda, {{"AUTOR", containing(rareAuthor)}}));
    return statements;
}

} // namespace bench
