/*
 * Writes the event into a Firebird database in separately committed stages: tables, then rows,
 * then keys and indexes. Once the writer is closed, the file is marked read-only and its
 * permissions are opened. loadRows advances the progress once per inserted row, and databaseRows
 * gives the number of those rows, so a change to what one inserts must be made in the other too.
 */
#include "builder/database.h"

#include "builder/progress.h"
#include "builder/schema.h"
#include "builder/word_index.h"

#include "dataset/database_writer.h"
#include "widgets/text.h"

#include <QString>

namespace builder {
namespace {

// The event's texts are UTF-8 and already known to fit Windows-1252, the database's bytes.
std::string cp1252(const std::string& utf8)
{
    return widgets::toCp1252(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Stores NULL for an empty text, since Firebird treats NULL and an empty string as different
// values.
void setTextOrNull(dataset::PreparedStatement& insert, int index, const std::string& utf8)
{
    if (utf8.empty())
        insert.setNull(index);
    else
        insert.setText(index, cp1252(utf8));
}

// The columns that TRABALHOS and PROC_TRAB_AUTORES share, first in both.
void bindPaper(dataset::PreparedStatement& insert, const Paper& paper)
{
    // Parameters are numbered from 0 in the order of the question marks. Both INSERT statements
    // that use this function must keep these five columns first and in this order; the longer one
    // binds 5 and 6 itself.
    insert.setInteger(0, paper.id);
    insert.setText(1, cp1252(paper.storedTitle));
    insert.setInteger(2, paper.categoryId);
    insert.setInteger(3, paper.formatId);
    // Papers that are not shown are inserted too, marked "N", rather than left out.
    insert.setText(4, paper.shown ? "S" : "N");
}

// One prepared insert run over a list of rows: `bind` sets the parameters of one row.
template <typename Row, typename Bind>
void insertAll(dataset::DatabaseWriter& writer, Progress& progress, std::string_view sql, const std::vector<Row>& rows,
               Bind bind)
{
    // Prepared once and executed for each row. A parameter keeps its value from one execution to
    // the next, so `bind` must set all of them, with setNull where there is no value; otherwise a
    // row would inherit the previous one's.
    auto insert = writer.prepare(sql);
    for (const auto& row : rows) {
        bind(insert, row);
        insert.execute();
        progress.advance();
    }
}

void loadRows(dataset::DatabaseWriter& writer, const Event& event, Progress& progress)
{
    insertAll(writer, progress, "INSERT INTO CAT_TRABALHOS (ID_CTT, NOME_CAT, LNG) VALUES (?, ?, 'P')",
              event.categories, [](auto& insert, const Category& category) {
                  insert.setInteger(0, category.id);
                  insert.setText(1, cp1252(category.name));
              });
    insertAll(writer, progress, "INSERT INTO FORMA_TRABALHOS (ID_FMT, NOME) VALUES (?, ?)", event.formats,
              [](auto& insert, const Format& format) {
                  insert.setInteger(0, format.id);
                  insert.setText(1, cp1252(format.name));
              });
    insertAll(writer, progress, "INSERT INTO AUTORES (ID_AUT, NOME) VALUES (?, ?)", event.authors,
              [](auto& insert, const Author& author) {
                  insert.setInteger(0, author.id);
                  insert.setText(1, cp1252(author.storedName));
              });
    insertAll(writer, progress, "INSERT INTO TRABALHOS (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS) VALUES (?, ?, ?, ?, ?)",
              event.papers, bindPaper);
    // A second row for each paper, repeating its TRABALHOS columns and adding the authors as one
    // text and the abstract. This is why databaseRows counts the papers twice.
    insertAll(writer, progress,
              "INSERT INTO PROC_TRAB_AUTORES (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS, AUTORES, RESUMO)"
              " VALUES (?, ?, ?, ?, ?, ?, ?)",
              event.papers, [](auto& insert, const Paper& paper) {
                  bindPaper(insert, paper);
                  setTextOrNull(insert, 5, paper.authorsText);
                  // Not done through setTextOrNull, because the abstract goes in as a blob; an
                  // empty one still becomes NULL.
                  if (paper.abstract.empty())
                      insert.setNull(6);
                  else
                      insert.setTextBlob(6, cp1252(paper.abstract));
              });
    insertAll(writer, progress, "INSERT INTO PALAVRAS_TRABALHO (PALAVRA, ID_TRA, CAMPO, POSICAO) VALUES (?, ?, ?, ?)",
              indexedWords(event), [](auto& insert, const IndexedWord& row) {
                  insert.setText(0, row.word); // letters and digits: the same in every code page
                  insert.setInteger(1, row.paperId);
                  insert.setInteger(2, static_cast<int>(row.field));
                  insert.setInteger(3, row.position);
              });
    auto authorship = writer.prepare("INSERT INTO TRAB_AUTOR (ID_TRA, ID_AUT) VALUES (?, ?)");
    for (const auto& paper : event.papers) {
        // Bound once per paper and kept while the inner loop changes only the author. A paper with
        // three authors gives three rows, and one without authors gives none.
        authorship.setInteger(0, paper.id);
        for (const int author : paper.authorIds) {
            authorship.setInteger(1, author);
            authorship.execute();
            progress.advance();
        }
    }
    insertAll(writer, progress, "INSERT INTO SALAS_LOCAIS (SSL_CODIGO, SSL_DESCRICAO) VALUES (?, ?)", event.rooms,
              [](auto& insert, const Room& room) {
                  insert.setInteger(0, room.code);
                  insert.setText(1, cp1252(room.description));
              });
    insertAll(writer, progress,
              "INSERT INTO SESSAO (ID_SES, NOME_SESSAO, DIA, HINICIAL, HFINAL, SSL_CODIGO) VALUES (?, ?, ?, ?, ?, ?)",
              event.sessions, [](auto& insert, const Session& session) {
                  insert.setInteger(0, session.id);
                  insert.setText(1, cp1252(session.name));
                  insert.setText(2, cp1252(session.day));
                  setTextOrNull(insert, 3, session.start);
                  setTextOrNull(insert, 4, session.end);
                  insert.setInteger(5, session.roomCode);
              });
    auto placement = writer.prepare("INSERT INTO TRABALHOS_SESSAO (ID_TRA, ID_SES, ID_POS) VALUES (?, ?, ?)");
    for (const auto& session : event.sessions) {
        // Parameter 1 is the session, the statement's second column, and stays bound for all its
        // papers; the inner loop sets 0 and 2 around it. A paper listed in two sessions gets a row
        // for each.
        placement.setInteger(1, session.id);
        for (const auto& paper : session.papers) {
            placement.setInteger(0, paper.paperId);
            placement.setInteger(2, paper.position);
            placement.execute();
            progress.advance();
        }
    }
}

} // namespace

std::size_t databaseRows(const Event& event)
{
    // For example, 1 category, 1 format, 3 authors, 2 papers, 40 indexed words, 1 room and 1
    // session give 1 + 1 + 3 + 4 + 40 + 1 + 1 = 51. If the papers have 2 and 1 authors and both
    // are in the session, the loops add 3 and 2, which makes 56.
    std::size_t rows = event.categories.size() + event.formats.size() + event.authors.size()
                       + 2 * event.papers.size() + indexedWords(event).size() + event.rooms.size()
                       + event.sessions.size();
    for (const auto& paper : event.papers)
        rows += paper.authorIds.size();
    for (const auto& session : event.sessions)
        rows += session.papers.size();
    return rows;
}

void writeDatabase(const std::shared_ptr<const dataset::ClientLibrary>& library, const Event& event,
                   const std::filesystem::path& path, Progress& progress)
{
    {
        // The writer lives in its own block, so it is closed and destroyed before markReadOnly
        // works on the same file.
        dataset::DatabaseWriter writer(library, path.string(), "WIN1252");
        for (const auto statement : tableDefinitions())
            writer.execute(statement);
        writer.execute(wordIndexTable());
        // Firebird makes new tables usable when their transaction commits, so this must come
        // before loadRows prepares its inserts.
        writer.commit();
        loadRows(writer, event, progress);
        writer.commit();
        // Created after the rows are in, so each index is built in one pass instead of being
        // updated at every insert. Rows that break one of these keys therefore fail here and not
        // in loadRows.
        for (const auto statement : keysAndIndexes())
            writer.execute(statement);
        for (const auto statement : wordIndexIndexes())
            writer.execute(statement);
        writer.commit();
        writer.close();
    }
    dataset::markReadOnly(library, path.string());
    // The engine makes the file for its owner and group alone; every visitor must read it.
    namespace fs = std::filesystem;
    // Replaces the file's whole mode rather than adding to it: the result is 0644, whatever the
    // umask was.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

} // namespace builder
