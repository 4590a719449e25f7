#pragma once

// Shared by the tests of the data-aware controls: a fixture database of papers, a connection to
// it and queries over it, as the data module would hold them.

#include "support/recording_reporter.h"
#include "support/test_support.h"

#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/text.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace datatest {

// Papers 1 to `count`; paper N is titled "Título N" (N zero-padded to three digits, so that the
// title order is the number order) with authors "Autor N".
inline std::string papersSql(int count)
{
    std::string sql = "CREATE TABLE PAPERS (ID_TRA INTEGER NOT NULL PRIMARY KEY, TITULO VARCHAR(250), "
                      "AUTORES VARCHAR(250), NOME VARCHAR(40), NOME_CAT VARCHAR(100));\n";
    for (int n = 1; n <= count; ++n) {
        char padded[16];
        std::snprintf(padded, sizeof padded, "%03d", n);
        const auto number = std::to_string(n);
        sql += "INSERT INTO PAPERS VALUES (" + number + ", 'Título " + padded + "', 'Autor " + number
               + "', 'Pôster', 'Educação');\n";
    }
    return sql;
}

// One hundred thousand rows without a table of that size: five copies of the ten digits.
inline std::string digitsSql()
{
    std::string sql = "CREATE TABLE DIGITS (N INTEGER NOT NULL);\n";
    for (int n = 0; n <= 9; ++n)
        sql += "INSERT INTO DIGITS VALUES (" + std::to_string(n) + ");\n";
    return sql;
}

inline const std::vector<std::string> kHundredThousandPapers = {
    "SELECT CAST(A.N * 10000 + B.N * 1000 + C.N * 100 + D.N * 10 + E.N + 1 AS INTEGER) AS ID_TRA,",
    "  CAST('Título ' || (A.N * 10000 + B.N * 1000 + C.N * 100 + D.N * 10 + E.N + 1) AS VARCHAR(250)) AS TITULO,",
    "  CAST('Autor' AS VARCHAR(250)) AS AUTORES, CAST('Pôster' AS VARCHAR(40)) AS NOME,",
    "  CAST('Educação' AS VARCHAR(100)) AS NOME_CAT",
    "FROM DIGITS A, DIGITS B, DIGITS C, DIGITS D, DIGITS E",
    "ORDER BY 1",
};

struct Environment {
    Environment() { testsupport::setUpTestEnvironment(); }
};

// A fixture database with a connection, and the paper query of the paper list.
class PaperDatabase {
public:
    explicit PaperDatabase(const std::string& sqlUtf8) : m_fixture(sqlUtf8)
    {
        m_database.setDatabaseName(m_fixture.path());
        m_database.params() = {"user_name=SYSDBA", "password=masterkey"};
    }

    // A query named `name` with declared `fields` over `sql`, written in UTF-8.
    std::unique_ptr<dataset::Query> query(std::string name, std::vector<dataset::FieldDef> fields,
                                          std::vector<std::string> sql)
    {
        auto query = std::make_unique<dataset::Query>(std::move(name), m_database, m_transaction);
        for (auto& field : fields)
            query->declare(std::move(field));
        for (const auto& line : sql)
            query->addSql(line);
        return query;
    }

    // A query of the paper list's fields over `sql` (default: the papers in title order).
    std::unique_ptr<dataset::Query> papers(std::vector<std::string> sql = {"SELECT ID_TRA, TITULO, AUTORES, NOME, NOME_CAT",
                                                                           "FROM PAPERS ORDER BY TITULO"})
    {
        return query("IBqryPesquisa",
                     {{"ID_TRA", dataset::FieldKind::Integer},
                      {"TITULO", dataset::FieldKind::String, 250},
                      {"AUTORES", dataset::FieldKind::String, 250},
                      {"NOME_CAT", dataset::FieldKind::String, 100, true},
                      {"NOME", dataset::FieldKind::String, 40, true}},
                     std::move(sql));
    }

private:
    Environment m_environment;
    testsupport::FixtureDatabase m_fixture;
    dataset::Database m_database{std::make_shared<const dataset::ClientLibrary>()};
    dataset::Transaction m_transaction{m_database};
};

// A field of the current row as the widgets show it.
inline QString fieldText(const dataset::Query& query, const char* field)
{
    return widgets::fromDatabase(query.fieldText(field));
}

} // namespace datatest
