/*
 * Feeds builder::readEvent small inputs written to temporary folders and checks both the event it
 * assembles and the wording, place and order of its errors and warnings. An input is either one
 * schedule in XML or JSON, or a folder with two spreadsheets and an identity file. The helpers at
 * the top write such inputs and turn sessions, authors and messages into lines of text, so that a
 * single comparison covers many fields. Bad inputs also go through the builder program, which must
 * refuse them and leave nothing behind. Further tests call the abstract renderer and the format
 * detector directly. The tests share constant data only, and each makes its own folder.
 */
#include "builder/assemble/read_event.h"
#include "builder_run.h"
#include "text/windows1252.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <set>

#include <sys/stat.h>

using builder::Event;
using builder::ReadOptions;
using builder::ReadResult;

Q_DECLARE_METATYPE(ReadOptions)

namespace {

// Fields joined by the separator, quoted where they hold it, a quote or a line break.
QString csvLine(const QStringList& fields, QChar separator)
{
    QStringList out;
    for (const QString& field : fields) {
        // With ';' as separator, the field a "b"; c is written "a ""b""; c". Only \n is looked for
        // as a line break, because csv() puts in the real line ending after this.
        const bool quote = field.contains(separator) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'));
        out << (quote ? QLatin1Char('"') + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"') : field);
    }
    return out.join(separator);
}

// Only the UTF-8 form starts with a byte-order mark. Nothing in a Windows-1252 file says what it
// is, so the reader has to tell from the bytes.
enum class Saved { Utf8WithBom, Windows1252 };

QByteArray csv(const QList<QStringList>& rows, QChar separator, const QString& lineEnd, Saved saved)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << csvLine(row, separator);
    // Lines are joined with \n first and changed to `lineEnd` in one go after that. The
    // replacement is a single pass, so the \n inside a new \r\n is not replaced again.
    QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), lineEnd); // inside quotes too, as spreadsheets save them
    if (saved == Saved::Windows1252)
        return QByteArray::fromStdString(text::toCp1252(text));
    // toUtf8() writes no byte-order mark, so its three bytes are put in front by hand.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The file is closed, and so flushed, when `file` goes out of scope at the end; the reader
    // called next finds all its bytes.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QStringList lines(const std::vector<builder::Diagnostic>& diagnostics)
{
    QStringList out;
    for (const auto& d : diagnostics)
        out << QString::fromStdString(d.text());
    return out;
}

// One line per session: "ID NAME | DAY | START-END | room CODE | papers".
QStringList sessions(const Event& event)
{
    QStringList out;
    for (const auto& s : event.sessions) {
        // Each paper is written ID@POSITION, as in "7@1 12@2". A session without papers keeps its
        // last separator and blank, "| sala 102 | ", and expected lines must have them too.
        QStringList papers;
        for (const auto& p : s.papers)
            papers << QStringLiteral("%1@%2").arg(p.paperId).arg(p.position);
        out << QStringLiteral("%1 %2 | %3 | %4-%5 | sala %6 | %7")
                   .arg(s.id).arg(QString::fromStdString(s.name), QString::fromStdString(s.day),
                                  QString::fromStdString(s.start), QString::fromStdString(s.end))
                   .arg(s.roomCode).arg(papers.join(QLatin1Char(' ')));
    }
    return out;
}

QStringList authors(const Event& event)
{
    QStringList out;
    for (const auto& a : event.authors)
        out << QStringLiteral("%1 %2").arg(a.id).arg(QString::fromStdString(a.storedName));
    return out;
}

const builder::Paper& paper(const Event& event, int id)
{
    const auto found = std::find_if(event.papers.begin(), event.papers.end(), [id](const auto& p) { return p.id == id; });
    // The result is a reference into `event`, so there is no value to return for an absent id: the
    // whole test program stops here. The event must outlive the reference.
    if (found == event.papers.end())
        qFatal("no paper %d", id);
    return *found;
}

// inputs/schedule.xml and its JSON twin: one small event, two days, two rooms, people by id.
QByteArray input(const QString& name)
{
    // BUILDER_INPUTS has to be defined by the build as a string literal, for the compiler joins it
    // to the "/" beside it.
    QFile file(QStringLiteral(BUILDER_INPUTS "/") + name);
    // qFatal and not QVERIFY, whose bare return does not compile in a function that returns a
    // value.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The spreadsheets' contents; each test saves them its own way.
const QList<QStringList> kPapers = {
    {QStringLiteral("ID"), QStringLiteral("Título"), QStringLiteral("Autores"), QStringLiteral("Categoria"),
     QStringLiteral("Formato"), QStringLiteral("Situação"), QStringLiteral("Resumo"), QStringLiteral("Palavras-chave")},
    {QStringLiteral("12"), QStringLiteral("Adubação verde em café"), QStringLiteral("Ana Conceição; João D'Ávila"),
     QStringLiteral("Ciência do Solo"), QStringLiteral("Pôster"), QStringLiteral("S"),
     QStringLiteral("Primeiro parágrafo, \"citado\".\n\nSegundo parágrafo; com separador."),
     QStringLiteral("adubação; café")},
    {QStringLiteral("7"), QStringLiteral("Dose de 5 µg em soja"), QStringLiteral("joão d'ávila"),
     QStringLiteral("Fitossanidade"), QStringLiteral("Apresentação oral"), QString(), QStringLiteral("Curto."), QString()},
    {QStringLiteral("9"), QStringLiteral("Trabalho retirado"), QStringLiteral("Ana Conceição"),
     QStringLiteral("Agroecologia"), QStringLiteral("Pôster"), QStringLiteral("N"), QString(), QString()},
    {QStringLiteral("15"), QStringLiteral("Aceito e fora do programa"), QStringLiteral("Ana Conceição"),
     QStringLiteral("Fitossanidade"), QStringLiteral("Pôster"), QStringLiteral("s"), QString(), QString()},
};

// The rows are uneven on purpose. The later day comes first, dates and times are written in
// different ways, paper 12 with order 2 stands before paper 7 with order 1, and "08:30" and
// "08:30:00" must still make one "Solos" session.
const QList<QStringList> kProgramme = {
    {QStringLiteral("Sessão"), QStringLiteral("Dia"), QStringLiteral("Sala"), QStringLiteral("Local"),
     QStringLiteral("Início"), QStringLiteral("Fim"), QStringLiteral("Trabalho"), QStringLiteral("Ordem")},
    {QStringLiteral("Abertura"), QStringLiteral("2024-08-21"), QStringLiteral("102"), QStringLiteral("Sala Cedro"),
     QStringLiteral("8:00"), QStringLiteral("09:00"), QString(), QString()},
    {QStringLiteral("Solos"), QStringLiteral("20/08/2024"), QStringLiteral("101"), QStringLiteral("Auditório Ipê"),
     QStringLiteral("08:30"), QStringLiteral("10:00"), QStringLiteral("12"), QStringLiteral("2")},
    {QStringLiteral("Solos"), QStringLiteral("20/08/2024"), QStringLiteral("101"), QStringLiteral("Auditório Ipê"),
     QStringLiteral("08:30:00"), QStringLiteral("10:00"), QStringLiteral("7"), QStringLiteral("1")},
};

// The programme as LibreOffice in Portuguese saves it back as CSV: "20/08/24", "08:30:00".
QList<QStringList> savedByLibreOffice(QList<QStringList> rows)
{
    // Starts at 1 to leave the header as it is. `rows` is a copy, so kProgramme itself is not
    // changed for the other rows of the test.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QStringList& row = rows[i];
        // kProgramme writes its days in two ways, so both are tried: ISO for "2024-08-21", then
        // day first for "20/08/2024".
        QDate day = QDate::fromString(row[1], Qt::ISODate);
        if (!day.isValid())
            day = QDate::fromString(row[1], QStringLiteral("dd/MM/yyyy"));
        // Two digits of the year: the reader has to take "24" as 2024 for the sessions to come out
        // the same as in the other rows.
        row[1] = day.toString(QStringLiteral("dd/MM/yy"));
        // Columns 4 and 5 are start and end. "8:00" is padded to "08:00" and becomes "08:00:00";
        // "08:30:00" is first cut to "08:30" and comes out as it went in.
        for (const int column : {4, 5})
            row[column] = QTime::fromString(row[column].left(5).rightJustified(5, QLatin1Char('0')), QStringLiteral("HH:mm"))
                              .toString(QStringLiteral("HH:mm:ss"));
    }
    return rows;
}

// Holds one of each thing the identity reader must cope with: a comment line, dates in two forms,
// blanks around "=", and a key of its own, `patrocinadores`, which ends up in `more`.
const QByteArray kIdentity = "# identidade do evento\n"
                             "nome=Congresso de Teste\n"
                             "edicao=3\n"
                             "cidade=Santa Aurora\n"
                             "local=Santa Aurora (RS)\n"
                             "inicio=20/08/2024\n"
                             "fim = 2024-08-22\n"
                             "patrocinadores=FAPEV; Semente Viva\n";

// A small valid folder; a bad-input case replaces one of its files.
const QMap<QString, QByteArray> kValidFolder = {
    {QStringLiteral("trabalhos.csv"), "id,titulo,autores,categoria,formato\n12,Adubação verde,Ana Souza,Solos,Pôster\n"},
    {QStringLiteral("programa.csv"), "dia,sessao,sala,local,inicio,fim,trabalho\n2024-08-20,Solos,101,Auditório,08:30,10:00,12\n"},
    {QStringLiteral("evento.conf"), "nome=Congresso\n"},
};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString stem(const QString& file)
{
    // The part before the first dot, in lower case: "Trabalhos.CSV" and "trabalhos.csv" both give
    // "trabalhos", so a test file can take another's place whatever its case or extension.
    return file.section(QLatin1Char('.'), 0, 0).toLower();
}

// Whether `file` takes the place of one of the valid folder's files.
bool inTheFolder(const QString& file)
{
    // Kept in a variable because keys() builds a new list at each call; begin() and end() of two
    // calls would belong to different lists.
    const auto keys = kValidFolder.keys();
    return std::any_of(keys.begin(), keys.end(), [&file](const QString& key) { return stem(key) == stem(file); });
}

// The valid folder in `dir`/entrada, with `file` in place of its file of that name (case and
// extension aside) holding `content`; returns the folder.
QString writeFolder(const QTemporaryDir& dir, const QString& file, const QByteArray& content)
{
    // One level below `dir`, so that output can be written beside the input and not into it. The
    // path is good only while the caller's QTemporaryDir lives.
    const QString folder = dir.filePath(QStringLiteral("entrada"));
    QDir().mkpath(folder);
    // The file being replaced is left out by its stem: where file names keep their case,
    // "Trabalhos.CSV" would otherwise stand next to "trabalhos.csv" and the folder would have two
    // papers files.
    for (auto f = kValidFolder.cbegin(); f != kValidFolder.cend(); ++f)
        if (stem(f.key()) != stem(file))
            write(folder + u'/' + f.key(), f.value());
    write(folder + u'/' + file, content);
    return folder;
}

} // namespace

// Tests with a table get their rows from the slot of the same name ending in _data. Columns are
// matched by name and type while the tests run, not by the compiler, so a change to an addColumn
// needs the same change in its QFETCH.
class TestReadEvent : public QObject {
    Q_OBJECT

private slots:
    void readsSchedule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        // The same event stands at different lines of the two files, 17 in XML and 14 in JSON, as
        // do the papers in the warnings. Editing either input file moves these numbers.
        QTest::addColumn<int>("firstPaperLine");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("XML") << QStringLiteral("schedule.xml") << input(QStringLiteral("schedule.xml")) << 17
                             << QStringList{QStringLiteral("schedule.xml:24: o trabalho 34 não tem autores"),
                                            QStringLiteral("schedule.xml:35: o trabalho 36 não tem autores")};
        QTest::newRow("JSON") << QStringLiteral("schedule.json") << input(QStringLiteral("schedule.json")) << 14
                              << QStringList{QStringLiteral("schedule.json:20: o trabalho 34 não tem autores"),
                                             QStringLiteral("schedule.json:29: o trabalho 36 não tem autores")};
    }

    void readsSchedule()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, firstPaperLine);
        QFETCH(QStringList, warnings);
        QTemporaryDir dir;
        write(dir.filePath(file), content);

        const ReadResult result = builder::readEvent(dir.filePath(file).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        // The whole list is compared, so one warning too many fails as surely as one missing.
        QCOMPARE(lines(result.warnings), warnings);
        const Event& event = result.event;

        QCOMPARE(event.identity.name, std::string("Conferência de Teste"));
        QCOMPARE(event.identity.acronym, std::string("tc24"));
        QCOMPARE(event.identity.firstDay, std::string("2024-08-20"));
        QCOMPARE(event.identity.lastDay, std::string("2024-08-21"));
        QCOMPARE(event.identity.city, std::string("Santa Aurora"));
        QCOMPARE(event.identity.place, std::string("Campus Sede"));

        // Sessions from consecutive events of one room, day and track; rooms by first appearance.
        QCOMPARE(sessions(event), (QStringList{
            QStringLiteral("1 Água | 20/08/2024 - TERÇA-FEIRA | 09:00-10:15 | sala 1 | 31@1 32@2"),
            QStringLiteral("2 Água | 20/08/2024 - TERÇA-FEIRA | 09:00-09:45 | sala 2 | 35@1"),
            QStringLiteral("3 Água | 20/08/2024 - TERÇA-FEIRA | 11:00-11:30 | sala 1 | 33@1"),
            QStringLiteral("4 Solo | 20/08/2024 - TERÇA-FEIRA | 11:30-12:30 | sala 1 | 34@1"),
            QStringLiteral("5 Água | 21/08/2024 - QUARTA-FEIRA | 14:00-14:30 | sala 1 | 36@1")}));
        QCOMPARE(event.rooms.size(), std::size_t(2));
        QCOMPARE(event.rooms[0].description, std::string("Sala Ipê"));
        QCOMPARE(event.rooms[1].description, std::string("Sala Cedro"));

        // One author per person id, whatever the spelling; a person without an id by name.
        QCOMPARE(authors(event), (QStringList{QStringLiteral("1 PEDRO SÁ"), QStringLiteral("2 LÚCIA RAMOS")}));
        // {2, 1} keeps the order in which the paper lists its people, not that of their ids; this
        // is why LÚCIA RAMOS, author 2, comes first in authorsText below.
        QCOMPARE(paper(event, 31).authorIds, (std::vector<int>{2, 1}));
        QCOMPARE(paper(event, 32).authorIds, (std::vector<int>{2}));
        QCOMPARE(paper(event, 35).authorIds, (std::vector<int>{1}));
        QCOMPARE(paper(event, 31).authorsText, std::string("LÚCIA RAMOS; PEDRO SÁ"));

        const builder::Paper& first = paper(event, 31);
        QCOMPARE(first.title, std::string("Manejo da irrigação"));
        QCOMPARE(first.storedTitle, std::string("MANEJO DA IRRIGAÇÃO"));
        // The schedule's abstracts are HTML: the text alone goes to the database, the page keeps the emphasis.
        QCOMPARE(QString::fromStdString(first.abstract), QStringLiteral("Resumo um.\n\nDescrição longa."));
        QCOMPARE(first.abstractHtml, std::string("<p class=\"resumo\">Resumo <b>um</b>.</p>\n<p class=\"resumo\">Descrição longa.</p>\n"));
        QVERIFY(first.shown);
        // The line is kept with the paper so that a message about it can point to its source.
        QCOMPARE(first.where.line, firstPaperLine);
        QCOMPARE(event.categories.size(), std::size_t(2));
        // Category and format ids count from 1 and the vectors from 0, so id n is found at n - 1.
        QCOMPARE(event.categories[std::size_t(paper(event, 34).categoryId - 1)].name, std::string("Solo"));
        QCOMPARE(event.formats[std::size_t(paper(event, 34).formatId - 1)].name, std::string("Oficina"));
    }

    void groupsWithinTheGap_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<QStringList>("firstDay");
        // 35 is in the other room and also starts at 09:00, so its session falls between those of
        // 31 and 32 once these are parted.
        QTest::newRow("10 minutes part 31 and 32") << 10 << QStringList{
            QStringLiteral("31"), QStringLiteral("35"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34")};
        // 32 ends at 10:15 and 33 starts at 11:00, 45 minutes later and within 60. 34 follows 33
        // at once in the same room but has another track, so no gap can join it.
        QTest::newRow("60 minutes join 33 to them") << 60 << QStringList{
            QStringLiteral("31 32 33"), QStringLiteral("35"), QStringLiteral("34")};
    }

    void groupsWithinTheGap()
    {
        QFETCH(int, gap);
        QFETCH(QStringList, firstDay);
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("schedule.xml")), input(QStringLiteral("schedule.xml")));
        ReadOptions options;
        // The other tests pass {} and so get the default, which keeps 31 and 32 together but parts
        // 33 from them.
        options.sessionGapMinutes = gap;
        const ReadResult result = builder::readEvent(dir.filePath(QStringLiteral("schedule.xml")).toStdString(), options);
        QVERIFY(result.ok());
        QStringList found;
        for (const auto& s : result.event.sessions) {
            QStringList ids;
            for (const auto& p : s.papers)
                ids << QString::number(p.paperId);
            // `date` is the day in ISO form, while `day` is the text with the weekday. The second
            // day has only paper 36, which no gap can join to anything, so it is left out.
            if (s.date == "2024-08-20")
                found << ids.join(QLatin1Char(' '));
        }
        QCOMPARE(found, firstDay);
    }

    void readsSpreadsheets_data()
    {
        QTest::addColumn<QByteArray>("papers");
        QTest::addColumn<QByteArray>("programme");
        QTest::addColumn<int>("secondPaperLine");
        // The quoted line breaks of the first paper's abstract move the second paper's line.
        QTest::newRow("semicolons, Windows-1252, CRLF")
            << csv(kPapers, QLatin1Char(';'), QStringLiteral("\r\n"), Saved::Windows1252)
            << csv(kProgramme, QLatin1Char(';'), QStringLiteral("\r\n"), Saved::Windows1252) << 5;
        // Nothing tells the reader which separator is used. The texts hold both ";" and ",", so
        // counting either without regard to quotes would mislead it.
        QTest::newRow("commas, UTF-8 with a byte-order mark, LF")
            << csv(kPapers, QLatin1Char(','), QStringLiteral("\n"), Saved::Utf8WithBom)
            << csv(kProgramme, QLatin1Char(','), QStringLiteral("\n"), Saved::Utf8WithBom) << 5;
        // Only the programme goes through savedByLibreOffice(), as the papers have no dates or
        // times that a spreadsheet would rewrite.
        QTest::newRow("tabs, two digits of the year and seconds, as LibreOffice in Portuguese saves")
            << csv(kPapers, QLatin1Char('\t'), QStringLiteral("\n"), Saved::Utf8WithBom)
            << csv(savedByLibreOffice(kProgramme), QLatin1Char('\t'), QStringLiteral("\n"), Saved::Utf8WithBom) << 5;
    }

    void readsSpreadsheets()
    {
        QFETCH(QByteArray, papers);
        QFETCH(QByteArray, programme);
        QFETCH(int, secondPaperLine);
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("trabalhos.csv")), papers);
        write(dir.filePath(QStringLiteral("programa.csv")), programme);
        write(dir.filePath(QStringLiteral("evento.conf")), kIdentity);

        const ReadResult result = builder::readEvent(dir.path().toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const Event& event = result.event;

        QCOMPARE(event.identity.name, std::string("Congresso de Teste"));
        QCOMPARE(event.identity.edition, std::string("3"));
        // Written 20/08/2024 in the file, and the last day 2024-08-22: both are kept in ISO form,
        // whichever way they were typed.
        QCOMPARE(event.identity.firstDay, std::string("2024-08-20"));
        QCOMPARE(event.identity.lastDay, std::string("2024-08-22"));
        // A key the reader has no field for is kept under its own name, with its value whole: the
        // ";" does not split it here as it does in a list of authors.
        QCOMPARE(event.identity.more.at("patrocinadores"), std::string("FAPEV; Semente Viva"));

        const builder::Paper& first = paper(event, 12);
        // Each title is kept twice, in capitals for the database and as written in `title`.
        QCOMPARE(first.storedTitle, std::string("ADUBAÇÃO VERDE EM CAFÉ"));
        QCOMPARE(first.title, std::string("Adubação verde em café"));
        QCOMPARE(first.abstract, std::string("Primeiro parágrafo, \"citado\".\n\nSegundo parágrafo; com separador."));
        QCOMPARE(first.keywords, std::string("adubação; café"));
        QCOMPARE(first.authorsText, std::string("ANA CONCEIÇÃO; JOÃO D'ÁVILA"));
        // The micro sign has no capital in the code page and stays, as the search edits type it.
        QCOMPARE(paper(event, 7).storedTitle, std::string("DOSE DE 5 µG EM SOJA"));
        QCOMPARE(paper(event, 7).where.line, secondPaperLine);
        // Its status cell is empty, which counts as shown; only paper 9, with "N", is left out.
        QVERIFY(paper(event, 7).shown);
        // Paper 9 is not shown: it leaves nothing, not even its category.
        QVERIFY(std::none_of(event.papers.begin(), event.papers.end(), [](const auto& p) { return p.id == 9; }));

        // Authors matched by their names in capitals; the first spelling is kept.
        QCOMPARE(authors(event), (QStringList{QStringLiteral("1 ANA CONCEIÇÃO"), QStringLiteral("2 JOÃO D'ÁVILA")}));
        QCOMPARE(event.authors[1].name, std::string("João D'Ávila"));
        QCOMPARE(paper(event, 7).authorIds, (std::vector<int>{2}));

        // Sessions in programme order, papers by `ordem`.
        QCOMPARE(sessions(event), (QStringList{
            QStringLiteral("1 Solos | 20/08/2024 - TERÇA-FEIRA | 08:30-10:00 | sala 101 | 7@1 12@2"),
            QStringLiteral("2 Abertura | 21/08/2024 - QUARTA-FEIRA | 08:00-09:00 | sala 102 | ")}));
        // Rooms follow the rows of the sheet and sessions follow the calendar. Room 102 is
        // therefore first here, as its row is the first of the programme, though its session is
        // number 2.
        QCOMPARE(event.rooms.size(), std::size_t(2));
        QCOMPARE(event.rooms[0].code, 102);
        QCOMPARE(event.rooms[0].description, std::string("Sala Cedro"));

        QCOMPARE(lines(result.warnings), (QStringList{
            QStringLiteral("trabalhos.csv:%1: a categoria \"Agroecologia\" não tem nenhum trabalho exibido: fica fora dos anais").arg(secondPaperLine + 1),
            QStringLiteral("trabalhos.csv:%1: o trabalho 15 não está em nenhuma sessão").arg(secondPaperLine + 2),
            QStringLiteral("programa.csv:2: a sessão \"Abertura\" não tem trabalhos")}));
    }

    void cutsLongAuthorListsWithEtAl()
    {
        QStringList names;
        // The number is padded to two digits so that every name has 25 characters, which the sum
        // below relies on.
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("Autora Número %1 da Silva").arg(i, 2, 10, QLatin1Char('0'));
        QTemporaryDir dir;
        const QString input = writeFolder(
            dir, QStringLiteral("trabalhos.csv"),
            csv({{QStringLiteral("id"), QStringLiteral("titulo"), QStringLiteral("autores"), QStringLiteral("categoria"),
                  QStringLiteral("formato")},
                 {QStringLiteral("12"), QStringLiteral("Muitos autores"), names.join(QLatin1Char(';')),
                  QStringLiteral("Solos"), QStringLiteral("Pôster")}},
                QLatin1Char(','), QStringLiteral("\n"), Saved::Utf8WithBom));

        const ReadResult result = builder::readEvent(input.toStdString(), {});
        QVERIFY(result.ok());
        // 9 × 25 + 8 × 2 + 7 is 248, within the 250 allowed; a tenth name would need 27 more. The
        // length is taken from a QString because "Ú" is one character but two bytes in UTF-8.
        const std::string& text = paper(result.event, 12).authorsText;
        // 25 characters a name and 2 between them: nine fit before " et al.".
        QCOMPARE(QString::fromStdString(text).size(), 9 * 25 + 8 * 2 + 7);
        QVERIFY(text.ends_with("DA SILVA et al."));
        // Only the text is cut: all twelve people stay linked to the paper.
        QCOMPARE(paper(result.event, 12).authorIds.size(), std::size_t(12));
        QCOMPARE(lines(result.warnings), QStringList{QStringLiteral(
            "trabalhos.csv:2: os autores do trabalho 12 passam de 250 caracteres: a lista termina em \"et al.\"")});
    }

    // A large sheet is read and assembled in parts, a few at once: its papers and its warnings
    // still come in its rows' order, the programme's after them, and a long title that two
    // papers far apart share is cut with one warning, at the first. Saved in Windows-1252, as
    // Excel saves CSV.
    void aLargeSheetKeepsItsOrder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("entrada"));
        QDir().mkpath(folder);
        // Inside this test the name stands for the number of papers and hides the table of the
        // same name above.
        constexpr int kPapers = 30000;
        // Spread from the first rows to the very last, so that warnings arise in parts of the
        // sheet far from each other and a part finished early would show up out of order.
        const std::set<int> listedInOneName = {2, 9000, 15001, 22500, kPapers};
        // Both papers get the same long title. The set is sorted, so begin() is paper 3, the one
        // whose line the single warning must name.
        const std::set<int> longTitled = {3, 25000};
        constexpr int kNamelessAuthor = 17000;
        QByteArray longTitle;
        // Each word with its blank is 10 characters, so 26 of them make 260, or 259 once the last
        // blank is trimmed. The first 249 end exactly after "palavra24", and the ellipsis makes
        // 250.
        for (int word = 0; word < 26; ++word)
            longTitle += "palavra" + QByteArray::number(word).rightJustified(2, '0') + " ";
        QByteArray papers = "id;titulo;autores;categoria;formato\n";
        QByteArray programme = "dia;sessao;sala;local;inicio;fim;trabalho\n";
        QStringList expected;
        // The warnings expected are gathered in the same pass that writes the rows, so their order
        // is that of the rows. Paper n stands on line n + 1, below the header.
        for (int id = 1; id <= kPapers; ++id) {
            const QByteArray number = QByteArray::number(id);
            // The bytes above 0x7F are Windows-1252 and are not valid UTF-8, so the whole file has
            // to be read as Windows-1252. The list with "-" is quoted because ";" is also this
            // file's separator.
            const QByteArray authors = listedInOneName.contains(id) ? "Ana Souza, Rui Lima e Iara Reis"
                                       : id == kNamelessAuthor           ? "\"Rui Lima; -\""
                                                                         : "Jo\xE3o Souza " + number;
            const QByteArray title = longTitled.contains(id) ? longTitle : "Aduba\xE7\xE3o " + number;
            papers += number + ";" + title + ";" + authors + ";Solos;P\xF4ster\n";
            // The last paper is kept out of the programme to give the one warning about a paper
            // without a session.
            if (id != kPapers)
                programme += "20/08/2024;Solos;101;Audit\xF3rio;08:30;10:00;" + number + "\n";
            // No id belongs to two of these cases, so the order of the three tests does not
            // matter.
            if (listedInOneName.contains(id))
                expected << QStringLiteral("trabalhos.csv:%1: autores: \"Ana Souza, Rui Lima e Iara Reis\" parece uma lista de "
                                           "nomes num só autor; separe os autores com \";\"").arg(id + 1);
            if (id == *longTitled.begin())
                expected << QStringLiteral("trabalhos.csv:%1: título com 259 caracteres (máximo 250): fica \"%2…\"")
                                .arg(id + 1)
                                .arg(QString::fromLatin1(longTitle.left(249)));
            if (id == kNamelessAuthor)
                expected << QStringLiteral("trabalhos.csv:%1: o autor \"-\" do trabalho %2 não tem letras: fica de fora")
                                .arg(id + 1)
                                .arg(id);
        }
        // Comes after the warnings of the rows, even after the one about the names on this same
        // line, because a missing session is known only once the programme is read.
        expected << QStringLiteral("trabalhos.csv:%1: o trabalho %2 não está em nenhuma sessão").arg(kPapers + 1).arg(kPapers);
        programme += "21/08/2024;Encerramento;102;Sala;17:00;18:00;\n";
        expected << QStringLiteral("programa.csv:%1: a sessão \"Encerramento\" não tem trabalhos").arg(kPapers + 1);
        write(folder + QStringLiteral("/trabalhos.csv"), papers);
        write(folder + QStringLiteral("/programa.csv"), programme);
        write(folder + QStringLiteral("/evento.conf"), kValidFolder[QStringLiteral("evento.conf")]);

        const ReadResult result = builder::readEvent(folder.toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(lines(result.warnings), expected);
        QCOMPARE(result.event.papers.size(), std::size_t(kPapers));
        // Looked up by position and not with paper(), since the order is what is being checked.
        // The two long titles are skipped because they were cut.
        for (int id = 1; id <= kPapers; ++id)
            if (!longTitled.contains(id))
                QCOMPARE(result.event.papers[std::size_t(id - 1)].title, "Adubação " + std::to_string(id));
    }

    void storesEveryScript_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QString>("storedAuthor");
        // "c" with U+0327 and "a" with U+0303 must become the single characters "ç" and "ã", or
        // the same word typed in two ways would not match in a search.
        QTest::newRow("accents saved as separate marks are composed")
            << QStringLiteral("Aduba\u0063\u0327\u0061\u0303o verde") << QStringLiteral("Jose\u0301 Sa\u0301")
            << QStringLiteral("ADUBAÇÃO VERDE") << QStringLiteral("JOSÉ SÁ");
        // The ligature "ﬁ" stays as it is: it has no capital of one character, and writing "FI"
        // would change the length of the text.
        QTest::newRow("Polish, Greek and a ligature as written, in capitals")
            << QStringLiteral("Efeito β no solo DOMAIN-SPECIﬁC") << QStringLiteral("Łukasz Żółw")
            << QStringLiteral("EFEITO Β NO SOLO DOMAIN-SPECIﬁC") << QStringLiteral("ŁUKASZ ŻÓŁW");
        // Chinese has no capitals, so these names must pass through unchanged, next to Cyrillic
        // that does have them.
        QTest::newRow("Cyrillic and Chinese")
            << QStringLiteral("Богомолов и 水稻") << QStringLiteral("胡玮文")
            << QStringLiteral("БОГОМОЛОВ И 水稻") << QStringLiteral("胡玮文");
        // The emoji lies beyond U+FFFF and takes two units of a QString; a step that handled each
        // unit by itself would break it.
        QTest::newRow("Vietnamese, Czech and an emoji")
            << QStringLiteral("Lúa gạo 🌾") << QStringLiteral("Nguyễn Đức Řehoř")
            << QStringLiteral("LÚA GẠO 🌾") << QStringLiteral("NGUYỄN ĐỨC ŘEHOŘ");
        // U+200B and U+2060 take no room on screen, so two titles that look alike would differ if
        // they were kept.
        QTest::newRow("invisible format characters are dropped")
            << QStringLiteral("Solo\u200B fértil") << QStringLiteral("Ana\u2060 Souza")
            << QStringLiteral("SOLO FÉRTIL") << QStringLiteral("ANA SOUZA");
    }

    void storesEveryScript()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QString, storedTitle);
        QFETCH(QString, storedAuthor);
        QTemporaryDir dir;
        // The texts are put into the line without quotes, so a new row of the table must not hold
        // a comma, a double quote or a line break.
        const QString input = writeFolder(dir, QStringLiteral("trabalhos.csv"),
                                          "id,titulo,autores,categoria,formato\n12," + title.toUtf8() + ","
                                              + author.toUtf8() + ",Solos,Pôster\n");

        const ReadResult result = builder::readEvent(input.toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(QString::fromStdString(paper(result.event, 12).storedTitle), storedTitle);
        // at() throws when there is no author, where [] would read past the end.
        QCOMPARE(QString::fromStdString(result.event.authors.at(0).storedName), storedAuthor);
    }

    void reportsEveryBadInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // `content` stays in bytes, as several rows hold text that is not UTF-8 or has a NUL
        // inside. `expected` is the start of a message and need not be all of it.
        const auto row = [](const char* name, const char* file, const QByteArray& content, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(file) << content << QString::fromUtf8(expected);
        };
        const QByteArray papersHeader = "id,titulo,autores,categoria,formato\n";
        const QByteArray programmeHeader = "dia,sessao,sala,local,inicio,fim,trabalho\n";

        row("missing column", "trabalhos.csv", "id,titulo,autores,categoria\n12,T,A,C\n",
            "trabalhos.csv:1: falta a coluna \"formato\"");
        // A cell with only a blank counts as empty.
        row("missing value", "trabalhos.csv", papersHeader + "12, ,Ana,Solos,Pôster\n",
            "trabalhos.csv:2: falta o valor de \"titulo\"");
        row("duplicate paper id", "trabalhos.csv", papersHeader + "12,A,Ana,Solos,Pôster\n12,B,Ana,Solos,Pôster\n",
            "trabalhos.csv:3: o trabalho 12 já aparece na linha 2");
        row("id not a positive integer", "trabalhos.csv", papersHeader + "12a,A,Ana,Solos,Pôster\n",
            "trabalhos.csv:2: id: \"12a\" não é um número inteiro positivo");
        row("id zero", "trabalhos.csv", papersHeader + "0,A,Ana,Solos,Pôster\n",
            "trabalhos.csv:2: id: \"0\" não é um número inteiro positivo");
        row("unknown paper in the programme", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,08:30,10:00,123\n",
            "programa.csv:2: trabalho 123 não existe em trabalhos.csv");
        row("time not HH:MM", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,8h30,10:00,12\n",
            "programa.csv:2: inicio: horário \"8h30\" não está no formato HH:MM");
        row("hour past the day", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,08:30,25:00,12\n",
            "programa.csv:2: fim: horário \"25:00\": hora inválida");
        // The start, "1:30 PM", is a good time, so the only fault is the end: after PM the hour
        // may not be 13.
        row("no 13 o'clock on the 12-hour clock", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,1:30 PM,13:30 PM,12\n",
            "programa.csv:2: fim: horário \"13:30 PM\": hora inválida");
        row("minutes past the hour", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,08:61,10:00,12\n",
            "programa.csv:2: inicio: horário \"08:61\": minutos inválidos");
        // 24:00 is refused only as a start; as an end it is midnight, and
        // buildsWithAWarning_data() has a session from 22:00 to 24:00.
        row("a session starting at 24:00", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,24:00,10:00,12\n",
            "programa.csv:2: inicio: horário \"24:00\": hora inválida");
        // An end before the start is not always a fault: 23:00 to 01:30 is taken as running past
        // midnight. From 09:00 to 08:00 is not.
        row("ends before it starts", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,09:00,08:00,12\n",
            "programa.csv:2: a sessão termina (08:00) antes de começar (09:00)");
        row("unreadable date", "programa.csv", programmeHeader + "31/02/2024,Solos,101,Auditório,08:30,10:00,12\n",
            "programa.csv:2: dia: data ilegível \"31/02/2024\" (escreva AAAA-MM-DD ou DD/MM/AAAA)");
        // The two rows agree in day, name, room and start and so are one session, whose end must
        // then agree too. The second row needs no paper to be held to this.
        row("one session, two ends", "programa.csv",
            programmeHeader + "2024-08-20,Solos,101,Auditório,08:30,10:00,12\n2024-08-20,Solos,101,Auditório,08:30,11:00,\n",
            "programa.csv:3: a sessão \"Solos\" termina às 10:00 na linha 2, não às 11:00");
        row("one paper twice in a session", "programa.csv",
            programmeHeader + "2024-08-20,Solos,101,Auditório,08:30,10:00,12\n2024-08-20,Solos,101,Auditório,08:30,10:00,12\n",
            "programa.csv:3: o trabalho 12 aparece duas vezes nesta sessão");
        // The first name given to a room holds, and the message points back to the line that gave
        // it.
        row("one room, two names", "programa.csv",
            programmeHeader + "2024-08-20,Solos,101,Auditório,08:30,10:00,12\n2024-08-20,Água,101,Sala 2,10:30,11:00,\n",
            "programa.csv:3: a sala 101 já se chama \"Auditório\" na linha 2");
        // One message names every control character of the field, not one message for each.
        row("control characters", "trabalhos.csv", papersHeader + "12,A,Ana\x01 \x7F,Solos,Pôster\n",
            "trabalhos.csv:2: autor: U+0001, U+007F são caracteres de controle");
        row("a control character", "trabalhos.csv", papersHeader + "12,A\xC2\x90,Ana,Solos,Pôster\n",
            "trabalhos.csv:2: título: U+0090 é um caractere de controle");
        // The 0xF4 rules out UTF-8 and the 0x81 has no character in Windows-1252, so neither
        // encoding fits. The line named is the one where that shows.
        row("a byte Windows-1252 leaves unassigned", "trabalhos.csv", papersHeader + "12,A\x81,Ana,Solos,P\xF4ster\n",
            "trabalhos.csv:2: não é um arquivo de texto em UTF-8 nem em Windows-1252");
        // The length is given because the text is full of NULs. The literal is split in two since
        // "d" is a hexadecimal digit and would be read as part of \xFE.
        row("UTF-16", "programa.csv", QByteArray("\xFF\xFE" "d\0i\0a\0", 8),
            "programa.csv:1: não é um arquivo de texto em UTF-8 nem em Windows-1252");
        // The other accents are valid UTF-8, so the file is taken as UTF-8 with three bad bytes
        // and not as Windows-1252, which would turn all the good accents into wrong letters. "car"
        // is split off because "c" is a hexadecimal digit.
        row("UTF-8 but for a few bytes", "trabalhos.csv",
            papersHeader + "12,Adubação verde,Ana,Solos,Pôster\n13,Caf\xE9 e a\xE7\xFA" "car,Ana,Solos,Pôster\n",
            "trabalhos.csv:3: bytes que não formam UTF-8 (0xE9 0xE7 0xFA) num arquivo em UTF-8; corrija esses caracteres");
        // 25 bytes, counting the NUL and the two bytes of "ô"; without the length the text would
        // end at the NUL.
        row("a NUL inside a field", "trabalhos.csv", papersHeader + QByteArray("12,A\0B,Ana,Solos,Pôster\n", 25),
            "trabalhos.csv:2: caractere nulo (NUL) no meio do texto; apague-o");
        row("a control character in the identity", "evento.conf", "nome=Con\x1Bgresso\n",
            "evento.conf:1: nome: U+001B é um caractere de controle");
        row("unclosed quote", "trabalhos.csv", papersHeader + "12,\"A,Ana,Solos,Pôster\n13,B,Ana,Solos,Pôster\n",
            "trabalhos.csv:2: aspas abertas neste registro não se fecham até o fim do arquivo");
        // Too many fields is an error of its own; a record with too few gets its last values
        // reported as missing, as in reportGroupsAlikeMessages().
        row("more fields than the header", "trabalhos.csv", papersHeader + "12,A,Ana,Solos,Pôster,extra\n",
            "trabalhos.csv:2: o registro tem 6 campos e o cabeçalho só 5");
        row("no papers", "trabalhos.csv", papersHeader, "trabalhos.csv:1: não há nenhum trabalho");
        row("identity without a name", "evento.conf", "# só a cidade\ncidade=Santa Aurora\n",
            "evento.conf:1: falta o nome do evento (nome)");
        row("identity with an unreadable date", "evento.conf", "nome=Congresso\ninicio=20-08-2024\n",
            "evento.conf:2: inicio: data ilegível \"20-08-2024\" (escreva AAAA-MM-DD ou DD/MM/AAAA)");
        row("identity ending before it starts", "evento.conf", "nome=Congresso\ninicio=2024-08-20\nfim=2024-08-19\n",
            "evento.conf:3: o evento termina (fim) antes de começar (inicio)");
        row("identity line without a value", "evento.conf", "nome=Congresso\ncidade Santa Aurora\n",
            "evento.conf:2: a linha deveria ser chave=valor");

        const QByteArray conference = "<schedule><conference><title>T</title></conference>\n<day date=\"2024-08-20\"><room name=\"A\">\n";
        const QByteArray end = "</room></day></schedule>\n";
        // Everything an event needs apart from people, whose absence is a warning and no error. A
        // row that tests one bad element writes out the others itself.
        const QByteArray goodEvent = "<start>09:00</start><duration>00:30</duration><title>T</title><type>P</type><track>K</track>";
        row("XML that is no schedule", "schedule.xml", "<?xml version=\"1.0\"?>\n<html><body/></html>\n",
            "schedule.xml:2: não é uma programação no formato frab: o elemento principal é <html>, não <schedule>");
        row("XML without a conference", "schedule.xml", "<schedule>\n<day date=\"2024-08-20\"/></schedule>\n",
            "schedule.xml:1: não é uma programação no formato frab: falta o elemento <conference>");
        // The expected text stops after the colon, where the detail about the fault begins. The
        // line is that of the wrong closing tag, not of the event.
        row("malformed XML", "schedule.xml", conference + "<event id=\"1\">\n<title>T</titel></event>" + end,
            "schedule.xml:4: XML malformado: ");
        row("event id not a positive integer", "schedule.xml", conference + "<event id=\"x1\">" + goodEvent + "</event>" + end,
            "schedule.xml:3: id \"x1\" não é um número inteiro positivo");
        row("event without an id", "schedule.xml", conference + "<event>" + goodEvent + "</event>" + end,
            "schedule.xml:3: falta o valor de \"id\"");
        row("duration not HH:MM", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>30min</duration><title>T</title><type>P</type><track>K</track></event>" + end,
            "schedule.xml:3: duration: duração \"30min\" não está no formato HH:MM");
        // Writes its own opening, as the fault is in the <day> that `conference` would supply; it
        // is placed at the day's line, not the event's.
        row("unreadable day", "schedule.xml",
            "<schedule><conference><title>T</title></conference>\n<day date=\"20.08.2024\"><room name=\"A\">\n<event id=\"1\">" + goodEvent + "</event>" + end,
            "schedule.xml:2: data do dia ilegível \"20.08.2024\" (escreva AAAA-MM-DD)");
        row("an event's date unreadable", "schedule.xml",
            conference + "<event id=\"1\"><date>28/12/2014 00:15</date>" + goodEvent + "</event>" + end,
            "schedule.xml:3: date: \"28/12/2014 00:15\" não é uma data e hora (AAAA-MM-DDTHH:MM)");
        // The end is given as a full moment with its offset, and there is no duration, so the end
        // alone decides how long the event lasts.
        row("an end before the start", "schedule.xml",
            conference + "<event id=\"1\"><date>2014-12-28T10:00:00+01:00</date><end>2014-12-28T09:00:00+01:00</end>"
                "<start>10:00</start><title>T</title><type>P</type><track>K</track></event>" + end,
            "schedule.xml:3: end: o evento termina (2014-12-28T09:00:00+01:00) antes de começar");
        row("neither duration nor end", "schedule.xml",
            conference + "<event id=\"1\"><start>10:00</start><title>T</title><type>P</type><track>K</track></event>" + end,
            "schedule.xml:3: falta a duração (\"duration\" ou \"end\")");
        // Same id, title and start time, which is a plain duplicate. repeatedNumbers() shows the
        // cases that are let through: another time or another title.
        row("duplicate event id", "schedule.xml",
            conference + "<event id=\"1\">" + goodEvent + "</event>\n<event id=\"1\">" + goodEvent + "</event>" + end,
            "schedule.xml:4: o trabalho 1 já aparece na linha 3");
        row("the hub's newer schedule, an event's start unreadable", "schedule.json",
            "{\"schedule\": {\"conference\": {\"title\": \"38C3\",\n"
            "  \"days\": [{\"index\": 1, \"date\": \"2024-12-27\", \"start\": \"2024-12-27T09:30:00+00:00\"}]},\n"
            " \"events\": [\n  {\"type\": \"TALK\", \"start\": \"28.12.2024 00:15\",\n"
            "   \"end\": \"2024-12-28T00:55:00+01:00\", \"room\": {\"name\": \"Saal ZIGZAG\"}, \"title\": \"T\"}]}}\n",
            "schedule.json:4: start: \"28.12.2024 00:15\" não é uma data e hora (AAAA-MM-DDTHH:MM)");
        row("malformed JSON", "schedule.json", "{\"schedule\": {\n  \"conference\": {\"title\": \"T\",}\n}}\n",
            "schedule.json:2: não é JSON válido: esperava o nome de um membro entre aspas");
        row("JSON that is no schedule", "schedule.json", "{\"rooms\": []}\n",
            "schedule.json:1: não é uma programação no formato frab: falta {\"schedule\": {\"conference\": {...}}}");
        // Never closed, as the depth alone must stop the reader; one that called itself for each
        // level without a limit would run out of stack.
        row("JSON nested deeper than any schedule", "schedule.json", "{\"a\": " + QByteArray(100000, '[') + "\n",
            "schedule.json:1: não é JSON válido: aninhamento fundo demais");
        // Here the depth is inside an element whose text is wanted. The next row puts it inside
        // one that is skipped, since passing over an element has to count levels too.
        row("XML nested deeper than any schedule", "schedule.xml",
            conference + "<event id=\"1\"><title>" + QByteArray("<b>").repeated(100000) + "\n" + end,
            "schedule.xml:3: aninhamento fundo demais");
        row("XML nested deep inside an element the reader skips", "schedule.xml",
            "<schedule><links>" + QByteArray("<a>").repeated(100000) + "\n",
            "schedule.xml:1: aninhamento fundo demais");
        // One entity of 4 000 characters referred to 200 000 times would be 800 MB of text.
        row("XML that declares an entity", "schedule.xml",
            "<!DOCTYPE schedule [\n<!ENTITY a \"" + QByteArray(4000, 'a') + "\">\n]>\n" + conference
                + "<event id=\"1\"><title>" + QByteArray("&a;").repeated(200000) + "</title></event>" + end,
            "schedule.xml:3: o DOCTYPE declara entidades (<!ENTITY>), que uma programação não usa; escreva o próprio "
            "texto no lugar delas");
        // Refused for the declaration, with the same message as an entity whose text is given in
        // place; what the entity points to plays no part.
        row("XML that declares an entity of another file", "schedule.xml",
            "<!DOCTYPE schedule [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n" + conference + "<event id=\"1\">"
                + goodEvent + "<abstract>&e;</abstract></event>" + end,
            "schedule.xml:1: o DOCTYPE declara entidades (<!ENTITY>)");
        row("XML with an entity its DTD elsewhere would declare", "schedule.xml",
            "<!DOCTYPE schedule SYSTEM \"schedule.dtd\">\n" + conference + "<event id=\"1\">" + goodEvent
                + "<abstract>\nCaf&eacute; e a&ccedil;&uacute;car</abstract></event>" + end,
            "schedule.xml:5: a entidade &eacute; não está declarada; escreva o próprio caractere ou o seu número "
            "(&#233; para é)");
        row("JSON days not a list", "schedule.json", "{\"schedule\": {\"conference\": {\"title\": \"T\",\n \"days\": {}}}}\n",
            "schedule.json:2: não é uma programação no formato frab: \"days\" deveria ser uma lista");
        row("neither XML nor JSON", "schedule.txt", "id;titulo\n1;T\n",
            "schedule.txt:1: não é uma programação XML nem JSON; para planilhas, indique a pasta que tem "
            "trabalhos.csv, programa.csv e evento.conf");
    }

    void reportsEveryBadInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString input;
        // A file that belongs to the folder needs the other two valid around it, so that its own
        // fault is the one reported; a schedule is an input by itself.
        if (inTheFolder(file)) {
            input = writeFolder(dir, file, content);
        } else {
            input = dir.filePath(file);
            write(input, content);
        }

        // Looks for one message that starts with the expected text. Others may stand beside it,
        // since one fault can bring more.
        const auto reported = [&expected](const QStringList& errors) {
            return std::any_of(errors.begin(), errors.end(), [&expected](const QString& e) { return e.startsWith(expected); });
        };
        const ReadResult result = builder::readEvent(input.toStdString(), {});
        const QStringList errors = lines(result.errors);
        QVERIFY(!result.ok());
        QVERIFY2(reported(errors), qPrintable(errors.join(QLatin1Char('\n'))));

        // The builder itself says the same and writes nothing: no folder, no temporary one beside it.
        const QStringList before = testbuilder::entries(dir.path());
        // The output folder is named inside `dir`, next to the input, so whatever the program
        // creates there would show in the second listing.
        const testbuilder::Run run = testbuilder::runBuilder({QStringLiteral("--out"), dir.filePath(QStringLiteral("anais")), input});
        QCOMPARE(run.status, 1);
        QVERIFY2(reported(run.err.split(QLatin1Char('\n'))), qPrintable(run.err));
        // Messages belong on the error stream; standard output must stay empty on failure.
        QCOMPARE(run.out, QString());
        QCOMPARE(testbuilder::entries(dir.path()), before);
    }

    // Each entity the reader cannot expand is named where it stands, none dropped in silence.
    void undeclaredEntitiesAreEachReported()
    {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("schedule.xml")),
              "<!DOCTYPE schedule SYSTEM \"schedule.dtd\">\n<schedule><conference><title>Caf&eacute;</title></conference>\n"
              "<day date=\"2024-08-20\"><room name=\"A\"><event id=\"1\"><start>09:00</start><duration>00:30</duration>\n"
              "<title>T</title><type>P</type><track>K</track><abstract>a&ccedil;&uacute;car&nbsp;!</abstract>\n"
              "</event></room></day></schedule>\n");
        const ReadResult result = builder::readEvent(dir.filePath(QStringLiteral("schedule.xml")).toStdString(), {});
        QStringList named;
        // Cuts each message at its first ";", which is the one that ends the entity's name; that
        // is why the expected texts stop at "&eacute".
        for (const QString& error : lines(result.errors))
            named << error.section(QLatin1Char(';'), 0, 0);
        QCOMPARE(named, (QStringList{QStringLiteral("schedule.xml:2: a entidade &eacute"),
                                     QStringLiteral("schedule.xml:4: a entidade &ccedil"),
                                     QStringLiteral("schedule.xml:4: a entidade &uacute"),
                                     QStringLiteral("schedule.xml:4: a entidade &nbsp")}));
    }

    // What real inputs hold and the database cannot take as it is: the builder takes the nearest
    // it can, says so, and builds.
    void buildsWithAWarning_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        // The part checked shows what the builder made of the input, where the warning tells only
        // what it said.
        QTest::addColumn<QString>("session"); // part of the first session's line, or empty
        // An empty `warning` means that there must be no warnings at all; a text means that it
        // must be among them.
        const auto row = [](const char* name, const char* file, const QByteArray& content, const QString& warning,
                            const char* session = "") {
            QTest::newRow(name) << QString::fromUtf8(file) << content << warning << QString::fromUtf8(session);
        };
        const QByteArray papersHeader = "id,titulo,autores,categoria,formato\n";
        const QByteArray programmeHeader = "dia,sessao,sala,local,inicio,fim,trabalho\n";
        // 72 characters with the last blank, which is trimmed at the end of a cell. Four times
        // gives 287, twice 143 and once 71, the counts in the messages below.
        const QByteArray words = "Manejo integrado de pragas em sistemas agroflorestais do semiárido; com ";

        // Three repeats are 216 characters and the 29 up to "em" make 245. "sistemas" would not
        // fit in 250 with the ellipsis, so the cut falls before it, at a whole word.
        row("title longer than its column", "trabalhos.csv", papersHeader + "12," + words.repeated(4) + ",Ana,Solos,Pôster\n",
            utf8("trabalhos.csv:2: título com 287 caracteres (máximo 250): fica \"") + QString::fromUtf8(words.repeated(3))
                + utf8("Manejo integrado de pragas em…\""));
        // 72 characters and the 26 up to "pragas" make 98, or 99 with the ellipsis; one more word,
        // " em", would pass 100.
        row("category longer than its column", "trabalhos.csv", papersHeader + "12,A,Ana," + words + words + ",Pôster\n",
            utf8("trabalhos.csv:2: categoria com 143 caracteres (máximo 100): fica \"Manejo integrado de pragas em "
                 "sistemas agroflorestais do semiárido; com Manejo integrado de pragas…\""));
        // There is no blank to cut at, so 39 letters and the ellipsis fill the 40 characters of
        // the column.
        row("a word longer than the column is cut inside", "trabalhos.csv", papersHeader + "12,A,Ana,Solos," + QByteArray(45, 'f') + "\n",
            utf8("trabalhos.csv:2: formato com 45 caracteres (máximo 40): fica \"") + QString(39, u'f') + utf8("…\""));
        // The session line is checked as well, because the name cut short has to be the one that
        // is stored, not only the one shown in the warning.
        row("session name longer than its column", "programa.csv",
            programmeHeader + "2024-08-20," + words + ",101,Auditório,08:30,10:00,12\n",
            utf8("programa.csv:2: nome da sessão com 71 caracteres (máximo 50): fica \"Manejo integrado de pragas em sistemas…\""),
            "Manejo integrado de pragas em sistemas… |");
        row("room longer than its column", "programa.csv",
            programmeHeader + "2024-08-20,Solos,101," + words + ",08:30,10:00,12\n",
            utf8("programa.csv:2: sala com 71 caracteres (máximo 50): fica \"Manejo integrado de pragas em sistemas…\""));
        row("same author twice", "trabalhos.csv", papersHeader + "12,A,Ana;ANA,Solos,Pôster\n",
            utf8("trabalhos.csv:2: o autor \"ANA\" aparece duas vezes no trabalho 12: fica uma vez"));
        // Many enough that comparing every pair of names, some five billion of them, would stall
        // the test.
        QByteArray manyAuthors;
        for (int i = 1; i <= 100000; ++i)
            manyAuthors += "Autora " + QByteArray::number(i) + ";";
        // The repeat comes last and its twin almost last, so the search for duplicates has to deal
        // with the whole list.
        row("same author twice among a hundred thousand", "trabalhos.csv",
            papersHeader + "12,A," + manyAuthors + "Autora 99999,Solos,Pôster\n",
            utf8("trabalhos.csv:2: o autor \"Autora 99999\" aparece duas vezes no trabalho 12: fica uma vez"));
        row("an author of punctuation alone", "trabalhos.csv", papersHeader + "12,A,Ana; -- ,Solos,Pôster\n",
            utf8("trabalhos.csv:2: o autor \"--\" do trabalho 12 não tem letras: fica de fora"));
        // The "-" is dropped for having no letters, and that leaves the paper empty: two warnings
        // from one cell, of which this row checks the second.
        row("a paper left without authors", "trabalhos.csv", papersHeader + "12,A,-,Solos,Pôster\n",
            utf8("trabalhos.csv:2: o trabalho 12 não tem autores"));
        // Quoted because of its commas, so it reaches the reader as one field and, having no ";",
        // as one author. It is kept so and only remarked on.
        row("authors written as a sentence", "trabalhos.csv", papersHeader + "12,A,\"Ana Souza, Rui Lima e Eva Reis\",Solos,Pôster\n",
            utf8("trabalhos.csv:2: autores: \"Ana Souza, Rui Lima e Eva Reis\" parece uma lista de nomes num só autor; "
                 "separe os autores com \";\""));
        // The end stays "24:00" on the day the session starts and does not turn into 00:00 of the
        // next day.
        row("a session ending at midnight", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,22:00,24:00,12\n",
            QString(), "| 20/08/2024 - TERÇA-FEIRA | 22:00-24:00 |");
        // The session stays whole and belongs to the day on which it starts.
        row("a session past midnight", "programa.csv", programmeHeader + "2024-08-20,Solos,101,Auditório,23:00,01:30,12\n",
            QString(), "| 20/08/2024 - TERÇA-FEIRA | 23:00-01:30 |");
        // The `sala` column holds a name in three rows and a number in one. "Auditório A", the
        // first named room, gets code 1, while 101 stays a number of its own.
        row("rooms by their names", "programa.csv",
            programmeHeader + "2024-08-20,Solos,Auditório A,,08:30,10:00,12\n2024-08-20,Água,101,Sala 101,10:30,11:00,\n"
                "2024-08-21,Solos,Sala Ipê,Bloco B,08:30,10:00,\n2024-08-21,Água,Auditório A,,10:30,11:00,\n",
            utf8("programa.csv:3: a sessão \"Água\" não tem trabalhos"), "| sala 1 | 12@1");
        row("file names in capitals", "Trabalhos.CSV", papersHeader + "12,A,Ana,Solos,Pôster\n", QString(), "| sala 101 | 12@1");
        row("a title above the header, as a merged cell saves", "trabalhos.csv",
            "Trabalhos aceitos,,,,\n" + papersHeader + "12,A,Ana,Solos,Pôster\n",
            utf8("trabalhos.csv:1: \"Trabalhos aceitos\" parece um título acima do cabeçalho: a linha fica de fora"),
            "| sala 101 | 12@1");

        const QByteArray conference = "<schedule><conference><title>T</title></conference>\n<day date=\"2024-08-20\"><room name=\"A\">\n";
        const QByteArray end = "</room></day></schedule>\n";
        // The session is named after the track, so the type has to stand in for it: "1 Talk".
        row("an empty track", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                "<track/><persons><person>Ana</person></persons></event>" + end,
            utf8("schedule.xml:3: o evento 1 não tem trilha: fica em \"Talk\""), "1 Talk | 20/08/2024");
        // A track that holds only a blank counts as empty.
        row("an empty track and type", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                "<track> </track><persons><person>Ana</person></persons></event>" + end,
            utf8("schedule.xml:3: o evento 1 não tem trilha: fica em \"Talk\""));
        // Sessions are named after the track, which is there, so only the format needs a word in
        // place of the missing one.
        row("an empty type, as real exports give breaks and meals", "schedule.xml",
            conference + "<event id=\"1\"><start>07:00</start><duration>03:30</duration><title>Breakfast</title><type/>"
                "<track>No Track</track><persons/></event>" + end,
            utf8("schedule.xml:3: o evento 1 não tem tipo (\"type\"): o formato fica \"Apresentação\""), "1 No Track | 20/08/2024");
        // In an abstract a control character is dropped with a warning, while in an author's name,
        // a title or the event's name it is an error.
        row("a stray control character in an abstract, as real exports have", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                "<track>K</track><abstract>Solda\x7f fria</abstract><persons><person>Ana</person></persons></event>" + end,
            utf8("schedule.xml:3: resumo: U+007F é um caractere de controle: fica de fora"));
        // 20:00 in UTC on 20 August is 01:30 on the 21st in Kolkata, five and a half hours ahead.
        // The start agrees with that, so the session belongs to the 21st, although the <day> says
        // the 20th.
        row("moments in UTC beside the conference's clock, as wafer writes them", "schedule.xml",
            "<schedule><conference><title>T</title><time_zone_name>Asia/Kolkata</time_zone_name></conference>\n"
            "<day date=\"2024-08-20\"><room name=\"A\">\n<event id=\"1\"><date>2024-08-20T20:00:00+00:00</date>"
            "<start>01:30</start><duration>00:30</duration><title>T</title><type>Talk</type><track>K</track>"
            "<persons><person>Ana</person></persons></event>" + end,
            QString(), "1 K | 21/08/2024 - QUARTA-FEIRA | 01:30-02:00 |");
        // The tags are escaped, so to the XML reader they are plain text and no nesting. They
        // become markup only when the abstract is rendered, and there depth costs the formatting,
        // not the whole input.
        row("an abstract nested 40 000 deep", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                "<track>K</track><abstract>" + QByteArray("&lt;div&gt;").repeated(40000) + "Solo</abstract>"
                "<persons><person>Ana</person></persons></event>" + end,
            utf8("schedule.xml:3: resumo com marcação aninhada em mais de 200 níveis: fica só o texto"));
        row("a person outside persons", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                "<track>K</track>\n<person id=\"4\">Ana</person></event>" + end,
            utf8("schedule.xml:4: <person> fora de <persons>: lido como autor do evento"));
        // The end may be a bare time like the start, taken as being on the same day.
        row("an end instead of a duration", "schedule.xml",
            conference + "<event id=\"1\"><start>09:00</start><end>10:15</end><title>T</title><type>Talk</type>"
                "<track>K</track><persons><person>Ana</person></persons></event>" + end,
            QString(), "1 K | 20/08/2024 - TERÇA-FEIRA | 09:00-10:15 |");
        // 23:30 and one hour make 00:30. The day stays the one on which the event starts.
        row("an event past midnight", "schedule.xml",
            conference + "<event id=\"1\"><start>23:30</start><duration>01:00</duration><title>T</title><type>Talk</type>"
                "<track>K</track><persons><person>Ana</person></persons></event>" + end,
            QString(), "1 K | 20/08/2024 - TERÇA-FEIRA | 23:30-00:30 |");
    }

    // A merged schedule's placeholder id ("0") stands for many people; a real id for one, however spelt.
    void anIdOfSeveralPeopleIsNoOnesId()
    {
        QTemporaryDir dir;
        const auto event = [](int id, const char* people) {
            return "<event id=\"" + QByteArray::number(id) + "\"><start>" + QByteArray::number(8 + id)
                   + ":00</start><duration>00:30</duration><title>T</title><type>Talk</type><track>K</track><persons>"
                   + people + "</persons></event>\n";
        };
        // Id 0 goes to Tecer, Dj-spock and Tecer again, id 5 to one person in two spellings, which
        // sets the two rules side by side.
        write(dir.filePath(QStringLiteral("schedule.xml")),
              "<schedule><conference><title>T</title></conference>\n<day date=\"2024-08-20\"><room name=\"A\">\n"
                  + event(1, "<person id=\"0\">Tecer</person><person id=\"5\">Lúcia Ramos</person>")
                  + event(2, "<person id=\"0\">Dj-spock</person>") + event(3, "<person id=\"0\">Tecer</person>")
                  + utf8("<event id=\"4\"><start>12:00</start><duration>00:30</duration><title>T</title><type>Talk</type>"
                         "<track>K</track><persons><person id=\"5\">lucia ramos</person></persons></event>\n").toUtf8()
                  + "</room></day></schedule>\n");
        const ReadResult result = builder::readEvent(dir.filePath(QStringLiteral("schedule.xml")).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(lines(result.warnings),
                 QStringList{utf8("schedule.xml:4: o id de pessoa \"0\" tem 2 nomes diferentes: esses autores são reconhecidos pelo nome")});
        QCOMPARE(authors(result.event), (QStringList{QStringLiteral("1 TECER"), utf8("2 LÚCIA RAMOS"), QStringLiteral("3 DJ-SPOCK")}));
        // Event 3 has Tecer again: with id 0 set aside, the name leads back to author 1.
        QCOMPARE(paper(result.event, 3).authorIds, (std::vector<int>{1}));
        // "lucia ramos" has neither capitals nor accent; id 5, used for one person only, makes her
        // author 2.
        QCOMPARE(paper(result.event, 4).authorIds, (std::vector<int>{2}));
    }

    // A merged schedule repeats numbers: a talk held again, and another source's event.
    void repeatedNumbers()
    {
        QTemporaryDir dir;
        const auto event = [](const char* id, const char* start, const char* title) {
            return "<event id=\"" + QByteArray(id) + "\"><start>" + start + "</start><duration>01:00</duration><title>"
                   + title + "</title><type>Talk</type><track>K</track><persons><person>Ana</person></persons></event>\n";
        };
        // Events 3 to 5 lines down the file share number 7 and the title "Solda" and are one paper
        // held three times; the next has the same number with another title and so is another
        // paper.
        write(dir.filePath(QStringLiteral("schedule.xml")),
              "<schedule><conference><title>T</title></conference>\n<day date=\"2024-08-20\"><room name=\"A\">\n"
                  + event("7", "09:00", "Solda") + event("7", "09:30", "Solda") + event("7", "15:00", "Solda")
                  + event("7", "17:00", "Origami") + event("3", "18:00", "Cordas") + "</room></day></schedule>\n");
        const ReadResult result = builder::readEvent(dir.filePath(QStringLiteral("schedule.xml")).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        // Number 8 comes next after 7, the highest in this schedule.
        QCOMPARE(lines(result.warnings),
                 QStringList{utf8("schedule.xml:6: o evento 7 tem o número do evento da linha 3, de outro título: fica com o número 8")});
        QCOMPARE(result.event.papers.size(), std::size_t(3));
        QCOMPARE(paper(result.event, 8).title, std::string("Origami"));
        // The talk at 09:30 overlaps the one that ends at 10:00, so the two cannot be one session
        // though room and track agree. Origami and Cordas follow each other at 18:00 and do share
        // one, in order of time and not of number.
        QCOMPARE(sessions(result.event), (QStringList{
            utf8("1 K | 20/08/2024 - TERÇA-FEIRA | 09:00-10:00 | sala 1 | 7@1"),
            utf8("2 K | 20/08/2024 - TERÇA-FEIRA | 09:30-10:30 | sala 1 | 7@1"),
            utf8("3 K | 20/08/2024 - TERÇA-FEIRA | 15:00-16:00 | sala 1 | 7@1"),
            utf8("4 K | 20/08/2024 - TERÇA-FEIRA | 17:00-19:00 | sala 1 | 8@1 3@2")}));
    }

    void buildsWithAWarning()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(QString, session);
        QTemporaryDir dir;
        QString input = dir.filePath(file);
        if (inTheFolder(file))
            input = writeFolder(dir, file, content);
        else
            write(input, content);
        const ReadResult result = builder::readEvent(input.toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        // Other warnings may stand beside the expected one, such as a programme's paper left out.
        // With no warning expected, the list has to be empty.
        if (!warning.isEmpty())
            QVERIFY2(lines(result.warnings).contains(warning), qPrintable(lines(result.warnings).join(QLatin1Char('\n'))));
        else
            QCOMPARE(lines(result.warnings), QStringList());
        // value(0) gives an empty text when there are no sessions, so the check fails with a
        // message where [0] would read past the end.
        if (!session.isEmpty())
            QVERIFY2(sessions(result.event).value(0).contains(session), qPrintable(sessions(result.event).join(QLatin1Char('\n'))));
    }

    // Abstracts as exports write them become harmless HTML and the text the index reads.
    void rendersAbstracts_data()
    {
        // The format travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, builder::AbstractFormat format, const char* source, const char* html,
                            const char* text) {
            QTest::newRow(name) << int(format) << QString::fromUtf8(source) << QString::fromUtf8(html) << QString::fromUtf8(text);
        };
        using F = builder::AbstractFormat;
        // A blank line starts a new paragraph and a single line break becomes <br>. The tags are
        // shown as typed, escaped in the HTML and untouched in the text.
        row("plain text: paragraphs, line breaks, markup as written", F::Text, "Um <b>x</b>\nlinha\n\nDois",
            "<p class=\"resumo\">Um &lt;b&gt;x&lt;/b&gt;<br>\nlinha</p>\n<p class=\"resumo\">Dois</p>\n", "Um <b>x</b>\nlinha\n\nDois");
        // The line break between the two <p> is only layout and leaves nothing, whereas <br> gives
        // a break in both results.
        row("HTML paragraphs and emphasis", F::Html, "<p>Solo <em>vivo</em> &amp; água</p>\n<p>Dois<br>três</p>",
            "<p class=\"resumo\">Solo <em>vivo</em> &amp; água</p>\n<p class=\"resumo\">Dois<br>\ntrês</p>\n",
            "Solo vivo & água\n\nDois\ntrês");
        // The two results differ here: the HTML leaves U+0001 out and the text still has it.
        row("a control character written as a reference left out of the page", F::Html, "<p>Um&#1; dois</p>",
            "<p class=\"resumo\">Um dois</p>\n", "Um\u0001 dois");
        // What stands inside <script> and <style> goes with them, and the paragraph that had
        // `onclick` keeps its text but none of its attributes.
        row("HTML script, style, image, frame and form left out", F::Html,
            "<p>A<script>alert(1)</script><img src=x onerror=alert(2)><style>p{}</style></p>"
            "<iframe src=\"http://x\"></iframe><form><input value=senha></form><p onclick=\"alert(3)\">B</p>",
            "<p class=\"resumo\">A</p>\n<p class=\"resumo\">B</p>\n", "A\n\nB");
        // The address is written after the link's text, except where the text is already the
        // address, which would only repeat it.
        row("HTML links as their text and address, javascript: as text alone", F::Html,
            "<p><a href=\"https://fosdem.org/x\">site</a>, <a href=\"javascript:alert(1)\">clique</a>, "
            "<a href=\"https://a.org\">https://a.org</a></p>",
            "<p class=\"resumo\">site (https://fosdem.org/x), clique, https://a.org</p>\n",
            "site (https://fosdem.org/x), clique, https://a.org");
        // <h1> comes out as <h3>. In the text, list items are one line break apart and blocks are
        // a blank line apart.
        row("HTML lists, code, quotes and headings kept, divs part paragraphs", F::Html,
            "<h1>T</h1><ul><li>um</li><li>dois</li></ul><pre>a  b</pre><blockquote>q</blockquote><div>x</div><div>y</div>",
            "<h3>T</h3>\n<ul><li>um</li>\n<li>dois</li>\n</ul>\n<pre>a  b</pre>\n<blockquote><p class=\"resumo\">q</p>\n"
            "</blockquote>\n<p class=\"resumo\">x</p>\n<p class=\"resumo\">y</p>\n",
            "T\n\num\ndois\n\na  b\n\nq\n\nx\n\ny");
        row("loose HTML text in paragraphs", F::Html, "Sem parágrafo <b>nenhum</b>",
            "<p class=\"resumo\">Sem parágrafo <b>nenhum</b></p>\n", "Sem parágrafo nenhum");
        // Links are treated as in HTML, with the address in brackets after the text, and a list
        // gives the same markup as <ul> does.
        row("Markdown emphasis, links and lists", F::Markdown,
            "Um **forte** e [link](https://x.org/a).\n\n- um\n- dois",
            "<p class=\"resumo\">Um <strong>forte</strong> e link (https://x.org/a).</p>\n<ul><li>um</li>\n<li>dois</li>\n</ul>\n",
            "Um forte e link (https://x.org/a).\n\num\ndois");
        // The second paragraph holds nothing but an image and leaves no empty paragraph behind.
        row("Markdown with a script, an image and a javascript: link", F::Markdown,
            "A <script>alert(1)</script> ![foto](http://x/y.png) [v](javascript:alert(2))\n\n<img src=x onerror=alert(3)>",
            "<p class=\"resumo\">A v</p>\n", "A v");
        // Markdown takes a line indented by four blanks or more as code, so the indentation has to
        // be removed before it is parsed.
        row("Markdown indented as its XML is", F::Markdown, "Um.\n\n                    Dois.",
            "<p class=\"resumo\">Um.</p>\n<p class=\"resumo\">Dois.</p>\n", "Um.\n\nDois.");
    }

    void rendersAbstracts()
    {
        QFETCH(int, format);
        QFETCH(QString, source);
        QFETCH(QString, html);
        QFETCH(QString, text);
        const builder::RenderedAbstract rendered = builder::renderAbstract(source, builder::AbstractFormat(format));
        QCOMPARE(QString::fromStdString(rendered.html), html);
        QCOMPARE(rendered.text, text);
    }

    // Markup nested past any real abstract would crash the walk and stall the parser: its text alone stays.
    void deepMarkupKeepsItsText_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("flattened");
        QTest::addColumn<QString>("text");
        using F = builder::AbstractFormat;
        // nested("<b>", "Solo", "</b>", 2) gives <b><b>Solo</b></b>. Markdown quotes have nothing
        // to close them, so their `close` is empty.
        const auto nested = [](const char* open, const char* inside, const char* close, int depth) {
            return QString::fromLatin1(open).repeated(depth) + QString::fromUtf8(inside) + QString::fromLatin1(close).repeated(depth);
        };
        // The text is still decoded when the markup is given up: "&amp;" becomes "&".
        QTest::newRow("HTML nested 40 000 deep") << int(F::Html) << nested("<div>", "Solo &amp; água", "</div>", 40000) << true
                                                 << utf8("Solo & água");
        QTest::newRow("Markdown quoted 100 000 deep") << int(F::Markdown) << nested("> ", "Solo", "", 100000) << true
                                                      << QStringLiteral("Solo");
        // Built from the renderer's own constant, so the row moves with the limit and keeps
        // testing its edge from the permitted side.
        QTest::newRow("as deep as allowed") << int(F::Html) << nested("<b>", "Solo", "</b>", builder::kDeepestMarkup - 1) << false
                                            << QStringLiteral("Solo");
        // A new <p> closes the one before it, so a thousand of them are a thousand paragraphs side
        // by side and not a thousand levels. 999 are followed by a blank line, the last by
        // nothing.
        QTest::newRow("a thousand paragraphs left open, as sloppy HTML has them")
            << int(F::Html) << QStringLiteral("<p>Solo").repeated(1000) << false
            << QStringLiteral("Solo\n\n").repeated(999) + QStringLiteral("Solo");
    }

    void deepMarkupKeepsItsText()
    {
        QFETCH(int, format);
        QFETCH(QString, source);
        QFETCH(bool, flattened);
        QFETCH(QString, text);
        const builder::RenderedAbstract rendered = builder::renderAbstract(source, builder::AbstractFormat(format));
        // Checked as well as the text, because the text would be the same for markup that was
        // flattened too early.
        QCOMPARE(rendered.flattened, flattened);
        QCOMPARE(rendered.text, text);
    }

    void detectsAnInputsAbstractFormat_data()
    {
        QTest::addColumn<QStringList>("abstracts");
        QTest::addColumn<int>("format");
        // One format is chosen for all the abstracts of an input: the second looks like Markdown,
        // but the tags in the others decide for HTML.
        QTest::newRow("Pentabarf's HTML") << QStringList{QStringLiteral("<p>Um</p>"), QStringLiteral("Dois **três**"),
                                                        QStringLiteral("<p>Quatro<br/>cinco</p>")}
                                          << int(builder::AbstractFormat::Html);
        // The second abstract has no marks at all and does not pull the choice towards plain text.
        QTest::newRow("pretalx's Markdown") << QStringList{QStringLiteral("Um [site](https://x.org)"), QStringLiteral("Dois"),
                                                          QStringLiteral("- item\n- item")}
                                            << int(builder::AbstractFormat::Markdown);
        // The "<" of "3 < 4" opens no tag, and an empty abstract says nothing about the format.
        QTest::newRow("plain text") << QStringList{QStringLiteral("Um, dois: 3 < 4."), QString()}
                                    << int(builder::AbstractFormat::Text);
    }

    void detectsAnInputsAbstractFormat()
    {
        QFETCH(QStringList, abstracts);
        QFETCH(int, format);
        QCOMPARE(int(builder::detectAbstractFormat({abstracts.begin(), abstracts.end()})), format);
    }

    void missingFilesAreNamed()
    {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("trabalhos.csv")), kValidFolder.value(QStringLiteral("trabalhos.csv")));
        const ReadResult result = builder::readEvent(dir.path().toStdString(), {});
        // Both missing files are reported in one reading, the identity first. The programme's
        // message names the three forms it may have, as a spreadsheet can also be a workbook.
        QCOMPARE(lines(result.errors), (QStringList{QStringLiteral("evento.conf: não foi possível abrir o arquivo"),
                                                    QStringLiteral("programa.csv: não está na pasta; a planilha pode "
                                                                   "ser programa.csv, programa.xlsx ou programa.ods")}));

        // An input that does not exist at all is named by the path as it was given, not by a file
        // name inside it.
        const QString nowhere = dir.filePath(QStringLiteral("nada"));
        QCOMPARE(lines(builder::readEvent(nowhere.toStdString(), {}).errors), QStringList{nowhere + QStringLiteral(": não existe")});
    }

    // A named pipe in a spreadsheet's place would wait for a writer forever if it were opened.
    void inputThatIsNoRegularFileIsNamedNotRead_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a named pipe") << true;
        QTest::newRow("a folder") << false;
    }

    void inputThatIsNoRegularFileIsNamedNotRead()
    {
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        for (const QString& name : {QStringLiteral("trabalhos.csv"), QStringLiteral("evento.conf")})
            write(dir.filePath(name), kValidFolder.value(name));
        // mkfifo and mkdir want the name in the file system's own encoding. It is kept in a
        // variable because constData() points into it.
        const QByteArray programme = QFile::encodeName(dir.filePath(QStringLiteral("programa.csv")));
        // Both calls return 0 on success, so a pipe or folder that could not be made fails here
        // and not later with a message that misleads.
        QCOMPARE(pipe ? ::mkfifo(programme.constData(), 0600) : ::mkdir(programme.constData(), 0700), 0);
        // A reader that opened the pipe would hang on this line, so the kind of file has to be
        // found out before it is opened.
        const ReadResult result = builder::readEvent(dir.path().toStdString(), {});
        QCOMPARE(lines(result.errors), QStringList{QStringLiteral(
            "programa.csv: não foi possível ler o arquivo: não é um arquivo comum (é uma pasta, um pipe ou um dispositivo)")});
    }

    // A papers file that cannot be read at all is one error: the programme's papers are unknown,
    // not missing, and a stray NUL is one error on its line, the rest read as usual.
    void aBadPapersFileIsOneErrorOnly_data()
    {
        QTest::addColumn<QByteArray>("papers");
        QTest::addColumn<QString>("error");
        // 22 bytes: the two of the mark and ten characters of two bytes each. The literal is split
        // before "1" and "2" because a digit right after \0 would be read as part of the same
        // octal escape.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "i\0d\0,\0t\0\n\0" "1\0" "2\0,\0T\0\n\0", 22)
                                << QStringLiteral("trabalhos.csv:1: não é um arquivo de texto em UTF-8 nem em Windows-1252");
        QTest::newRow("a byte Windows-1252 leaves unassigned")
            << QByteArray("id,titulo,autores,categoria,formato\n12,A\x81,Ana,Solos,P\xF4ster\n")
            << QStringLiteral("trabalhos.csv:2: não é um arquivo de texto em UTF-8 nem em Windows-1252");
        QTest::newRow("a NUL") << QByteArray("id,titulo,autores,categoria,formato\n12,Adubação\0,Ana,Solos,Pôster\n", 65)
                               << QStringLiteral("trabalhos.csv:2: caractere nulo (NUL) no meio do texto; apague-o");
    }

    void aBadPapersFileIsOneErrorOnly()
    {
        QFETCH(QByteArray, papers);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The programme of the valid folder refers to paper 12, so an error about an unknown paper
        // would show up here if the reader went on to check it.
        const ReadResult result = builder::readEvent(writeFolder(dir, QStringLiteral("trabalhos.csv"), papers).toStdString(), {});
        QCOMPARE(lines(result.errors), QStringList{error});
        QCOMPARE(lines(result.warnings), QStringList());
    }

    // A thousand alike messages do not drown the rest: five of each kind, then how many more.
    void reportGroupsAlikeMessages()
    {
        QByteArray papers = "id,titulo,autores,categoria,formato\n";
        for (int i = 0; i < 130; ++i)
            papers += "x" + QByteArray::number(i) + ",A,Ana,Solos,Pôster\n";
        // One field short, so the last column, `formato`, has no value.
        papers += "13,B,Ana,Solos\n";
        QTemporaryDir dir;
        const ReadResult result = builder::readEvent(writeFolder(dir, QStringLiteral("trabalhos.csv"), papers).toStdString(), {});
        // Every bad id, the paper without a format, and the programme's paper that no longer exists.
        QCOMPARE(result.errors.size(), std::size_t(132));
        QStringList report;
        // report() is the grouped form that is compared here; `errors`, counted above, still holds
        // every message.
        for (const std::string& line : result.report())
            report << QString::fromStdString(line);
        // Five are shown and 125 counted, together the 130. Messages are alike when they differ
        // only in the place, the number or the quoted text, which the summary replaces with "…".
        // Errors come before warnings, and the summary by kind comes last.
        QCOMPARE(report, (QStringList{
            QStringLiteral("trabalhos.csv:2: id: \"x0\" não é um número inteiro positivo"),
            QStringLiteral("trabalhos.csv:3: id: \"x1\" não é um número inteiro positivo"),
            QStringLiteral("trabalhos.csv:4: id: \"x2\" não é um número inteiro positivo"),
            QStringLiteral("trabalhos.csv:5: id: \"x3\" não é um número inteiro positivo"),
            QStringLiteral("trabalhos.csv:6: id: \"x4\" não é um número inteiro positivo"),
            QStringLiteral("… e mais 125 iguais"),
            QStringLiteral("trabalhos.csv:132: falta o valor de \"formato\""),
            QStringLiteral("programa.csv:2: trabalho 12 não existe em trabalhos.csv"),
            QStringLiteral("trabalhos.csv:132: aviso: o trabalho 13 não está em nenhuma sessão"),
            QStringLiteral("programa.csv:2: aviso: a sessão \"Solos\" não tem trabalhos"),
            QStringLiteral("por tipo:"),
            QStringLiteral("  130 × id: \"…\" não é um número inteiro positivo"),
            QStringLiteral("  1 × falta o valor de \"…\""),
            QStringLiteral("  1 × trabalho … não existe em trabalhos.csv"),
            QStringLiteral("  1 × aviso: o trabalho … não está em nenhuma sessão"),
            QStringLiteral("  1 × aviso: a sessão \"…\" não tem trabalhos"),
        }));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed; the .moc below is included
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestReadEvent)
#include "tst_read_event.moc"
