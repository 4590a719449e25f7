/*
 * Builds a draft programme from one Indico JSON export, or from an event export and a timetable
 * export of the same event lying side by side. readIndico classifies the given file, looks for its
 * partner, and reads the event export first, because that supplies the time zone and the map from
 * contribution ids to papers that the timetable reader needs. With both, papers come from the
 * event export and sessions from the timetable; one alone has to give both. The readers hold
 * references into the parsed exports and fill one shared Draft, with rooms numbered through a
 * single Programme.
 */
#include "builder/read/indico.h"

#include "builder/read/identity.h"
#include "builder/read/json.h"
#include "builder/read/text_file.h"
#include "builder/read/values.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <set>

namespace builder {
namespace {

namespace fs = std::filesystem;
using Kind = JsonValue::Kind;

constexpr int kDayMinutes = 24 * 60;
const std::string kIdentityFile = "evento.conf";

// A missing member, null, array or object all come out as an empty string, so callers need only
// test isEmpty. simplified() also turns line breaks into spaces, which is why descriptions are
// read from the raw text instead.
QString text(const JsonValue* value)
{
    if (!value || value->kind == Kind::Array || value->kind == Kind::Object || value->kind == Kind::Null)
        return {};
    return value->text.simplified();
}

QString textOf(const JsonValue& holder, const char* name)
{
    return text(holder.member(QString::fromLatin1(name)));
}

// The first of these members that holds a text.
QString firstTextOf(const JsonValue& holder, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const QString value = textOf(holder, name); !value.isEmpty())
            return value;
    return {};
}

// Seconds are dropped: 09:30:45 gives 9 * 60 + 30 = 570.
int clockOf(const QDateTime& moment)
{
    return moment.time().hour() * 60 + moment.time().minute();
}

// Minutes from the midnight that starts `start`'s day to `end`: past 1440 on a later day.
int minutesTo(const QDateTime& start, const QDateTime& end)
{
    // From 23:00 on 1 May to 00:30 on 2 May this is 1 * 1440 + 30 = 1470. Calendar days are
    // counted, not elapsed hours, so a clock change during the night does not shift the result.
    return static_cast<int>(start.date().daysTo(end.date()) * kDayMinutes) + clockOf(end);
}

// One parsed export; its kind is told by the shape of "results": the event export lists the
// events, the timetable export maps each event's id to its days.
struct IndicoExport {
    enum class Type { Event, Timetable };

    std::string file;
    JsonValue root;
    Type type = Type::Event;
    // Compared as text to match the two exports of one event.
    QString eventId;

    // Dereferences without a check: an IndicoExport may only be built once "results" is known to
    // exist, as exportOf does.
    const JsonValue& results() const { return *root.member(QStringLiteral("results")); }
    // The event export's event, or the timetable's days.
    const JsonValue& body() const
    {
        // front() relies on exportOf having refused an empty "results".
        return type == Type::Event ? results().items.front() : results().members.front().second;
    }
};

// Tells the kind by structure alone and gives nullopt for any other shape. It looks only at the
// first element of "results", so the caller has to deal with an export of several events.
std::optional<IndicoExport> exportOf(JsonValue root, const std::string& file)
{
    const JsonValue* results = root.member(QStringLiteral("results"));
    if (!results)
        return std::nullopt;
    if (results->kind == Kind::Array && !results->items.empty() && results->items.front().kind == Kind::Object
        && results->items.front().member(QStringLiteral("contributions"))) {
        // The id is copied out before root is moved, because results points into root.
        const QString id = textOf(results->items.front(), "id");
        return IndicoExport{file, std::move(root), IndicoExport::Type::Event, id};
    }
    if (results->kind == Kind::Object && !results->members.empty() && results->members.front().second.kind == Kind::Object) {
        const QString id = results->members.front().first;
        return IndicoExport{file, std::move(root), IndicoExport::Type::Timetable, id};
    }
    return std::nullopt;
}

// The input as an export, or nullopt with an error saying what it lacks.
std::optional<IndicoExport> inputExport(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
{
    auto root = parseJson(bytes, file, diagnostics);
    if (!root)
        return std::nullopt;
    // Noted now because root is moved away before the last error below needs its line.
    const int line = root->line;
    const JsonValue* results = root->member(QStringLiteral("results"));
    // An empty object and one with several events get messages of their own. exportOf would refuse
    // the first without saying why, and would quietly take the first event of the second.
    if (results && results->kind == Kind::Object && results->members.empty()) {
        diagnostics.error({file, results->line}, "a exportação do horário não tem nenhum evento (o número do evento "
                                                 "no endereço /export/timetable/ID.json está certo?)");
        return std::nullopt;
    }
    if (results && results->kind == Kind::Object && results->members.size() > 1) {
        diagnostics.error({file, results->line}, "a exportação do horário tem " + std::to_string(results->members.size())
                                                     + " eventos: exporte um só (/export/timetable/ID.json)");
        return std::nullopt;
    }
    auto found = exportOf(std::move(*root), file);
    if (!found)
        diagnostics.error({file, line}, "não é uma exportação do Indico com as contribuições nem com o horário: falta "
                                        "{\"results\": [{\"contributions\": [...]}]} (exporte com "
                                        "?detail=contributions) ou {\"results\": {\"ID\": {...}}} "
                                        "(/export/timetable/ID.json)");
    return found;
}

// The export of the other kind and the same event among the JSON files beside the input.
std::optional<IndicoExport> partnerOf(const fs::path& input, const IndicoExport& given, Diagnostics& diagnostics)
{
    std::error_code error;
    // A bare file name has no parent path, so the current folder is searched.
    const fs::path folder = input.has_parent_path() ? input.parent_path() : fs::path(".");
    std::vector<fs::path> candidates;
    // With the error code, a folder that cannot be opened yields no candidates instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const QString extension = QString::fromStdString(entry.path().extension().string()).toLower();
        // equivalent() compares the files themselves and not their spelling, so the input is not
        // taken as its own partner when its path is written another way.
        if (extension == QStringLiteral(".json") && entry.is_regular_file(error) && !fs::equivalent(entry.path(), input, error))
            candidates.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the messages and the chosen partner the same
    // from run to run.
    std::sort(candidates.begin(), candidates.end());
    std::vector<IndicoExport> found;
    for (const fs::path& candidate : candidates) {
        const std::string label = candidate.filename().string();
        Diagnostics unrelated; // a file beside that cannot be read is no export of this event
        const auto bytes = readBytes(candidate, label, unrelated);
        // The marker test comes before parsing so that unrelated JSON files beside the input are
        // neither announced as read nor reported for their syntax.
        if (!bytes || !isIndicoExport(*bytes))
            continue;
        diagnostics.reading(label);
        auto root = parseJson(*bytes, label, diagnostics);
        if (!root)
            continue;
        auto other = exportOf(std::move(*root), label);
        // Both conditions matter: a second export of the same kind adds no partner, and one of
        // another event would mix two programmes.
        if (other && other->type != given.type && other->eventId == given.eventId)
            found.push_back(std::move(*other));
    }
    // Several partners are an error, yet the first by path is still returned, so that reading can
    // go on and report further problems.
    if (found.size() > 1) {
        std::string names;
        for (const IndicoExport& other : found)
            names += (names.empty() ? "" : ", ") + other.file;
        diagnostics.error({given.file, given.root.line}, "há mais de uma exportação do Indico do evento "
                                                             + given.eventId.toStdString() + " ao lado: " + names
                                                             + "; deixe uma só");
    }
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// Reads {"date": "2024-05-01", "time": "09:00:00", "tz": "Europe/Zurich"} in the event's zone,
// whatever zone each date names; without the event's zone, in the zone each date names.
class EventClock {
public:
    // An empty id is no zone at all (QTimeZone would take it for UTC).
    explicit EventClock(const QString& zone = {}) : m_zone(zone.isEmpty() ? QTimeZone() : QTimeZone(zone.toUtf8())) {}

    // Gives nullopt for anything but an object with a readable date and time; callers decide
    // whether that is an error.
    std::optional<QDateTime> moment(const JsonValue* value) const
    {
        if (!value || value->kind != Kind::Object)
            return std::nullopt;
        const QDate date = QDate::fromString(textOf(*value, "date"), Qt::ISODate);
        // Only hours and minutes are read: "09:00:00" is cut to "09:00" before parsing.
        const QTime time = QTime::fromString(textOf(*value, "time").left(5), QStringLiteral("HH:mm"));
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        // A zone name QTimeZone does not know falls back to the event's zone.
        const QTimeZone given(textOf(*value, "tz").toUtf8());
        const QDateTime at(date, time, given.isValid() ? given : m_zone);
        // Converting can change the day as well as the hour: 23:00 UTC on 1 May is 01:00 on 2 May
        // in Europe/Zurich. Days and minutes must therefore be taken from the result, not from the
        // raw "date" and "time".
        return m_zone.isValid() ? at.toTimeZone(m_zone) : at;
    }

private:
    QTimeZone m_zone;
};

// Where an export keeps a person's name, and the ids that are the same person in every paper.
struct PersonFields {
    const char* name;
    // Tried in order, the first non-empty one winning. An initializer_list does not own its
    // elements, so a PersonFields should not be kept beyond the call it is written in.
    std::initializer_list<const char*> ids;
};

// The persons of these lists in order, each person once.
std::vector<DraftAuthor> personsOf(const JsonValue& holder, std::initializer_list<const char*> lists,
                                   const PersonFields& fields)
{
    std::vector<DraftAuthor> persons;
    // Holds each person's id, or the name where there is no id. Two people of the same name stay
    // apart if their ids differ, and merge if neither has one.
    std::set<QString> seen;
    // The order of the lists sets the order of the authors: a speaker who is also a primary author
    // keeps the speaker's place.
    for (const char* list : lists) {
        const JsonValue* people = holder.member(QString::fromLatin1(list));
        if (!people || people->kind != Kind::Array)
            continue;
        for (const JsonValue& person : people->items) {
            const QString name = textOf(person, fields.name);
            const QString id = firstTextOf(person, fields.ids);
            // The name is tested first, so a nameless entry does not use up its id and a later
            // entry with the same id and a name still counts.
            if (name.isEmpty() || !seen.insert(id.isEmpty() ? name : id).second)
                continue;
            persons.push_back({id, name});
        }
    }
    return persons;
}

// An absent number and an unusable one get different messages; either way the result is empty and
// the caller drops the contribution.
std::optional<int> paperIdOf(const QString& id, const SourceLocation& where, Diagnostics& diagnostics)
{
    const auto number = positiveInteger(id);
    if (!number)
        diagnostics.error(where, id.isEmpty() ? std::string("falta o número da contribuição (\"friendly_id\" ou \"id\")")
                                              : "id \"" + id.toStdString() + "\" não é um número inteiro positivo");
    return number;
}

// A contribution at its time, before it is placed in a session.
struct Timed {
    SourceLocation where;
    int paperId = 0;
    // The title to group under, which may be the paper's category when the contribution belongs to
    // no session.
    QString session;
    QString room;
    QDate date;
    int start = 0, end = 0; // minutes from the start of `date`; the end may pass midnight
};

// The programme as it is laid out: rooms numbered in order of first appearance.
class Programme {
public:
    // Writes rooms and sessions straight into the draft, which must outlive this object.
    Programme(Draft& draft, int gapMinutes) : m_draft(draft), m_gapMinutes(gapMinutes) {}

    int roomCode(const SourceLocation& where, const QString& room)
    {
        // Contributions without a room share one placeholder room, numbered like any other.
        const QString name = room.isEmpty() ? QStringLiteral("A definir") : room;
        // The size is read before the insertion, so the first room gets 1 and the next new one 2;
        // a known name keeps its number and the computed one is discarded.
        const auto [code, added] = m_rooms.emplace(name, static_cast<int>(m_rooms.size()) + 1);
        // Only the first mention adds a room to the draft, so its location is where the room first
        // appeared.
        if (added)
            m_draft.rooms.push_back({where, code->second, name});
        return code->second;
    }

    // One session for the contributions of one session title in one room on one day, split
    // where a pause longer than the gap parts two of its blocks.
    void group(std::vector<Timed> timed)
    {
        // Grouping below compares each contribution only with the latest session of its key, which
        // works only in time order. The sort is stable, so contributions starting together keep
        // the order of the export.
        std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
            return std::tie(a.date, a.start) < std::tie(b.date, b.start);
        });
        // Stores indices, not pointers, because adding a session can reallocate the vector.
        std::map<std::tuple<QString, QString, QDate>, std::size_t> open; // the latest session of each
        for (const Timed& t : timed) {
            const int room = roomCode(t.where, t.room);
            const auto key = std::make_tuple(t.session, t.room, t.date);
            const auto latest = open.find(key);
            // With a gap of 30 and a session ending at 600, a start at 630 still joins it and one
            // at 631 opens a new session. Sessions of other rooms or titles in between do not
            // matter, since each key has its own latest session.
            if (latest == open.end() || t.start > m_draft.sessions[latest->second].end + m_gapMinutes) {
                open[key] = m_draft.sessions.size();
                m_draft.sessions.push_back({t.where, t.session, t.date, t.start, t.end, room, {}});
            }
            DraftSession& session = m_draft.sessions[open[key]];
            // Contributions can overlap: after one from 540 to 600, another from 550 to 570 must
            // not pull the end back to 570.
            session.end = std::max(session.end, t.end);
            session.papers.push_back({t.where, t.paperId, t.date, t.start, t.end});
        }
    }

private:
    Draft& m_draft;
    int m_gapMinutes;
    std::map<QString, int> m_rooms;
};

// The event export: the identity, the papers, and each contribution's time.
class EventExportReader {
public:
    // m_clock reads the zone from m_event, so m_event has to stay declared before m_clock. The
    // reader keeps a reference into source, which must outlive it.
    EventExportReader(const IndicoExport& source, Diagnostics& diagnostics)
        : m_file(source.file), m_event(source.body()), m_diagnostics(diagnostics),
          m_clock(textOf(m_event, "timezone"))
    {
    }

    const EventClock& clock() const { return m_clock; }

    // Also notes the paper of each contribution's database id (`db_id`; `id` is the number shown),
    // which the timetable names.
    std::vector<Timed> read(Draft& draft, std::map<QString, int>& paperOfContribution)
    {
        std::vector<IdentityEntry> identity{{where(m_event), "nome", textOf(m_event, "title")}};
        const auto dateOf = [this](const char* name) {
            // Taken through the clock so that the event's first and last day are days in its own
            // zone.
            const auto local = m_clock.moment(m_event.member(QString::fromLatin1(name)));
            return local ? local->date().toString(Qt::ISODate) : QString();
        };
        identity.push_back({where(m_event), "inicio", dateOf("startDate")});
        identity.push_back({where(m_event), "fim", dateOf("endDate")});
        identity.push_back({where(m_event), "local", textOf(m_event, "location")});
        // Empty values are removed so that identityFrom does not report a blank date as
        // unreadable. An empty nome stays; it is reported there as missing.
        std::erase_if(identity, [](const IdentityEntry& entry) { return entry.value.isEmpty() && entry.key != "nome"; });
        draft.identity = identityFrom(identity, where(m_event), m_diagnostics);

        std::vector<Timed> timed;
        for (const JsonValue& contribution : m_event.member(QStringLiteral("contributions"))->items) {
            const std::size_t before = draft.papers.size();
            auto placed = addPaper(contribution, draft);
            // The paper count is what shows that a paper was added: addPaper also returns nullopt
            // for a paper that merely has no usable time.
            if (draft.papers.size() > before)
                paperOfContribution.emplace(firstTextOf(contribution, {"db_id", "id"}), draft.papers.back().id);
            if (placed)
                timed.push_back(std::move(*placed));
        }
        // Said only when nothing else went wrong, since an earlier error may be the reason there
        // are no papers.
        if (draft.papers.empty() && !m_diagnostics.hasErrors())
            m_diagnostics.error(where(m_event), "a exportação não tem nenhuma contribuição");
        return timed;
    }

private:
    SourceLocation where(const JsonValue& value) const { return {m_file, value.line}; }

    // Adds the paper to the draft and returns its place in time, if it has one. Without a valid
    // number nothing is added; a missing title is reported but the paper is kept.
    std::optional<Timed> addPaper(const JsonValue& contribution, Draft& draft)
    {
        DraftPaper paper;
        paper.where = where(contribution);
        const auto id = paperIdOf(firstTextOf(contribution, {"friendly_id", "id"}), paper.where, m_diagnostics);
        if (!id)
            return std::nullopt;
        paper.id = *id;
        paper.title = textOf(contribution, "title");
        if (paper.title.isEmpty())
            m_diagnostics.error(paper.where, "falta o valor de \"title\"");
        // Speakers first, then the primary and the other authors.
        paper.authors = personsOf(contribution, {"speakers", "primaryauthors", "coauthors"}, {"fullName", {"person_id", "id"}});
        const QString type = textOf(contribution, "type");
        // The track is preferred as category, then the type, then a general one, so a category is
        // never empty. The type also sets the format below, whichever was chosen here.
        paper.category = firstTextOf(contribution, {"track", "type"});
        if (paper.category.isEmpty())
            paper.category = QStringLiteral("Geral");
        paper.format = type.isEmpty() ? kUnnamedFormat : type;
        // The raw text goes to paragraphs, because textOf would flatten its line breaks; a
        // description that is not a string counts as empty.
        if (const JsonValue* description = contribution.member(QStringLiteral("description")))
            paper.abstract = paragraphs(description->kind == Kind::String ? description->text : QString());
        QStringList keywords;
        if (const JsonValue* list = contribution.member(QStringLiteral("keywords")); list && list->kind == Kind::Array)
            for (const JsonValue& keyword : list->items)
                if (const QString word = text(&keyword); !word.isEmpty())
                    keywords << word;
        paper.keywords = keywords.join(QStringLiteral("; "));

        std::optional<Timed> placed;
        const auto start = m_clock.moment(contribution.member(QStringLiteral("startDate")));
        const auto end = m_clock.moment(contribution.member(QStringLiteral("endDate")));
        // A paper whose times are missing or reversed stays in the draft without a place and
        // without an error. Equal start and end are accepted.
        if (start && end && *end >= *start) {
            const QString session = textOf(contribution, "session");
            // A contribution outside any session is grouped under its category, so group() gathers
            // such papers by category, room and day.
            placed = Timed{paper.where, paper.id, session.isEmpty() ? paper.category : session,
                           firstTextOf(contribution, {"room", "location"}), start->date(), clockOf(*start),
                           minutesTo(*start, *end)};
        }
        // Moved only now, since the place above still reads the paper's id and category.
        draft.papers.push_back(std::move(paper));
        return placed;
    }

    std::string m_file;
    const JsonValue& m_event;
    Diagnostics& m_diagnostics;
    EventClock m_clock;
};

// The timetable export: each session block is a session under its session's name, in its own
// room and at its own times, its contributions in the order they start; contributions outside
// any block are grouped as the event export's are; breaks are no part of the proceedings.
class TimetableReader {
public:
    // Keeps references to the days and the clock, so both the export and the clock's owner must
    // outlive the reader.
    TimetableReader(const IndicoExport& source, const EventClock& clock, Diagnostics& diagnostics)
        : m_file(source.file), m_days(source.body()), m_clock(clock), m_diagnostics(diagnostics)
    {
    }

    // The days the timetable spans, first and last, when its keys are dates (YYYYMMDD).
    std::pair<QDate, QDate> days() const
    {
        // Keys that are not dates are skipped; if none is a date, both results stay invalid and
        // the caller has to test them.
        QDate first, last;
        for (const auto& [key, day] : m_days.members)
            if (const QDate date = QDate::fromString(key, QStringLiteral("yyyyMMdd")); date.isValid()) {
                first = first.isValid() ? std::min(first, date) : date;
                last = last.isValid() ? std::max(last, date) : date;
            }
        return {first, last};
    }

    // `eventPapers`: the paper of each contribution's Indico id in the event export beside; without
    // one (nullptr) the timetable's contributions are the papers.
    void read(const std::map<QString, int>* eventPapers, Programme& programme, Draft& draft)
    {
        // Kept in a member because readTalk and eventPaperOf, called from here, behave differently
        // with and without an event export.
        m_eventPapers = eventPapers;
        std::vector<Block> blocks;
        std::vector<const JsonValue*> outside;
        std::set<QString> seen; // a block that passes midnight is listed on both days
        for (const auto& [dayKey, day] : m_days.members)
            for (const auto& [key, entry] : day.members) {
                // The first listing of a key wins, so a block or contribution repeated under
                // another day is not read twice.
                if (entry.kind != Kind::Object || !seen.insert(key).second)
                    continue;
                const QString type = textOf(entry, "entryType");
                if (type == QStringLiteral("Session")) {
                    if (auto block = readBlock(entry, draft))
                        blocks.push_back(std::move(*block));
                } else if (type == QStringLiteral("Contribution"))
                    outside.push_back(&entry);
            }
        // Sorted across all days before any session is added, because addSession numbers new rooms
        // as it meets them and appends sessions in this order.
        std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
        for (Block& block : blocks)
            addSession(block, programme, draft);

        // Gives contributions outside a block the category of their paper as a session title. With
        // the timetable alone their papers are not added yet, so the lookup normally falls back to
        // "Geral", the same category addPaper gives them.
        std::map<int, QString> categories;
        for (const DraftPaper& paper : draft.papers)
            categories.emplace(paper.id, paper.category);
        std::vector<Timed> timed;
        for (const JsonValue* entry : outside)
            if (const auto talk = readTalk(*entry, {}, draft)) {
                const auto category = categories.find(talk->paperId);
                timed.push_back({talk->where, talk->paperId,
                                 category == categories.end() ? QStringLiteral("Geral") : category->second,
                                 firstTextOf(*entry, {"room", "location"}), talk->start.date(), clockOf(talk->start),
                                 minutesTo(talk->start, talk->end)});
            }
        // Comes after the blocks, so rooms already used by a block keep their numbers and only new
        // names get further ones.
        programme.group(std::move(timed));
        if (draft.papers.empty() && !m_diagnostics.hasErrors())
            m_diagnostics.error({m_file, m_days.line}, "a exportação do horário não tem nenhuma contribuição (o horário "
                                                       "do evento está publicado?)");
    }

private:
    struct Talk {
        SourceLocation where;
        int paperId = 0;
        QDateTime start, end;
    };

    struct Block {
        SourceLocation where;
        QString name;
        QString room;
        QDateTime start, end;
        std::vector<Talk> talks;
    };

    SourceLocation where(const JsonValue& value) const { return {m_file, value.line}; }

    // Unlike the event export's reader, this one reports missing or reversed times as errors, with
    // `what` naming the entry in the message. An entry of zero length passes.
    std::optional<std::pair<QDateTime, QDateTime>> timesOf(const JsonValue& entry, const std::string& what)
    {
        const auto start = m_clock.moment(entry.member(QStringLiteral("startDate")));
        const auto end = m_clock.moment(entry.member(QStringLiteral("endDate")));
        if (!start || !end) {
            m_diagnostics.error(where(entry), what + ": falta o horário legível (\"startDate\" e \"endDate\" com "
                                                     "\"date\" AAAA-MM-DD e \"time\" HH:MM:SS)");
            return std::nullopt;
        }
        if (*end < *start) {
            m_diagnostics.error(where(entry), what + ": termina (" + end->toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString()
                                                  + ") antes de começar");
            return std::nullopt;
        }
        return std::make_pair(*start, *end);
    }

    std::optional<Block> readBlock(const JsonValue& entry, Draft& draft)
    {
        // A block of a session held in several blocks may have a title of its own.
        const QString session = textOf(entry, "title");
        const QString slot = textOf(entry, "slotTitle");
        // Title "Plenary" with slot title "Opening" gives "Plenary: Opening"; an empty slot title,
        // or one equal to the session's, leaves just "Plenary".
        Block block{where(entry), slot.isEmpty() || slot == session ? session : session + QStringLiteral(": ") + slot,
                    firstTextOf(entry, {"room", "location"}), {}, {}, {}};
        if (block.name.isEmpty())
            m_diagnostics.error(block.where, "o bloco de sessão não tem nome (\"title\")");
        // The contributions are read before the block's own times are checked, so their papers and
        // errors are not lost when the block is dropped. They receive the bare session title, so
        // papers from different slots of one session share a category.
        if (const JsonValue* children = entry.member(QStringLiteral("entries")); children && children->kind == Kind::Object)
            for (const auto& [key, child] : children->members)
                if (child.kind == Kind::Object && textOf(child, "entryType") == QStringLiteral("Contribution"))
                    if (auto talk = readTalk(child, session, draft))
                        block.talks.push_back(std::move(*talk));
        const auto times = timesOf(entry, "sessão \"" + block.name.toStdString() + "\"");
        if (!times)
            return std::nullopt;
        std::tie(block.start, block.end) = *times;
        // Members of a JSON object come in no promised time order, so the talks are put in order
        // of start here.
        std::stable_sort(block.talks.begin(), block.talks.end(), [](const Talk& a, const Talk& b) { return a.start < b.start; });
        return block;
    }

    // Expects the talks already sorted, as readBlock leaves them, and copies their order into the
    // session.
    void addSession(const Block& block, Programme& programme, Draft& draft)
    {
        DraftSession session{block.where, block.name, block.start.date(), clockOf(block.start),
                             minutesTo(block.start, block.end), programme.roomCode(block.where, block.room), {}};
        // The session stretches to cover its talks: a block ending at 17:00 (1020) with a talk
        // until 17:15 ends at 1035. Both ends count from the midnight of the block's first day, or
        // the comparison would fail for talks past midnight.
        for (const Talk& talk : block.talks) {
            // A talk after midnight keeps its own day; the session, the day it began.
            session.end = std::max(session.end, minutesTo(block.start, talk.end));
            session.papers.push_back({talk.where, talk.paperId, talk.start.date(), clockOf(talk.start),
                                      minutesTo(talk.start, talk.end)});
        }
        draft.sessions.push_back(std::move(session));
    }

    // Empty both when there is no event export and when it does not know this contribution;
    // readTalk then turns to the entry's own number.
    std::optional<int> eventPaperOf(const JsonValue& entry) const
    {
        if (!m_eventPapers)
            return std::nullopt;
        const auto known = m_eventPapers->find(textOf(entry, "contributionId"));
        return known == m_eventPapers->end() ? std::nullopt : std::optional<int>(known->second);
    }

    // The contribution's paper (added when the timetable alone gives the papers) and its times.
    std::optional<Talk> readTalk(const JsonValue& entry, const QString& session, Draft& draft)
    {
        Talk talk;
        talk.where = where(entry);
        // The event export's map comes first, because its paper numbers are the ones already in
        // the draft.
        if (const auto known = eventPaperOf(entry))
            talk.paperId = *known;
        else if (const auto id = paperIdOf(firstTextOf(entry, {"friendlyId", "contributionId"}), talk.where, m_diagnostics))
            talk.paperId = *id;
        else
            return std::nullopt;
        // Noted before the times are checked, so a contribution with unreadable times still counts
        // as programmed.
        draft.programmed.insert(talk.paperId);
        // Papers are added here only when the timetable stands alone; otherwise the event export
        // has supplied them and this would duplicate them. It also happens before the times are
        // read, so a bad time costs the place and not the paper.
        if (!m_eventPapers)
            addPaper(entry, talk.paperId, session, draft);
        const auto times = timesOf(entry, "contribuição " + std::to_string(talk.paperId));
        if (!times)
            return std::nullopt;
        std::tie(talk.start, talk.end) = *times;
        return talk;
    }

    // The timetable's counterpart of the event reader's addPaper: it fills no keywords and uses
    // the unnamed format for every paper.
    void addPaper(const JsonValue& entry, int id, const QString& session, Draft& draft)
    {
        DraftPaper paper;
        paper.where = where(entry);
        paper.id = id;
        paper.title = textOf(entry, "title");
        if (paper.title.isEmpty())
            m_diagnostics.error(paper.where, "falta o valor de \"title\"");
        // Speakers first, then the authors; the timetable has no person ids, an e-mail's hash is one.
        paper.authors = personsOf(entry, {"presenters", "authors"}, {"name", {"emailHash"}});
        // The timetable has no tracks: a contribution's session is the nearest grouping it has.
        paper.category = session.isEmpty() ? QStringLiteral("Geral") : session;
        paper.format = kUnnamedFormat;
        if (const JsonValue* description = entry.member(QStringLiteral("description")))
            paper.abstract = paragraphs(description->kind == Kind::String ? description->text : QString());
        draft.papers.push_back(std::move(paper));
    }

    std::string m_file;
    const JsonValue& m_days;
    const EventClock& m_clock;
    Diagnostics& m_diagnostics;
    const std::map<QString, int>* m_eventPapers = nullptr;
};

// The timetable alone names no event: its identity is the evento.conf beside it, the
// timetable's days where that leaves them out.
EventIdentity timetableIdentity(const fs::path& folder, const IndicoExport& timetable, const TimetableReader& reader,
                                Diagnostics& diagnostics)
{
    std::error_code error;
    // A check that fails counts as no file. The error is reported and an empty identity returned,
    // so the timetable itself is still read.
    if (!fs::exists(folder / kIdentityFile, error)) {
        diagnostics.error({timetable.file, timetable.results().line},
                          "a exportação do horário não traz o nome do evento: ponha ao lado dela a exportação do "
                          "evento (/export/event/ID.json?detail=contributions) ou um " + kIdentityFile);
        return {};
    }
    EventIdentity identity = readIdentityFile(folder / kIdentityFile, kIdentityFile, diagnostics);
    const auto [first, last] = reader.days();
    // Dates written in evento.conf win; each day is filled in separately, so giving only one of
    // them is enough to keep that one.
    if (identity.firstDay.empty() && first.isValid())
        identity.firstDay = isoDate(first);
    if (identity.lastDay.empty() && last.isValid())
        identity.lastDay = isoDate(last);
    return identity;
}

} // namespace

bool isIndicoExport(const QByteArray& bytes)
{
    // A plain search of the bytes, cheap enough to run before parsing. It proves nothing about the
    // structure, which exportOf still has to check.
    return bytes.contains("\"HTTPAPIResult\"") || bytes.contains("\"conferenceMetadataWithContribs\"");
}

// Returns nullopt only when the input itself is no usable export. Later problems still give a
// draft, so the caller must look at the diagnostics before relying on it.
std::optional<Draft> readIndico(const fs::path& input, const QByteArray& bytes, int gapMinutes, Diagnostics& diagnostics)
{
    const auto given = inputExport(bytes, input.filename().string(), diagnostics);
    if (!given)
        return std::nullopt;
    const auto partner = partnerOf(input, *given, diagnostics);
    const bool givenIsEvent = given->type == IndicoExport::Type::Event;
    // Whichever kind was given, these two point at the exports by role, and at most one is null.
    // They point into given and partner, which therefore have to live until the end of the
    // function.
    const IndicoExport* event = givenIsEvent ? &*given : partner ? &*partner : nullptr;
    const IndicoExport* timetable = givenIsEvent ? (partner ? &*partner : nullptr) : &*given;

    Draft draft;
    draft.sessionNameLabel = "sessão";
    // Indico's descriptions are HTML or Markdown, as the organiser wrote them.
    draft.abstractsAreMarkup = true;
    // Shared by both paths below, so room numbers stay unique across the whole draft.
    Programme programme(draft, gapMinutes);
    std::map<QString, int> paperOfContribution;
    // Has no zone, so each date is read in the zone it names; declared out here because the
    // timetable reader keeps a reference to it.
    const EventClock ownClock;
    std::optional<EventExportReader> eventReader;
    if (event) {
        draft.papersFile = event->file;
        eventReader.emplace(*event, diagnostics);
        auto timed = eventReader->read(draft, paperOfContribution);
        // With a timetable present these times are dropped: its blocks define the sessions, and
        // grouping here as well would list the papers twice.
        if (!timetable)
            programme.group(std::move(timed));
    }
    if (timetable) {
        // The event export's clock is preferred so that both exports are read in the same zone.
        TimetableReader reader(*timetable, eventReader ? eventReader->clock() : ownClock, diagnostics);
        if (!event) {
            draft.papersFile = timetable->file;
            // Must wait for the reader, whose days fill in dates missing from evento.conf.
            draft.identity = timetableIdentity(input.has_parent_path() ? input.parent_path() : fs::path("."),
                                               *timetable, reader, diagnostics);
        }
        // A null map tells the reader to create the papers itself; an empty map would instead mean
        // an event export that placed none.
        reader.read(event ? &paperOfContribution : nullptr, programme, draft);
    }
    return draft;
}

} // namespace builder
