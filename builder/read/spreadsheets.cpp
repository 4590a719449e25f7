#include "builder/read/spreadsheets.h"

#include "builder/read/csv.h"
#include "builder/read/identity.h"
#include "builder/read/text_file.h"
#include "builder/read/values.h"
#include "builder/read/workbook.h"

#include <map>
#include <tuple>

namespace builder {
namespace {

const QString kPapersSheet = QStringLiteral("trabalhos");
const QString kProgrammeSheet = QStringLiteral("programa");
const std::string kIdentityFile = "evento.conf";
const std::vector<std::string> kSpreadsheetKinds = {".csv", ".xlsx", ".ods"};

bool isWorkbook(const std::filesystem::path& file)
{
    return QString::fromStdString(file.extension().string()).compare(QLatin1String(".csv"), Qt::CaseInsensitive) != 0;
}

// Reads one record's values, each reported where it is missing or unreadable.
class RecordReader {
public:
    RecordReader(const Table& table, const TableRecord& record, Diagnostics& diagnostics)
        : m_table(table), m_record(record), m_where(table.where(record)), m_diagnostics(diagnostics)
    {
    }

    const SourceLocation& where() const { return m_where; }
    bool ok() const { return m_ok; }

    QString text(const QString& column) const { return m_table.value(m_record, column); }

    QString required(const QString& column)
    {
        QString value = text(column);
        if (value.isEmpty())
            fail("falta o valor de \"" + column.toStdString() + "\"", column);
        return value;
    }

    int id(const QString& column)
    {
        return parsed(column, positiveInteger, [](const std::string& v) { return v + " não é um número inteiro positivo"; })
            .value_or(0);
    }

    QDate date(const QString& column)
    {
        return parsed(column, parseDate, [](const std::string& v) {
                   return "data ilegível " + v + " (escreva AAAA-MM-DD ou DD/MM/AAAA)";
               }).value_or(QDate());
    }

    int clock(const QString& column)
    {
        return parsed(column, [](const QString& v) { return parseClock(v); },
                      [](const std::string& v) { return "horário " + v + " não está no formato HH:MM"; })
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
    // the value in quotes) says why it is unreadable.
    template <typename Parse, typename Complaint>
    auto parsed(const QString& column, Parse parse, Complaint complaint) -> decltype(parse(QString()))
    {
        const QString value = required(column);
        if (value.isEmpty())
            return std::nullopt;
        auto result = parse(value);
        if (!result)
            fail(column.toStdString() + ": " + complaint("\"" + value.toStdString() + "\""), column);
        return result;
    }

    const Table& m_table;
    const TableRecord& m_record;
    SourceLocation m_where;
    Diagnostics& m_diagnostics;
    bool m_ok = true;
};

void readPapers(const std::filesystem::path& folder, Draft& draft, Diagnostics& diagnostics)
{
    const auto table = readSpreadsheet(folder, kPapersSheet,
                                 {QStringLiteral("id"), QStringLiteral("titulo"), QStringLiteral("autores"),
                                  QStringLiteral("categoria"), QStringLiteral("formato")},
                                 {QStringLiteral("situacao"), QStringLiteral("resumo"), QStringLiteral("palavras_chave")},
                                 diagnostics);
    if (!table)
        return;
    if (table->records().empty())
        diagnostics.error(table->header(), "não há nenhum trabalho");
    for (const TableRecord& record : table->records()) {
        RecordReader row(*table, record, diagnostics);
        DraftPaper paper;
        paper.where = row.where();
        paper.id = row.id(QStringLiteral("id"));
        paper.title = row.required(QStringLiteral("titulo")).simplified();
        for (const QString& name : row.required(QStringLiteral("autores")).split(QLatin1Char(';')))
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

} // namespace

std::optional<std::filesystem::path> findSpreadsheet(const std::filesystem::path& folder, const QString& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const QString file = QString::fromStdString(entry.path().filename().string());
        for (const std::string& kind : kSpreadsheetKinds)
            if (file.compare(name + QString::fromStdString(kind), Qt::CaseInsensitive) == 0)
                return entry.path();
    }
    return std::nullopt;
}

std::optional<Table> readSpreadsheet(const std::filesystem::path& folder, const QString& name,
                                     const std::vector<QString>& required, const std::vector<QString>& optional,
                                     Diagnostics& diagnostics)
{
    const auto path = findSpreadsheet(folder, name);
    const std::string expected = name.toStdString() + ".csv";
    if (!path) {
        diagnostics.reading(expected);
        diagnostics.error({expected, 0}, "não foi possível abrir o arquivo");
        return std::nullopt;
    }
    const std::string file = path->filename().string();
    std::optional<Table> table;
    if (isWorkbook(*path)) {
        table = readWorkbook(*path, file, name, diagnostics);
    } else if (const auto text = readText(*path, file, diagnostics)) {
        table = parseCsv(*text, file, diagnostics);
    }
    if (!table || !table->bindColumns(required, optional, diagnostics))
        return std::nullopt;
    return table;
}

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
    std::map<int, std::size_t> rooms;
    // Each session's papers with their `ordem`, sorted at the end; a paper without one counts as
    // 0, so that without the column the rows' order stands.
    std::vector<std::vector<std::pair<int, DraftPlacement>>> placements;
    for (const TableRecord& record : table->records()) {
        RecordReader row(*table, record, diagnostics);
        DraftSession session;
        session.where = row.where();
        session.date = row.date(QStringLiteral("dia"));
        session.name = row.required(QStringLiteral("sessao")).simplified();
        session.roomCode = row.id(QStringLiteral("sala"));
        const QString room = row.required(QStringLiteral("local")).simplified();
        session.start = row.clock(QStringLiteral("inicio"));
        session.end = row.clock(QStringLiteral("fim"));
        const bool hasPaper = !row.text(QStringLiteral("trabalho")).isEmpty();
        const int paperId = hasPaper ? row.id(QStringLiteral("trabalho")) : 0;
        const QString position = row.text(QStringLiteral("ordem"));
        const int ordem = position.isEmpty() ? 0 : row.id(QStringLiteral("ordem"));
        if (!row.ok())
            continue;
        if (session.end < session.start) {
            row.fail("a sessão termina (" + clockText(session.end) + ") antes de começar ("
                     + clockText(session.start) + ")");
            continue;
        }

        const auto [knownRoom, newRoom] = rooms.try_emplace(session.roomCode, draft.rooms.size());
        if (newRoom)
            draft.rooms.push_back({row.where(), session.roomCode, room});
        else if (const DraftRoom& earlier = draft.rooms[knownRoom->second]; earlier.description != room)
            row.fail("a sala " + std::to_string(session.roomCode) + " já se chama \""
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

Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics)
{
    Draft draft;
    const auto papers = findSpreadsheet(folder, kPapersSheet);
    draft.papersFile = papers ? papers->filename().string() : kPapersSheet.toStdString() + ".csv";
    draft.identity = readIdentityFile(folder / kIdentityFile, kIdentityFile, diagnostics);
    readPapers(folder, draft, diagnostics);
    readProgramme(folder, draft, diagnostics);
    return draft;
}

} // namespace builder
