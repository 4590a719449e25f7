#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

namespace builder {

// The database the viewer reads, in the one place that defines it: the tables are created
// empty, loaded, and given their keys and indexes only after the load, which is much faster
// than keeping indexes up to date row by row. The benchmarks name these constraints and
// indexes in their plans.
//
// Every text is UTF-8, the database's character set. The texts the lists show and order are in
// the UNICODE collation, so that they sort as a dictionary does (Á with A, Ł with L) while
// "JOSÉ" and "JOSE" stay two names; an accent-blind collation would merge them in the authors
// list and makes a search inside the texts (LIKE '%...%') nine times slower. The one-letter
// marks, the times and the index's folded words compare byte by byte.
namespace schema {

inline constexpr std::string_view kCategories = "CREATE TABLE CAT_TRABALHOS ("
                                                " ID_CTT INTEGER NOT NULL,"
                                                " NOME_CAT VARCHAR(100) NOT NULL COLLATE UNICODE,"
                                                " LNG CHAR(1) NOT NULL)";

inline constexpr std::string_view kFormats = "CREATE TABLE FORMA_TRABALHOS ("
                                             " ID_FMT INTEGER NOT NULL,"
                                             " NOME VARCHAR(40) NOT NULL COLLATE UNICODE)";

inline constexpr std::string_view kPapers = "CREATE TABLE TRABALHOS ("
                                            " ID_TRA INTEGER NOT NULL,"
                                            " TITULO VARCHAR(250) NOT NULL COLLATE UNICODE,"
                                            " ID_CTT INTEGER NOT NULL,"
                                            " ID_FMT INTEGER NOT NULL,"
                                            " STATUS CHAR(1) NOT NULL)";

inline constexpr std::string_view kAuthors = "CREATE TABLE AUTORES ("
                                             " ID_AUT INTEGER NOT NULL,"
                                             " NOME VARCHAR(150) NOT NULL COLLATE UNICODE)";

inline constexpr std::string_view kPaperAuthors = "CREATE TABLE TRAB_AUTOR ("
                                                  " ID_TRA INTEGER NOT NULL,"
                                                  " ID_AUT INTEGER NOT NULL)";

// The authors' text is stored once, at build time: a search over it then costs no aggregation
// per paper.
inline constexpr std::string_view kPapersWithAuthors = "CREATE TABLE PROC_TRAB_AUTORES ("
                                                       " ID_TRA INTEGER NOT NULL,"
                                                       " TITULO VARCHAR(250) COLLATE UNICODE,"
                                                       " ID_CTT INTEGER,"
                                                       " ID_FMT INTEGER,"
                                                       " STATUS CHAR(1),"
                                                       " AUTORES VARCHAR(250) COLLATE UNICODE,"
                                                       " RESUMO BLOB SUB_TYPE TEXT)";

// Each title as the organiser wrote it, for the references: TITULO above holds it in capitals,
// which the search compares, and capitals lose the proper nouns.
inline constexpr std::string_view kWrittenTitles = "CREATE TABLE TITULOS_ESCRITOS ("
                                                   " ID_TRA INTEGER NOT NULL,"
                                                   " TITULO VARCHAR(250) NOT NULL)";

inline constexpr std::string_view kRooms = "CREATE TABLE SALAS_LOCAIS ("
                                           " SSL_CODIGO INTEGER NOT NULL,"
                                           " SSL_DESCRICAO VARCHAR(50) NOT NULL COLLATE UNICODE)";

inline constexpr std::string_view kSessions = "CREATE TABLE SESSAO ("
                                              " ID_SES INTEGER NOT NULL,"
                                              " NOME_SESSAO VARCHAR(50) NOT NULL COLLATE UNICODE,"
                                              " DIA VARCHAR(100) NOT NULL COLLATE UNICODE,"
                                              " HINICIAL VARCHAR(5),"
                                              " HFINAL VARCHAR(5),"
                                              " SSL_CODIGO INTEGER NOT NULL)";

inline constexpr std::string_view kSessionPapers = "CREATE TABLE TRABALHOS_SESSAO ("
                                                   " ID_TRA INTEGER NOT NULL,"
                                                   " ID_SES INTEGER NOT NULL,"
                                                   " ID_POS INTEGER NOT NULL)";

// The free search's index: one row per distinct folded word, with its places packed
// (text/word_postings.h); the viewer reads the words that begin with what is typed.
inline constexpr std::string_view kWordIndex = "CREATE TABLE PALAVRAS ("
                                               " PALAVRA VARCHAR(30) NOT NULL,"
                                               " OCORRENCIAS BLOB SUB_TYPE BINARY NOT NULL)";

// The search by author and title's index (text/trigrams.h): one row per trigram of the names
// and titles, with the papers that hold it packed; the viewer reads the trigrams of what is typed.
inline constexpr std::string_view kTrigrams = "CREATE TABLE TRIGRAMAS ("
                                              " TRIGRAMA VARCHAR(3) NOT NULL,"
                                              " NOMES BLOB SUB_TYPE BINARY,"
                                              " TITULOS BLOB SUB_TYPE BINARY)";

// The papers a search may show, numbered in the order of their titles as the engine sorts them:
// the viewer ranks the free search's matches by it without asking for their titles.
inline constexpr std::string_view kTitleOrder = "CREATE TABLE ORDEM_TITULOS ("
                                                " ID_TRA INTEGER NOT NULL,"
                                                " ORDEM INTEGER NOT NULL)";

// The rows of the viewer's lists whose ends it reads without fetching every row before: counted
// here, as the database is read-only once built.
inline constexpr std::string_view kListLengths = "CREATE TABLE TOTAIS ("
                                                 " LISTA VARCHAR(20) NOT NULL PRIMARY KEY,"
                                                 " LINHAS INTEGER NOT NULL)";

// The characters a VARCHAR column of a table above holds, read from its definition while
// compiling: what the builder fits a text to is what the table declares.
consteval int varcharWidth(std::string_view table, std::string_view column)
{
    const std::string_view declared = " VARCHAR(";
    for (auto at = table.find(column); at != std::string_view::npos; at = table.find(column, at + 1)) {
        const auto type = at + column.size();
        if (table[at - 1] != ' ' || table.substr(type, declared.size()) != declared)
            continue; // part of another name, or another type
        int width = 0;
        for (auto digit = type + declared.size(); table[digit] != ')'; ++digit)
            width = width * 10 + (table[digit] - '0');
        return width;
    }
    throw std::logic_error("no such VARCHAR column");
}

} // namespace schema

const std::vector<std::string_view>& tableDefinitions();

// The keys and indexes of one table, made once its rows are in: its primary key first, then its
// other indexes; each foreign key once the primary key of the table it references is made too.
struct TableKeys {
    struct ForeignKey {
        std::string_view references; // the table
        std::string_view statement;
    };
    std::string_view table;
    std::vector<std::string_view> keys;
    std::vector<ForeignKey> foreignKeys;
};
// Every table's but TOTAIS's, whose key comes with it.
const std::vector<TableKeys>& tableKeys();
const TableKeys& keysOf(std::string_view table);

// Makes the keys and indexes of `table` through `part` (execute, commit), each committed on its
// own so that other attachments see it: the primary key, then primaryKeyMade(), the other
// indexes, and each foreign key once awaitPrimaryKey(the table it references) has returned.
template <typename Part, typename Made, typename Await>
void makeKeys(Part& part, std::string_view table, Made primaryKeyMade, Await awaitPrimaryKey)
{
    const TableKeys& keys = keysOf(table);
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        part.execute(keys.keys[i]);
        part.commit();
        if (i == 0)
            primaryKeyMade();
    }
    for (const auto& foreignKey : keys.foreignKeys) {
        awaitPrimaryKey(foreignKey.references);
        part.execute(foreignKey.statement);
        part.commit();
    }
}

// The free search's tables alone, among the above too, in the order to run them once every
// other table is filled: for the tests' fixtures, made without them.
const std::vector<std::string_view>& wordIndexTables();
// Numbers the papers of ORDEM_TITULOS from those of PROC_TRAB_AUTORES.
std::string_view titleOrderRows();
const std::vector<std::string_view>& wordIndexIndexes();
// The key of the trigram index (schema::kTrigrams), among the above too: for the fixtures.
std::string_view trigramKey();
// Fills TOTAIS, once every other table is filled and indexed: AUTORES, the authors list's
// names; BUSCA, the papers a search with no criteria lists. The builder counts them itself,
// as these do; where it cannot know which names the collation takes for one, the engine
// counts the authors (authorsListLengthRow()).
const std::vector<std::string_view>& listLengthRows();
std::string_view authorsListLengthRow();
// The index the viewer reads the authors list's end through.
std::string_view authorsFromTheEnd();
// The indexes the viewer reads the title list through, from either end.
const std::vector<std::string_view>& titleListIndexes();

} // namespace builder
