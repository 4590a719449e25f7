/*
 * Recognises a folder with an EasyChair download and turns it into a Draft. Tables hides whether
 * the tables are files of their own or sheets of one workbook, so the rest asks for them by name.
 * The identity is read first, then the submissions and the authors, which are joined by submission
 * number into papers. The sessions come last, from the programme or, without one, from the
 * finished papers' categories and the identity's first day.
 */
#include "builder/read/easychair.h"

#include "builder/read/identity.h"
#include "builder/read/spreadsheets.h"
#include "builder/read/values.h"
#include "builder/read/workbook.h"

#include <map>

namespace builder {
namespace {

// The submission and author names serve twice: as the spreadsheet to find in the folder and as the
// sheet to read in the workbook.
const QString kSubmissions = QStringLiteral("submission");
const QString kAuthors = QStringLiteral("author");
const QString kProgramme = QStringLiteral("programa");
const QString kPapers = QStringLiteral("trabalhos");

// EasyChair's Excel download holds every table in one workbook, named as EasyChair names it:
// a folder without the spreadsheets' own trabalhos and with a single .xlsx file.
std::optional<std::filesystem::path> easyChairWorkbook(const std::filesystem::path& folder)
{
    if (findSpreadsheet(folder, kPapers))
        return std::nullopt;
    std::optional<std::filesystem::path> workbook;
    // With an error code, a folder that cannot be opened gives an empty loop, and so no workbook,
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const QString extension = QString::fromStdString(entry.path().extension().string());
        if (extension.compare(QLatin1String(".xlsx"), Qt::CaseInsensitive) != 0)
            continue;
        // A second .xlsx leaves no way to tell which one is the download: submission.xlsx beside
        // author.xlsx, for one, are then found as separate files.
        if (workbook)
            return std::nullopt;
        workbook = entry.path();
    }
    return workbook;
}

// The tables, each a file of its own or a sheet of the one workbook.
class Tables {
public:
    explicit Tables(std::filesystem::path folder) : m_folder(std::move(folder)), m_workbook(easyChairWorkbook(m_folder)) {}

    // The name that messages about the papers carry. Without a workbook the submission file must
    // exist, since the result of the search is dereferenced unchecked: call it only for a folder
    // that isEasyChairFolder accepts.
    std::string papersFile() const
    {
        return (m_workbook ? *m_workbook : *findSpreadsheet(m_folder, kSubmissions)).filename().string();
    }

    std::optional<Table> read(const QString& name, const std::vector<QString>& required,
                              const std::vector<QString>& optional, Diagnostics& diagnostics) const
    {
        if (!m_workbook)
            return readSpreadsheet(m_folder, name, required, optional, diagnostics);
        // Unlike readSpreadsheet, readWorkbook is not given the columns, so they are bound here; a
        // table whose columns do not bind is no table to the caller.
        auto table = readWorkbook(*m_workbook, m_workbook->filename().string(), name, SheetChoice::NamedOnly, diagnostics);
        if (!table || !table->bindColumns(required, optional, diagnostics))
            return std::nullopt;
        return table;
    }

private:
    // Must stay declared before m_workbook: members are initialised in this order, and the
    // workbook is looked for in m_folder once the constructor's argument has been moved into it.
    std::filesystem::path m_folder;
    std::optional<std::filesystem::path> m_workbook;
};

// EasyChair writes its decisions in English ("accept", "ACCEPT (poster)", "reject",
// "withdrawn", "desk reject"); events that rename them tend to write "aceito".
bool accepted(const QString& decision)
{
    const QString folded = columnKey(decision);
    const bool accepts = folded.contains(QLatin1String("accept")) || folded.contains(QLatin1String("aceit"));
    const bool refuses = folded.contains(QLatin1String("reject")) || folded.contains(QLatin1String("rejeit"))
                         || folded.startsWith(QLatin1String("not")) || folded.startsWith(QLatin1String("nao"));
    // Both tests are needed: "not accepted" contains "accept" but starts with "not", so it is a
    // refusal. An empty or unknown decision has no accepting word and does not count as accepted
    // either.
    return accepts && !refuses;
}

// "Ana Lima, Rui Prado and Eva Reis" -> its names, for a submission that author.csv lacks.
std::vector<DraftAuthor> namesOf(const QString& authors)
{
    std::vector<DraftAuthor> names;
    QString list = authors;
    // A list written "Rui Prado, and Eva Reis" becomes "Rui Prado,, Eva Reis" here; the empty
    // piece between the commas is skipped below. These names carry no person number.
    list.replace(QStringLiteral(" and "), QStringLiteral(", "));
    for (const QString& name : list.split(QLatin1Char(',')))
        if (const QString simple = name.simplified(); !simple.isEmpty())
            names.push_back({QString(), simple});
    return names;
}

// Each submission's authors in author.csv's order.
std::map<int, std::vector<DraftAuthor>> readAuthors(const Tables& tables, Diagnostics& diagnostics)
{
    std::map<int, std::vector<DraftAuthor>> bySubmission;
    const auto table = tables.read(kAuthors,
                                       {QStringLiteral("submission_#"), QStringLiteral("first_name"),
                                        QStringLiteral("last_name")},
                                       {QStringLiteral("person_#")}, diagnostics);
    // With an empty map every paper falls back to the names in its own "authors" column.
    if (!table)
        return bySubmission;
    for (const TableRecord& record : table->records()) {
        const QString submission = table->value(record, QStringLiteral("submission_#"));
        const auto id = positiveInteger(submission);
        if (!id) {
            diagnostics.error(table->where(record, QStringLiteral("submission_#")),
                              "submission #: \"" + submission.toStdString() + "\" não é um número inteiro positivo");
            continue;
        }
        // Simplifying after the join leaves no stray space when only one of the two names is
        // filled in, and an empty text when neither is.
        const QString name = (table->value(record, QStringLiteral("first_name")) + QLatin1Char(' ')
                              + table->value(record, QStringLiteral("last_name")))
                                 .simplified();
        if (name.isEmpty()) {
            diagnostics.warning(table->where(record), "autor sem nome, deixado de fora");
            continue;
        }
        bySubmission[*id].push_back({table->value(record, QStringLiteral("person_#")), name});
    }
    return bySubmission;
}

// One session per category on the event's first day, for an event that has no programme yet.
void sessionPerCategory(const std::filesystem::path& folder, Draft& draft, Diagnostics& diagnostics)
{
    const SourceLocation where(draft.papersFile, 0);
    const auto firstDay = parseDate(QString::fromStdString(draft.identity.firstDay));
    // Without a first day there is nowhere to put a session: the draft keeps its papers but gets
    // neither room nor sessions.
    if (!firstDay) {
        diagnostics.error(where, "sem programa.csv, os trabalhos vão para o primeiro dia do evento: falta \"inicio\" em "
                                 "evento.conf");
        return;
    }
    diagnostics.warning(where, "não há programa.csv em " + folder.filename().string()
                                   + ": cada categoria é uma sessão de 08:00 às 18:00 no primeiro dia do evento ("
                                   + dayText(*firstDay) + "); para dias, horários e salas, escreva programa.csv");
    constexpr int kRoom = 1;
    draft.rooms.push_back({where, kRoom, QStringLiteral("A definir")});
    // Category to the index of its session in draft.sessions; an index stays right while that list
    // grows.
    std::map<QString, std::size_t> sessions;
    for (const DraftPaper& paper : draft.papers) {
        if (!paper.shown)
            continue;
        // The size before the push is the index the new session will have. Papers of categories A,
        // B, A make sessions 0 and 1, and the third paper joins session 0. Papers not shown were
        // skipped above, so a category with nothing but refusals gets no session.
        const auto [known, added] = sessions.try_emplace(paper.category, draft.sessions.size());
        if (added)
            draft.sessions.push_back({paper.where, paper.category, *firstDay, 8 * 60, 18 * 60, kRoom, {}});
        draft.sessions[known->second].papers.push_back({paper.where, paper.id});
    }
}

} // namespace

// The workbook is not opened here: whether it holds the two sheets only comes out when
// readEasyChair reads them.
bool isEasyChairFolder(const std::filesystem::path& folder)
{
    return (findSpreadsheet(folder, kSubmissions) && findSpreadsheet(folder, kAuthors)) || easyChairWorkbook(folder);
}

Draft readEasyChair(const std::filesystem::path& folder, Diagnostics& diagnostics)
{
    const Tables tables(folder);
    Draft draft;
    draft.papersFile = tables.papersFile();
    draft.identity = readIdentityFile(folder / "evento.conf", "evento.conf", diagnostics);
    const auto table = tables.read(kSubmissions,
                                       {QStringLiteral("#"), QStringLiteral("title"), QStringLiteral("authors"),
                                        QStringLiteral("decision")},
                                       {QStringLiteral("keywords"), QStringLiteral("abstract"),
                                        QStringLiteral("track_name"), QStringLiteral("deleted")},
                                       diagnostics);
    // Read before the submissions are checked, so that one run reports the problems of both
    // tables.
    auto authors = readAuthors(tables, diagnostics);
    if (!table)
        return draft;
    for (const TableRecord& record : table->records()) {
        if (table->value(record, QStringLiteral("deleted")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            continue;
        DraftPaper paper;
        paper.where = table->where(record);
        const QString number = table->value(record, QStringLiteral("#"));
        if (const auto id = positiveInteger(number))
            paper.id = *id;
        else {
            diagnostics.error(table->where(record, QStringLiteral("#")),
                              "#: \"" + number.toStdString() + "\" não é um número inteiro positivo");
            // Without a number the paper could not be matched to its authors, so the row is
            // dropped; a missing title, below, is an error too but keeps the paper, and the rest
            // of its row is still read.
            continue;
        }
        paper.title = table->value(record, QStringLiteral("title")).simplified();
        if (paper.title.isEmpty())
            diagnostics.error(table->where(record, QStringLiteral("title")), "falta o valor de \"title\"");
        // The author table wins; the submission's own "authors" text is used only when no author
        // row has this number.
        if (const auto listed = authors.find(paper.id); listed != authors.end())
            paper.authors = std::move(listed->second);
        else
            paper.authors = namesOf(table->value(record, QStringLiteral("authors")));
        // The fallback matters beyond display: sessionPerCategory groups by this text, so papers
        // without a track share one session.
        const QString track = table->value(record, QStringLiteral("track_name")).simplified();
        paper.category = track.isEmpty() ? QStringLiteral("Geral") : track;
        paper.format = QStringLiteral("Artigo");
        paper.shown = accepted(table->value(record, QStringLiteral("decision")));
        paper.abstract = paragraphs(table->value(record, QStringLiteral("abstract")));
        // One keyword a line, as EasyChair writes them.
        QStringList keywords;
        // Blank lines are dropped: "alpha", an empty line and " beta  gamma" give "alpha; beta
        // gamma".
        for (const QString& keyword : table->value(record, QStringLiteral("keywords")).split(QLatin1Char('\n')))
            if (const QString simple = keyword.simplified(); !simple.isEmpty())
                keywords << simple;
        paper.keywords = keywords.join(QStringLiteral("; "));
        draft.papers.push_back(std::move(paper));
    }
    // The programme is looked for as a file of its own even when the tables are sheets of a
    // workbook. Either branch runs after the loop because sessionPerCategory goes through
    // draft.papers.
    if (findSpreadsheet(folder, kProgramme))
        readProgramme(folder, draft, diagnostics);
    else
        sessionPerCategory(folder, draft, diagnostics);
    return draft;
}

} // namespace builder
