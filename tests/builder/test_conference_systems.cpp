// The exports of conference systems that are not schedules: EasyChair's data download and
// Indico's event export, read into the event the writers take.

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

QStringList lines(const std::vector<builder::Diagnostic>& diagnostics)
{
    QStringList out;
    for (const auto& d : diagnostics)
        out << q(d.text());
    return out;
}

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
    const auto found = std::find_if(event.papers.begin(), event.papers.end(), [id](const auto& p) { return p.id == id; });
    Q_ASSERT(found != event.papers.end());
    return *found;
}

// "Ana Lima; Rui Prado": the paper's authors, as stored for its page.
QString authorsOf(const builder::Event& event, int id)
{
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
    QStringList out;
    for (const auto& s : event.sessions) {
        QString room;
        for (const auto& r : event.rooms)
            if (r.code == s.roomCode)
                room = q(r.description);
        QStringList papers;
        for (const auto& p : s.papers)
            papers << QString::number(p.paperId);
        out << QStringLiteral("%1 | %2 %3-%4 | %5 | %6")
                   .arg(q(s.name), q(s.date), q(s.start), q(s.end), room, papers.join(QLatin1Char(' ')));
    }
    return out;
}

void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
}

} // namespace

class TestConferenceSystems : public QObject {
    Q_OBJECT

private slots:
    void easyChairShowsTheAcceptedWithTheirAuthorsInOrder()
    {
        const builder::ReadResult result = builder::readEvent((kInputs + QStringLiteral("/easychair")).toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        const builder::Event& event = result.event;

        // accept and its variants are shown; reject and withdrawn leave nothing.
        QCOMPARE(paperIds(event), (QList<int>{1, 4}));
        // author.csv's order; "person #" 12 is one author across three papers.
        QCOMPARE(authorsOf(event, 1), QStringLiteral("Ana Lima; Rui Prado; Eva Reis"));
        QCOMPARE(authorsOf(event, 4), QStringLiteral("Rui Prado; João D'Ávila"));
        QCOMPARE(paper(event, 1).authorIds.at(1), paper(event, 4).authorIds.at(0));
        QCOMPARE(q(paper(event, 4).keywords), QStringLiteral("adubo; orgânico; composto"));
        QCOMPARE(q(paper(event, 1).abstract), QStringLiteral("Um estudo do solo.\nEm duas linhas."));

        // No programme: one session per category on the first day, and a warning that says so.
        QCOMPARE(sessions(event), QStringList{QStringLiteral("Geral | 2024-08-20 08:00-18:00 | A definir | 1 4")});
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
        programme.write("dia;sessao;sala;local;inicio;fim;trabalho\n"
                        "20/08/2024;Solos;1;Auditório;14:00;15:00;4\n"
                        "20/08/2024;Solos;1;Auditório;14:00;15:00;1\n");
        programme.close();
        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY2(result.ok(), qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(sessions(result.event), QStringList{QStringLiteral("Solos | 2024-08-20 14:00-15:00 | Auditório | 4 1")});
        QVERIFY(lines(result.warnings).isEmpty());
    }

    void easyChairExcelDownloadHoldsBothTables()
    {
        QTemporaryDir folder;
        const QString easychair = kInputs + QStringLiteral("/easychair");
        QProcess writer;
        writer.start(QStringLiteral("python3"),
                     {QStringLiteral(VERDALIA_BUILDER_TEST_SCRIPTS "/make_workbook.py"),
                      folder.filePath(QStringLiteral("easychair-data.xlsx")),
                      QStringLiteral("Submissions=") + easychair + QStringLiteral("/submission.csv"),
                      QStringLiteral("Authors=") + easychair + QStringLiteral("/author.csv")});
        QVERIFY(writer.waitForFinished(30000) && writer.exitCode() == 0);
        QVERIFY(QFile::copy(easychair + QStringLiteral("/evento.conf"), folder.filePath(QStringLiteral("evento.conf"))));

        const builder::ReadResult fromWorkbook = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY2(fromWorkbook.ok(), qPrintable(lines(fromWorkbook.errors).join(QLatin1Char('\n'))));
        const builder::ReadResult fromCsv = builder::readEvent(easychair.toStdString(), {});
        QCOMPARE(sessions(fromWorkbook.event), sessions(fromCsv.event));
        QCOMPARE(paperIds(fromWorkbook.event), paperIds(fromCsv.event));
        for (int id : paperIds(fromCsv.event))
            QCOMPARE(authorsOf(fromWorkbook.event, id), authorsOf(fromCsv.event, id));

        // A workbook without the authors' sheet says which one it lacks.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("easychair-data.xlsx"))));
        writer.start(QStringLiteral("python3"),
                     {QStringLiteral(VERDALIA_BUILDER_TEST_SCRIPTS "/make_workbook.py"),
                      folder.filePath(QStringLiteral("easychair-data.xlsx")),
                      QStringLiteral("Submissions=") + easychair + QStringLiteral("/submission.csv")});
        QVERIFY(writer.waitForFinished(30000) && writer.exitCode() == 0);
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
        QCOMPARE(paper(event, 1).authorIds.at(2), paper(event, 4).authorIds.at(0));
        QCOMPARE(q(paper(event, 1).keywords), QStringLiteral("múons; cintiladores"));
        QCOMPARE(event.categories.size(), std::size_t{2}); // the tracks
    }

    void indicoExportWithoutContributionsSaysHowToExport()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("event.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"_type": "HTTPAPIResult", "results": [{"_type": "Conference", "title": "Sem contribuições"}]})");
        file.close();
        const builder::ReadResult result = builder::readEvent(file.fileName().toStdString(), {});
        QVERIFY(!result.ok());
        QVERIFY2(lines(result.errors).first().contains(QStringLiteral("?detail=contributions")),
                 qPrintable(lines(result.errors).join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestConferenceSystems)
#include "test_conference_systems.moc"
