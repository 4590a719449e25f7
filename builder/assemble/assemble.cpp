#include "builder/assemble/assemble.h"

#include "builder/event/in_parts.h"
#include "builder/event/schema.h"
#include "builder/read/values.h"
#include "text/case.h"
#include "text/fold.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace builder {
namespace {

constexpr qsizetype kTitleWidth = schema::varcharWidth(schema::kPapers, "TITULO");
constexpr qsizetype kAuthorWidth = schema::varcharWidth(schema::kAuthors, "NOME");
constexpr qsizetype kAuthorsTextWidth = schema::varcharWidth(schema::kPapersWithAuthors, "AUTORES");
constexpr qsizetype kCategoryWidth = schema::varcharWidth(schema::kCategories, "NOME_CAT");
constexpr qsizetype kFormatWidth = schema::varcharWidth(schema::kFormats, "NOME");
constexpr qsizetype kSessionNameWidth = schema::varcharWidth(schema::kSessions, "NOME_SESSAO");
constexpr qsizetype kRoomWidth = schema::varcharWidth(schema::kRooms, "SSL_DESCRICAO");
static_assert(schema::varcharWidth(schema::kWrittenTitles, "TITULO") == kTitleWidth,
              "TITULOS_ESCRITOS.TITULO holds the title as TRABALHOS.TITULO does");
static_assert(schema::varcharWidth(schema::kPapersWithAuthors, "TITULO") == kTitleWidth,
              "both tables hold the whole title");

const QString kAuthorSeparator = QStringLiteral("; ");
const QString kEtAl = QStringLiteral("et al.");

// Invisible characters pasted from web pages, which would only hide words from searches.
bool isInvisible(char32_t c)
{
    return c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

std::string describe(char32_t c)
{
    return "U+" + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString();
}

std::string quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

// The text cut to `width` characters at the last word boundary that leaves it more than half
// of them, ending in "…".
QString cutAtWord(const QString& text, qsizetype width)
{
    const QString ellipsis = QStringLiteral("…");
    qsizetype end = width - ellipsis.size();
    for (qsizetype space = end; space > width / 2; --space)
        if (text.at(space).isSpace()) {
            end = space;
            break;
        }
    if (text.at(end - 1).isHighSurrogate())
        --end;
    QString cut = text.left(end);
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back().isPunct()))
        cut.chop(1);
    return cut + ellipsis;
}

// Checks each text against what the database can hold: any script, no control characters.
class TextRules {
public:
    explicit TextRules(Diagnostics& diagnostics) : m_diagnostics(diagnostics) {}

    // What a control character does: stops the build, or (in an abstract, where web forms leave
    // stray ones that no page shows) is left out with a warning.
    enum class Controls { Refused, LeftOut };

    // What fitting a text has to say, kept to be said in the papers' order: the papers' texts
    // are fitted on several threads at once.
    struct Note {
        bool error = false;
        SourceLocation where;
        std::string message;
        std::optional<std::pair<std::string, QString>> cut; // the label and the text cut: said once
    };
    using Notes = std::vector<Note>;

    // The text as it will be stored, what is to be said of it added to `notes`; `width` 0 is a
    // text without a column width (a blob, a page).
    static QString fitted(const SourceLocation& where, const std::string& label, const QString& text, qsizetype width,
                          Controls controlsAre, Notes& notes)
    {
        const auto plain = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; };
        QString result = text;
        std::vector<char32_t> controls;
        if (!std::all_of(text.begin(), text.end(), plain)) {
            // Accents typed as separate marks (text saved decomposed) become the accented letters,
            // as the search edits type them.
            result = text.normalized(QString::NormalizationForm_C);
            // Invisible and control characters all lie in the BMP, each one UTF-16 unit.
            const auto dropped = [](QChar c) { return isInvisible(c.unicode()) || isControlCharacter(c.unicode()); };
            if (std::any_of(result.cbegin(), result.cend(), dropped)) {
                QString kept;
                kept.reserve(result.size());
                for (const QChar c : std::as_const(result)) {
                    if (isInvisible(c.unicode()))
                        continue;
                    if (!isControlCharacter(c.unicode()))
                        kept.append(c);
                    else if (std::find(controls.begin(), controls.end(), c.unicode()) == controls.end())
                        controls.push_back(c.unicode());
                }
                result = kept;
            }
        }
        if (!controls.empty()) {
            std::string list;
            for (const char32_t c : controls)
                list += (list.empty() ? "" : ", ") + describe(c);
            const bool one = controls.size() == 1;
            const std::string message = label + ": " + list + (one ? " é um caractere de controle" : " são caracteres de controle");
            if (controlsAre == Controls::LeftOut)
                notes.push_back({false, where, message + (one ? ": fica de fora" : ": ficam de fora"), {}});
            else
                notes.push_back({true, where, message, {}});
        }
        if (width > 0 && result.size() > width) {
            const QString cut = cutAtWord(result, width);
            notes.push_back({false, where,
                             label + " com " + std::to_string(result.size()) + " caracteres (máximo " + std::to_string(width)
                                 + "): fica " + quoted(cut),
                             std::pair(label, result)});
            result = cut;
        }
        return result;
    }

    // Says `notes`, in order. A track names many events' sessions: a text cut is said once.
    void say(const Notes& notes)
    {
        for (const Note& note : notes)
            if (note.error)
                m_diagnostics.error(note.where, note.message);
            else if (!note.cut || m_cutTexts.insert(*note.cut).second)
                m_diagnostics.warning(note.where, note.message);
    }

    // The text as it will be stored, what is to be said of it said at once.
    QString fit(const SourceLocation& where, const std::string& label, const QString& text, qsizetype width = 0,
                Controls controlsAre = Controls::Refused)
    {
        Notes notes;
        QString result = fitted(where, label, text, width, controlsAre, notes);
        say(notes);
        return result;
    }

private:
    Diagnostics& m_diagnostics;
    std::set<std::pair<std::string, QString>> m_cutTexts;
};

// A paper's texts fitted, and what is to be said of them: everything of a paper that needs no
// other paper, made on several threads at once.
struct PreparedPaper {
    using Notes = TextRules::Notes;
    struct Author {
        bool hasLetters = false;
        QString storedName;
        QString nameKey; // a person without the schedule's id is the first one of the same name
        std::string nameText, storedNameText;
        Notes notes;
    };
    std::string title, storedTitle;
    Notes titleNotes;
    std::vector<Author> authors;
    QString category, format;
    Notes categoryNotes, formatNotes;
    std::string abstract, abstractHtml;
    Notes abstractNotes;
    std::string keywords;
    Notes keywordsNotes;
};

PreparedPaper preparePaper(const DraftPaper& draftPaper, AbstractFormat abstractFormat)
{
    constexpr auto refused = TextRules::Controls::Refused;
    constexpr auto leftOut = TextRules::Controls::LeftOut;
    const SourceLocation& where = draftPaper.where;
    PreparedPaper paper;
    const QString title = TextRules::fitted(where, "título", draftPaper.title, kTitleWidth, refused, paper.titleNotes);
    paper.title = title.toStdString();
    paper.storedTitle = text::upperCase(title).toStdString();
    for (const DraftAuthor& draftAuthor : draftPaper.authors) {
        PreparedPaper::Author& author = paper.authors.emplace_back();
        author.hasLetters = std::any_of(draftAuthor.name.begin(), draftAuthor.name.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!author.hasLetters)
            continue;
        const QString name = TextRules::fitted(where, "autor", draftAuthor.name, kAuthorWidth, refused, author.notes);
        author.storedName = text::upperCase(name);
        author.nameKey = QStringLiteral("nome:") + author.storedName;
        author.nameText = name.toStdString();
        author.storedNameText = author.storedName.toStdString();
    }
    paper.category = TextRules::fitted(where, "categoria", draftPaper.category, kCategoryWidth, refused, paper.categoryNotes);
    paper.format = TextRules::fitted(where, "formato", draftPaper.format, kFormatWidth, refused, paper.formatNotes);
    const RenderedAbstract abstract
        = renderAbstract(TextRules::fitted(where, "resumo", draftPaper.abstract, 0, leftOut, paper.abstractNotes), abstractFormat);
    if (abstract.flattened)
        paper.abstractNotes.push_back({false, where,
                                       "resumo com marcação aninhada em mais de " + std::to_string(kDeepestMarkup)
                                           + " níveis: fica só o texto",
                                       {}});
    // Markup may write characters the text does not hold as they are (&#1;).
    paper.abstract = (abstractFormat == AbstractFormat::Text
                          ? abstract.text
                          : TextRules::fitted(where, "resumo", abstract.text, 0, leftOut, paper.abstractNotes))
                         .toStdString();
    paper.abstractHtml = abstract.html;
    paper.keywords = TextRules::fitted(where, "palavras-chave", draftPaper.keywords, 0, refused, paper.keywordsNotes).toStdString();
    return paper;
}

// Names in one text until the next would pass the column; then "et al." ends it.
QString authorsText(const QStringList& names, bool& cut)
{
    QString joined = names.join(kAuthorSeparator);
    cut = joined.size() > kAuthorsTextWidth;
    if (!cut)
        return joined;
    joined.clear();
    for (const QString& name : names) {
        const QString longer = joined.isEmpty() ? name : joined + kAuthorSeparator + name;
        if (longer.size() + 1 + kEtAl.size() > kAuthorsTextWidth)
            break;
        joined = longer;
    }
    return joined + QLatin1Char(' ') + kEtAl;
}

// One numbered row per distinct name, in order of first use.
template <typename Row>
int rowFor(std::vector<Row>& rows, std::map<QString, int>& ids, const QString& name)
{
    const auto [found, added] = ids.try_emplace(name, static_cast<int>(rows.size()) + 1);
    if (added)
        rows.push_back({found->second, name.toStdString()});
    return found->second;
}

// Builds the event from the draft, one part at a time.
class Assembler {
public:
    Assembler(const Draft& draft, AbstractFormat abstractFormat, Diagnostics& diagnostics)
        : m_draft(draft), m_diagnostics(diagnostics), m_text(diagnostics), m_abstractFormat(abstractFormat)
    {
        m_event.identity = draft.identity;
        if (m_abstractFormat == AbstractFormat::Auto && !draft.abstractsAreMarkup)
            m_abstractFormat = AbstractFormat::Text;
        if (m_abstractFormat == AbstractFormat::Auto) {
            std::vector<QString> abstracts;
            for (const DraftPaper& paper : draft.papers)
                abstracts.push_back(paper.abstract);
            m_abstractFormat = detectAbstractFormat(abstracts);
        }
    }

    Event run()
    {
        findIdsOfSeveralNames();
        std::vector<PreparedPaper> prepared(m_draft.papers.size());
        inParts(prepared.size(), 5000, [this, &prepared](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                prepared[i] = preparePaper(m_draft.papers[i], m_abstractFormat);
        });
        for (std::size_t i = 0; i < prepared.size(); ++i)
            addPaper(m_draft.papers[i], std::move(prepared[i]));
        for (const DraftRoom& room : m_draft.rooms)
            m_event.rooms.push_back({room.code, m_text.fit(room.where, "sala", room.description, kRoomWidth).toStdString()});
        std::vector<const DraftSession*> inProgrammeOrder;
        for (const DraftSession& session : m_draft.sessions)
            inProgrammeOrder.push_back(&session);
        std::stable_sort(inProgrammeOrder.begin(), inProgrammeOrder.end(), [](const DraftSession* x, const DraftSession* y) {
            return std::tie(x->date, x->start) < std::tie(y->date, y->start);
        });
        for (const DraftSession* session : inProgrammeOrder)
            addSession(*session);
        warnOfWhatNoVisitorSees();
        leaveOutWhatIsNotShown();

        EventIdentity& identity = m_event.identity;
        if (identity.firstDay.empty() && !m_event.sessions.empty())
            identity.firstDay = m_event.sessions.front().date;
        if (identity.lastDay.empty() && !m_event.sessions.empty())
            identity.lastDay = m_event.sessions.back().date;
        return std::move(m_event);
    }

private:
    void addPaper(const DraftPaper& draftPaper, PreparedPaper prepared)
    {
        const auto [earlier, added] = m_papersById.try_emplace(draftPaper.id, &draftPaper);
        if (!added) {
            m_diagnostics.error(draftPaper.where, "o trabalho " + std::to_string(draftPaper.id)
                                + " já aparece na linha " + std::to_string(earlier->second->where.line));
            return;
        }
        Paper paper;
        paper.id = draftPaper.id;
        paper.where = draftPaper.where;
        m_text.say(prepared.titleNotes);
        paper.title = std::move(prepared.title);
        paper.storedTitle = std::move(prepared.storedTitle);
        paper.shown = draftPaper.shown;
        addAuthors(draftPaper.authors, prepared.authors, paper);
        m_text.say(prepared.categoryNotes);
        paper.categoryId = rowFor(m_event.categories, m_categoryIds, prepared.category);
        m_text.say(prepared.formatNotes);
        paper.formatId = rowFor(m_event.formats, m_formatIds, prepared.format);
        m_text.say(prepared.abstractNotes);
        paper.abstract = std::move(prepared.abstract);
        paper.abstractHtml = std::move(prepared.abstractHtml);
        m_text.say(prepared.keywordsNotes);
        paper.keywords = std::move(prepared.keywords);
        m_event.papers.push_back(std::move(paper));
    }

    // Merged schedules give people of other sources a placeholder id ("0" for hundreds of names):
    // an id that carries names apart by more than accents and case identifies no one, so those
    // people are told by name.
    void findIdsOfSeveralNames()
    {
        std::map<QString, std::pair<SourceLocation, std::set<std::vector<std::string>>>> namesById; // where a second name appears first
        for (const DraftPaper& paper : m_draft.papers)
            for (const DraftAuthor& author : paper.authors) {
                if (author.personId.isEmpty())
                    continue;
                auto& [where, names] = namesById[author.personId];
                if (names.insert(text::foldedWords(author.name.toStdString())).second && names.size() == 2)
                    where = paper.where;
            }
        for (const auto& [id, found] : namesById) {
            const auto& [where, names] = found;
            if (names.size() < 2)
                continue;
            m_idsOfSeveralNames.insert(id);
            m_diagnostics.warning(where, "o id de pessoa " + quoted(id) + " tem " + std::to_string(names.size())
                                  + " nomes diferentes: esses autores são reconhecidos pelo nome");
        }
    }

    void addAuthors(const std::vector<DraftAuthor>& authors, const std::vector<PreparedPaper::Author>& prepared, Paper& paper)
    {
        QStringList storedNames;
        std::unordered_set<int> listed; // a paper may have a great many authors
        for (std::size_t i = 0; i < authors.size(); ++i) {
            const DraftAuthor& draftAuthor = authors[i];
            if (!prepared[i].hasLetters) {
                m_diagnostics.warning(paper.where, "o autor " + quoted(draftAuthor.name) + " do trabalho "
                                      + std::to_string(paper.id) + " não tem letras: fica de fora");
                continue;
            }
            m_text.say(prepared[i].notes);
            const QString& storedName = prepared[i].storedName;
            const QString& nameKey = prepared[i].nameKey;
            const bool byName = draftAuthor.personId.isEmpty() || m_idsOfSeveralNames.count(draftAuthor.personId) != 0;
            const QString key = byName ? nameKey : QStringLiteral("id:") + draftAuthor.personId;
            const auto [author, isNew] = m_authorIds.try_emplace(key, static_cast<int>(m_event.authors.size()) + 1);
            if (isNew) {
                m_event.authors.push_back({author->second, prepared[i].nameText, prepared[i].storedNameText});
                if (key != nameKey)
                    m_authorIds.try_emplace(nameKey, author->second);
            }
            if (!listed.insert(author->second).second) {
                m_diagnostics.warning(paper.where, "o autor \"" + prepared[i].nameText + "\" aparece duas vezes no trabalho "
                                      + std::to_string(paper.id) + ": fica uma vez");
                continue;
            }
            paper.authorIds.push_back(author->second);
            storedNames.append(storedName);
        }
        if (paper.authorIds.empty() && paper.shown)
            m_diagnostics.warning(paper.where, "o trabalho " + std::to_string(paper.id) + " não tem autores");
        bool cut = false;
        paper.authorsText = authorsText(storedNames, cut).toStdString();
        if (cut)
            m_diagnostics.warning(paper.where, "os autores do trabalho " + std::to_string(paper.id) + " passam de "
                                  + std::to_string(kAuthorsTextWidth) + " caracteres: a lista termina em \"et al.\"");
    }

    void addSession(const DraftSession& draftSession)
    {
        Session session;
        session.id = static_cast<int>(m_event.sessions.size()) + 1;
        session.where = draftSession.where;
        session.name = m_text.fit(session.where, m_draft.sessionNameLabel, draftSession.name, kSessionNameWidth).toStdString();
        session.day = dayText(draftSession.date);
        session.date = isoDate(draftSession.date);
        session.start = clockText(draftSession.start);
        session.end = clockText(draftSession.end);
        session.roomCode = draftSession.roomCode;
        std::unordered_set<int> presented;
        for (const DraftPlacement& placement : draftSession.papers) {
            const std::string paper = "trabalho " + std::to_string(placement.paperId);
            if (m_papersById.count(placement.paperId) == 0) {
                // Of papers that could not be read, nothing more is said than their file's own error.
                if (m_draft.papersRead)
                    m_diagnostics.error(placement.where, paper + " não existe em " + m_draft.papersFile);
                continue;
            }
            if (!presented.insert(placement.paperId).second) {
                m_diagnostics.error(placement.where, "o " + paper + " aparece duas vezes nesta sessão");
                continue;
            }
            Placement placed{placement.paperId, static_cast<int>(session.papers.size()) + 1, {}, {}, {}};
            if (placement.start >= 0) {
                placed.day = dayText(placement.date);
                placed.start = clockText(placement.start);
                placed.end = clockText(placement.end);
            }
            session.papers.push_back(std::move(placed));
            m_scheduled.insert(placement.paperId);
        }
        if (session.papers.empty() && m_draft.papersRead)
            m_diagnostics.warning(session.where, "a sessão " + quoted(draftSession.name) + " não tem trabalhos");
        m_event.sessions.push_back(std::move(session));
    }

    // Shown papers that no session presents, and categories the search offers with nothing shown.
    void warnOfWhatNoVisitorSees()
    {
        std::set<int> categoriesShown;
        for (const Paper& paper : m_event.papers) {
            if (!paper.shown)
                continue;
            categoriesShown.insert(paper.categoryId);
            if (m_scheduled.count(paper.id) == 0 && m_draft.programmed.count(paper.id) == 0)
                m_diagnostics.warning(paper.where, "o trabalho " + std::to_string(paper.id) + " não está em nenhuma sessão");
        }
        for (const Category& category : m_event.categories)
            if (categoriesShown.count(category.id) == 0) {
                const auto first = std::find_if(m_event.papers.begin(), m_event.papers.end(),
                                                [&category](const Paper& p) { return p.categoryId == category.id; });
                m_diagnostics.warning(first->where, "a categoria " + quoted(QString::fromStdString(category.name))
                                      + " não tem nenhum trabalho exibido: fica fora dos anais");
            }
    }

    // A paper not shown leaves nothing in the folder: no row, no page, no word, no author or
    // category that only it has. Ids stay as numbered; the positions in a session close up.
    void leaveOutWhatIsNotShown()
    {
        std::erase_if(m_event.papers, [](const Paper& paper) { return !paper.shown; });
        std::set<int> papers, authors, categories, formats;
        for (const Paper& paper : m_event.papers) {
            papers.insert(paper.id);
            authors.insert(paper.authorIds.begin(), paper.authorIds.end());
            categories.insert(paper.categoryId);
            formats.insert(paper.formatId);
        }
        for (Session& session : m_event.sessions) {
            std::erase_if(session.papers, [&papers](const Placement& p) { return papers.count(p.paperId) == 0; });
            int position = 0;
            for (Placement& placement : session.papers)
                placement.position = ++position;
        }
        std::erase_if(m_event.authors, [&authors](const Author& a) { return authors.count(a.id) == 0; });
        std::erase_if(m_event.categories, [&categories](const Category& c) { return categories.count(c.id) == 0; });
        std::erase_if(m_event.formats, [&formats](const Format& f) { return formats.count(f.id) == 0; });
    }

    const Draft& m_draft;
    Diagnostics& m_diagnostics;
    TextRules m_text;
    AbstractFormat m_abstractFormat;
    Event m_event;
    std::map<QString, int> m_categoryIds, m_formatIds;
    std::unordered_map<QString, int> m_authorIds;
    std::unordered_set<QString> m_idsOfSeveralNames;
    std::map<int, const DraftPaper*> m_papersById;
    std::set<int> m_scheduled;
};

} // namespace

Event assembleEvent(const Draft& draft, AbstractFormat abstractFormat, Diagnostics& diagnostics)
{
    return Assembler(draft, abstractFormat, diagnostics).run();
}

} // namespace builder
