#include "builder/read/spreadsheets.h"

#include "builder/read/csv.h"
#include "builder/read/identity.h"
#include "builder/read/text_file.h"
#include "builder/read/values.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace builder {
namespace {

const std::string kPapersFile = "trabalhos.csv";
const std::string kProgrammeFile = "programa.csv";
const std::string kIdentityFile = "evento.conf";
constexpr int kDayMinutes = 24 * 60;
// A session that ends before it starts has gone past midnight when it lasts no longer than this.
constexpr int kLongestNightSession = 12 * 60;

// The file of the folder named `name`, case aside (a spreadsheet saved as Trabalhos.CSV): the
// name it has, or `name` when there is none. A workbook in its place is an error that says how
// to save it as CSV: nullopt.
std::optional<std::string> fileNamed(const std::filesystem::path& folder, const std::string& name, Diagnostics& diagnostics)
{
    const QString wanted = QString::fromStdString(name);
    const QString stem = wanted.section(QLatin1Char('.'), 0, 0);
    std::vector<std::string> matches, workbooks;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        const QString found = QString::fromStdString(file);
        if (found.compare(wanted, Qt::CaseInsensitive) == 0)
            matches.push_back(file);
        for (const char* workbook : {".xlsx", ".xls", ".ods"})
            if (found.compare(stem + QLatin1String(workbook), Qt::CaseInsensitive) == 0)
                workbooks.push_back(file);
    }
    if (std::find(matches.begin(), matches.end(), name) != matches.end())
        return name;
    std::sort(matches.begin(), matches.end());
    if (matches.size() > 1)
        diagnostics.warning({matches.front(), 0}, "há " + std::to_string(matches.size()) + " arquivos chamados " + name
                                                      + " (maiúsculas à parte): fica este");
    if (!matches.empty())
        return matches.front();
    if (!workbooks.empty() && name.ends_with(".csv")) {
        diagnostics.error({workbooks.front(), 0}, "planilhas " + workbooks.front().substr(workbooks.front().rfind('.'))
                          + " não são lidas: abra-a no LibreOffice Calc ou no Excel e salve-a como CSV (Arquivo > "
                            "Salvar como, tipo CSV) com o nome " + name);
        return std::nullopt;
    }
    return name;
}

std::optional<CsvTable> readTable(const std::filesystem::path& folder, const std::string& file,
                                  const std::vector<QString>& required, const std::vector<QString>& optional,
                                  Diagnostics& diagnostics)
{
    const auto text = readText(folder / file, file, diagnostics);
    if (!text)
        return std::nullopt;
    auto table = CsvTable::parse(*text, file, diagnostics);
    if (!table || !table->bindColumns(required, optional, diagnostics))
        return std::nullopt;
    return table;
}

// Reads one record's values, each reported where it is missing or unreadable.
class RecordReader {
public:
    RecordReader(const CsvTable& table, const CsvRecord& record, const std::string& file, Diagnostics& diagnostics)
        : m_table(table), m_record(record), m_where{file, record.line}, m_diagnostics(diagnostics)
    {
    }

    const SourceLocation& where() const { return m_where; }
    bool ok() const { return m_ok; }

    QString text(const QString& column) const { return m_table.value(m_record, column); }

    QString required(const QString& column)
    {
        QString value = text(column);
        if (value.isEmpty())
            fail("falta o valor de \"" + column.toStdString() + "\"");
        return value;
    }

    int id(const QString& column)
    {
        return parsed(column, positiveInteger,
                      [](const QString& v) { return "\"" + v.toStdString() + "\" não é um número inteiro positivo"; })
            .value_or(0);
    }

    QDate date(const QString& column)
    {
        return parsed(column, parseDate, [](const QString& v) {
                   return "data ilegível \"" + v.toStdString() + "\" (escreva AAAA-MM-DD ou DD/MM/AAAA)";
               }).value_or(QDate());
    }

    // A clock time; `endOfDay` also takes 24:00, a session that ends at midnight.
    int clock(const QString& column, bool endOfDay = false)
    {
        const auto read = [endOfDay](const QString& v) -> std::optional<int> {
            const auto minutes = parseClock(v, endOfDay ? 24 : 23);
            return minutes && *minutes <= kDayMinutes ? minutes : std::nullopt;
        };
        return parsed(column, read, [](const QString& v) { return "horário \"" + v.toStdString() + "\"" + clockComplaint(v); })
            .value_or(0);
    }

    void fail(const std::string& message)
    {
        m_diagnostics.error(m_where, message);
        m_ok = false;
    }

private:
    // The required value read by `parse`, or nullopt when it is missing or `complaint` (given
    // the value) says why it is unreadable.
    template <typename Parse, typename Complaint>
    auto parsed(const QString& column, Parse parse, Complaint complaint) -> decltype(parse(QString()))
    {
        const QString value = required(column);
        if (value.isEmpty())
            return std::nullopt;
        auto result = parse(value);
        if (!result)
            fail(column.toStdString() + ": " + complaint(value));
        return result;
    }

    const CsvTable& m_table;
    const CsvRecord& m_record;
    SourceLocation m_where;
    Diagnostics& m_diagnostics;
    bool m_ok = true;
};

// Rooms by number, or by name: a name is numbered in order of first appearance with the numbers
// that no room of the programme has.
class RoomCodes {
public:
    explicit RoomCodes(const CsvTable& table)
    {
        for (const CsvRecord& record : table.records())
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
        const auto [named, added] = m_named.try_emplace(room, 0);
        if (added) {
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

void readPapers(const std::filesystem::path& folder, const std::string& file, Draft& draft, Diagnostics& diagnostics)
{
    const auto table = readTable(folder, file,
                                 {QStringLiteral("id"), QStringLiteral("titulo"), QStringLiteral("autores"),
                                  QStringLiteral("categoria"), QStringLiteral("formato")},
                                 {QStringLiteral("situacao"), QStringLiteral("resumo"), QStringLiteral("palavras_chave")},
                                 diagnostics);
    if (!table)
        return;
    if (table->records().empty())
        diagnostics.error(table->header(), "não há nenhum trabalho");
    for (const CsvRecord& record : table->records()) {
        RecordReader row(*table, record, file, diagnostics);
        DraftPaper paper;
        paper.where = row.where();
        paper.id = row.id(QStringLiteral("id"));
        paper.title = row.required(QStringLiteral("titulo")).simplified();
        const QString names = row.required(QStringLiteral("autores"));
        // "A, B e C": names that a ";" should have kept apart.
        static const QRegularExpression sentenceList(QStringLiteral(",.*\\s(e|and|&)\\s"), QRegularExpression::CaseInsensitiveOption);
        if (!names.contains(QLatin1Char(';')) && sentenceList.match(names).hasMatch())
            diagnostics.warning(row.where(), "autores: \"" + names.toStdString()
                                + "\" parece uma lista de nomes num só autor; separe os autores com \";\"");
        for (const QString& name : names.split(QLatin1Char(';')))
            if (const QString simple = name.simplified(); !simple.isEmpty())
                paper.authors.push_back({QString(), simple});
        paper.category = row.required(QStringLiteral("categoria")).simplified();
        paper.format = row.required(QStringLiteral("formato")).simplified();
        const QString status = row.text(QStringLiteral("situacao"));
        paper.shown = status.isEmpty() || status.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        paper.abstract = paragraphs(row.text(QStringLiteral("resumo")));
        paper.keywords = row.text(QStringLiteral("palavras_chave")).simplified();
        // Kept while its id is readable, so that the programme finds it and reports nothing more.
        if (paper.id > 0)
            draft.papers.push_back(std::move(paper));
    }
}

void readProgramme(const std::filesystem::path& folder, const std::string& file, Draft& draft, Diagnostics& diagnostics)
{
    const auto table = readTable(folder, file,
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
    for (const CsvRecord& record : table->records()) {
        RecordReader row(*table, record, file, diagnostics);
        DraftSession session;
        session.where = row.where();
        session.date = row.date(QStringLiteral("dia"));
        session.name = row.required(QStringLiteral("sessao")).simplified();
        const QString roomName = row.required(QStringLiteral("sala")).simplified();
        session.roomCode = roomCodes.code(roomName);
        // A room given by its name may leave its description to it.
        QString room = row.text(QStringLiteral("local")).simplified();
        if (room.isEmpty() && !positiveInteger(roomName))
            room = roomName;
        else if (room.isEmpty())
            row.required(QStringLiteral("local"));
        session.start = row.clock(QStringLiteral("inicio"));
        session.end = row.clock(QStringLiteral("fim"), true);
        const bool hasPaper = !row.text(QStringLiteral("trabalho")).isEmpty();
        const int paperId = hasPaper ? row.id(QStringLiteral("trabalho")) : 0;
        if (paperId > 0)
            draft.programmed.insert(paperId);
        const QString position = row.text(QStringLiteral("ordem"));
        const int ordem = position.isEmpty() ? 0 : row.id(QStringLiteral("ordem"));
        if (!row.ok())
            continue;
        if (session.end < session.start) {
            if (session.end + kDayMinutes - session.start > kLongestNightSession) {
                row.fail("a sessão termina (" + clockText(session.end) + ") antes de começar ("
                         + clockText(session.start) + ")");
                continue;
            }
            session.end += kDayMinutes; // past midnight
        }

        const auto [knownRoom, newRoom] = rooms.try_emplace(session.roomCode, draft.rooms.size());
        if (newRoom)
            draft.rooms.push_back({row.where(), session.roomCode, room});
        else if (const DraftRoom& earlier = draft.rooms[knownRoom->second]; earlier.description != room)
            row.fail("a sala " + roomName.toStdString() + " já se chama \""
                     + earlier.description.toStdString() + "\" na linha " + std::to_string(earlier.where.line));

        const auto [known, added] = sessions.try_emplace(SessionKey{session.date, session.name, session.roomCode, session.start},
                                                     draft.sessions.size());
        if (added) {
            draft.sessions.push_back(session);
            placements.emplace_back();
        } else if (const DraftSession& earlier = draft.sessions[known->second]; earlier.end != session.end) {
            row.fail("a sessão \"" + session.name.toStdString() + "\" termina às " + clockText(earlier.end)
                     + " na linha " + std::to_string(earlier.where.line) + ", não às " + clockText(session.end));
        }
        if (hasPaper && row.ok())
            placements[known->second].push_back({ordem, {row.where(), paperId}});
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        std::stable_sort(placements[i].begin(), placements[i].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [ordem, placement] : placements[i])
            draft.sessions[i].papers.push_back(placement);
    }
}

} // namespace

Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics)
{
    Draft draft;
    const auto papers = fileNamed(folder, kPapersFile, diagnostics);
    const auto identity = fileNamed(folder, kIdentityFile, diagnostics);
    const auto programme = fileNamed(folder, kProgrammeFile, diagnostics);
    draft.papersFile = papers.value_or(kPapersFile);
    draft.identity = readIdentityFile(folder / *identity, *identity, diagnostics);
    if (papers)
        readPapers(folder, *papers, draft, diagnostics);
    if (programme)
        readProgramme(folder, *programme, draft, diagnostics);
    return draft;
}

} // namespace builder
