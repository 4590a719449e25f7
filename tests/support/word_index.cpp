#include "support/word_index.h"

#include "builder/event/schema.h"
#include "builder/write/word_index.h"
#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"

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
        const auto value = static_cast<unsigned char>(byte);
        literal += digits[value >> 4];
        literal += digits[value & 0xF];
    }
    return literal + "'";
}

} // namespace

void writeScript(const std::string& databaseFile, std::ostream& out)
{
    const auto library = std::make_shared<const dataset::ClientLibrary>();
    dataset::Database database(library);
    database.setDatabaseName(databaseFile);
    database.params() = {"user_name=SYSDBA"};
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

    builder::WordIndex index;
    for (; !papers.eof(); papers.next()) {
        const int id = std::stoi(papers.fieldText("ID_TRA"));
        index.add(id, WordField::Title, papers.fieldText("TITULO"));
        index.add(id, WordField::Authors, papers.fieldText("AUTORES"));
        index.add(id, WordField::Category, papers.fieldText("NOME_CAT"));
        index.add(id, WordField::Abstract, papers.fieldText("RESUMO"));
    }

    for (const auto table : builder::wordIndexTables())
        out << table << ";\n";
    out << "COMMIT;\n";
    // A folded word holds only letters and digits: it needs no quoting.
    index.forEachWord([&out](const std::string& word, const std::string& places) {
        out << "INSERT INTO PALAVRAS VALUES ('" << word << "', " << hexLiteral(places) << ");\n";
    });
    out << builder::titleOrderRows() << ";\nCOMMIT;\n";
    for (const auto statement : builder::wordIndexIndexes())
        out << statement << ";\n";
    out << "COMMIT;\n";
}

} // namespace wordindex
