#include "statements.h"

#include "app/UfrmMain.h"
#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "widgets/edit.h"
#include "widgets/text.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace bench {
namespace {

// The first value of `field` from row `row` on that `accepts` (the query is left closed).
std::string pickValue(dataset::Query& query, int row, const char* field,
                      const std::function<bool(const std::string&)>& accepts)
{
    query.open();
    query.moveTo(row);
    while (!query.eof() && !accepts(query.fieldText(field)))
        query.next();
    std::string value = query.fieldText(field);
    query.close();
    if (value.empty())
        throw std::runtime_error(query.name() + ": no row to take " + field + " from");
    return value;
}

bool anyValue(const std::string&)
{
    return true;
}

// A name of four words or more: one author's, seldom part of another name.
bool longName(const std::string& name)
{
    return std::count(name.begin(), name.end(), ' ') >= 3;
}

// The statement that the page's action left in `query`.
ProgramStatement taken(std::string name, dataset::Query& query, std::map<std::string, std::string> values = {})
{
    return {std::move(name), query, query.sql(), std::move(values), query.recordCount()};
}

// The search page's pattern for a text that a name contains.
std::string containing(const std::string& text)
{
    return "%" + text + "%";
}

ProgramStatement searched(TfrmMain& window, TdtmMain& module, std::string name, const std::string& author)
{
    auto& search = *window.search;
    search.openForm();
    search.edtAutor->setText(widgets::fromCp1252(author));
    search.SpeedButton6Click();
    std::map<std::string, std::string> values;
    if (!author.empty())
        values["AUTOR"] = containing(author);
    return taken(std::move(name), module.IBqryPesquisa, values);
}

void setSql(dataset::Query& query, std::initializer_list<const char*> lines)
{
    query.clearSql();
    for (const char* line : lines)
        query.addSql(line);
}

} // namespace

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
    const std::string rareAuthor = pickValue(m.IBqryAutores, 75000, "NOME", longName);
    const std::string day = pickValue(m.IBqryDiaSessao, 1, "DIA", anyValue);

    std::vector<ProgramStatement> statements;
    window.paperList->listAllByTitle();
    statements.push_back(taken("fetch-title-list", m.IBqryPesquisa));
    statements.push_back(searched(window, m, "fetch-search-all", ""));
    statements.push_back(searched(window, m, "fetch-search-author-common", commonAuthor));
    statements.push_back(searched(window, m, "fetch-search-author-rare", rareAuthor));

    // Written here from the description until the programme and authors pages exist.
    setSql(m.IBqrySessao, {"select distinct NOME_SESSAO, SSL.SSL_CODIGO, SSL_DESCRICAO, ID_SES, HINICIAL, HFINAL",
                           "from SESSAO S, SALAS_LOCAIS SSL", "where S.SSL_CODIGO = SSL.SSL_CODIGO and DIA = :DIA",
                           "order by NOME_SESSAO"});
    m.IBqrySessao.setParam("DIA", day);
    const std::string session = pickValue(m.IBqrySessao, 9, "ID_SES", anyValue);
    m.IBqrySessao.open();
    m.IBqrySessao.last();
    statements.push_back(taken("fetch-sessions-of-day", m.IBqrySessao, {{"DIA", day}}));

    setSql(m.IBqryAgenda,
           {"select S.SSL_CODIGO, SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO,",
            "T.RESUMO, S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME",
            "from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
            "where T.ID_TRA = TS.ID_TRA and T.ID_FMT = FT.ID_FMT and S.ID_SES = TS.ID_SES and T.ID_CTT = C.ID_CTT",
            "and C.LNG = 'P' and S.SSL_CODIGO = SSL.SSL_CODIGO and T.STATUS = 'S' and S.DIA = :DIA and S.ID_SES = :SESSAO",
            "order by TS.ID_POS"});
    m.IBqryAgenda.setParam("DIA", day);
    m.IBqryAgenda.setParam("SESSAO", session);
    m.IBqryAgenda.open();
    m.IBqryAgenda.last();
    statements.push_back(taken("fetch-agenda", m.IBqryAgenda, {{"DIA", day}, {"SESSAO", session}}));

    setSql(m.IBqryAgenda,
           {"select SSL.SSL_CODIGO, SSL.SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO,",
            "T.RESUMO, S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME",
            "from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
            "where T.ID_TRA = TS.ID_TRA and T.ID_FMT = FT.ID_FMT and T.ID_CTT = C.ID_CTT and C.LNG = 'P'",
            "and S.ID_SES = TS.ID_SES and S.SSL_CODIGO = SSL.SSL_CODIGO and T.STATUS = 'S' and T.AUTORES like :AUTOR",
            "order by T.TITULO, TS.ID_POS"});
    m.IBqryAgenda.setParam("AUTOR", containing(rareAuthor));
    m.IBqryAgenda.open();
    m.IBqryAgenda.last();
    statements.push_back(taken("fetch-author-agenda", m.IBqryAgenda, {{"AUTOR", containing(rareAuthor)}}));
    return statements;
}

} // namespace bench
