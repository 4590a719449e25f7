#include "support/word_index.h"

#include "builder/event/schema.h"
#include "builder/write/word_index.h"
#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"

#include <memory>

namespace wordindex {
namespace {

using builder::WordField;
using dataset::FieldDef;
using dataset::FieldKind;

// One block of inserts is one statement for the engine: far faster than a statement per row,
// and within its limit of 256 relation contexts per statement.
constexpr int kRowsPerBlock = 250;

class Writer {
public:
    explicit Writer(std::ostream& out) : m_out(out) { m_out << "SET TERM ^;\n"; }

    void add(const std::vector<builder::IndexedWord>& rows)
    {
        for (const auto& row : rows) {
            if (m_rowsInBlock == 0)
                m_out << "EXECUTE BLOCK AS BEGIN\n";
            // A folded word holds only letters and digits: it needs no quoting.
            m_out << "INSERT INTO PALAVRAS_TRABALHO VALUES ('" << row.word << "', " << row.paperId << ", "
                  << static_cast<int>(row.field) << ", " << row.position << ");\n";
            if (++m_rowsInBlock == kRowsPerBlock)
                endBlock();
        }
    }

    void finish()
    {
        endBlock();
        m_out << "SET TERM ;^\n";
    }

private:
    void endBlock()
    {
        if (m_rowsInBlock == 0)
            return;
        m_out << "END^\n";
        m_rowsInBlock = 0;
    }

    std::ostream& m_out;
    int m_rowsInBlock = 0;
};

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

    out << builder::wordIndexTable() << ";\nCOMMIT;\n";
    Writer writer(out);
    std::vector<builder::IndexedWord> rows;
    for (; !papers.eof(); papers.next()) {
        const int id = std::stoi(papers.fieldText("ID_TRA"));
        rows.clear();
        builder::appendWords(rows, id, WordField::Title, papers.fieldText("TITULO"));
        builder::appendWords(rows, id, WordField::Authors, papers.fieldText("AUTORES"));
        builder::appendWords(rows, id, WordField::Category, papers.fieldText("NOME_CAT"));
        builder::appendWords(rows, id, WordField::Abstract, papers.fieldText("RESUMO"));
        writer.add(rows);
    }
    writer.finish();
    out << "COMMIT;\n";
    for (const auto statement : builder::wordIndexIndexes())
        out << statement << ";\n";
    out << "COMMIT;\n";
}

} // namespace wordindex
