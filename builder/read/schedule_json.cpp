#include "builder/read/json.h"
#include "builder/read/schedule.h"

#include <algorithm>
#include <map>

namespace builder {
namespace {

using Kind = JsonValue::Kind;

class JsonScheduleReader {
public:
    JsonScheduleReader(const std::string& file, Diagnostics& diagnostics) : m_file(file), m_diagnostics(diagnostics) {}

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
        const JsonValue* events = root.member(QStringLiteral("schedule"))->member(QStringLiteral("events"));
        if (events && events->kind == Kind::Array && !hasRooms(*conference)) {
            // The newer shape lists the events apart from the days; the frab export beside it has them by day and room.
            m_diagnostics.error(where(*events), "é a programação no formato novo (os eventos numa lista \"events\" "
                                "fora dos dias), que não é lido: use o schedule.xml ou o schedule.json no formato "
                                "frab, com os eventos em \"days\" e \"rooms\"");
            return std::nullopt;
        }
        Schedule schedule;
        schedule.conference = where(*conference);
        static const std::map<QString, std::string> keys = {
            {QStringLiteral("title"), "nome"},   {QStringLiteral("acronym"), "sigla"},
            {QStringLiteral("start"), "inicio"}, {QStringLiteral("end"), "fim"},
            {QStringLiteral("city"), "cidade"},  {QStringLiteral("venue"), "local"}};
        for (const auto& [name, value] : conference->members)
            if (const auto key = keys.find(name); key != keys.end()) {
                const QString text = scalar(&value, name);
                schedule.identity.push_back({where(value), key->second, key->second == "inicio" || key->second == "fim"
                                                                            ? conferenceDate(text) : text.simplified()});
            }
        for (const JsonValue& day : list(conference->member(QStringLiteral("days")), "days"))
            schedule.days.push_back(readDay(day));
        if (!m_ok)
            return std::nullopt;
        return schedule;
    }

private:
    SourceLocation where(const JsonValue& value) const { return {m_file, value.line}; }

    static bool hasRooms(const JsonValue& conference)
    {
        const JsonValue* days = conference.member(QStringLiteral("days"));
        return days && days->kind == Kind::Array
            && std::any_of(days->items.begin(), days->items.end(),
                           [](const JsonValue& day) { return day.member(QStringLiteral("rooms")) != nullptr; });
    }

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

    QString member(const JsonValue& object, const char* name)
    {
        const QString key = QLatin1String(name);
        return scalar(object.member(key), key);
    }

    const std::vector<JsonValue>& list(const JsonValue* value, const char* name)
    {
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

    ScheduleDay readDay(const JsonValue& day)
    {
        ScheduleDay result{where(day), member(day, "date"), member(day, "day_start"), {}};
        const JsonValue* rooms = day.member(QStringLiteral("rooms"));
        if (!rooms || rooms->kind != Kind::Object) {
            wrongShape(rooms ? *rooms : day, "o dia deveria ter \"rooms\": {\"Sala\": [eventos]}");
            return result;
        }
        for (const auto& [name, events] : rooms->members) {
            ScheduleRoom room{where(events), name, {}};
            for (const JsonValue& event : list(&events, "rooms"))
                room.events.push_back(readEvent(event));
            result.rooms.push_back(std::move(room));
        }
        return result;
    }

    ScheduleEvent readEvent(const JsonValue& event)
    {
        ScheduleEvent result;
        result.where = where(event);
        result.id = member(event, "id");
        result.title = member(event, "title");
        result.type = member(event, "type");
        result.track = member(event, "track");
        result.start = member(event, "start");
        result.date = member(event, "date");
        result.duration = member(event, "duration");
        result.end = member(event, "end");
        result.abstract = member(event, "abstract");
        result.description = member(event, "description");
        for (const JsonValue& person : list(event.member(QStringLiteral("persons")), "persons")) {
            QString id = member(person, "id");
            if (id.isEmpty())
                id = member(person, "code");
            if (id.isEmpty())
                id = member(person, "guid");
            QString name = member(person, "public_name");
            if (name.isEmpty())
                name = member(person, "name");
            if (!name.simplified().isEmpty())
                result.persons.push_back({id.trimmed(), name.simplified()});
        }
        return result;
    }

    std::string m_file;
    Diagnostics& m_diagnostics;
    bool m_ok = true;
};

} // namespace

std::optional<Schedule> readScheduleJson(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
{
    const auto root = parseJson(bytes, file, diagnostics);
    if (!root)
        return std::nullopt;
    return JsonScheduleReader(file, diagnostics).read(*root);
}

} // namespace builder
