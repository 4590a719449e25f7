#include "builder/write/database.h"

#include "builder/write/progress.h"
#include "builder/event/schema.h"
#include "builder/write/trigram_index.h"
#include "builder/write/word_index.h"

#include "dataset/database_writer.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace builder {
namespace {

// Whether the UNICODE collation tells `utf8` from another name exactly when their bytes differ:
// printable ASCII and the Latin letters of U+00C0 to U+00FF only, and no space at the end, which
// the comparison pads. Beyond these are characters that it ignores (U+00AD, U+200B) or equates.
bool comparesByItsBytes(std::string_view utf8)
{
    if (utf8.empty() || utf8.back() == ' ')
        return false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte < 0x7F)
            continue;
        const bool latinLetter = byte == 0xC3 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
                                 && static_cast<unsigned char>(utf8[i + 1]) <= 0xBF;
        if (!latinLetter)
            return false;
        ++i;
    }
    return true;
}

void textOrNull(RowSink& sink, int index, const std::string& utf8)
{
    if (utf8.empty())
        sink.null(index);
    else
        sink.text(index, utf8);
}

// The columns that TRABALHOS and PROC_TRAB_AUTORES share, first in both.
void paperColumns(RowSink& sink, const Paper& paper)
{
    sink.integer(0, paper.id);
    sink.text(1, paper.storedTitle);
    sink.integer(2, paper.categoryId);
    sink.integer(3, paper.formatId);
    sink.text(4, paper.shown ? "S" : "N");
}

// One table's rows from a list: `columns` sets the parameters of one row.
template <typename Row, typename Columns>
void rows(RowSink& sink, std::string_view insertSql, const std::vector<Row>& list, Columns columns)
{
    sink.table(insertSql);
    for (const auto& row : list) {
        columns(row);
        sink.endRow();
    }
}

// Thrown by a part that stops because another one failed.
struct Abandoned {};

// Statements and rows written side by side, each part on a thread and an attachment of its own,
// in transactions of its own. The first part that fails stops the others at their next row or
// wait, and its failure is what the build reports; the database is then thrown away whole, so
// that no part is rolled back alone.
class SideBySide {
public:
    using Part = std::function<void(dataset::DatabaseWriter&)>;

    SideBySide(std::shared_ptr<const dataset::ClientLibrary> library, std::string path)
        : m_library(std::move(library)), m_path(std::move(path))
    {
    }
    ~SideBySide()
    {
        m_failed = true;
        for (auto& part : m_parts)
            part.wait();
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    void run(Part part)
    {
        m_parts.push_back(std::async(std::launch::async, [this, part = std::move(part)] {
            try {
                dataset::DatabaseWriter writer(m_library, m_path, "UTF8", dataset::DatabaseWriter::File::Join);
                part(writer);
                writer.commit();
                writer.close();
            } catch (const Abandoned&) {
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
                m_failed = true;
            }
        }));
    }

    // Waits for every part; throws the first failure.
    void finish()
    {
        for (auto& part : m_parts)
            part.get();
        m_parts.clear();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    // For a part: waits until `isReady` says yes, or throws Abandoned once another part failed.
    template <typename IsReady>
    void await(IsReady isReady) const
    {
        constexpr std::chrono::milliseconds interval(20);
        while (!isReady(interval))
            if (m_failed)
                throw Abandoned();
    }
    void await(const std::shared_future<void>& reached) const
    {
        await([&reached](auto interval) { return reached.wait_for(interval) == std::future_status::ready; });
    }

    // For a part: whether to stop.
    bool failed() const noexcept { return m_failed; }

private:
    std::shared_ptr<const dataset::ClientLibrary> m_library;
    std::string m_path;
    std::vector<std::future<void>> m_parts;
    std::mutex m_mutex;
    std::exception_ptr m_failure;
    std::atomic<bool> m_failed = false;
};

// A step of one part that others wait for.
struct Milestone {
    std::promise<void> reach;
    std::shared_future<void> reached = reach.get_future().share();
};

// Loads the rows through prepared statements, one per table, in the writer's current transaction.
class DatabaseLoad final : public RowSink {
public:
    DatabaseLoad(dataset::DatabaseWriter& writer, Progress& progress, const SideBySide& parts)
        : m_writer(writer), m_progress(progress), m_parts(parts)
    {
    }

    void table(std::string_view insertSql) override { m_insert.emplace(m_writer.prepare(insertSql)); }
    void integer(int index, int value) override { m_insert->setInteger(index, value); }
    void text(int index, std::string_view bytes) override { m_insert->setText(index, bytes); }
    void textBlob(int index, std::string_view bytes) override { m_insert->setTextBlob(index, bytes); }
    void binaryBlob(int index, std::string_view bytes) override { m_insert->setBinaryBlob(index, bytes); }
    void null(int index) override { m_insert->setNull(index); }
    void endRow() override
    {
        if (m_parts.failed())
            throw Abandoned();
        m_insert->execute();
        m_progress.advance();
    }

private:
    dataset::DatabaseWriter& m_writer;
    Progress& m_progress;
    const SideBySide& m_parts;
    std::optional<dataset::PreparedStatement> m_insert;
};

} // namespace

std::vector<TableRows> tableRows(const Event& event)
{
    std::vector<TableRows> tables;
    tables.push_back({"CAT_TRABALHOS", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO CAT_TRABALHOS (ID_CTT, NOME_CAT, LNG) VALUES (?, ?, 'P')", event.categories,
             [&sink](const Category& category) {
                 sink.integer(0, category.id);
                 sink.text(1, category.name);
             });
    }});
    tables.push_back({"FORMA_TRABALHOS", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO FORMA_TRABALHOS (ID_FMT, NOME) VALUES (?, ?)", event.formats,
             [&sink](const Format& format) {
                 sink.integer(0, format.id);
                 sink.text(1, format.name);
             });
    }});
    tables.push_back({"AUTORES", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO AUTORES (ID_AUT, NOME) VALUES (?, ?)", event.authors, [&sink](const Author& author) {
            sink.integer(0, author.id);
            sink.text(1, author.storedName);
        });
    }});
    tables.push_back({"TRABALHOS", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO TRABALHOS (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS) VALUES (?, ?, ?, ?, ?)",
             event.papers, [&sink](const Paper& paper) { paperColumns(sink, paper); });
    }});
    tables.push_back({"PROC_TRAB_AUTORES", [&event](RowSink& sink) {
        rows(sink,
             "INSERT INTO PROC_TRAB_AUTORES (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS, AUTORES, RESUMO)"
             " VALUES (?, ?, ?, ?, ?, ?, ?)",
             event.papers, [&sink](const Paper& paper) {
                 paperColumns(sink, paper);
                 textOrNull(sink, 5, paper.authorsText);
                 if (paper.abstract.empty())
                     sink.null(6);
                 else
                     sink.textBlob(6, paper.abstract);
             });
    }});
    tables.push_back({"TITULOS_ESCRITOS", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO TITULOS_ESCRITOS (ID_TRA, TITULO) VALUES (?, ?)", event.papers,
             [&sink](const Paper& paper) {
                 sink.integer(0, paper.id);
                 sink.text(1, paper.title);
             });
    }});
    tables.push_back({"TRAB_AUTOR", [&event](RowSink& sink) {
        sink.table("INSERT INTO TRAB_AUTOR (ID_TRA, ID_AUT) VALUES (?, ?)");
        for (const auto& paper : event.papers) {
            for (const int author : paper.authorIds) {
                sink.integer(0, paper.id);
                sink.integer(1, author);
                sink.endRow();
            }
        }
    }});
    tables.push_back({"SALAS_LOCAIS", [&event](RowSink& sink) {
        rows(sink, "INSERT INTO SALAS_LOCAIS (SSL_CODIGO, SSL_DESCRICAO) VALUES (?, ?)", event.rooms,
             [&sink](const Room& room) {
                 sink.integer(0, room.code);
                 sink.text(1, room.description);
             });
    }});
    tables.push_back({"SESSAO", [&event](RowSink& sink) {
        rows(sink,
             "INSERT INTO SESSAO (ID_SES, NOME_SESSAO, DIA, HINICIAL, HFINAL, SSL_CODIGO) VALUES (?, ?, ?, ?, ?, ?)",
             event.sessions, [&sink](const Session& session) {
                 sink.integer(0, session.id);
                 sink.text(1, session.name);
                 sink.text(2, session.day);
                 textOrNull(sink, 3, session.start);
                 textOrNull(sink, 4, session.end);
                 sink.integer(5, session.roomCode);
             });
    }});
    tables.push_back({"TRABALHOS_SESSAO", [&event](RowSink& sink) {
        sink.table("INSERT INTO TRABALHOS_SESSAO (ID_TRA, ID_SES, ID_POS) VALUES (?, ?, ?)");
        for (const auto& session : event.sessions) {
            for (const auto& placement : session.papers) {
                sink.integer(0, placement.paperId);
                sink.integer(1, session.id);
                sink.integer(2, placement.position);
                sink.endRow();
            }
        }
    }});
    return tables;
}

void emitTrigramRows(const TrigramIndex& trigrams, RowSink& sink)
{
    sink.table("INSERT INTO TRIGRAMAS (TRIGRAMA, NOMES, TITULOS) VALUES (?, ?, ?)");
    trigrams.forEachTrigram([&sink](const std::string& trigram, const std::string& byName, const std::string& byTitle) {
        sink.text(0, trigram);
        for (const auto& [index, papers] : {std::pair{1, &byName}, std::pair{2, &byTitle}}) {
            if (papers->empty())
                sink.null(index);
            else
                sink.binaryBlob(index, *papers);
        }
        sink.endRow();
    });
}

void emitWordRows(WordIndex& words, RowSink& sink)
{
    sink.table("INSERT INTO PALAVRAS (PALAVRA, OCORRENCIAS) VALUES (?, ?)");
    words.forEachWord([&sink](const std::string& word, const std::string& places) {
        sink.text(0, word);
        sink.binaryBlob(1, places);
        sink.endRow();
    });
}

bool emitListLengths(const Event& event, RowSink& sink)
{
    std::unordered_map<int, const std::string*> names;
    for (const auto& author : event.authors)
        names[author.id] = &author.storedName;
    // A paper's category and format are always there, its authors' rows too: the papers a search
    // with no criteria lists are the shown ones with an author.
    int searchable = 0;
    std::unordered_set<std::string_view> listedNames;
    bool byBytes = true;
    for (const auto& paper : event.papers) {
        if (!paper.shown)
            continue;
        searchable += paper.authorIds.empty() ? 0 : 1;
        for (const int author : paper.authorIds)
            if (const auto name = names.find(author); name != names.end() && listedNames.insert(*name->second).second)
                byBytes = byBytes && comparesByItsBytes(*name->second);
    }
    sink.table("INSERT INTO TOTAIS (LISTA, LINHAS) VALUES (?, ?)");
    sink.text(0, "BUSCA");
    sink.integer(1, searchable);
    sink.endRow();
    if (!byBytes)
        return false;
    sink.text(0, "AUTORES");
    sink.integer(1, static_cast<int>(listedNames.size()));
    sink.endRow();
    return true;
}

std::size_t databaseRows(const Event& event)
{
    std::size_t rows = event.categories.size() + event.formats.size() + event.authors.size()
                       + 3 * event.papers.size() + event.rooms.size()
                       + event.sessions.size();
    for (const auto& paper : event.papers)
        rows += paper.authorIds.size();
    for (const auto& session : event.sessions)
        rows += session.papers.size();
    return rows;
}

void writeDatabase(const std::shared_ptr<const dataset::ClientLibrary>& library, const Event& event,
                   WordIndexInMaking& words, std::future<TrigramIndex>& trigrams, const std::filesystem::path& path,
                   Progress& progress)
{
    {
        // Attached from first to last: the engine keeps the database open, and its cache, from
        // one part to the next.
        dataset::DatabaseWriter writer(library, path.string(), "UTF8");
        for (const auto statement : tableDefinitions())
            writer.execute(statement);
        writer.commit();

        std::map<std::string_view, Milestone> rowsIn, primaryKeyMade;
        for (const auto& keys : tableKeys()) {
            rowsIn[keys.table];
            primaryKeyMade[keys.table];
        }
        SideBySide side(library, path.string());
        // Each step committed on its own: another part may wait for it. A writer starts its next
        // transaction with its next statement, after the wait, so that it sees what it waited for.
        const auto rowsThenKeys = [&](dataset::DatabaseWriter& part, std::string_view table) {
            part.commit();
            rowsIn.at(table).reach.set_value();
            makeKeys(
                part, table, [&] { primaryKeyMade.at(table).reach.set_value(); },
                [&](std::string_view references) { side.await(primaryKeyMade.at(references).reached); });
        };
        for (auto& table : tableRows(event))
            side.run([&, table = std::move(table)](dataset::DatabaseWriter& part) {
                DatabaseLoad load(part, progress, side);
                table.rows(load);
                rowsThenKeys(part, table.table);
            });
        side.run([&](dataset::DatabaseWriter& part) {
            side.await([&trigrams](auto interval) { return trigrams.wait_for(interval) == std::future_status::ready; });
            const TrigramIndex madeTrigrams = trigrams.get();
            progress.expect(madeTrigrams.trigramCount());
            DatabaseLoad load(part, progress, side);
            emitTrigramRows(madeTrigrams, load);
            rowsThenKeys(part, "TRIGRAMAS");
        });
        side.run([&](dataset::DatabaseWriter& part) {
            side.await([&words](auto interval) { return words.ready(interval); });
            WordIndex& index = words.get();
            progress.expect(index.wordCount());
            DatabaseLoad load(part, progress, side);
            emitWordRows(index, load);
            rowsThenKeys(part, "PALAVRAS");
        });
        side.run([&](dataset::DatabaseWriter& part) {
            for (const auto table : {"PROC_TRAB_AUTORES", "CAT_TRABALHOS", "FORMA_TRABALHOS"})
                side.await(rowsIn.at(table).reached);
            part.execute(titleOrderRows());
            rowsThenKeys(part, "ORDEM_TITULOS");
        });
        side.run([&](dataset::DatabaseWriter& part) {
            DatabaseLoad load(part, progress, side);
            if (emitListLengths(event, load))
                return;
            // The engine's count reads the names through the keys, in a transaction that sees them.
            part.commit();
            for (const auto table : {"AUTORES", "TRABALHOS", "TRAB_AUTOR"})
                side.await(primaryKeyMade.at(table).reached);
            part.execute(authorsListLengthRow());
        });
        side.finish();
        writer.close();
    }
    dataset::markReadOnly(library, path.string());
    // The engine makes the file for its owner and group alone; every visitor must read it.
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

} // namespace builder
