/*
 * Sets up the program's database access: the constructor declares the fields and most of the SQL
 * of each query, and attach() later points the connection at the database file. What the database
 * offers (optional index tables, stored row counts) is asked once, on first need, and remembered
 * until the next attach(). When opening is put off, attach() only prepares the connection and
 * finishAttaching() must follow before any query is opened. Exceptions from the create and destroy
 * handlers go to the report callback and do not leave the constructor or destructor.
 */
#include "data/UdtmMain.h"

#include "data/deployment_settings.h"
#include "data/program_folder.h"
#include "dataset/error.h"

#include <initializer_list>
#include <stdexcept>

TdtmMain* dtmMain = nullptr;

namespace {

using dataset::FieldDef;
using dataset::FieldKind;

FieldDef integer(const char* name, bool required = false)
{
    return {.name = name, .kind = FieldKind::Integer, .required = required};
}

FieldDef text(const char* name, int size, bool required = false)
{
    return {.name = name, .kind = FieldKind::String, .size = size, .required = required};
}

void declare(dataset::Query& query, std::initializer_list<FieldDef> fields)
{
    for (const auto& field : fields)
        query.declare(field);
}

void setSql(dataset::Query& query, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        query.addSql(line);
}

} // namespace

TdtmMain::TdtmMain(std::function<void(const std::exception&)> report) : m_report(std::move(report))
{
    dtmMain = this;

    // Only the fields are fixed here; this query's SQL is not set in the constructor.
    declare(IBqryPesquisa, {integer("ID_TRA"), text("TITULO", 250), text("AUTORES", 250),
                            text("NOME_CAT", 100, true), text("NOME", 40, true)});

    declare(IBqryCategoria, {integer("ID_CTT"), text("NOME_CAT", 100)});
    setSql(IBqryCategoria, {"select ID_CTT, NOME_CAT from CAT_TRABALHOS"});

    declare(IBqryAgenda, {integer("SSL_CODIGO", true), text("SSL_DESCRICAO", 50), integer("ID_SES", true),
                          text("NOME_SESSAO", 50), integer("ID_TRA", true), text("DIA", 100), text("HINICIAL", 5),
                          text("HFINAL", 5), {.name = "TITULO", .kind = FieldKind::String, .size = 250, .readOnly = true},
                          text("AUTORES", 250), integer("ID_POS"),
                          {.name = "RESUMO", .kind = FieldKind::Blob}, text("NOME_CAT", 100, true),
                          text("NOME", 40, true)});

    declare(IBqryAutores, {text("NOME", 150)});
    // The names in their index's order, each tested for a shown paper: the first screen needs
    // no sort of every link's name.
    setSql(IBqryAutores, {"select A.NOME from AUTORES A",
                          "where exists (select 1 from TRAB_AUTOR TA, TRABALHOS T",
                          "              where A.ID_AUT = TA.ID_AUT and T.ID_TRA = TA.ID_TRA and T.STATUS = 'S')",
                          "group by A.NOME", "plan (A order IX_AUTORES_NOME)"});
    // Gives the same names without a plan, so it does not depend on the index IX_AUTORES_NOME that
    // the statement above names.
    IBqryAutores.setFallbackSql({"select DISTINCT(NOME) from AUTORES A, TRABALHOS T, TRAB_AUTOR TA", "WHERE",
                                 "  A.ID_AUT = TA.ID_AUT", "AND", "  T.ID_TRA = TA.ID_TRA", "AND",
                                 "  T.STATUS = 'S'", "order by nome"});

    // Asks Firebird's catalogue whether the table exists, since selecting from a missing table
    // would be an error. The cast is there because count(*) may be a 64-bit number while the field
    // is declared as an integer.
    declare(IBqryTemTotais, {integer("TABELAS")});
    setSql(IBqryTemTotais, {"select cast(count(*) as integer) as TABELAS from RDB$RELATIONS",
                            "where RDB$RELATION_NAME = 'TOTAIS'"});
    declare(IBqryTotais, {text("LISTA", 20), integer("LINHAS")});
    setSql(IBqryTotais, {"select LISTA, LINHAS from TOTAIS"});

    declare(IBqryDiaSessao, {text("DIA", 100)});
    setSql(IBqryDiaSessao, {"SELECT ", "    DISTINCT(DIA) ", "FROM ", "    SESSAO"});

    declare(IBqrySessao, {text("NOME_SESSAO", 50), integer("SSL_CODIGO", true), integer("ID_SES", true),
                          text("HINICIAL", 5), text("HFINAL", 5),
                          {.name = "Horario", .kind = FieldKind::Calculated, .size = 20}, text("SSL_DESCRICAO", 50)});
    IBqrySessao.setOnCalcFields([this](dataset::CalcRow& row) { IBqrySessaoCalcFields(row); });

    declare(IBqryIndiceBusca, {integer("TABELAS")});
    // Counts two tables at once; hasWordIndex() expects exactly 2, so finding one of them is not
    // enough.
    setSql(IBqryIndiceBusca, {"select cast(count(*) as integer) as TABELAS from RDB$RELATIONS",
                              "where RDB$RELATION_NAME in ('PALAVRAS', 'ORDEM_TITULOS')"});
    declare(IBqryBuscaLivre, {text("PALAVRA", 30), {.name = "OCORRENCIAS", .kind = FieldKind::Blob}});
    // Matches by prefix: the parameter "casa" also brings "casal". A caller after the exact word
    // must compare PALAVRA itself.
    setSql(IBqryBuscaLivre, {"select PALAVRA, OCORRENCIAS from PALAVRAS where PALAVRA starting with :PALAVRA"});
    declare(IBqryOrdemTitulos, {integer("ID_TRA"), integer("ORDEM")});
    setSql(IBqryOrdemTitulos, {"select ID_TRA, ORDEM from ORDEM_TITULOS"});
    declare(IBqryTotalTitulos, {integer("TOTAL"), integer("DESDE_O_FIM")});
    // RDB$DATABASE has a single row, so this always gives one row with both values. The coalesce
    // turns the null maximum of an empty table into 0, which titleList() can then convert to a
    // number.
    setSql(IBqryTotalTitulos, {"select (select coalesce(max(ORDEM), 0) from ORDEM_TITULOS) as TOTAL,",
                               "  (select cast(count(*) as integer) from RDB$INDICES",
                               "   where RDB$INDEX_NAME = 'IX_PROC_TRAB_AUTORES_TIT_DESC') as DESDE_O_FIM",
                               "from RDB$DATABASE"});
    declare(IBqryTituloEscrito, {text("TITULO", 250)});
    declare(IBqryIndiceTrigramas, {integer("TABELAS")});
    setSql(IBqryIndiceTrigramas, {"select cast(count(*) as integer) as TABELAS from RDB$RELATIONS",
                                  "where RDB$RELATION_NAME = 'TRIGRAMAS'"});
    // Both queries rename their own column to TRABALHOS, so they share one declaration and can be
    // read by the same code.
    for (auto* papers : {&IBqryTrigramaNomes, &IBqryTrigramaTitulos})
        declare(*papers, {{.name = "TRABALHOS", .kind = FieldKind::Blob}});
    setSql(IBqryTrigramaNomes, {"select NOMES as TRABALHOS from TRIGRAMAS where TRIGRAMA = :TRIGRAMA"});
    setSql(IBqryTrigramaTitulos, {"select TITULOS as TRABALHOS from TRIGRAMAS where TRIGRAMA = :TRIGRAMA"});

    // Comes last, because the handler works on the queries and the transaction set up before it.
    runHandler(&TdtmMain::DataModuleCreate);
}

TdtmMain::~TdtmMain()
{
    runHandler(&TdtmMain::DataModuleDestroy);
    // Cleared only if it still points here: a module created later has taken the pointer over and
    // must keep it.
    if (dtmMain == this)
        dtmMain = nullptr;
}

std::shared_ptr<const dataset::ClientLibrary> TdtmMain::loadClientLibrary()
{
    dataset::ClientLibrary::useOwnLockFolder();
    dataset::ClientLibrary::removeStaleLockFiles();
    // No separator is added in this join, so engineFolder() has to end with one. These folder
    // settings are made before the library object is created.
    dataset::ClientLibrary::useEngineRoot(engineFolder() + "firebird");
    const auto fileName = deploymentSetting("VERDALIA_CLIENT_LIBRARY", "client_library");
    // The configured file name wins; without one the default name is used.
    return std::make_shared<const dataset::ClientLibrary>(fileName.value_or(dataset::ClientLibrary::defaultFileName));
}

void TdtmMain::runHandler(void (TdtmMain::*handler)())
{
    // Catches everything, since an exception leaving the destructor would end the program. Without
    // a report callback the error is dropped.
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        if (m_report)
            m_report(error);
    } catch (...) {
        if (m_report)
            m_report(std::runtime_error("Unknown error"));
    }
}

bool TdtmMain::hasTables(dataset::Query& query, int tables, std::optional<bool>& known)
{
    // `known` is assigned only after the query has been read, so if opening throws, nothing is
    // remembered and the next call asks again.
    if (!known) {
        query.close();
        query.open();
        known = query.fieldText("TABELAS") == std::to_string(tables);
        query.close();
    }
    return *known;
}

bool TdtmMain::hasWordIndex()
{
    return hasTables(IBqryIndiceBusca, 2, m_hasWordIndex);
}

bool TdtmMain::hasTrigramIndex()
{
    return hasTables(IBqryIndiceTrigramas, 1, m_hasTrigramIndex);
}

const TdtmMain::TitleList& TdtmMain::titleList()
{
    if (!m_titleList) {
        TitleList list;
        // The query reads ORDEM_TITULOS, so it may only be opened once that table is known to
        // exist. Otherwise the default values are remembered, and the question is not repeated.
        if (hasWordIndex()) {
            IBqryTotalTitulos.close();
            IBqryTotalTitulos.open();
            // The highest ORDEM stands for the number of rows, which holds as long as the
            // numbering starts at 1 and has no gaps.
            list.rows = std::stoi(IBqryTotalTitulos.fieldText("TOTAL"));
            list.fromTheEnd = IBqryTotalTitulos.fieldText("DESDE_O_FIM") == "1";
            IBqryTotalTitulos.close();
        }
        m_titleList = list;
    }
    return *m_titleList;
}

std::optional<int> TdtmMain::titleListRows()
{
    return titleList().rows;
}

bool TdtmMain::titleListFromTheEnd()
{
    return titleList().fromTheEnd;
}

std::optional<int> TdtmMain::listRows(const std::string& list)
{
    // All the counts are read in one go on the first request. A database without TOTAIS leaves an
    // empty map, which is remembered as well.
    if (!m_listRows) {
        std::map<std::string, int> rows;
        IBqryTemTotais.close();
        IBqryTemTotais.open();
        const bool counted = IBqryTemTotais.fieldText("TABELAS") == "1";
        IBqryTemTotais.close();
        if (counted) {
            IBqryTotais.close();
            for (IBqryTotais.open(); !IBqryTotais.eof(); IBqryTotais.next())
                rows[IBqryTotais.fieldText("LISTA")] = std::stoi(IBqryTotais.fieldText("LINHAS"));
            IBqryTotais.close();
        }
        m_listRows = std::move(rows);
    }
    const auto found = m_listRows->find(list);
    // No value means that the count is unknown, which is different from a stored count of 0.
    return found == m_listRows->end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> TdtmMain::authorsListRows()
{
    return listRows("AUTORES");
}

std::optional<int> TdtmMain::searchAllRows()
{
    return listRows("BUSCA");
}

void TdtmMain::openAuthors()
{
    if (IBqryAutores.active())
        return;
    // The descending statement is offered only when the number of rows is known, as it is passed
    // along with it. It names its own descending index and must be set before the query is opened.
    if (const auto rows = authorsListRows())
        IBqryAutores.setReverseSql({"select A.NOME from AUTORES A",
                                    "where exists (select 1 from TRAB_AUTOR TA, TRABALHOS T",
                                    "              where A.ID_AUT = TA.ID_AUT and T.ID_TRA = TA.ID_TRA and T.STATUS = 'S')",
                                    "group by A.NOME", "plan (A order IX_AUTORES_NOME_DESC)", "order by A.NOME desc"},
                                   *rows);
    IBqryAutores.open();
}

void TdtmMain::attach()
{
    if (databaseDamage)
        throw dataset::Error(*databaseDamage);
    // These answers belong to the database attached before; keeping them could send queries to
    // tables the new one does not have.
    m_hasWordIndex.reset();
    m_hasTrigramIndex.reset();
    m_titleList.reset();
    m_listRows.reset();
    IBdbMain.setDatabaseName(databaseFile);
    IBdbMain.setReadOnlyDatabasesOnly(true);
    IBdbMain.setCachePages(cachePages);
    // Cleared first so that attaching again does not pile up a second set of credentials.
    IBdbMain.params().clear();
    IBdbMain.params().push_back("user_name=SYSDBA");
    IBdbMain.params().push_back("password=" + deploymentSetting("VERDALIA_DB_PASSWORD", "password").value_or(""));
    // When this is put off, the connection is fully configured but still closed until
    // finishAttaching().
    if (!attachAfterStart)
        IBdbMain.open();
}

void TdtmMain::finishAttaching()
{
    // Tested again because damage may have become known since attach(). The database name is
    // cleared before throwing, so the connection no longer points at the damaged file.
    if (databaseDamage) {
        IBdbMain.setDatabaseName({});
        throw dataset::Error(*databaseDamage);
    }
    IBdbMain.open();
}

void TdtmMain::readFirstStatements()
{
    // Called for its side effect: the answers about the word index and the title list are
    // remembered here, so later calls need no query.
    titleListRows();
    IBqryCategoria.open();
    IBqryCategoria.close();
}

void TdtmMain::DataModuleCreate()
{
    IBqryPesquisa.close();
    IBtrsMain.setActive(false);
}

// The same handler serves both events.
void TdtmMain::DataModuleDestroy()
{
    DataModuleCreate();
}

void TdtmMain::IBqrySessaoCalcFields(dataset::CalcRow& row)
{
    // Times of "08:00" and "09:30" give "08:00 - 09:30": at most 5 + 3 + 5 = 13 characters, within
    // the 20 declared for the field.
    row.setText("Horario", row.text("HINICIAL") + " - " + row.text("HFINAL"));
}
