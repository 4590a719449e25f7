#include "statements.h"

#include <algorithm>
#include <stdexcept>

namespace bench {
namespace {

// A value the visitor would pick: the text of `field` in the first row of `query` from `row`
// on that `accepts` (the query is opened and left as it was found: closed).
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

void setSql(dataset::Query& query, std::initializer_list<const char*> lines)
{
    query.clearSql();
    for (const char* line : lines)
        query.addSql(line);
}

} // namespace

void useDatabase(TdtmMain& module, const std::string& database)
{
    module.IBdbMain.setDatabaseName(database);
    module.IBdbMain.params().clear();
    module.IBdbMain.params().push_back("user_name=SYSDBA");
    module.IBdbMain.params().push_back("password=");
}

std::vector<ProgramStatement> programStatements(TdtmMain& m)
{
    // What a visitor would choose: a long name far down the authors list, the second day, the
    // tenth session of that day.
    const std::string rareAuthor = pickValue(m.IBqryAutores, 75000, "NOME", longName);
    const std::string day = pickValue(m.IBqryDiaSessao, 1, "DIA", anyValue);
    const auto sessionsOfDay = [&m, day] {
        setSql(m.IBqrySessao, {"select distinct NOME_SESSAO, SSL.SSL_CODIGO, SSL_DESCRICAO, ID_SES, HINICIAL, HFINAL",
                               "from SESSAO S, SALAS_LOCAIS SSL",
                               "where S.SSL_CODIGO = SSL.SSL_CODIGO and DIA = :DIA",
                               "order by NOME_SESSAO"});
        m.IBqrySessao.setParam("DIA", day);
    };
    sessionsOfDay();
    const std::string session = pickValue(m.IBqrySessao, 9, "ID_SES", anyValue);

    const auto search = [&m](const std::string& author) {
        setSql(m.IBqryPesquisa, {"select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME",
                                 "from PROC_TRAB_AUTORES PTA, TRABALHOS T, AUTORES A, TRAB_AUTOR TA, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                                 "where PTA.ID_TRA = T.ID_TRA and T.ID_FMT = FT.ID_FMT and C.LNG = 'P'",
                                 "and T.ID_TRA = TA.ID_TRA and A.ID_AUT = TA.ID_AUT and T.ID_CTT = C.ID_CTT and T.STATUS = 'S'"});
        if (!author.empty()) {
            m.IBqryPesquisa.addSql("and A.NOME like :AUTOR");
        }
        m.IBqryPesquisa.addSql("group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME");
        if (!author.empty())
            m.IBqryPesquisa.setParam("AUTOR", "%" + author + "%");
    };
    const std::string commonAuthor = "SILVA";
    return {
        {"fetch-title-list", m.IBqryPesquisa,
         [&m] {
             setSql(m.IBqryPesquisa, {"select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME",
                                      "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                                      "where P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT and P.STATUS = 'S'",
                                      "order by P.TITULO"});
         },
         {}},
        {"fetch-search-all", m.IBqryPesquisa, [search] { search(""); }, {}},
        {"fetch-search-author-common", m.IBqryPesquisa, [search, commonAuthor] { search(commonAuthor); },
         {{"AUTOR", "%" + commonAuthor + "%"}}},
        {"fetch-search-author-rare", m.IBqryPesquisa, [search, rareAuthor] { search(rareAuthor); },
         {{"AUTOR", "%" + rareAuthor + "%"}}},
        {"fetch-sessions-of-day", m.IBqrySessao, sessionsOfDay, {{"DIA", day}}},
        {"fetch-agenda", m.IBqryAgenda,
         [&m, day, session] {
             setSql(m.IBqryAgenda, {"select S.SSL_CODIGO, SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO,",
                                    "T.RESUMO, S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME",
                                    "from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                                    "where T.ID_TRA = TS.ID_TRA and T.ID_FMT = FT.ID_FMT and S.ID_SES = TS.ID_SES and T.ID_CTT = C.ID_CTT",
                                    "and C.LNG = 'P' and S.SSL_CODIGO = SSL.SSL_CODIGO and T.STATUS = 'S' and S.DIA = :DIA and S.ID_SES = :SESSAO",
                                    "order by TS.ID_POS"});
             m.IBqryAgenda.setParam("DIA", day);
             m.IBqryAgenda.setParam("SESSAO", session);
         },
         {{"DIA", day}, {"SESSAO", session}}},
        {"fetch-author-agenda", m.IBqryAgenda,
         [&m, rareAuthor] {
             setSql(m.IBqryAgenda, {"select SSL.SSL_CODIGO, SSL.SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO,",
                                    "T.RESUMO, S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME",
                                    "from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                                    "where T.ID_TRA = TS.ID_TRA and T.ID_FMT = FT.ID_FMT and T.ID_CTT = C.ID_CTT and C.LNG = 'P'",
                                    "and S.ID_SES = TS.ID_SES and S.SSL_CODIGO = SSL.SSL_CODIGO and T.STATUS = 'S' and T.AUTORES like :AUTOR",
                                    "order by T.TITULO, TS.ID_POS"});
             m.IBqryAgenda.setParam("AUTOR", "%" + rareAuthor + "%");
         },
         {{"AUTOR", "%" + rareAuthor + "%"}}},
    };
}

} // namespace bench
