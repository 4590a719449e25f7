// The exports of conference systems that are not schedules: EasyChair's data download and
// Indico's event and timetable exports, read into the event the writers take.

#include "builder/assemble/read_event.h"
#include "builder_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kInputs = QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS);

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The full text of each message, with file and line where it has them, in the order the reader
// gave them.
QStringList lines(const std::vector<builder::Diagnostic>& diagnostics)
{
    QStringList out;
    for (const auto& d : diagnostics)
        out << q(d.text());
    return out;
}

// Keeps the event's order; callers compare it as well as the ids.
QList<int> paperIds(const builder::Event& event)
{
    QList<int> ids;
    for (const auto& p : event.papers)
        ids << p.id;
    return ids;
}

// The paper of that id, which the test has seen in paperIds().
const builder::Paper& paper(const builder::Event& event, int id)
{
    // The id must exist. Q_ASSERT checks that only in builds that keep assertions; in others an
    // unknown id would dereference end().
    const auto found = std::find_if(event.papers.begin(), event.papers.end(), [id](const auto& p) { return p.id == id; });
    Q_ASSERT(found != event.papers.end());
    return *found;
}

// "Ana Lima; Rui Prado": the paper's authors, as stored for its page.
QString authorsOf(const builder::Event& event, int id)
{
    // Follows the paper's own list of ids, not the order of event.authors, so the result shows the
    // order of authorship. An id that matches no author adds nothing, and the name is then missing
    // from the comparison.
    QStringList names;
    for (int authorId : paper(event, id).authorIds)
        for (const auto& author : event.authors)
            if (author.id == authorId)
                names << q(author.name);
    return names.join(QStringLiteral("; "));
}

// One line per session: "NAME | DATE START-END | ROOM | papers".
QStringList sessions(const builder::Event& event)
{
    // For example "Solos | 2024-08-20 14:00-15:00 | Auditório | 4 1". The papers stand in the
    // session's order, and a room code without a room leaves that field empty.
    QStringList out;
    for (const auto& s : event.sessions) {
        QString room;
        for (const auto& r : event.rooms)
            if (r.code == s.roomCode)
                room = q(r.description);
        QStringList papers;
        for (const auto& p : s.papers)
            papers << QString::number(p.paperId);
        // The texts are passed to one arg() call, which fills the places in a single pass: a "%1"
        // inside a session's name would not be replaced again.
        out << QStringLiteral("%1 | %2 %3-%4 | %5 | %6")
                   .arg(q(s.name), q(s.date), q(s.start), q(s.end), room, papers.join(QLatin1Char(' ')));
    }
    return out;
}

// Copies files only, not subfolders. A failed QVERIFY leaves this function but not the test that
// called it.
void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
}

// Replaces whatever the file held. It is closed when the function returns, so the reader that
// follows sees all the bytes.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString kTimetable = QStringLiteral("4711-timetable.json");

// "4 07/05/2024 - TERÇA-FEIRA 00:15-00:45": each talk of the session at its own time.
QStringList talks(const builder::Session& session)
{
    // The day is each talk's own, because a session that runs past midnight has talks on two
    // dates.
    QStringList out;
    for (const auto& p : session.papers)
        out << QStringLiteral("%1 %2 %3-%4").arg(QString::number(p.paperId), q(p.day), q(p.start), q(p.end));
    return out;
}

// The timetable's blocks, the talk after midnight on its own day.
const QStringList kTimetableSessions{QStringLiteral("Instrumentação | 2024-05-06 09:00-10:30 | Auditório A | 1 2"),
                                     QStringLiteral("Fenomenologia: Sessão noturna | 2024-05-06 23:00-01:00 | Sala 2 | 3 4")};
// Talk 3 ends at 24:00 of its own day, not at 00:00 of the next, so its end still sorts after its
// start. Talk 4 begins after midnight and carries the next date, while the session that holds both
// is dated by its start.
const QStringList kNightTalks{QStringLiteral("3 06/05/2024 - SEGUNDA-FEIRA 23:15-24:00"),
                              QStringLiteral("4 07/05/2024 - TERÇA-FEIRA 00:15-00:45")};

} // namespace

// Each test hands a file or folder to builder::readEvent() and compares the result as short lines
// of text made by the helpers above. The class keeps no state; tests that need a special mix of
// files put it together in a temporary folder, which leaves the shared inputs as they are.
class TestConferenceSystems : public QObject {
    Q_OBJECT

private slots:
    void easyChairShowsTheAcceptedWithTheirAuthorsInOrder()
    {
        // Given the folder and not one of its files, the reader has to recognise the download by
        // what lies in it.
        const builder::ReadResult result = builder::readEvent((kInputs + QStringLiteral("/easychair")).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const builder::Event& event = result.event;

        // accept and its variants are shown; reject and withdrawn leave nothing.
        QCOMPARE(paperIds(event), (QList<int>{1, 4}));
        // author.csv's order; "person #" 12 is one author across three papers.
        QCOMPARE(authorsOf(event, 1), QStringLiteral("Ana Lima; Rui Prado; Eva Reis"));
        QCOMPARE(authorsOf(event, 4), QStringLiteral("Rui Prado; João D'Ávila"));
        // Rui Prado is second in paper 1 and first in paper 4. Comparing ids and not names shows
        // that he is one author and not two with the same name.
        QCOMPARE(paper(event, 1).authorIds.at(1), paper(event, 4).authorIds.at(0));
        QCOMPARE(q(paper(event, 4).keywords), QStringLiteral("adubo; orgânico; composto"));
        QCOMPARE(q(paper(event, 1).abstract), QStringLiteral("Um estudo do solo.\nEm duas linhas."));

        // No programme: one session per category on the first day, and a warning that says so.
        QCOMPARE(sessions(event), QStringList{QStringLiteral("Geral | 2024-08-20 08:00-18:00 | A definir | 1 4")});
        // Exactly one: the missing programme is reported once, not for each paper.
        QCOMPARE(lines(result.warnings).size(), 1);
        QVERIFY2(lines(result.warnings).first().contains(QStringLiteral("escreva programa.csv")),
                 qPrintable(lines(result.warnings).first()));
    }

    void easyChairTakesTheProgrammeBesideIt()
    {
        QTemporaryDir folder;
        copyFolder(kInputs + QStringLiteral("/easychair"), folder.path());
        QFile programme(folder.filePath(QStringLiteral("programa.csv")));
        QVERIFY(programme.open(QIODevice::WriteOnly));
        // Two rows with the same day, name, room and times make one session. Paper 4 is written
        // before 1, and the expected "4 1" shows that the programme's order wins over the order of
        // ids.
        programme.write("dia;sessao;sala;local;inicio;fim;trabalho\n"
                        "20/08/2024;Solos;1;Auditório;14:00;15:00;4\n"
                        "20/08/2024;Solos;1;Auditório;14:00;15:00;1\n");
        // Closed before reading: bytes still held in the QFile's buffer would be missing from the
        // file.
        programme.close();
        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(sessions(result.event), QStringList{QStringLiteral("Solos | 2024-08-20 14:00-15:00 | Auditório | 4 1")});
        // With a programme present, the warning about the made-up session must be gone.
        QVERIFY(lines(result.warnings).isEmpty());
    }

    void easyChairExcelDownloadHoldsBothTables()
    {
        QTemporaryDir folder;
        const QString easychair = kInputs + QStringLiteral("/easychair");
        QProcess writer;
        // The workbook is made on the spot from the same two CSV files, so both forms hold the
        // same data. This needs python3 on the machine that runs the test.
        writer.start(QStringLiteral("python3"),
                     {QStringLiteral(VERDALIA_BUILDER_TEST_SCRIPTS "/make_workbook.py"),
                      folder.filePath(QStringLiteral("easychair-data.xlsx")),
                      QStringLiteral("Submissions=") + easychair + QStringLiteral("/submission.csv"),
                      QStringLiteral("Authors=") + easychair + QStringLiteral("/author.csv")});
        // waitForFinished() only tells that the script ended in time; the exit code tells whether
        // it made the workbook.
        QVERIFY(writer.waitForFinished(30000) && writer.exitCode() == 0);
        // Only evento.conf goes beside the workbook. Without CSV files in the folder, papers and
        // authors can only come from the sheets.
        QVERIFY(QFile::copy(easychair + QStringLiteral("/evento.conf"), folder.filePath(QStringLiteral("evento.conf"))));

        const builder::ReadResult fromWorkbook = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY2(fromWorkbook.ok(), qPrintable(lines(fromWorkbook.errors).join(QLatin1Char('\n'))));
        const builder::ReadResult fromCsv = builder::readEvent(easychair.toStdString(), {});
        // The CSV reading is the measure here; its own values are checked in the first test.
        QCOMPARE(sessions(fromWorkbook.event), sessions(fromCsv.event));
        QCOMPARE(paperIds(fromWorkbook.event), paperIds(fromCsv.event));
        for (int id : paperIds(fromCsv.event))
            QCOMPARE(authorsOf(fromWorkbook.event, id), authorsOf(fromCsv.event, id));

        // A workbook without the authors' sheet says which one it lacks.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("easychair-data.xlsx"))));
        // The same workbook name, now with one sheet. The earlier process has finished, so its
        // object can be started again.
        writer.start(QStringLiteral("python3"),
                     {QStringLiteral(VERDALIA_BUILDER_TEST_SCRIPTS "/make_workbook.py"),
                      folder.filePath(QStringLiteral("easychair-data.xlsx")),
                      QStringLiteral("Submissions=") + easychair + QStringLiteral("/submission.csv")});
        QVERIFY(writer.waitForFinished(30000) && writer.exitCode() == 0);
        // The message names the table as "author", after the CSV file, although the full workbook
        // called its sheet "Authors".
        const builder::ReadResult lacking = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY(lines(lacking.errors).contains(QStringLiteral("easychair-data.xlsx: falta a planilha \"author\"")));
    }

    void indicoSessionsKeepTheirNamesRoomsAndTheEventsTimes()
    {
        const builder::ReadResult result =
            builder::readEvent((kInputs + QStringLiteral("/indico/event.json")).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const builder::Event& event = result.event;
        QCOMPARE(q(event.identity.name), QStringLiteral("Workshop de Física de Partículas"));
        QCOMPARE(q(event.identity.firstDay), QStringLiteral("2024-05-06"));
        QCOMPARE(q(event.identity.lastDay), QStringLiteral("2024-05-07"));
        // 12:00 UTC is 09:00 in São Paulo, where the event is held.
        QCOMPARE(sessions(event), (QStringList{QStringLiteral("Instrumentação | 2024-05-06 09:00-10:00 | Auditório A | 1 2"),
                                               QStringLiteral("Fenomenologia | 2024-05-07 14:00-15:15 | Sala 2 | 3 4")}));
        // The speaker first, then the authors, each person once; person 9 is one author in two papers.
        QCOMPARE(authorsOf(event, 1), QStringLiteral("Ana Lima; Rui Prado; Eva Reis"));
        // Eva Reis closes the list of paper 1 and opens that of paper 4, with the same id in both.
        QCOMPARE(paper(event, 1).authorIds.at(2), paper(event, 4).authorIds.at(0));
        QCOMPARE(q(paper(event, 1).keywords), QStringLiteral("múons; cintiladores"));
        QCOMPARE(event.categories.size(), std::size_t{2}); // the tracks
    }

    void indicoTimetableAloneGivesSessionsAndPapers()
    {
        // The timetable file is given by name here; the second argument stays empty, as in the
        // other tests.
        const builder::ReadResult result =
            builder::readEvent((kInputs + QStringLiteral("/indico-horario/") + kTimetable).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const builder::Event& event = result.event;
        QCOMPARE(q(event.identity.name), QStringLiteral("Workshop de Física de Partículas")); // from evento.conf
        QCOMPARE(q(event.identity.firstDay), QStringLiteral("2024-05-06"));
        // Both sessions begin on the 6th; the 7th is reached only by the talk after midnight.
        QCOMPARE(q(event.identity.lastDay), QStringLiteral("2024-05-07"));
        QCOMPARE(sessions(event), kTimetableSessions);
        QCOMPARE(talks(event.sessions.at(1)), kNightTalks);
        // Presenters, then authors; the e-mail's hash is one person across papers.
        QCOMPARE(authorsOf(event, 1), QStringLiteral("Ana Lima; Rui Prado; Eva Reis"));
        // Third author of paper 1, first of paper 4: the same id, not just the same name.
        QCOMPARE(paper(event, 1).authorIds.at(2), paper(event, 4).authorIds.at(0));
        // No tracks in a timetable: the session is the category.
        QCOMPARE(event.categories.size(), std::size_t{2});
        // The timetable brings its own sessions, so no placeholder programme is made up and there
        // is nothing to warn about.
        QVERIFY(lines(result.warnings).isEmpty());
    }

    // Whichever of the two files is named, the other is found beside it, and the rows must give
    // the same event.
    void indicoTimetableBesideTheEventExport_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("the event export given") << QStringLiteral("event.json");
        QTest::newRow("the timetable given") << kTimetable;
    }

    void indicoTimetableBesideTheEventExport()
    {
        QFETCH(QString, given);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(kInputs + QStringLiteral("/indico/event.json"), folder.filePath(QStringLiteral("event.json"))));
        // The event export alone gives Instrumentação an end at 10:00, the timetable 10:30. The
        // expected sessions therefore show which file was used.
        QVERIFY(QFile::copy(kInputs + QStringLiteral("/indico-horario/") + kTimetable, folder.filePath(kTimetable)));
        write(folder.filePath(QStringLiteral("notas.json")), "{\"outra\": \"coisa\"}"); // no export: passed over
        const builder::ReadResult result = builder::readEvent(folder.filePath(given).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const builder::Event& event = result.event;
        // The sessions are the timetable's; the papers, tracks and keywords the event export's.
        QCOMPARE(sessions(event), kTimetableSessions);
        QCOMPARE(talks(event.sessions.at(1)), kNightTalks);
        QCOMPARE(q(event.identity.place), QStringLiteral("Campus Vale Sereno"));
        QCOMPARE(q(paper(event, 1).keywords), QStringLiteral("múons; cintiladores"));
        // Indico's descriptions are HTML: the abstract page renders it.
        QVERIFY2(q(paper(event, 1).abstractHtml).contains(QStringLiteral("<b>cintiladores</b>")),
                 paper(event, 1).abstractHtml.c_str());
        QStringList categories;
        for (const auto& category : event.categories)
            categories << q(category.name);
        // Sorted because the order of the categories is not part of this check.
        categories.sort();
        QCOMPARE(categories, (QStringList{QStringLiteral("Detectores"), QStringLiteral("Teoria")}));
    }

    void indicoTimetableFaults_data()
    {
        QTest::addColumn<QByteArray>("timetable");
        QTest::addColumn<bool>("withIdentity");
        QTest::addColumn<QString>("error");
        const QByteArray talk = R"({"_type": "HTTPAPIResult", "results": {"9": {"20240506": {
"c1": {"entryType": "Contribution", "contributionId": 1, "friendlyId": 1, "title": "Uma",
       "startDate": {"date": "2024-05-06", "time": "09:00:00", "tz": "UTC"}, )";
        // The times are good here. What is lacking is the event's name, because this row alone
        // goes without an evento.conf.
        QTest::newRow("no name for the event")
            << talk + R"("endDate": {"date": "2024-05-06", "time": "09:30:00", "tz": "UTC"}}}}}})" << false
            << QStringLiteral("t.json:1: a exportação do horário não traz o nome do evento: ponha ao lado dela a exportação "
                              "do evento (/export/event/ID.json?detail=contributions) ou um evento.conf");
        QTest::newRow("an unreadable end")
            << talk + R"("endDate": {"date": "2024-05-06", "time": "nove"}}}}}})" << true
            << QStringLiteral("t.json:2: contribuição 1: falta o horário legível (\"startDate\" e \"endDate\" com \"date\" "
                              "AAAA-MM-DD e \"time\" HH:MM:SS)");
        // The end is a day early but later by the clock, 09:30 against 09:00, so a comparison of
        // the times alone would let it pass.
        QTest::newRow("an end before the start")
            << talk + R"("endDate": {"date": "2024-05-05", "time": "09:30:00", "tz": "UTC"}}}}}})" << true
            << QStringLiteral("t.json:2: contribuição 1: termina (2024-05-05 09:30) antes de começar");
        // No event at all, against an event without days in the next row: two different mistakes
        // of the organiser, each with its own hint.
        QTest::newRow("no event") << QByteArray(R"({"_type": "HTTPAPIResult", "results": {}})") << true
                                  << QStringLiteral("t.json:1: a exportação do horário não tem nenhum evento (o número do "
                                                    "evento no endereço /export/timetable/ID.json está certo?)");
        QTest::newRow("not published") << QByteArray(R"({"_type": "HTTPAPIResult", "results": {"9": {}}})") << true
                                       << QStringLiteral("t.json:1: a exportação do horário não tem nenhuma contribuição "
                                                         "(o horário do evento está publicado?)");
    }

    void indicoTimetableFaults()
    {
        QFETCH(QByteArray, timetable);
        QFETCH(bool, withIdentity);
        QFETCH(QString, error);
        QTemporaryDir folder;
        write(folder.filePath(QStringLiteral("t.json")), timetable);
        // A name alone is enough of an identity for these rows; the dates are not needed to reach
        // the expected error.
        if (withIdentity)
            write(folder.filePath(QStringLiteral("evento.conf")), "nome=Oficina\n");
        const builder::ReadResult result = builder::readEvent(folder.filePath(QStringLiteral("t.json")).toStdString(), {});
        QVERIFY(!result.ok());
        // The whole list is compared, so one fault must give one message and no others that follow
        // from it.
        QCOMPARE(lines(result.errors), QStringList{error});
    }

    void indicoTwoTimetablesOfOneEventAreRefused()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(kInputs + QStringLiteral("/indico/event.json"), folder.filePath(QStringLiteral("event.json"))));
        // The same timetable under two names, both of event 4711, so nothing tells the reader
        // which one to prefer.
        for (const QString& name : {QStringLiteral("a.json"), QStringLiteral("b.json")})
            QVERIFY(QFile::copy(kInputs + QStringLiteral("/indico-horario/") + kTimetable, folder.filePath(name)));
        const builder::ReadResult result = builder::readEvent(folder.filePath(QStringLiteral("event.json")).toStdString(), {});
        QVERIFY(!result.ok());
        // The error is placed in the file that was given, and lists the rivals by name so that one
        // can be removed.
        QCOMPARE(lines(result.errors), QStringList{QStringLiteral(
                                           "event.json:1: há mais de uma exportação do Indico do evento 4711 ao lado: "
                                           "a.json, b.json; deixe uma só")});
    }

    void indicoExportWithoutContributionsSaysHowToExport()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("event.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A valid export with an event in it but no "contributions" member, which is not the same
        // as an unreadable file.
        file.write(R"({"_type": "HTTPAPIResult", "results": [{"_type": "Conference", "title": "Sem contribuições"}]})");
        file.close();
        const builder::ReadResult result = builder::readEvent(file.fileName().toStdString(), {});
        QVERIFY(!result.ok());
        // Only the part that helps the organiser is required, the parameter to add to the export's
        // address; the rest of the wording may change.
        QVERIFY2(lines(result.errors).first().contains(QStringLiteral("?detail=contributions")),
                 qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
    }
};

// No widgets or pictures are used here, so a core application is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestConferenceSystems)
#include "test_conference_systems.moc"
