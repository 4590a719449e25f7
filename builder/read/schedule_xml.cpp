/*
 * Reads a frab-style XML schedule in a single forward pass over a stream reader, giving a Schedule
 * or nullopt with the reason in the diagnostics. From the root element it goes down through
 * conference, days, rooms, events and persons, each level handing the cursor to the next and
 * skipping elements it does not know. The cursor is the shared state, so attributes and line
 * numbers have to be taken before the content is read. Malformed XML simply ends the loops and is
 * reported once after them, while a refused document is abandoned by an exception that stays
 * inside the class.
 */
#include "builder/read/schedule.h"

#include <QXmlStreamReader>

#include <map>

namespace builder {
namespace {

// Deeper nesting than any schedule has is refused rather than followed: Qt's own reading of an
// element's text goes one call deeper a level, down the stack.
constexpr int kDeepest = 64;

// The read methods for elements are entered with the cursor on a start tag and, in well-formed
// XML, leave it on the matching end tag. A new one must do the same, or the readNextStartElement
// loops of its callers lose their place.
class XmlReader {
public:
    XmlReader(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
        : m_xml(bytes), m_file(file), m_diagnostics(diagnostics)
    {
    }

    // Turns a refusal from any depth into an error at the line where the stream stopped, so the
    // methods below need not pass a failure upwards.
    std::optional<Schedule> read()
    {
        try {
            return readSchedule();
        } catch (const Refused& refused) {
            m_diagnostics.error(here(), refused.message);
            return std::nullopt;
        }
    }

private:
    // A document this reader will not go on with.
    struct Refused {
        std::string message;
    };

    std::optional<Schedule> readSchedule()
    {
        Schedule schedule;
        bool hasConference = false;
        // When no root element turns up, the checks after the loop say why.
        if (readRootElement()) {
            if (m_xml.name() != QLatin1String("schedule")) {
                m_diagnostics.error(here(), "não é uma programação no formato frab: o elemento principal é <"
                                    + m_xml.name().toString().toStdString() + ">, não <schedule>");
                return std::nullopt;
            }
            // Provisional: it gives the message about a missing <conference> the line of the root
            // element, and is replaced when a <conference> is found.
            schedule.conference = here();
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("conference")) {
                    hasConference = true;
                    schedule.conference = here();
                    readConference(schedule);
                } else if (m_xml.name() == QLatin1String("day")) {
                    schedule.days.push_back(readDay());
                } else {
                    skip();
                }
            }
        }
        // Comes after the loops because readNextStartElement returns false both at an end tag and
        // on an error. It also has to precede the conference check: a document cut short would
        // otherwise be blamed for lacking <conference>.
        if (m_xml.hasError()) {
            m_diagnostics.error(here(), "XML malformado: " + m_xml.errorString().toStdString());
            return std::nullopt;
        }
        if (!hasConference) {
            m_diagnostics.error(schedule.conference.line ? schedule.conference : SourceLocation{m_file, 1},
                                "não é uma programação no formato frab: falta o elemento <conference>");
            return std::nullopt;
        }
        return schedule;
    }

    // The line the stream has reached, not the line where an element began; callers that want the
    // latter ask before reading the content.
    SourceLocation here() const { return {m_file, static_cast<int>(m_xml.lineNumber())}; }

    // Up to the first element. Entities that the document declares itself could expand a small
    // file into gigabytes, or bring in another file; a schedule has no use for them.
    bool readRootElement()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            // The DOCTYPE comes before the root element, so refusing here stops the reading before
            // any element content, where its entities could be used, is reached.
            if (token == QXmlStreamReader::DTD && !m_xml.entityDeclarations().isEmpty())
                throw Refused{"o DOCTYPE declara entidades (<!ENTITY>), que uma programação não usa; escreva o "
                              "próprio texto no lugar delas"};
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // Reads to the end of the current element, one level at a time, keeping in `text` (when
    // given) its text and that of every element inside it. An entity the reader cannot expand
    // (one of HTML's, under a DOCTYPE that names a DTD elsewhere) is reported, not dropped.
    void readToEnd(QString* text)
    {
        // Counts the open elements below the current one. In <a>x<b>y</b>z</a>, read from <a>, <b>
        // raises it to 1, </b> lowers it to 0 and </a> finds 0 and returns, with "xyz" collected.
        int depth = 0;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // 64 levels below the current element are accepted, and the next one is refused.
                if (++depth > kDeepest)
                    throw Refused{"aninhamento fundo demais"};
                break;
            case QXmlStreamReader::EndElement:
                if (depth-- == 0)
                    return;
                break;
            case QXmlStreamReader::Characters:
                if (text)
                    *text += m_xml.text();
                break;
            case QXmlStreamReader::EntityReference:
                // In a skipped element the text is not kept, so an unknown entity there costs
                // nothing and is not reported. Elsewhere the error is recorded and reading
                // continues.
                if (text)
                    m_diagnostics.error(here(), "a entidade &" + m_xml.name().toString().toStdString()
                                        + "; não está declarada; escreva o próprio caractere ou o seu número (&#233; "
                                          "para é)");
                break;
            default:
                break;
            }
        }
    }

    // Markup inside the element disappears but its text stays, so <title>A <b>B</b></title> gives
    // "A B".
    QString text()
    {
        QString content;
        readToEnd(&content);
        return content;
    }

    void skip() { readToEnd(nullptr); }

    // Adds one identity entry for each known child, in document order. A child that appears twice
    // gives two entries.
    void readConference(Schedule& schedule)
    {
        static const std::map<QString, std::string> keys = {
            {QStringLiteral("title"), "nome"},   {QStringLiteral("acronym"), "sigla"},
            {QStringLiteral("start"), "inicio"}, {QStringLiteral("end"), "fim"},
            {QStringLiteral("city"), "cidade"},  {QStringLiteral("venue"), "local"}};
        while (m_xml.readNextStartElement()) {
            const auto key = keys.find(m_xml.name().toString());
            if (key == keys.end()) {
                skip();
                continue;
            }
            // Taken before text(), which moves the stream on to the end tag, perhaps some lines
            // further down.
            const SourceLocation where = here();
            const QString value = text();
            schedule.identity.push_back({where, key->second, key->second == "inicio" || key->second == "fim"
                                                                  ? conferenceDate(value) : value.simplified()});
        }
    }

    ScheduleDay readDay()
    {
        // The attributes belong to the start tag, so they are copied out before the loop moves on.
        // A missing attribute gives an empty text, without a message.
        ScheduleDay day{here(), m_xml.attributes().value(QLatin1String("date")).toString(),
                        m_xml.attributes().value(QLatin1String("start")).toString(), {}};
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("room")) {
                skip();
                continue;
            }
            ScheduleRoom room{here(), m_xml.attributes().value(QLatin1String("name")).toString(), {}};
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("event"))
                    room.events.push_back(readEvent());
                else
                    skip();
            }
            day.rooms.push_back(std::move(room));
        }
        return day;
    }

    ScheduleEvent readEvent()
    {
        ScheduleEvent event;
        event.where = here();
        event.id = m_xml.attributes().value(QLatin1String("id")).toString();
        // Maps element names to the fields of this very event, so it is rebuilt for each call and
        // cannot be static like the table in readConference.
        const std::map<QString, QString*> fields = {
            {QStringLiteral("title"), &event.title},       {QStringLiteral("type"), &event.type},
            {QStringLiteral("track"), &event.track},       {QStringLiteral("start"), &event.start},
            {QStringLiteral("duration"), &event.duration}, {QStringLiteral("end"), &event.end},
            {QStringLiteral("date"), &event.date},         {QStringLiteral("abstract"), &event.abstract},
            {QStringLiteral("description"), &event.description}, {QStringLiteral("subtitle"), &event.subtitle}};
        while (m_xml.readNextStartElement()) {
            // Assignment means that the last of a repeated element wins, while persons are added
            // to those already read.
            if (const auto field = fields.find(m_xml.name().toString()); field != fields.end()) {
                *field->second = text();
            } else if (m_xml.name() == QLatin1String("persons")) {
                readPersons(event);
            } else if (m_xml.name() == QLatin1String("person")) {
                m_diagnostics.warning(here(), "<person> fora de <persons>: lido como autor do evento");
                readPerson(event);
            } else {
                skip();
            }
        }
        return event;
    }

    void readPersons(ScheduleEvent& event)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("person"))
                readPerson(event);
            else
                skip();
        }
    }

    // A person is known by its id, else by its guid (newer exports carry only that), else by name.
    void readPerson(ScheduleEvent& event)
    {
        // Must come before text(), which moves the stream past the start tag that holds the
        // attributes.
        const auto attributes = m_xml.attributes();
        QString id = attributes.value(QLatin1String("id")).toString().trimmed();
        if (id.isEmpty())
            id = attributes.value(QLatin1String("guid")).toString().trimmed();
        const QString name = text().simplified();
        // A person without a name is dropped, whatever the id; an empty id is let through for a
        // named one.
        if (!name.isEmpty())
            event.persons.push_back({id, name});
    }

    QXmlStreamReader m_xml;
    std::string m_file;
    Diagnostics& m_diagnostics;
};

} // namespace

// A schedule can be returned along with errors, since an unknown entity is reported without
// stopping the read. A value alone does not mean that the diagnostics are empty.
std::optional<Schedule> readScheduleXml(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
{
    return XmlReader(bytes, file, diagnostics).read();
}

} // namespace builder
