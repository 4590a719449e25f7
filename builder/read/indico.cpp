#include "builder/read/indico.h"

#include "builder/read/identity.h"
#include "builder/read/json.h"
#include "builder/read/values.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <set>

namespace builder {
namespace {

using Kind = JsonValue::Kind;

constexpr int kDayMinutes = 24 * 60;

struct Timed {
    SourceLocation where;
    int paperId = 0;
    QString session;
    QString room;
    QDate date;
    int start = 0, end = 0; // minutes from the start of `date`; the end may pass midnight
};

class IndicoReader {
public:
    IndicoReader(const std::string& file, Diagnostics& diagnostics) : m_file(file), m_diagnostics(diagnostics) {}

    std::optional<Draft> read(const JsonValue& root, int gapMinutes)
    {
        const JsonValue* results = root.member(QStringLiteral("results"));
        const JsonValue* event = results && results->kind == Kind::Array && !results->items.empty() ? &results->items.front()
                                                                                                      : nullptr;
        if (!event || event->kind != Kind::Object || !event->member(QStringLiteral("contributions"))) {
            m_diagnostics.error({m_file, root.line}, "não é uma exportação do Indico com as contribuições: falta "
                                                     "{\"results\": [{\"contributions\": [...]}]} (exporte com "
                                                     "?detail=contributions)");
            return std::nullopt;
        }
        m_zone = QTimeZone(text(event->member(QStringLiteral("timezone"))).toUtf8());

        Draft draft;
        draft.papersFile = m_file;
        draft.sessionNameLabel = "sessão";
        std::vector<IdentityEntry> identity{{where(*event), "nome", text(event->member(QStringLiteral("title")))}};
        const auto dateOf = [this](const JsonValue* date) {
            const auto local = moment(date);
            return local ? local->date().toString(Qt::ISODate) : QString();
        };
        identity.push_back({where(*event), "inicio", dateOf(event->member(QStringLiteral("startDate")))});
        identity.push_back({where(*event), "fim", dateOf(event->member(QStringLiteral("endDate")))});
        if (const QString place = text(event->member(QStringLiteral("location"))); !place.isEmpty())
            identity.push_back({where(*event), "local", place});
        std::erase_if(identity, [](const IdentityEntry& entry) { return entry.value.isEmpty() && entry.key != "nome"; });
        draft.identity = identityFrom(identity, where(*event), m_diagnostics);

        std::vector<Timed> timed;
        for (const JsonValue& contribution : event->member(QStringLiteral("contributions"))->items)
            if (auto placed = addPaper(contribution, draft))
                timed.push_back(std::move(*placed));
        makeSessions(timed, gapMinutes, draft);
        if (draft.papers.empty() && !m_diagnostics.hasErrors())
            m_diagnostics.error({m_file, event->line}, "a exportação não tem nenhuma contribuição");
        return draft;
    }

private:
    SourceLocation where(const JsonValue& value) const { return {m_file, value.line}; }

    static QString text(const JsonValue* value)
    {
        if (!value || value->kind == Kind::Array || value->kind == Kind::Object || value->kind == Kind::Null)
            return {};
        return value->text.simplified();
    }

    // {"date": "2024-05-01", "time": "09:00:00", "tz": "Europe/Zurich"} in the event's zone.
    std::optional<QDateTime> moment(const JsonValue* value) const
    {
        if (!value || value->kind != Kind::Object)
            return std::nullopt;
        const QDate date = QDate::fromString(text(value->member(QStringLiteral("date"))), Qt::ISODate);
        const QTime time = QTime::fromString(text(value->member(QStringLiteral("time"))).left(5), QStringLiteral("HH:mm"));
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        const QTimeZone given(text(value->member(QStringLiteral("tz"))).toUtf8());
        const QDateTime at(date, time, given.isValid() ? given : m_zone);
        return m_zone.isValid() ? at.toTimeZone(m_zone) : at;
    }

    // Speakers first, then the primary and the other authors, each person once.
    std::vector<DraftAuthor> personsOf(const JsonValue& contribution) const
    {
        std::vector<DraftAuthor> persons;
        std::set<QString> seen;
        for (const char* list : {"speakers", "primaryauthors", "coauthors"}) {
            const JsonValue* people = contribution.member(QString::fromLatin1(list));
            if (!people || people->kind != Kind::Array)
                continue;
            for (const JsonValue& person : people->items) {
                const QString name = text(person.member(QStringLiteral("fullName")));
                const QString id = text(person.member(QStringLiteral("person_id"))).isEmpty()
                                       ? text(person.member(QStringLiteral("id")))
                                       : text(person.member(QStringLiteral("person_id")));
                if (name.isEmpty() || !seen.insert(id.isEmpty() ? name : id).second)
                    continue;
                persons.push_back({id, name});
            }
        }
        return persons;
    }

    std::optional<Timed> addPaper(const JsonValue& contribution, Draft& draft)
    {
        DraftPaper paper;
        paper.where = where(contribution);
        const QString id = text(contribution.member(QStringLiteral("friendly_id"))).isEmpty()
                               ? text(contribution.member(QStringLiteral("id")))
                               : text(contribution.member(QStringLiteral("friendly_id")));
        if (const auto number = positiveInteger(id))
            paper.id = *number;
        else {
            m_diagnostics.error(paper.where, "id \"" + id.toStdString() + "\" não é um número inteiro positivo");
            return std::nullopt;
        }
        paper.title = text(contribution.member(QStringLiteral("title")));
        if (paper.title.isEmpty())
            m_diagnostics.error(paper.where, "falta o valor de \"title\"");
        paper.authors = personsOf(contribution);
        const QString track = text(contribution.member(QStringLiteral("track")));
        const QString type = text(contribution.member(QStringLiteral("type")));
        paper.category = !track.isEmpty() ? track : !type.isEmpty() ? type : QStringLiteral("Geral");
        paper.format = type.isEmpty() ? QStringLiteral("Apresentação") : type;
        if (const JsonValue* description = contribution.member(QStringLiteral("description")))
            paper.abstract = paragraphs(description->kind == Kind::String ? description->text : QString());
        QStringList keywords;
        if (const JsonValue* list = contribution.member(QStringLiteral("keywords")); list && list->kind == Kind::Array)
            for (const JsonValue& keyword : list->items)
                if (const QString word = text(&keyword); !word.isEmpty())
                    keywords << word;
        paper.keywords = keywords.join(QStringLiteral("; "));

        std::optional<Timed> placed;
        const auto start = moment(contribution.member(QStringLiteral("startDate")));
        const auto end = moment(contribution.member(QStringLiteral("endDate")));
        if (start && end && *end >= *start) {
            const QString session = text(contribution.member(QStringLiteral("session")));
            QString room = text(contribution.member(QStringLiteral("room")));
            if (room.isEmpty())
                room = text(contribution.member(QStringLiteral("location")));
            const int startMinutes = start->time().hour() * 60 + start->time().minute();
            const qint64 days = start->date().daysTo(end->date());
            placed = Timed{paper.where, paper.id, session.isEmpty() ? paper.category : session,
                           room.isEmpty() ? QStringLiteral("A definir") : room, start->date(), startMinutes,
                           static_cast<int>(days * kDayMinutes) + end->time().hour() * 60 + end->time().minute()};
        }
        draft.papers.push_back(std::move(paper));
        return placed;
    }

    // One session for the contributions of one session title in one room on one day, split
    // where a pause longer than `gapMinutes` parts two of its blocks; rooms numbered in order of
    // first appearance.
    void makeSessions(std::vector<Timed> timed, int gapMinutes, Draft& draft)
    {
        std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
            return std::tie(a.date, a.start) < std::tie(b.date, b.start);
        });
        std::map<QString, int> rooms;
        std::map<std::tuple<QString, QString, QDate>, std::size_t> open; // the latest session of each
        for (const Timed& t : timed) {
            const auto [code, added] = rooms.emplace(t.room, static_cast<int>(rooms.size()) + 1);
            if (added)
                draft.rooms.push_back({t.where, code->second, t.room});
            const auto key = std::make_tuple(t.session, t.room, t.date);
            const auto latest = open.find(key);
            if (latest == open.end() || t.start > draft.sessions[latest->second].end + gapMinutes) {
                open[key] = draft.sessions.size();
                draft.sessions.push_back({t.where, t.session, t.date, t.start, t.end, code->second, {}});
            }
            DraftSession& session = draft.sessions[open[key]];
            session.end = std::max(session.end, t.end);
            session.papers.push_back({t.where, t.paperId, t.date, t.start, t.end});
        }
    }

    std::string m_file;
    Diagnostics& m_diagnostics;
    QTimeZone m_zone;
};

} // namespace

bool isIndicoExport(const QByteArray& bytes)
{
    return bytes.contains("\"HTTPAPIResult\"") || bytes.contains("\"conferenceMetadataWithContribs\"");
}

std::optional<Draft> readIndico(const QByteArray& bytes, int gapMinutes, const std::string& file,
                                Diagnostics& diagnostics)
{
    const auto root = parseJson(bytes, file, diagnostics);
    if (!root)
        return std::nullopt;
    return IndicoReader(file, diagnostics).read(*root, gapMinutes);
}

} // namespace builder
