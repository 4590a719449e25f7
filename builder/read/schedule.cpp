#include "builder/read/schedule.h"

#include "builder/read/values.h"

#include <algorithm>
#include <map>

namespace builder {
namespace {

constexpr int kDayMinutes = 24 * 60;
constexpr int kLongestDurationHours = 99;

struct TimedEvent {
    SourceLocation where;
    int paperId = 0;
    QString track;
    int start = 0, end = 0;
};

QString abstractOf(const ScheduleEvent& event)
{
    const QString abstract = paragraphs(event.abstract);
    const QString description = paragraphs(event.description);
    if (abstract.isEmpty() || description.isEmpty() || abstract == description)
        return abstract.isEmpty() ? description : abstract;
    return abstract + QStringLiteral("\n\n") + description;
}

// Adds the paper of one event; returns its time when the event has a readable one.
std::optional<TimedEvent> addPaper(const ScheduleEvent& event, Draft& draft, Diagnostics& diagnostics)
{
    bool ok = true;
    const auto fail = [&](const std::string& message) {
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
    if (const auto id = positiveInteger(event.id.trimmed()))
        paper.id = *id;
    else if (event.id.trimmed().isEmpty())
        fail("falta o valor de \"id\"");
    else
        fail("id \"" + event.id.toStdString() + "\" não é um número inteiro positivo");
    paper.title = required(event.title, "title");
    paper.category = required(event.track, "track");
    paper.format = required(event.type, "type");
    paper.authors = event.persons;
    paper.abstract = abstractOf(event);

    TimedEvent timed{event.where, paper.id, paper.category, 0, 0};
    const auto start = parseClock(event.start.trimmed());
    if (!start)
        fail("start: horário \"" + event.start.toStdString() + "\" não está no formato HH:MM");
    const auto duration = parseClock(event.duration.trimmed(), kLongestDurationHours);
    if (!duration)
        fail("duration: duração \"" + event.duration.toStdString() + "\" não está no formato HH:MM");
    if (start && duration) {
        timed.start = *start;
        timed.end = *start + *duration;
        if (timed.end >= kDayMinutes)
            fail("o evento termina depois da meia-noite (início " + clockText(*start) + ", duração "
                 + event.duration.trimmed().toStdString() + ")");
    }
    if (paper.id > 0)
        draft.papers.push_back(std::move(paper));
    if (!ok)
        return std::nullopt;
    return timed;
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
    draft.identity = identityFrom(schedule.identity, schedule.conference, diagnostics);
    std::map<QString, int> roomCodes;
    for (const ScheduleDay& day : schedule.days) {
        const auto date = parseDate(day.date.trimmed());
        if (!date)
            diagnostics.error(day.where, "data do dia ilegível \"" + day.date.toStdString() + "\" (escreva AAAA-MM-DD)");
        for (const ScheduleRoom& room : day.rooms) {
            const QString name = room.name.simplified();
            if (name.isEmpty())
                diagnostics.error(room.where, "a sala não tem nome");
            const auto [code, added] = roomCodes.emplace(name, static_cast<int>(roomCodes.size()) + 1);
            if (added)
                draft.rooms.push_back({room.where, code->second, name});

            std::vector<TimedEvent> timed;
            for (const ScheduleEvent& event : room.events)
                if (auto readable = addPaper(event, draft, diagnostics))
                    timed.push_back(std::move(*readable));
            if (!date)
                continue;
            std::stable_sort(timed.begin(), timed.end(), [](const TimedEvent& a, const TimedEvent& b) {
                return a.start < b.start;
            });
            DraftSession* session = nullptr;
            for (const TimedEvent& event : timed) {
                if (!session || session->name != event.track || event.start > session->end + gapMinutes) {
                    draft.sessions.push_back({event.where, event.track, *date, event.start, event.end, code->second, {}});
                    session = &draft.sessions.back();
                }
                session->end = std::max(session->end, event.end);
                session->papers.push_back({event.where, event.paperId});
            }
        }
    }
    if (draft.papers.empty() && !diagnostics.hasErrors())
        diagnostics.error({file, 1}, "a programação não tem nenhum evento");
    return draft;
}

} // namespace builder
