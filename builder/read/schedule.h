#pragma once
// The conference-system schedule (frab format, XML or JSON) as both readers find it, and how
// its events become papers and sessions.

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/read/identity.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace builder {

struct ScheduleEvent {
    SourceLocation where;
    QString id;
    QString title, subtitle, type, track, abstract, description;
    QString date;               // the full start, "2014-12-28T00:15:00+01:00", or empty
    QString start;              // HH:MM, on the day's date unless `date` says otherwise
    QString duration, end;      // either: `end` as HH:MM or a full moment
    std::vector<DraftAuthor> persons;
};

struct ScheduleRoom {
    SourceLocation where;
    QString name;
    std::vector<ScheduleEvent> events;
};

struct ScheduleDay {
    SourceLocation where;
    QString date;
    QString start; // when the conference day begins, "2014-12-27T10:00:00+01:00", or empty
    std::vector<ScheduleRoom> rooms;
};

struct Schedule {
    SourceLocation conference;
    std::vector<IdentityEntry> identity; // under evento.conf's key names
    std::vector<ScheduleDay> days;
};

// nullopt when the file is not a schedule of this shape (each reader says why).
std::optional<Schedule> readScheduleXml(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics);
std::optional<Schedule> readScheduleJson(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics);

// Every event is a paper, shown, titled with its subtitle after its title, on the calendar day and at the time of its own `date` (else
// of its day's date and its start, the next calendar day when it starts before its conference
// day does). The format has no sessions: consecutive events of one room on one conference day
// with the same track, each starting at most `gapMinutes` after the previous one ends, form one
// session named after the track, which may run past midnight. An event without a track goes
// under its type, else "Geral". Rooms are numbered in order of first appearance.
Draft draftFromSchedule(const Schedule& schedule, int gapMinutes, const std::string& file, Diagnostics& diagnostics);

// A conference date written as a date or a date and time ("2024-08-20T09:00:00+02:00").
QString conferenceDate(const QString& text);

} // namespace builder
