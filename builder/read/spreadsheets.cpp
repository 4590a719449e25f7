/*
 * Builds a Draft from a folder holding a papers sheet, a programme sheet and an identity file.
 * Each sheet is located by name, opened as CSV or workbook and bound to its columns; its rows then
 * go through a record reader that reports each bad cell and remembers whether the row held up.
 * Papers are read in parallel parts, and the programme on a thread beside them, so the two sides
 * must write to different fields of the draft. Messages are gathered separately and merged in a
 * fixed order, so the output does not depend on which thread finishes first.
 */
#include "builder/read/spreadsheets.h"

#include "builder/event/in_parts.h"

#include "builder/read/csv.h"
#include "builder/read/identity.h"
#include "builder/read/text_file.h"
#include "builder/read/values.h"
#include "builder/read/workbook.h"

#include <QRegularExpression>

#include <algorithm>
#include <future>
#include <map>
#include <set>
#include <tuple>

namespace builder {
namespace {

const QString kPapersSheet = QStringLiteral("trabalhos");
const QString kProgrammeSheet = QStringLiteral("programa");
const std::string kIdentityFile = "evento.conf";
// The order is a preference: when several files match, the kind listed first is taken.
const std::vector<std::string> kSpreadsheetKinds = {".csv", ".xlsx", ".ods"};
constexpr int kDayMinutes = 24 * 60;
// A session that ends before it starts has gone past midnight when it lasts no longer than this.
constexpr int kLongestNightSession = 12 * 60;

// Whatever does not end in .csv, case aside, counts as a workbook, so it is meant for paths
// already narrowed to the known kinds.
bool isWorkbook(const std::filesystem::path& file)
{
    return QString::fromStdString(file.extension().string()).compare(QLatin1String(".csv"), Qt::CaseInsensitive) != 0;
}

// Reads one record's values, each reported where it is missing or unreadable.
class RecordReader {
public:
    // Keeps references to the table, the record and the diagnostics, so it must not outlive them.
    RecordReader(const Table& table, const TableRecord& record, Diagnostics& diagnostics)
        : m_table(table), m_record(record), m_where(table.where(record)), m_diagnostics(diagnostics)
    {
    }

    const SourceLocation& where() const { return m_where; }
    bool ok() const { return m_ok; }

    // Reports nothing, which suits the optional columns.
    QString text(const QString& column) const { return m_table.value(m_record, column); }

    QString required(const QString& column)
    {
        QString value = text(column);
        if (value.isEmpty())
            fail("falta o valor de \"" + column.toStdString() + "\"", column);
        return value;
    }

    // 0 means missing or unreadable, already reported; a value that was read is positive, so the
    // two cannot be confused.
    int id(const QString& column)
    {
        return parsed(column, positiveInteger,
                      [](const QString& v) { return "\"" + v.toStdString() + "\" não é um número inteiro positivo"; })
            .value_or(0);
    }

    // A null date stands for a missing or unreadable one, which has been reported.
    QDate date(const QString& column)
    {
        return parsed(column, parseDate, [](const QString& v) {
                   return "data ilegível \"" + v.toStdString() + "\" (escreva AAAA-MM-DD ou DD/MM/AAAA)";
               }).value_or(QDate());
    }

    // A clock time; `endOfDay` also takes 24:00, a session that ends at midnight.
    int clock(const QString& column, bool endOfDay = false)
    {
        // Raising the limit to 24 for the end of a day would also let in times past midnight. The
        // second check turns them down: 24:30 would be 1470 minutes, above 1440, while 24:00 is
        // exactly 1440.
        const auto read = [endOfDay](const QString& v) -> std::optional<int> {
            const auto minutes = parseClock(v, endOfDay ? 24 : 23);
            return minutes && *minutes <= kDayMinutes ? minutes : std::nullopt;
        };
        // 0 is also a real midnight, so only ok() tells a failed read from a session at 00:00.
        return parsed(column, read, [](const QString& v) { return "horário \"" + v.toStdString() + "\"" + clockComplaint(v); })
            .value_or(0);
    }

    // Said at the record, or at the column's cell in a workbook.
    void fail(const std::string& message, const QString& column = {})
    {
        m_diagnostics.error(column.isEmpty() ? m_where : m_table.where(m_record, column), message);
        m_ok = false;
    }

private:
    // The required value read by `parse`, or nullopt when it is missing or `complaint` (given
    // the value) says why it is unreadable.
    template <typename Parse, typename Complaint>
    auto parsed(const QString& column, Parse parse, Complaint complaint) -> decltype(parse(QString()))
    {
        const QString value = required(column);
        // `required` has already reported the missing value; returning here keeps a second message
        // off the same cell.
        if (value.isEmpty())
            return std::nullopt;
        auto result = parse(value);
        if (!result)
            fail(column.toStdString() + ": " + complaint(value), column);
        return result;
    }

    const Table& m_table;
    const TableRecord& m_record;
    SourceLocation m_where;
    Diagnostics& m_diagnostics;
    bool m_ok = true;
};

// Rooms by number, or by name: a name is numbered in order of first appearance with the numbers
// that no room of the programme has.
class RoomCodes {
public:
    // Collects the numbers of the whole sheet before any name gets a code, because a numbered room
    // may stand in a later row than a named one.
    explicit RoomCodes(const Table& table)
    {
        for (const TableRecord& record : table.records())
            if (const auto code = positiveInteger(table.value(record, QStringLiteral("sala"))))
                m_numbered.insert(*code);
    }

    // 0 for an empty name, reported as missing.
    int code(const QString& room)
    {
        if (room.isEmpty())
            return 0;
        if (const auto number = positiveInteger(room))
            return *number;
        // Names are compared exactly, case included, so callers should pass them simplified; a
        // known name gets its earlier code back.
        const auto [named, added] = m_named.try_emplace(room, 0);
        if (added) {
            // With rooms "Auditório", "1", "Azul" and "3", the numbers taken are 1 and 3:
            // "Auditório" passes over 1 and gets 2, and "Azul" passes over 3 and gets 4.
            do
                ++m_lastNamed;
            while (m_numbered.count(m_lastNamed) != 0);
            named->second = m_lastNamed;
        }
        return named->second;
    }

private:
    std::set<int> m_numbered;
    std::map<QString, int> m_named;
    int m_lastNamed = 0;
};

// A record of the papers' sheet: its paper, when its id reads.
std::optional<DraftPaper> readPaper(const Table& table, const TableRecord& record, Diagnostics& diagnostics)
{
    // The columns are read to the end even after one fails, so that a single run reports each bad
    // cell of the record.
    RecordReader row(table, record, diagnostics);
    DraftPaper paper;
    paper.where = row.where();
    paper.id = row.id(QStringLiteral("id"));
    paper.title = row.required(QStringLiteral("titulo")).simplified();
    const QString names = row.required(QStringLiteral("autores"));
    // "A, B e C": names that a ";" should have kept apart.
    static const QRegularExpression sentenceList(QStringLiteral(",.*\\s(e|and|&)\\s"), QRegularExpression::CaseInsensitiveOption);
    // Only a warning, since a comma may belong to a single author's name; the text is still taken
    // as one author.
    if (!names.contains(QLatin1Char(';')) && sentenceList.match(names).hasMatch())
        diagnostics.warning(row.where(), "autores: \"" + names.toStdString()
                            + "\" parece uma lista de nomes num só autor; separe os autores com \";\"");
    // Empty pieces are dropped, so "A; ;B;" gives two authors. The sheet has no author ids, hence
    // the empty first field.
    for (const QString& name : names.split(QLatin1Char(';')))
        if (const QString simple = name.simplified(); !simple.isEmpty())
            paper.authors.push_back({QString(), simple});
    paper.category = row.required(QStringLiteral("categoria")).simplified();
    paper.format = row.required(QStringLiteral("formato")).simplified();
    const QString status = row.text(QStringLiteral("situacao"));
    // An empty status or "S" in either case shows the paper; any other text hides it.
    paper.shown = status.isEmpty() || status.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    paper.abstract = paragraphs(row.text(QStringLiteral("resumo")));
    paper.keywords = row.text(QStringLiteral("palavras_chave")).simplified();
    paper.fullPaperFile = row.text(QStringLiteral("pdf")).trimmed();
    // Kept while its id is readable, so that the programme finds it and reports nothing more.
    if (paper.id <= 0)
        return std::nullopt;
    return paper;
}

void readPapers(const std::filesystem::path& folder, Draft& draft, Diagnostics& diagnostics)
{
    const auto table = readSpreadsheet(folder, kPapersSheet,
                                 {QStringLiteral("id"), QStringLiteral("titulo"), QStringLiteral("autores"),
                                  QStringLiteral("categoria"), QStringLiteral("formato")},
                                 {QStringLiteral("situacao"), QStringLiteral("resumo"), QStringLiteral("palavras_chave"),
                                  QStringLiteral("pdf")},
                                 diagnostics);
    // Set before the early return, so that an absent or unusable sheet can be told from one that
    // was read but has no papers.
    draft.papersRead = table.has_value();
    if (!table)
        return;
    const auto& records = table->records();
    if (records.empty())
        diagnostics.error(table->header(), "não há nenhum trabalho");
    // The records are read in parts, each on a thread of its own with messages of its own, said
    // in the records' order.
    std::vector<std::optional<DraftPaper>> papers(records.size());
    // A slot per record, sized beforehand, lets the threads write without a lock: no two touch the
    // same element and neither vector grows. The merge below relies on the parts being finished
    // when inParts returns.
    std::vector<Diagnostics> problems(records.size());
    inParts(records.size(), 10000, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            papers[i] = readPaper(*table, records[i], problems[i]);
    });
    draft.papers.reserve(records.size());
    // Merged on one thread by index, so papers and messages follow the sheet's rows. A record that
    // gave no paper still hands over its messages.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (papers[i])
            draft.papers.push_back(std::move(*papers[i]));
        diagnostics.take(std::move(problems[i]));
    }
}

} // namespace

namespace {

// The folder's files named `name` with an extension of `kinds`, case aside, in the order of
// `kinds` (a CSV file first), then by name.
std::vector<std::filesystem::path> filesNamed(const std::filesystem::path& folder, const QString& name,
                                              const std::vector<std::string>& kinds)
{
    // Pairs sort by their first part, so the position in `kinds` decides and the path only breaks
    // ties.
    std::vector<std::pair<std::size_t, std::filesystem::path>> found;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty result instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const QString file = QString::fromStdString(entry.path().filename().string());
        // The whole file name has to match, so "Trabalhos.CSV" is found for "trabalhos" but
        // "trabalhos 2.csv" is not.
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            if (file.compare(name + QString::fromStdString(kinds[kind]), Qt::CaseInsensitive) == 0)
                found.emplace_back(kind, entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> paths;
    for (auto& [kind, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

} // namespace

// Makes the same choice as readSpreadsheet but says nothing, for callers that only need the path.
std::optional<std::filesystem::path> findSpreadsheet(const std::filesystem::path& folder, const QString& name)
{
    const auto found = filesNamed(folder, name, kSpreadsheetKinds);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

std::optional<Table> readSpreadsheet(const std::filesystem::path& folder, const QString& name,
                                     const std::vector<QString>& required, const std::vector<QString>& optional,
                                     Diagnostics& diagnostics)
{
    const auto found = filesNamed(folder, name, kSpreadsheetKinds);
    if (found.empty()) {
        const std::string expected = name.toStdString() + ".csv";
        diagnostics.reading(expected);
        // Looked for only when no readable kind was found, so an .xls lying beside a .csv draws no
        // message.
        if (const auto old = filesNamed(folder, name, {".xls"}); !old.empty())
            diagnostics.error({old.front().filename().string(), 0},
                              "planilhas .xls (Excel 97-2003) não são lidas: abra-a no Excel ou no LibreOffice Calc e "
                              "salve-a como .xlsx, .ods ou CSV");
        else
            diagnostics.error({expected, 0}, "não está na pasta; a planilha pode ser " + name.toStdString() + ".csv, "
                                                 + name.toStdString() + ".xlsx ou " + name.toStdString() + ".ods");
        return std::nullopt;
    }
    const auto path = found.begin();
    // Several matches are no error: the first in order is used, and the warning names it.
    if (found.size() > 1)
        diagnostics.warning({path->filename().string(), 0},
                            "há " + std::to_string(found.size()) + " planilhas chamadas " + name.toStdString()
                                + " (maiúsculas e tipos à parte): fica esta");
    const std::string file = path->filename().string();
    std::optional<Table> table;
    if (isWorkbook(*path)) {
        table = readWorkbook(*path, file, name, SheetChoice::NamedElseFirst, diagnostics);
    } else if (const auto text = readText(*path, file, diagnostics)) {
        table = parseCsv(*text, file, diagnostics);
    }
    // Columns must be bound before values are asked for by column name, so a table that fails to
    // bind is not returned.
    if (!table || !table->bindColumns(required, optional, diagnostics))
        return std::nullopt;
    return table;
}

// Expects the draft's rooms and sessions to be empty: the indexes kept here start at the current
// sizes, and `placements` is matched to the sessions by position from 0.
void readProgramme(const std::filesystem::path& folder, Draft& draft, Diagnostics& diagnostics)
{
    const auto table = readSpreadsheet(folder, kProgrammeSheet,
                                 {QStringLiteral("dia"), QStringLiteral("sessao"), QStringLiteral("sala"),
                                  QStringLiteral("local"), QStringLiteral("inicio"), QStringLiteral("fim"),
                                  QStringLiteral("trabalho")},
                                 {QStringLiteral("ordem")}, diagnostics);
    if (!table)
        return;
    using SessionKey = std::tuple<QDate, QString, int, int>; // dia, sessao, sala, inicio
    std::map<SessionKey, std::size_t> sessions;
    RoomCodes roomCodes(*table);
    std::map<int, std::size_t> rooms; // code -> its room in the draft
    // Each session's papers with their `ordem`, sorted at the end; a paper without one counts as
    // 0, so that without the column the rows' order stands.
    std::vector<std::vector<std::pair<int, DraftPlacement>>> placements;
    for (const TableRecord& record : table->records()) {
        RecordReader row(*table, record, diagnostics);
        DraftSession session;
        session.where = row.where();
        session.date = row.date(QStringLiteral("dia"));
        session.name = row.required(QStringLiteral("sessao")).simplified();
        const QString roomName = row.required(QStringLiteral("sala")).simplified();
        session.roomCode = roomCodes.code(roomName);
        // A room given by its name may leave its description to it.
        QString room = row.text(QStringLiteral("local")).simplified();
        // A room called "Auditório" with no `local` is described as "Auditório". A bare number
        // such as "3" describes nothing, so there the missing `local` is an error.
        if (room.isEmpty() && !positiveInteger(roomName))
            room = roomName;
        else if (room.isEmpty())
            row.required(QStringLiteral("local"));
        session.start = row.clock(QStringLiteral("inicio"));
        session.end = row.clock(QStringLiteral("fim"), true);
        const bool hasPaper = !row.text(QStringLiteral("trabalho")).isEmpty();
        const int paperId = hasPaper ? row.id(QStringLiteral("trabalho")) : 0;
        // Noted before the row is judged, so a paper in a row with some other error still counts
        // as programmed.
        if (paperId > 0)
            draft.programmed.insert(paperId);
        const QString position = row.text(QStringLiteral("ordem"));
        // A position that is given must be positive, which keeps 0 for rows without one.
        const int ordem = position.isEmpty() ? 0 : row.id(QStringLiteral("ordem"));
        if (!row.ok())
            continue;
        if (session.end < session.start) {
            // From 22:00 to 01:00 is 60 + 1440 - 1320 = 180 minutes, so the session ends the next
            // day, at 1500. From 14:00 to 09:00 would be 540 + 1440 - 840 = 1140, above 720, and
            // is an error.
            if (session.end + kDayMinutes - session.start > kLongestNightSession) {
                row.fail("a sessão termina (" + clockText(session.end) + ") antes de começar ("
                         + clockText(session.start) + ")");
                continue;
            }
            session.end += kDayMinutes; // past midnight
        }

        // The index is the place the room will take if it is new, so the push_back has to follow
        // before anything else is added to draft.rooms.
        const auto [knownRoom, newRoom] = rooms.try_emplace(session.roomCode, draft.rooms.size());
        if (newRoom)
            draft.rooms.push_back({row.where(), session.roomCode, room});
        else if (const DraftRoom& earlier = draft.rooms[knownRoom->second]; earlier.description != room)
            row.fail("a sala " + roomName.toStdString() + " já se chama \""
                     + earlier.description.toStdString() + "\" na linha " + std::to_string(earlier.where.line));

        // A row without a paper still creates its session. As with rooms, the stored index is
        // right only because the session is pushed straight afterwards.
        const auto [known, added] = sessions.try_emplace(SessionKey{session.date, session.name, session.roomCode, session.start},
                                                     draft.sessions.size());
        if (added) {
            draft.sessions.push_back(session);
            // Keeps `placements` the same length as draft.sessions; the loop at the end pairs them
            // by index.
            placements.emplace_back();
        } else if (const DraftSession& earlier = draft.sessions[known->second]; earlier.end != session.end) {
            row.fail("a sessão \"" + session.name.toStdString() + "\" termina às " + clockText(earlier.end)
                     + " na linha " + std::to_string(earlier.where.line) + ", não às " + clockText(session.end));
        }
        // ok() is asked again because a conflicting room description or end time may have failed
        // the row since the first test.
        if (hasPaper && row.ok())
            placements[known->second].push_back({ordem, {row.where(), paperId}});
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // Stability keeps rows with equal `ordem` in sheet order. Papers A, B and C with 2,
        // nothing and 1 sort as 0, 1, 2: B, C, A.
        std::stable_sort(placements[i].begin(), placements[i].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [ordem, placement] : placements[i])
            draft.sessions[i].papers.push_back(placement);
    }
}

Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics)
{
    Draft draft;
    const auto papers = findSpreadsheet(folder, kPapersSheet);
    // Without a sheet the draft still names the file that was expected, "trabalhos.csv".
    draft.papersFile = papers ? papers->filename().string() : kPapersSheet.toStdString() + ".csv";
    draft.identity = readIdentityFile(folder / kIdentityFile, kIdentityFile, diagnostics);
    // The two sheets fill different parts of the draft: the programme is read on a thread of
    // its own, its messages said after the papers' as if read after them.
    Diagnostics programmeProblems;
    // The lambda shares `draft` with readPapers without a lock. That holds only while this side
    // writes programmed, rooms and sessions and the other papersRead and papers; a field touched
    // by both would be a data race. The future is declared after what the lambda uses, so if
    // readPapers throws, its destructor waits for the thread before those are destroyed.
    auto programme = std::async(std::launch::async, [&] { readProgramme(folder, draft, programmeProblems); });
    readPapers(folder, draft, diagnostics);
    // Waits for the programme and rethrows an exception from it. Its messages and its part of the
    // draft may be touched only after this.
    programme.get();
    diagnostics.take(std::move(programmeProblems));
    return draft;
}

} // namespace builder
