/*
 * Turns the bytes of a frab-style JSON schedule into a Schedule, or into nullopt with the reasons
 * in the diagnostics. The parsed tree is walked once: the conference's own data becomes identity
 * entries, and the days are then read in one of two layouts, either with rooms nested in each day
 * or with the events in one list beside the conference. Values are mostly carried over as text. A
 * wrong shape is reported and remembered in a shared flag while reading goes on, so that one run
 * can list several problems; the half-filled schedule is discarded at the end.
 */
#include "builder/read/json.h"
#include "builder/read/schedule.h"
#include "builder/read/values.h"

#include <algorithm>
#include <map>

namespace builder {
namespace {

using Kind = JsonValue::Kind;

// Good for one document: m_ok is never set back to true, so a second read on the same object would
// inherit the failure of the first.
class JsonScheduleReader {
public:
    JsonScheduleReader(const std::string& file, Diagnostics& diagnostics) : m_file(file), m_diagnostics(diagnostics) {}

    // Without a conference object there is nothing to go on with, so that case returns at once.
    // Later problems only clear m_ok, which is looked at once the days have been read.
    std::optional<Schedule> read(const JsonValue& root)
    {
        const JsonValue* conference = nullptr;
        if (const JsonValue* schedule = root.member(QStringLiteral("schedule")); schedule && schedule->kind == Kind::Object)
            conference = schedule->member(QStringLiteral("conference"));
        if (!conference || conference->kind != Kind::Object) {
            m_diagnostics.error({m_file, root.line}, "não é uma programação no formato frab: falta "
                                "{\"schedule\": {\"conference\": {...}}}");
            return std::nullopt;
        }
        Schedule schedule;
        schedule.conference = where(*conference);
        static const std::map<QString, std::string> keys = {
            {QStringLiteral("title"), "nome"},   {QStringLiteral("acronym"), "sigla"},
            {QStringLiteral("start"), "inicio"}, {QStringLiteral("end"), "fim"},
            {QStringLiteral("city"), "cidade"},  {QStringLiteral("venue"), "local"}};
        // Goes through the members as the document holds them instead of asking for each key, so
        // identity entries keep that order and carry the line of their own value. Members outside
        // the table are passed over.
        for (const auto& [name, value] : conference->members)
            if (const auto key = keys.find(name); key != keys.end()) {
                const QString text = scalar(&value, name);
                // The two dates go through conferenceDate; the other values only have their
                // whitespace collapsed. A null value still gives an entry, with empty text as its
                // input.
                schedule.identity.push_back({where(value), key->second, key->second == "inicio" || key->second == "fim"
                                                                            ? conferenceDate(text) : text.simplified()});
            }
        // The "schedule" member can be followed without a check here, because the conference was
        // found inside it. The flat event list is a sibling of "conference", not a part of it.
        const JsonValue* events = root.member(QStringLiteral("schedule"))->member(QStringLiteral("events"));
        // The flat list is used only when no day has rooms of its own. A document with both is
        // read from its days, so that no event comes in twice.
        if (events && events->kind == Kind::Array && !hasRooms(*conference))
            schedule.days = readHubDays(*conference, *events);
        else
            for (const JsonValue& day : list(conference->member(QStringLiteral("days")), "days"))
                schedule.days.push_back(readDay(day));
        // Some parts may have been replaced by empty ones after a wrong shape, so the schedule
        // built so far must not reach the caller.
        if (!m_ok)
            return std::nullopt;
        return schedule;
    }

private:
    SourceLocation where(const JsonValue& value) const { return {m_file, value.line}; }

    // One day with a "rooms" member is enough, whatever that member holds. With days [{"rooms":
    // {}}, {}] the nested layout is chosen, and readDay then reports the second day for lacking
    // its rooms.
    static bool hasRooms(const JsonValue& conference)
    {
        const JsonValue* days = conference.member(QStringLiteral("days"));
        return days && days->kind == Kind::Array
            && std::any_of(days->items.begin(), days->items.end(),
                           [](const JsonValue& day) { return day.member(QStringLiteral("rooms")) != nullptr; });
    }

    // Reports and lets the caller go on with an empty value. Clearing m_ok here is what makes
    // read() give nothing back, so a caller need not pass the failure up.
    void wrongShape(const JsonValue& value, const std::string& message)
    {
        m_diagnostics.error(where(value), "não é uma programação no formato frab: " + message);
        m_ok = false;
    }

    // A member that should be a text: a string or a number; empty when missing or null.
    QString scalar(const JsonValue* value, const QString& name)
    {
        if (!value || value->kind == Kind::Null)
            return {};
        if (value->kind == Kind::Array || value->kind == Kind::Object) {
            wrongShape(*value, "\"" + name.toStdString() + "\" deveria ser um texto");
            return {};
        }
        return value->text;
    }

    // A missing member, a null and an empty string all come back as an empty text, so a caller
    // cannot tell them apart. The name is passed on for the message about a wrong shape.
    QString member(const JsonValue& object, const char* name)
    {
        const QString key = QLatin1String(name);
        return scalar(object.member(key), key);
    }

    // Hands back a reference into the parsed tree, or to the shared empty list, so the tree has to
    // outlive its use. Callers may take each item to be an object: a single item of another kind
    // empties the whole list, which loses nothing since the read has failed by then.
    const std::vector<JsonValue>& list(const JsonValue* value, const char* name)
    {
        // Static because a reference to it is returned; a local vector would be gone by the time
        // the caller loops over it.
        static const std::vector<JsonValue> none;
        if (!value || value->kind == Kind::Null)
            return none;
        if (value->kind != Kind::Array) {
            wrongShape(*value, std::string("\"") + name + "\" deveria ser uma lista");
            return none;
        }
        for (const JsonValue& item : value->items)
            if (item.kind != Kind::Object) {
                wrongShape(item, std::string("cada item de \"") + name + "\" deveria ser um objeto");
                return none;
            }
        return value->items;
    }

    // Reads a day of the nested layout, where "rooms" is an object whose member names are the room
    // names. If that object is missing or of another kind, the day comes back without rooms and
    // the read has failed.
    ScheduleDay readDay(const JsonValue& day)
    {
        ScheduleDay result{where(day), member(day, "date"), member(day, "day_start"), {}};
        const JsonValue* rooms = day.member(QStringLiteral("rooms"));
        if (!rooms || rooms->kind != Kind::Object) {
            wrongShape(rooms ? *rooms : day, "o dia deveria ter \"rooms\": {\"Sala\": [eventos]}");
            return result;
        }
        for (const auto& [name, events] : rooms->members) {
            // The room takes the line of its event list, as its name is only a key and has no
            // location here. A null list still yields a room, without events.
            ScheduleRoom room{where(events), name, {}};
            for (const JsonValue& event : list(&events, "rooms"))
                room.events.push_back(readEvent(event));
            result.rooms.push_back(std::move(room));
        }
        return result;
    }

    // Copies texts as they are, with no trimming and no complaint about what is missing; only a
    // member that is a list or an object counts as an error.
    ScheduleEvent readEvent(const JsonValue& event)
    {
        ScheduleEvent result;
        result.where = where(event);
        result.id = member(event, "id");
        result.title = member(event, "title");
        result.subtitle = member(event, "subtitle");
        result.type = member(event, "type");
        result.track = member(event, "track");
        result.start = member(event, "start");
        result.date = member(event, "date");
        result.duration = member(event, "duration");
        result.end = member(event, "end");
        result.abstract = member(event, "abstract");
        result.description = member(event, "description");
        result.persons = readPersons(event, "persons");
        return result;
    }

    // The people of one event; the same person is known by the first of their id, code or guid.
    std::vector<DraftAuthor> readPersons(const JsonValue& event, const char* listName)
    {
        std::vector<DraftAuthor> persons;
        // The list's name varies with the layout, "persons" in nested days and "participants" in
        // the flat list, and serves both as key and in messages.
        for (const JsonValue& person : list(event.member(QLatin1String(listName)), listName)) {
            QString id = member(person, "id");
            if (id.isEmpty())
                id = member(person, "code");
            if (id.isEmpty())
                id = member(person, "guid");
            QString name = member(person, "public_name");
            if (name.isEmpty())
                name = member(person, "name");
            // A person without a name is left out, even with an id; a person with a name and no id
            // is kept with an empty one.
            if (!name.simplified().isEmpty())
                persons.push_back({id.trimmed(), name.simplified()});
        }
        return persons;
    }

    // A day with its parsed bounds, which dayOf needs to place events. A bound that cannot be
    // parsed is empty, and the day can then be matched by its date alone.
    struct HubDay {
        ScheduleDay day;
        std::optional<DateTime> start, end;
    };

    // The hub's newer shape: the days are only their bounds, and the events one list apart, each
    // with its full start and end, a reference to its room and to its track, and no number.
    std::vector<ScheduleDay> readHubDays(const JsonValue& conference, const JsonValue& events)
    {
        std::vector<HubDay> days;
        for (const JsonValue& day : list(conference.member(QStringLiteral("days")), "days"))
            days.push_back({ScheduleDay{where(day), member(day, "date"), member(day, "start"), {}},
                            parseDateTime(member(day, "start")), parseDateTime(member(day, "end"))});
        // The lookups are built once, before the events that refer to them: rooms by "guid",
        // tracks by "slug".
        const auto rooms = namesByKey(conference, "rooms", "guid");
        const auto tracks = namesByKey(conference, "tracks", "slug");
        const auto& items = list(&events, "events");
        // The ids are kept only when each event has a positive one. Filling just the gaps could
        // clash: with ids 2 and none, the second event would be counted as 2 as well, so both are
        // renumbered, 1 and 2.
        const bool numbered = std::all_of(items.begin(), items.end(), [](const JsonValue& event) {
            const JsonValue* id = event.member(QStringLiteral("id"));
            return id && positiveInteger(id->text.trimmed());
        });
        if (!numbered && !items.empty())
            m_diagnostics.warning(where(events), "os eventos não têm número (\"id\"): são numerados de 1 a "
                                                     + std::to_string(items.size()) + " na ordem do arquivo");
        int number = 0;
        for (const JsonValue& event : items) {
            ScheduleEvent read;
            read.where = where(event);
            // The count goes up before the start is checked, so an event refused below still uses
            // its number: the third event is 3 even if the second was refused.
            read.id = numbered ? member(event, "id") : QString::number(++number);
            read.title = member(event, "title");
            read.subtitle = member(event, "subtitle");
            read.type = member(event, "type");
            read.track = reference(event, "track", "slug", tracks);
            // The full date and time goes into `date`, and `start` is left unset in this layout.
            read.date = member(event, "start");
            const auto start = parseDateTime(read.date.trimmed());
            // Without a readable start the event has no day to go to. It is skipped, but the loop
            // continues so that later events are checked too.
            if (!start) {
                m_diagnostics.error(read.where, read.date.trimmed().isEmpty()
                                                    ? std::string("falta o valor de \"start\"")
                                                    : "start: \"" + read.date.toStdString()
                                                          + "\" não é uma data e hora (AAAA-MM-DDTHH:MM)");
                m_ok = false;
                continue;
            }
            read.end = member(event, "end");
            // The end wins over the duration: "duration" is read only when there is no end, so the
            // two are not both filled and cannot disagree.
            read.duration = read.end.isEmpty() ? member(event, "duration") : QString();
            read.abstract = member(event, "abstract");
            read.description = member(event, "description");
            read.persons = readPersons(event, "participants");
            const QString room = reference(event, "room", "guid", rooms);
            // The reference points into `days`, which dayOf may enlarge on its next call, moving
            // the elements. It must not be kept beyond this turn of the loop.
            ScheduleDay& day = dayOf(days, *start, read.where);
            auto held = std::find_if(day.rooms.begin(), day.rooms.end(),
                                     [&](const ScheduleRoom& known) { return known.name == room; });
            // Rooms appear in the order of their first event in that day. Events whose room is
            // unknown share one room with an empty name.
            if (held == day.rooms.end())
                held = day.rooms.insert(day.rooms.end(), ScheduleRoom{where(event), room, {}});
            held->events.push_back(std::move(read));
        }
        // Listed days that received no event are dropped. The rest keep the conference's order,
        // with the days made by dayOf after them; nothing is sorted by date.
        std::vector<ScheduleDay> result;
        for (HubDay& day : days)
            if (!day.day.rooms.empty())
                result.push_back(std::move(day.day));
        return result;
    }

    // The conference day an event starts in (a talk after midnight stays in the day before),
    // else the day of its calendar date, made when the conference lists none.
    ScheduleDay& dayOf(std::vector<HubDay>& days, const DateTime& start, const SourceLocation& at)
    {
        // Date and minutes become one count, so that bounds on different dates compare directly.
        // The end is exclusive: with a day from 9:00 to 6:00 of the next date, a talk at 0:30
        // belongs to it and one at 6:00 does not.
        const qint64 moment = momentOf(start.date, start.minutes);
        for (HubDay& day : days)
            if (day.start && day.end && momentOf(day.start->date, day.start->minutes) <= moment
                && moment < momentOf(day.end->date, day.end->minutes))
                return day.day;
        const QString date = QString::fromStdString(isoDate(start.date));
        // Compared as text, so a listed day matches only if its date is written as isoDate writes
        // it.
        for (HubDay& day : days)
            if (day.day.date.trimmed() == date)
                return day.day;
        // The new day has no bounds, so later events of the same date find it through the date
        // comparison above. Growing the vector invalidates references returned earlier.
        return days.emplace_back(HubDay{ScheduleDay{at, date, {}, {}}, {}, {}}).day;
    }

    // Name by key of the conference's rooms or tracks, for the events that refer to them.
    std::map<QString, QString> namesByKey(const JsonValue& conference, const char* listName, const char* key)
    {
        std::map<QString, QString> names;
        // emplace keeps the first name when a key is repeated.
        for (const JsonValue& item : list(conference.member(QLatin1String(listName)), listName))
            names.emplace(member(item, key), member(item, "name"));
        return names;
    }

    // An event's room or track: a text, or an object with its own name or the key of one listed.
    QString reference(const JsonValue& event, const char* name, const char* key, const std::map<QString, QString>& names)
    {
        const JsonValue* value = event.member(QLatin1String(name));
        // A plain text is the name itself and a missing or null value gives an empty one; scalar
        // reports a list as a wrong shape.
        if (!value || value->kind != Kind::Object)
            return scalar(value, QLatin1String(name));
        if (QString own = member(*value, "name"); !own.isEmpty())
            return own;
        // With a track listed as slug "web" and name "Web", {"slug": "web"} gives "Web". A key
        // that is not listed gives an empty name, without a message.
        const auto known = names.find(member(*value, key));
        return known == names.end() ? QString() : known->second;
    }

    std::string m_file;
    Diagnostics& m_diagnostics;
    bool m_ok = true;
};

} // namespace

// Parsing and shape problems both end in nullopt. The tree in `root` stays alive while the reader
// holds references into its lists.
std::optional<Schedule> readScheduleJson(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
{
    const auto root = parseJson(bytes, file, diagnostics);
    if (!root)
        return std::nullopt;
    return JsonScheduleReader(file, diagnostics).read(*root);
}

} // namespace builder
