#pragma once

#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"
#include "data/program_folder.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The data module: the connection, its transaction and the six long-lived queries of the program.
class TdtmMain {
public:
    // Loads the database client library (throws dataset::Error when it is missing). Failures of
    // the creation and destruction handlers go to `report`, and creation or destruction goes on.
    explicit TdtmMain(std::function<void(const std::exception&)> report);
    ~TdtmMain();
    TdtmMain(const TdtmMain&) = delete;
    TdtmMain& operator=(const TdtmMain&) = delete;

    // For the main window's creation handler: attaches KAVEL.GDB beside the program with the
    // configured credentials.
    void attach();
    // The connection's page cache, in database pages. Opening a list reads its first batch of
    // rows forward, each through its author's, link's and paper's pages: in the engine's default
    // 256 pages they would push out the pages of the list's end, which End then reads from the
    // file again. The engine's server default instead, taken as pages are read.
    static constexpr int cachePages = 2048;
    // KAVEL.GDB beside the program.
    static std::string shippedDatabaseFile() { return engineFolder() + "KAVEL.GDB"; }
    // The database file that attach() opens.
    std::string databaseFile = shippedDatabaseFile();
    // Why the engine must not read databaseFile (it died on it in another process): attach()
    // then reports it and leaves the file alone.
    std::optional<std::string> databaseDamage;
    // Set when the engine has attached databaseFile in another process: attach() then names the
    // database, and the connection opens at finishAttaching() (once the start window shows,
    // and the other process has read the rest), or with the first query.
    bool attachAfterStart = false;
    // Opens the connection that attach() named; with databaseDamage found meanwhile, throws it
    // instead and leaves the file alone.
    void finishAttaching();
    // Reads what the program reads before the visitor asks for anything (the index's presence,
    // the title count, the categories) on the attached database, throwing the engine's errors.
    void readFirstStatements();

    const std::shared_ptr<const dataset::ClientLibrary> clientLibrary = loadClientLibrary();
    dataset::Database IBdbMain{clientLibrary};
    dataset::Transaction IBtrsMain{IBdbMain};
    dataset::Query IBqryPesquisa{"IBqryPesquisa", IBdbMain, IBtrsMain};
    dataset::Query IBqryCategoria{"IBqryCategoria", IBdbMain, IBtrsMain};
    dataset::Query IBqryAgenda{"IBqryAgenda", IBdbMain, IBtrsMain};
    dataset::Query IBqryAutores{"IBqryAutores", IBdbMain, IBtrsMain};
    dataset::Query IBqryDiaSessao{"IBqryDiaSessao", IBdbMain, IBtrsMain};
    dataset::Query IBqrySessao{"IBqrySessao", IBdbMain, IBtrsMain};
    // The free search's index: whether the database has it; the words that begin with what the
    // visitor types, with their places; the papers in the order of their titles.
    dataset::Query IBqryIndiceBusca{"IBqryIndiceBusca", IBdbMain, IBtrsMain};
    dataset::Query IBqryBuscaLivre{"IBqryBuscaLivre", IBdbMain, IBtrsMain};
    dataset::Query IBqryOrdemTitulos{"IBqryOrdemTitulos", IBdbMain, IBtrsMain};
    dataset::Query IBqryTotalTitulos{"IBqryTotalTitulos", IBdbMain, IBtrsMain};
    // The search by author and title's index: whether the database has it; the papers whose
    // authors' names, or whose title, hold the trigram :TRIGRAMA.
    dataset::Query IBqryIndiceTrigramas{"IBqryIndiceTrigramas", IBdbMain, IBtrsMain};
    dataset::Query IBqryTrigramaNomes{"IBqryTrigramaNomes", IBdbMain, IBtrsMain};
    dataset::Query IBqryTrigramaTitulos{"IBqryTrigramaTitulos", IBdbMain, IBtrsMain};
    // A paper's title as written, for its references, where the database keeps one beside the
    // capitals. Its text is set before each open.
    dataset::Query IBqryTituloEscrito{"IBqryTituloEscrito", IBdbMain, IBtrsMain};
    // The lists' lengths, counted when the database was built: whether the database has them,
    // and each list's.
    dataset::Query IBqryTemTotais{"IBqryTemTotais", IBdbMain, IBtrsMain};
    dataset::Query IBqryTotais{"IBqryTotais", IBdbMain, IBtrsMain};

    // Whether the database has the free search's index (a database built before it has not).
    bool hasWordIndex();
    // Whether the database has the trigram index (one built before it, or not by the builder, has not).
    bool hasTrigramIndex();
    // The papers the title list shows, counted when the database was built, beside the index;
    // nothing for a database without it. Both are read once for each database attached: it is
    // read-only.
    std::optional<int> titleListRows();
    // Whether the title list's end can be read through the titles' descending index, where the
    // database counted the list (a database built before that index has it not).
    bool titleListFromTheEnd();
    // The rows of the authors list and of a search with no criteria, counted when the database
    // was built; nothing for a database built without the counts. Read once for each database
    // attached.
    std::optional<int> authorsListRows();
    std::optional<int> searchAllRows();
    // Opens the authors list (nothing changes when it is open). Where the database counted it,
    // the list's end is read through the names' descending index instead of fetching every name.
    void openAuthors();

    void DataModuleCreate();
    void DataModuleDestroy();
    void IBqrySessaoCalcFields(dataset::CalcRow& row);

private:
    static std::shared_ptr<const dataset::ClientLibrary> loadClientLibrary();
    void runHandler(void (TdtmMain::*handler)());
    // Whether all `tables` that `query` counts exist; read once for each database attached.
    bool hasTables(dataset::Query& query, int tables, std::optional<bool>& known);

    std::function<void(const std::exception&)> m_report;
    std::optional<bool> m_hasWordIndex;
    std::optional<bool> m_hasTrigramIndex;
    struct TitleList {
        std::optional<int> rows;
        bool fromTheEnd = false;
    };
    const TitleList& titleList();
    std::optional<TitleList> m_titleList;
    std::optional<int> listRows(const std::string& list);
    std::optional<std::map<std::string, int>> m_listRows;
};

extern TdtmMain* dtmMain;
