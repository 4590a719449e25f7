// The programme in three steps: the session days, the sessions of a day and a session's agenda,
// with its headings, its papers' abstracts and the ways back.

#include "main_window.h"

#include "data/program_folder.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/webbrowser.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <optional>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;

namespace {

// These texts must match the fixture's DIA values letter for letter, because the tests both
// compare them and look rows up by them. The last one has an apostrophe, which would break a query
// that put the day into its SQL text as it is.
const char* const kTuesday = "24/07/2007 - TERÇA-FEIRA";
const char* const kWednesday = "25/07/2007 - QUARTA-FEIRA";
const char* const kThursday = "26/07/2007 - QUINTA-FEIRA";
const char* const kFriday = "27/07/2007 - SEXTA-FEIRA";
const char* const kSaturday = "28/07/2007 - SÁBADO - PAU D'ARCO";

} // namespace

// The tests walk along one path: openDays shows the days, chooseDay fills the sessions of that
// day, chooseSession fills the agenda and its headings. Each step works on the rows that the one
// before brought, so they must run in this order. The database is read-only and shared; the window
// is new for each data row.
class ProgrammeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        m_database.emplace(testsupport::sampleFixtureSql(), testsupport::FixtureOptions{.readOnly = true});
    }

    void init()
    {
        m_window.emplace(*m_database);
        m_programme = m_window->main->programme.get();
    }

    void cleanup()
    {
        // Closed before the messages are looked at, so that an error reported while the window
        // goes down counts too. From here until the next init, m_programme must not be used.
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void daysListEveryDayOfTheSessions();
    void sessionsOfADay_data();
    void sessionsOfADay();
    void sessionAgenda_data();
    void sessionAgenda();
    void agendaPaperOpensItsAbstract_data();
    void agendaPaperOpensItsAbstract();
    void blankSessionRowReportsTheErrorAndStaysOnTheDay();
    void waysBackKeepEveryListAsItWas();

private:
    dataset::Query& days() { return m_window->data.IBqryDiaSessao; }
    dataset::Query& sessions() { return m_window->data.IBqrySessao; }
    dataset::Query& agenda() { return m_window->data.IBqryAgenda; }

    void openDays() { pagestest::clickOn(m_window->main->SpeedButton4); }
    void chooseDay(const char* day) { pagestest::pressRowWith(m_programme->dbctgTodos, days(), "DIA", utf8(day)); }
    // Sessions are picked by ID_SES and not by name: 102 and 103 are both called Pôsteres I.
    void chooseSession(const char* id)
    {
        pagestest::pressRowWith(m_programme->DBCtrlGrid1, sessions(), "ID_SES", QString::fromLatin1(id));
    }
    QStringList headings() const
    {
        return {m_programme->lblTitAgenda1->text(), m_programme->lblTitAgenda2->text(),
                m_programme->lblTitAgenda3->toPlainText()};
    }

    // Members are destroyed in reverse order, so the window, declared after the database and the
    // reporter, goes before either of them.
    std::optional<testsupport::FixtureDatabase> m_database;
    RecordingReporter m_errors;
    std::optional<pagestest::MainWindow> m_window;
    // Owned by the window's main form; init sets it again for each new window.
    pages::Programme* m_programme = nullptr;
};

// Days whose sessions have no room or no shown paper are days all the same.
void ProgrammeTest::daysListEveryDayOfTheSessions()
{
    openDays();
    QCOMPARE(m_window->page(), int(TfrmMain::tbSessao));
    QCOMPARE(column(days(), "DIA"),
             texts({kTuesday, kWednesday, kThursday, kFriday, kSaturday}));
    QCOMPARE(m_programme->dbctgTodos->panelTexts(0), texts({kTuesday}));
    QCOMPARE(m_programme->dbctgTodos->currentSlot(), 0);
}

void ProgrammeTest::sessionsOfADay_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("rows"); // room code | Horario | session | room, as the list shows them
    QTest::addColumn<QStringList>("sessionIds"); // in any order

    QTest::newRow("by start time, not name; two sessions of one name")
        << utf8(kTuesday)
        << texts({"1|08:30 - 10:00|Solos e Água|Auditório Central",
                        "2|10:30 - 12:00|Pôsteres I|Sala 2 - Bloco B",
                        "2|10:30 - 12:00|Pôsteres I|Sala 2 - Bloco B",
                        "3|14:00 - 15:00|Relatos internos|Sala do Júri"})
        << texts({"101", "102", "103", "110"});
    QTest::newRow("a session whose room is missing is left out")
        << utf8(kWednesday) << texts({"3|14:00 - 15:30|Educação no Campo|Sala do Júri"})
        << texts({"104"});
    // A missing time leaves an empty text on its side of the dash: " - 17:00" for a null start,
    // "18:00 - " for a null end. The blanks are part of the text compared.
    QTest::newRow("null start first, then null end")
        << utf8(kThursday)
        << texts({"1| - 17:00|Mesa-redonda|Auditório Central",
                        "1|18:00 - |Encerramento|Auditório Central"})
        << texts({"106", "107"});
    QTest::newRow("a day with an apostrophe")
        << utf8(kSaturday) << texts({"3|08:00 - 12:00|Visita técnica|Sala do Júri"})
        << texts({"109"});
    // Four empty texts joined by bars give three bars. The list shows a panel although the query
    // has no session, hence the empty list of ids.
    QTest::newRow("every session lacks a room: one blank row")
        << utf8(kFriday) << texts({"|||"}) << QStringList();
}

void ProgrammeTest::sessionsOfADay()
{
    QFETCH(QString, day);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, sessionIds);
    openDays();
    pagestest::pressRowWith(m_programme->dbctgTodos, days(), "DIA", day);

    QCOMPARE(m_window->page(), int(TfrmMain::tgsessaodia));
    QCOMPARE(m_programme->lblTitDia->text(), QStringLiteral("Dia selecionado: ") + day);
    QStringList shown;
    for (int slot = 0; slot < m_programme->DBCtrlGrid1->panelCount(); ++slot)
        shown << m_programme->DBCtrlGrid1->panelTexts(slot).join(QLatin1Char('|'));
    QCOMPARE(shown, rows);
    // Each row is its own session, whatever its name; equal names come in either order.
    QStringList ids = column(sessions(), "ID_SES");
    ids.sort();
    // Both sides are sorted, since the order of 102 and 103 is not set. The order by time has been
    // checked on the texts above.
    sessionIds.sort();
    QCOMPARE(ids, sessionIds);
}

void ProgrammeTest::sessionAgenda_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("paperIds");
    QTest::addColumn<QStringList>("headings");

    // A plain literal such as "101" can fill a QString column: QTest turns a const char* into a
    // QString, read as UTF-8.
    QTest::newRow("in order of presentation")
        << utf8(kTuesday) << "101" << texts({"1", "2"})
        << texts({"24/07/2007 - TERÇA-FEIRA >>> 08:30 - 10:00", "Sessão: Solos e Água",
                        "Auditório Central"});
    QTest::newRow("a session of a shared name keeps its own papers")
        << utf8(kTuesday) << "103" << texts({"5"})
        << texts({"24/07/2007 - TERÇA-FEIRA >>> 10:30 - 12:00", "Sessão: Pôsteres I",
                        "Sala 2 - Bloco B"});
    QTest::newRow("a paper of another language's category is left out")
        << utf8(kThursday) << "107" << texts({"12"})
        << texts({"26/07/2007 - QUINTA-FEIRA >>> 18:00 - ", "Sessão: Encerramento",
                        "Auditório Central"});
    // After >>> comes a blank, then the empty start, then " - 17:00", which makes two blanks in a
    // row.
    QTest::newRow("null start")
        << utf8(kThursday) << "106" << texts({"9"})
        << texts({"26/07/2007 - QUINTA-FEIRA >>>  - 17:00", "Sessão: Mesa-redonda",
                        "Auditório Central"});
    QTest::newRow("a day with an apostrophe")
        << utf8(kSaturday) << "109" << texts({"11", "14"})
        << texts({"28/07/2007 - SÁBADO - PAU D'ARCO >>> 08:00 - 12:00", "Sessão: Visita técnica",
                        "Sala do Júri"});
    // With no agenda rows to read from, the texts have to come from the session chosen in the
    // day's list.
    QTest::newRow("no shown paper: the headings describe the session itself")
        << utf8(kTuesday) << "110" << QStringList()
        << texts({"24/07/2007 - TERÇA-FEIRA >>> 14:00 - 15:00", "Sessão: Relatos internos", "Sala do Júri"});
}

void ProgrammeTest::sessionAgenda()
{
    QFETCH(QString, day);
    QFETCH(QString, session);
    QFETCH(QStringList, paperIds);
    QFETCH(QStringList, headings);
    openDays();
    pagestest::pressRowWith(m_programme->dbctgTodos, days(), "DIA", day);
    chooseSession(qPrintable(session));

    QCOMPARE(m_window->page(), int(TfrmMain::tbAgenda));
    QCOMPARE(column(agenda(), "ID_TRA"), paperIds);
    QCOMPARE(agenda().recordCount(), paperIds.size()); // every row fetched at once
    QCOMPARE(agenda().currentRow(), paperIds.isEmpty() ? -1 : 0);
    // The fetched variable headings hides the method of the same name, so the call needs this->.
    QCOMPARE(this->headings(), headings);
    // The agenda shows at most three panels and at least one, the blank row: 0 papers give 1, 2
    // papers give 2, and 4 would give 3.
    QCOMPARE(m_programme->dbctgAgenda->panelCount(), std::max<qsizetype>(1, std::min<qsizetype>(3, paperIds.size())));
    QVERIFY(m_programme->btsessionname->isVisibleTo(m_programme->Panel8));
    QVERIFY(!m_programme->btauthors->isVisibleTo(m_programme->Panel8));
}

void ProgrammeTest::agendaPaperOpensItsAbstract_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("page");

    QTest::newRow("a paper") << "101" << 1 << "conteudo/res/trab_2.htm";
    QTest::newRow("the blank row of an empty agenda") << "110" << 0 << "conteudo/res/trab_.htm";
}

void ProgrammeTest::agendaPaperOpensItsAbstract()
{
    QFETCH(QString, session);
    QFETCH(int, slot);
    QFETCH(QString, page);
    openDays();
    chooseDay(kTuesday);
    chooseSession(qPrintable(session));
    const QStringList headingsBefore = headings();

    pagestest::pressSlot(m_programme->dbctgAgenda, slot);
    QCOMPARE(m_window->page(), int(TfrmMain::tbPdf));
    pages::PaperList& paperList = *m_window->main->paperList;
    QCOMPARE(paperList.wbResumo->location(), QString::fromStdString(programFolder()) + page);
    // The same abstract page serves the title list, which shows bttitle instead; here the way back
    // has to lead to the agenda.
    QVERIFY(paperList.btsessiona->isVisibleTo(paperList.Panel3));
    QVERIFY(!paperList.bttitle->isVisibleTo(paperList.Panel3));

    pagestest::clickOn(paperList.btsessiona);
    QCOMPARE(m_window->page(), int(TfrmMain::tbAgenda));
    QCOMPARE(agenda().currentRow(), agenda().isEmpty() ? -1 : slot);
    QCOMPARE(headings(), headingsBefore);
}

// The day's blank row holds no session to bind: the agenda query fails and stays closed, and the
// headings keep the last agenda's texts.
void ProgrammeTest::blankSessionRowReportsTheErrorAndStaysOnTheDay()
{
    // An agenda is opened first so that the headings hold texts that could be lost. SpeedButton17
    // then leads back to the days, from where Friday, whose sessions all lack a room, gives the
    // blank row.
    openDays();
    chooseDay(kTuesday);
    chooseSession("101");
    const QStringList headingsBefore = headings();
    pagestest::clickOn(m_programme->SpeedButton17);
    chooseDay(kFriday);
    QCOMPARE(m_programme->DBCtrlGrid1->panelCount(), 1);

    pagestest::pressSlot(m_programme->DBCtrlGrid1, 0);
    QCOMPARE(m_errors.messages.size(), 1);
    QVERIFY2(m_errors.messages[0].contains(QStringLiteral("conversion error")), qPrintable(m_errors.messages[0]));
    // The expected error is taken off the list here, because cleanup fails the test for whatever
    // message is left.
    m_errors.messages.clear();
    QCOMPARE(m_window->page(), int(TfrmMain::tgsessaodia));
    QVERIFY(!agenda().active());
    // A closed query shows no panel, where an open one without rows shows a blank one.
    QCOMPARE(m_programme->dbctgAgenda->panelCount(), 0);
    QCOMPARE(headings(), headingsBefore);
}

void ProgrammeTest::waysBackKeepEveryListAsItWas()
{
    openDays();
    chooseDay(kThursday);
    const int day = days().currentRow();
    chooseSession("107");
    const int session = sessions().currentRow();
    // The second row, not the first, so a list that went back to its start would be noticed.
    // Thursday, the third day, does the same for the list of days.
    QCOMPARE(session, 1);

    pagestest::clickOn(m_programme->btsessionname);
    QCOMPARE(m_window->page(), int(TfrmMain::tgsessaodia));
    QCOMPARE(sessions().currentRow(), session);
    QCOMPARE(m_programme->lblTitDia->text(), QStringLiteral("Dia selecionado: ") + utf8(kThursday));

    pagestest::clickOn(m_programme->SpeedButton17);
    QCOMPARE(m_window->page(), int(TfrmMain::tbSessao));
    QCOMPARE(days().currentRow(), day);

    pagestest::clickOn(m_programme->SpeedButton9);
    QCOMPARE(m_window->page(), int(TfrmMain::tbsPrincipal));
    openDays();
    // Opening the days again from the main page keeps not just the day but also the session and
    // the agenda chosen under it.
    QCOMPARE(days().currentRow(), day);
    QCOMPARE(sessions().currentRow(), session);
    QCOMPARE(column(agenda(), "ID_TRA"), texts({"12"}));
}

QTEST_MAIN(ProgrammeTest)
#include "test_programme.moc"
