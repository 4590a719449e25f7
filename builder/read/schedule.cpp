#include "builder/read/schedule.h"

#include "builder/read/values.h"

#include <algorithm>
#include <functional>
#include <map>

namespace builder {
namespace {

constexpr int kDayMinutes = 24 * 60;
constexpr int kLongestDurationHours = 99;

QDate dateOf(qint64 moment)
{
    return QDate::fromJulianDay(moment / kDayMinutes);
}

int clockOf(qint64 moment)
{
    return static_cast<int>(moment % kDayMinutes);
}

struct TimedEvent {
    SourceLocation where;
    int paperId = 0;
    QString track;
    qint64 start = 0, end = 0;
};

// The conference day an event belongs to: its date, and the clock time it begins at (an event
// that starts earlier is the next calendar day's, after midnight).
struct ConferenceDay {
    std::optional<QDate> date;
    int begins = 0;
};

QString abstractOf(const ScheduleEvent& event)
{
    const QString abstract = paragraphs(event.abstract);
    const QString description = paragraphs(event.description);
    if (abstract.isEmpty() || description.isEmpty() || abstract == description)
        return abstract.isEmpty() ? description : abstract;
    return abstract + QStringLiteral("\n\n") + description;
}

// "Title: Subtitle"; a title that already ends in a colon or a dash is followed by the subtitle alone.
QString titleOf(const ScheduleEvent& event)
{
    const QString title = event.title.simplified();
    const QString subtitle = event.subtitle.simplified();
    if (title.isEmpty() || subtitle.isEmpty())
        return title;
    static const QString joined = QStringLiteral(":-\u2013\u2014");
    return title + (joined.contains(title.back()) ? QStringLiteral(" ") : QStringLiteral(": ")) + subtitle;
}

std::string quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

// Reads when one event starts and ends, each fault reported through `fail`.
class EventTimes {
public:
    EventTimes(const ScheduleEvent& event, const ConferenceDay& day, const std::function<void(const std::string&)>& fail)
        : m_event(event), m_fail(fail)
    {
        if (const auto start = readStart(day))
            if (const auto end = readEnd(*start))
                m_times = {*start, *end};
    }

    // Start and end, when both are readable.
    std::optional<std::pair<qint64, qint64>> times() const { return m_times; }

private:
    std::optional<qint64> readStart(const ConferenceDay& day)
    {
        const QString date = m_event.date.trimmed();
        if (!date.isEmpty()) {
            if (const auto moment = parseDateTime(date)) {
                // `start` is the clock the conference shows. Some systems write `date` in UTC
                // beside it (01:30+00:00 for a talk at 07:00 in India): the nearest moment on
                // that clock is the talk's.
                if (const auto clock = parseClock(m_event.start.trimmed())) {
                    m_shift = ((*clock - moment->minutes) % kDayMinutes + kDayMinutes) % kDayMinutes;
                    if (m_shift > kDayMinutes / 2)
                        m_shift -= kDayMinutes;
                }
                return momentOf(moment->date, moment->minutes) + m_shift;
            }
            m_fail("date: " + quoted(date) + " não é uma data e hora (AAAA-MM-DDTHH:MM)");
            return std::nullopt;
        }
        const QString start = m_event.start.trimmed();
        const auto clock = parseClock(start);
        if (!clock) {
            m_fail(start.isEmpty() ? std::string("falta o valor de \"start\"")
                                   : "start: horário " + quoted(start) + clockComplaint(start));
            return std::nullopt;
        }
        if (!day.date)
            return std::nullopt; // reported with the day
        return momentOf(*day.date, *clock) + (*clock < day.begins ? kDayMinutes : 0);
    }

    std::optional<qint64> readEnd(qint64 start)
    {
        const QString duration = m_event.duration.trimmed();
        const QString end = m_event.end.trimmed();
        if (!duration.isEmpty() || end.isEmpty()) {
            if (const auto minutes = parseClock(duration, kLongestDurationHours))
                return start + *minutes;
            m_fail(duration.isEmpty() ? std::string("falta a duração (\"duration\" ou \"end\")")
                                      : "duration: duração " + quoted(duration) + clockComplaint(duration, kLongestDurationHours));
            return std::nullopt;
        }
        if (const auto moment = parseDateTime(end)) {
            const qint64 at = momentOf(moment->date, moment->minutes) + m_shift;
            if (at >= start)
                return at;
            m_fail("end: o evento termina (" + end.toStdString() + ") antes de começar");
            return std::nullopt;
        }
        if (const auto clock = parseClock(end)) {
            // A clock time earlier than the start is the next day's.
            qint64 at = momentOf(dateOf(start), *clock);
            return at < start ? at + kDayMinutes : at;
        }
        m_fail("end: horário " + quoted(end) + clockComplaint(end));
        return std::nullopt;
    }

    const ScheduleEvent& m_event;
    const std::function<void(const std::string&)>& m_fail;
    int m_shift = 0; // minutes from the clock `date` is written in to the conference's
    std::optional<std::pair<qint64, qint64>> m_times;
};

// The papers' numbers as the schedule gives them. Merged schedules (a congress's talks with its
// self-organised sessions) repeat them: the same number and title at another time is one talk
// held again, placed in each of its slots; the same number on another title is another source's
// event, which takes a number no event has.
class Numbers {
public:
    explicit Numbers(const Schedule& schedule)
    {
        for (const ScheduleDay& day : schedule.days)
            for (const ScheduleRoom& room : day.rooms)
                for (const ScheduleEvent& event : room.events)
                    if (const auto id = positiveInteger(event.id.trimmed()))
                        m_next = std::max(m_next, *id + 1);
    }

    struct Taken {
        int number = 0;
        bool again = false; // the talk of that number, held again
    };

    // The number of `event`, when its own is one an earlier event has.
    std::optional<Taken> taken(const ScheduleEvent& event, Diagnostics& diagnostics)
    {
        const auto id = positiveInteger(event.id.trimmed());
        if (!id)
            return std::nullopt;
        const auto [earlier, added] = m_first.try_emplace(*id, &event);
        if (added)
            return std::nullopt;
        const ScheduleEvent& first = *earlier->second;
        if (titleOf(first) == titleOf(event)) {
            // The same slot twice is a duplicate, which the assembly refuses.
            if (first.date.trimmed() == event.date.trimmed() && first.start.trimmed() == event.start.trimmed())
                return std::nullopt;
            return Taken{*id, true};
        }
        const int number = m_next++;
        m_first.emplace(number, &event);
        diagnostics.warning(event.where, "o evento " + std::to_string(*id) + " tem o número do evento da linha "
                                             + std::to_string(first.where.line) + ", de outro título: fica com o número "
                                             + std::to_string(number));
        return Taken{number, false};
    }

private:
    std::map<int, const ScheduleEvent*> m_first;
    int m_next = 1;
};

// The slot of a talk held again, whose paper is already in the draft.
std::optional<TimedEvent> placeAgain(const ScheduleEvent& event, int number, const ConferenceDay& day, const Draft& draft,
                                     Diagnostics& diagnostics)
{
    bool ok = true;
    const std::function<void(const std::string&)> fail = [&](const std::string& message) {
        diagnostics.error(event.where, message);
        ok = false;
    };
    const EventTimes times(event, day, fail);
    const auto paper = std::find_if(draft.papers.begin(), draft.papers.end(), [number](const DraftPaper& p) { return p.id == number; });
    if (!ok || !times.times() || paper == draft.papers.end())
        return std::nullopt;
    return TimedEvent{event.where, number, paper->category, times.times()->first, times.times()->second};
}

// Adds the paper of one event, under `number` where its own is taken; returns its time when the
// event has a readable one.
std::optional<TimedEvent> addPaper(const ScheduleEvent& event, int number, const ConferenceDay& day, Draft& draft,
                                   Diagnostics& diagnostics)
{
    bool ok = true;
    const std::function<void(const std::string&)> fail = [&](const std::string& message) {
        diagnostics.error(event.where, message);
        ok = false;
    };
    const auto required = [&](const QString& value, const char* element) {
        const QString simple = value.simplified();
        if (simple.isEmpty())
            fail(std::string("falta o valor de \"") + element + "\"");
        return simple;
    };
    DraftPaper paper;
    paper.where = event.where;
    if (number > 0)
        paper.id = number;
    else if (const auto id = positiveInteger(event.id.trimmed()))
        paper.id = *id;
    else if (event.id.trimmed().isEmpty())
        fail("falta o valor de \"id\"");
    else
        fail("id \"" + event.id.toStdString() + "\" não é um número inteiro positivo");
    paper.title = required(titleOf(event), "title");
    paper.format = event.type.simplified();
    paper.category = event.track.simplified();
    if (paper.category.isEmpty()) {
        // The format allows an empty track; the event's type is the nearest grouping it has.
        paper.category = paper.format.isEmpty() ? QStringLiteral("Geral") : paper.format;
        diagnostics.warning(event.where, "o evento " + event.id.trimmed().toStdString() + " não tem trilha: fica em "
                                             + quoted(paper.category));
    }
    if (paper.format.isEmpty()) {
        // Real exports leave the type of breaks and meals empty; Indico's are read the same way.
        paper.format = kUnnamedFormat;
        diagnostics.warning(event.where, "o evento " + event.id.trimmed().toStdString() + " não tem tipo (\"type\"): o formato fica "
                                             + quoted(paper.format));
    }
    paper.authors = event.persons;
    paper.abstract = abstractOf(event);

    const EventTimes times(event, day, fail);
    if (paper.id > 0)
        draft.papers.push_back(std::move(paper));
    if (!ok || !times.times())
        return std::nullopt;
    return TimedEvent{event.where, draft.papers.back().id, draft.papers.back().category, times.times()->first,
                      times.times()->second};
}

} // namespace

QString conferenceDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype time = trimmed.indexOf(QLatin1Char('T'));
    return time < 0 ? trimmed : trimmed.left(time);
}

Draft draftFromSchedule(const Schedule& schedule, int gapMinutes, const std::string& file, Diagnostics& diagnostics)
{
    Draft draft;
    draft.papersFile = file;
    draft.sessionNameLabel = "trilha (o nome da sessão)";
    draft.abstractsAreMarkup = true;
    draft.identity = identityFrom(schedule.identity, schedule.conference, diagnostics);
    std::map<QString, int> roomCodes;
    Numbers numbers(schedule);
    for (const ScheduleDay& day : schedule.days) {
        ConferenceDay conferenceDay{parseDate(day.date.trimmed()), 0};
        if (!conferenceDay.date)
            diagnostics.error(day.where, "data do dia ilegível \"" + day.date.toStdString() + "\" (escreva AAAA-MM-DD)");
        else if (const auto begins = parseDateTime(day.start.trimmed()); begins && begins->date == *conferenceDay.date)
            conferenceDay.begins = begins->minutes;
        for (const ScheduleRoom& room : day.rooms) {
            const QString name = room.name.simplified();
            if (name.isEmpty())
                diagnostics.error(room.where, "a sala não tem nome");
            const auto [code, added] = roomCodes.emplace(name, static_cast<int>(roomCodes.size()) + 1);
            if (added)
                draft.rooms.push_back({room.where, code->second, name});

            std::vector<TimedEvent> timed;
            for (const ScheduleEvent& event : room.events) {
                const auto taken = numbers.taken(event, diagnostics);
                auto readable = taken && taken->again
                                    ? placeAgain(event, taken->number, conferenceDay, draft, diagnostics)
                                    : addPaper(event, taken ? taken->number : 0, conferenceDay, draft, diagnostics);
                if (readable)
                    timed.push_back(std::move(*readable));
            }
            std::stable_sort(timed.begin(), timed.end(), [](const TimedEvent& a, const TimedEvent& b) {
                return a.start < b.start;
            });
            DraftSession* session = nullptr;
            qint64 sessionStart = 0;
            for (const TimedEvent& event : timed) {
                draft.programmed.insert(event.paperId);
                const auto inSession = [&session, &event] {
                    return std::any_of(session->papers.begin(), session->papers.end(),
                                       [&event](const DraftPlacement& p) { return p.paperId == event.paperId; });
                };
                // A talk held again in the same block starts a session of its own.
                if (!session || session->name != event.track
                    || event.start > sessionStart + (session->end - session->start) + gapMinutes || inSession()) {
                    draft.sessions.push_back({event.where, event.track, dateOf(event.start), clockOf(event.start),
                                              clockOf(event.start), code->second, {}});
                    session = &draft.sessions.back();
                    sessionStart = event.start;
                }
                session->end = std::max<int>(session->end, session->start + static_cast<int>(event.end - sessionStart));
                const int own = clockOf(event.start);
                session->papers.push_back({event.where, event.paperId, dateOf(event.start), own,
                                           own + static_cast<int>(event.end - event.start)});
            }
        }
    }
    if (draft.papers.empty() && !diagnostics.hasErrors())
        diagnostics.error({file, 1}, "a programação não tem nenhum evento");
    return draft;
}

} // namespace builder
