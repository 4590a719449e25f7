#include "word_index.h"

#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"
#include "text/fold.h"

#include <memory>

namespace wordindex {
namespace {

using dataset::FieldDef;
using dataset::FieldKind;

const std::string kTable = "CREATE TABLE PALAVRAS_TRABALHO (\n"
                           "  PALAVRA VARCHAR(" + std::to_string(text::kWordLength) + ") NOT NULL,\n"
                           "  ID_TRA INTEGER NOT NULL,\n"
                           "  CAMPO SMALLINT NOT NULL,\n"
                           "  POSICAO INTEGER NOT NULL\n"
                           ");\n";

// Made after the rows: a word's papers by prefix, and a paper's words by prefix.
constexpr const char* kIndexes = "CREATE INDEX PALAVRAS_TRABALHO_PALAVRA ON PALAVRAS_TRABALHO (PALAVRA);\n"
                                 "CREATE INDEX PALAVRAS_TRABALHO_ID_TRA ON PALAVRAS_TRABALHO (ID_TRA, PALAVRA);\n";

// One block of inserts is one statement for the engine: far faster than a statement per row,
// and within its limit of 256 relation contexts per statement.
constexpr int kRowsPerBlock = 250;

class Writer {
public:
    explicit Writer(std::ostream& out) : m_out(out) { m_out << "SET TERM ^;\n"; }

    void add(const std::string& paperId, Field field, const std::string& utf8)
    {
        int position = 0;
        for (const auto& word : text::foldedWords(utf8)) {
            if (m_rowsInBlock == 0)
                m_out << "EXECUTE BLOCK AS BEGIN\n";
            // A folded word holds only letters and digits: it needs no quoting.
            m_out << "INSERT INTO PALAVRAS_TRABALHO VALUES ('" << word << "', " << paperId << ", "
                  << static_cast<int>(field) << ", " << position++ << ");\n";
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

    out << kTable << "COMMIT;\n";
    Writer rows(out);
    for (; !papers.eof(); papers.next()) {
        const auto id = papers.fieldText("ID_TRA");
        rows.add(id, Field::Title, papers.fieldText("TITULO"));
        rows.add(id, Field::Authors, papers.fieldText("AUTORES"));
        rows.add(id, Field::Category, papers.fieldText("NOME_CAT"));
        rows.add(id, Field::Abstract, papers.fieldText("RESUMO"));
    }
    rows.finish();
    out << "COMMIT;\n" << kIndexes << "COMMIT;\n";
}

} // namespace wordindex
