/*
 * Reads a finished fixture database through the client library and writes an SQL script that adds
 * search indexes to it; the database itself is not changed here. The papers are first gathered
 * into the builder's in-memory index, then tables, rows and keys are written in that order, with
 * commits between them. The word part covers the papers of the title list, while the trigram part
 * reads every row of TRABALHOS and is left out unless its source tables are there. The queries
 * share one attachment and one transaction.
 */
#include "support/word_index.h"

#include "builder/event/schema.h"
#include "builder/write/trigram_index.h"
#include "builder/write/word_index.h"
#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"

#include <map>
#include <memory>

namespace wordindex {
namespace {

using dataset::FieldDef;
using dataset::FieldKind;
using text::WordField;

// The bytes as an SQL binary literal.
std::string hexLiteral(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string literal = "x'";
    for (const char byte : bytes) {
        // Without the cast a byte above 0x7F could be negative and index outside `digits`. 0xE9
        // splits into 14 and 9, which gives x'E9'.
        const auto value = static_cast<unsigned char>(byte);
        literal += digits[value >> 4];
        literal += digits[value & 0xF];
    }
    return literal + "'";
}

// The text as an SQL string literal.
std::string quoted(const std::string& text)
{
    std::string literal = "'";
    // A quote inside the text is doubled, so O'Neil becomes 'O''Neil'.
    for (const char character : text)
        literal += character == '\'' ? std::string("''") : std::string(1, character);
    return literal + "'";
}

// An empty side of a trigram's row is stored as NULL rather than as the zero-length literal x''.
std::string blobOrNull(const std::string& bytes)
{
    return bytes.empty() ? "NULL" : hexLiteral(bytes);
}

// Whether the fixture has the tables that the search by author and title reads.
bool hasSearchTables(dataset::Database& database, dataset::Transaction& transaction)
{
    dataset::Query tables("tables", database, transaction);
    tables.declare(FieldDef{.name = "TABELAS", .kind = FieldKind::Integer});
    tables.addSql("select cast(count(*) as integer) as TABELAS from RDB$RELATIONS"
                  " where RDB$RELATION_NAME in ('TRABALHOS', 'TRAB_AUTOR', 'AUTORES')");
    tables.open();
    // The count arrives as text and all three tables must be there: a fixture with two of them is
    // treated like one with none.
    return tables.fieldText("TABELAS") == "3";
}

// The trigram index from every paper's title and authors' names as the fixture stores them,
// through the builder's own code.
builder::TrigramIndex trigramIndex(dataset::Database& database, dataset::Transaction& transaction)
{
    builder::Event event;
    dataset::Query papers("papers", database, transaction);
    papers.declare(FieldDef{.name = "ID_TRA", .kind = FieldKind::Integer});
    papers.declare(FieldDef{.name = "TITULO", .kind = FieldKind::String});
    papers.addSql("select ID_TRA, TITULO from TRABALHOS");
    // Maps a paper's id to its position in event.papers, so the second query can attach authors
    // without searching the list. Positions stay good while the list grows.
    std::map<int, std::size_t> paperAt;
    for (papers.open(); !papers.eof(); papers.next()) {
        auto& paper = event.papers.emplace_back();
        paper.id = std::stoi(papers.fieldText("ID_TRA"));
        paper.storedTitle = papers.fieldText("TITULO");
        paperAt[paper.id] = event.papers.size() - 1;
    }
    dataset::Query authors("authors", database, transaction);
    for (const char* name : {"ID_TRA", "ID_AUT"})
        authors.declare(FieldDef{.name = name, .kind = FieldKind::Integer});
    authors.declare(FieldDef{.name = "NOME", .kind = FieldKind::String});
    authors.addSql("select TA.ID_TRA, A.ID_AUT, A.NOME from TRAB_AUTOR TA, AUTORES A where A.ID_AUT = TA.ID_AUT");
    // The join yields one row for each pair of paper and author, so an author of two papers enters
    // event.authors twice under one id, and an author without a paper does not enter.
    for (authors.open(); !authors.eof(); authors.next()) {
        auto& author = event.authors.emplace_back();
        author.id = std::stoi(authors.fieldText("ID_AUT"));
        author.storedName = authors.fieldText("NOME");
        // A link to a paper that TRABALHOS does not hold adds the author but attaches it to
        // nothing.
        if (const auto paper = paperAt.find(std::stoi(authors.fieldText("ID_TRA"))); paper != paperAt.end())
            event.papers[paper->second].authorIds.push_back(author.id);
    }
    return builder::trigramIndex(event);
}

} // namespace

void writeScript(const std::string& databaseFile, std::ostream& out)
{
    const auto library = std::make_shared<const dataset::ClientLibrary>();
    dataset::Database database(library);
    database.setDatabaseName(databaseFile);
    database.params() = {"user_name=SYSDBA"};
    // Has to match the -ch UTF8 with which the fixture runs the script, since text read here ends
    // up in its literals.
    database.setCharacterSet("UTF8");
    dataset::Transaction transaction(database);

    dataset::Query papers("papers", database, transaction);
    for (const char* name : {"TITULO", "AUTORES", "NOME_CAT"})
        papers.declare(FieldDef{.name = name, .kind = FieldKind::String});
    papers.declare(FieldDef{.name = "ID_TRA", .kind = FieldKind::Integer});
    papers.declare(FieldDef{.name = "RESUMO", .kind = FieldKind::Blob});
    // The papers of the title list, the ones a search may show.
    for (const char* line : {"select P.ID_TRA, P.TITULO, P.AUTORES, C.NOME_CAT, P.RESUMO",
                             "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                             "where P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT and P.STATUS = 'S'"})
        papers.addSql(line);
    papers.open();

    // A word's places can span many papers, so its row is complete only after the last paper;
    // nothing is written before that.
    builder::WordIndex index;
    for (; !papers.eof(); papers.next()) {
        const int id = std::stoi(papers.fieldText("ID_TRA"));
        index.add(id, WordField::Title, papers.fieldText("TITULO"));
        index.add(id, WordField::Authors, papers.fieldText("AUTORES"));
        index.add(id, WordField::Category, papers.fieldText("NOME_CAT"));
        index.add(id, WordField::Abstract, papers.fieldText("RESUMO"));
    }

    // A fixture without the search's tables gets no trigram index.
    const bool withTrigrams = hasSearchTables(database, transaction);
    // The tables are committed before the rows that fill them, as Firebird does not let a
    // transaction insert into a table it has just created.
    for (const auto table : builder::wordIndexTables())
        out << table << ";\n";
    if (withTrigrams)
        out << builder::schema::kTrigrams << ";\n";
    out << "COMMIT;\n";
    // A folded word holds only letters and digits: it needs no quoting.
    index.forEachWord([&out](const std::string& word, const std::string& places) {
        out << "INSERT INTO PALAVRAS VALUES ('" << word << "', " << hexLiteral(places) << ");\n";
    });
    if (withTrigrams)
        trigramIndex(database, transaction)
            .forEachTrigram([&out](const std::string& trigram, const std::string& byName, const std::string& byTitle) {
                out << "INSERT INTO TRIGRAMAS VALUES (" << quoted(trigram) << ", " << blobOrNull(byName) << ", "
                    << blobOrNull(byTitle) << ");\n";
            });
    out << builder::titleOrderRows() << ";\nCOMMIT;\n";
    // The indexes follow the committed rows and so cover them from the start.
    for (const auto statement : builder::wordIndexIndexes())
        out << statement << ";\n";
    if (withTrigrams)
        out << builder::trigramKey() << ";\n";
    out << "COMMIT;\n";
}

} // namespace wordindex
