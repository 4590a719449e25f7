// The list of every paper by title and the abstract viewer it opens.

#include "main_window.h"

#include "data/program_folder.h"
#include "pages/PaperList.h"
#include "support/recording_reporter.h"
#include "widgets/dbmemo.h"
#include "widgets/findbar.h"
#include "widgets/pagetools.h"
#include "widgets/navigator.h"
#include "widgets/panellist.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

using namespace pagestest;

// Each test builds its own database and, where it needs the pages, a window, in which SpeedButton2
// opens the list. The tests look at the query, the panels and the page number: 0 is the list, 1
// the abstract. A RecordingReporter collects the error messages that a test then checks.
class PaperListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpTestCase(); }

    void listsEveryShownPaperByTitle_data();
    void listsEveryShownPaperByTitle();
    void pressingARowOpensItsAbstractAndTheWayBackKeepsTheRow_data();
    void pressingARowOpensItsAbstractAndTheWayBackKeepsTheRow();
    void navigatorMovesWithoutOpeningAnAbstract_data();
    void navigatorMovesWithoutOpeningAnAbstract();
    void emptyListShowsABlankRowThatOpensTheEmptyLocation();
    void abstractLocation_data();
    void abstractLocation();
    void failedListKeepsThePage();
    void pageKeysWorkOnTheShownPageOnly();
};

// A database from the builder counts the title list's papers when it is built: the list then
// fetches only what it shows, with the same rows, scroll bar and navigator.
void countedOrNot()
{
    QTest::addColumn<bool>("counted");
    QTest::newRow("counted when built") << true;
    QTest::newRow("counted by fetching every row") << false;
}

void PaperListTest::listsEveryShownPaperByTitle_data()
{
    countedOrNot();
}

void PaperListTest::listsEveryShownPaperByTitle()
{
    QFETCH(bool, counted);
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true, .wordIndex = counted});
    MainWindow window(database);
    clickOn(window.main->SpeedButton2);

    // Until the count is read, recordCount gives the rows fetched so far: fewer than 12 in the
    // counted case, 12 in the other. It has to be checked before column, which goes down to the
    // last row and fetches the rest.
    QCOMPARE(window.data.IBqryPesquisa.recordCount() < 12, counted);
    // Twelve rows with five in view leave 7 places to scroll, and the bar knows it in both cases,
    // even with rows still unfetched.
    QCOMPARE(window.main->paperList->DBCtrlGrid2->scrollBar()->maximum(), 12 - 5);
    QCOMPARE(window.page(), 0);
    // isHidden tells whether the button itself was hidden, so it holds whether or not the window
    // is on screen.
    QVERIFY(window.main->paperList->botVoltarPesq->isHidden());
    // Shown papers of a P category, the one without authors included, in the titles' byte order
    // (an accented capital sorts after Z).
    QCOMPARE(column(window.data.IBqryPesquisa, "ID_TRA"),
             texts({"12", "2", "1", "6", "4", "7", "5", "14", "3", "13", "9", "11"}));
    QCOMPARE(window.data.IBqryPesquisa.currentRow(), 0);
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    QCOMPARE(list->panelCount(), 5);
    QCOMPARE(list->panelTexts(0), texts({"12", "A VIDA NO MANGUE", "JOÃO D'ÁVILA; MARIA SOUZA LIMA", "Pôster", "Agroecologia"}));
    QCOMPARE(reporter.messages, QStringList());
}

void PaperListTest::pressingARowOpensItsAbstractAndTheWayBackKeepsTheRow_data()
{
    // Slots count the panels from 0, so the papers follow the list's order 12, 2, 1, 6, 4. The
    // offsets hit the panel's bare background and the labels on it in turn, because a press on a
    // label has to reach the row too.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QPoint>("offset"); // inside the row panel
    QTest::addColumn<QString>("paper");
    QTest::newRow("background") << 1 << QPoint(600, 75) << utf8("2");
    QTest::newRow("identifier") << 2 << QPoint(10, 8) << utf8("1");
    QTest::newRow("title") << 3 << QPoint(100, 10) << utf8("6");
    QTest::newRow("format") << 4 << QPoint(40, 65) << utf8("4");
    QTest::newRow("category") << 0 << QPoint(360, 65) << utf8("12");
    // Row 0 is already current when the list opens, so this press changes no row and must open the
    // abstract all the same.
    QTest::newRow("current row again") << 0 << QPoint(600, 75) << utf8("12");
}

void PaperListTest::pressingARowOpensItsAbstractAndTheWayBackKeepsTheRow()
{
    QFETCH(int, slot);
    QFETCH(QPoint, offset);
    QFETCH(QString, paper);
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    clickOn(window.main->SpeedButton2);
    pages::PaperList& list = *window.main->paperList;

    QTest::mouseClick(list.DBCtrlGrid2, Qt::LeftButton, {}, list.DBCtrlGrid2->slotRect(slot).topLeft() + offset);
    QCOMPARE(window.page(), 1);
    QCOMPARE(list.wbResumo->location(),
             QString::fromStdString(programFolder()) + QStringLiteral("conteudo/res/trab_") + paper + QStringLiteral(".htm"));
    // isVisibleTo answers as if the main window were shown. From the title list the way back is
    // bttitle; btsessiona belongs to an abstract opened from an agenda, and the two must not
    // appear together.
    QVERIFY(list.bttitle->isVisibleTo(window.main.get()));
    QVERIFY(!list.btsessiona->isVisibleTo(window.main.get()));

    clickOn(list.bttitle);
    QCOMPARE(window.page(), 0);
    QCOMPARE(window.data.IBqryPesquisa.fieldText("ID_TRA"), paper.toStdString());
    QCOMPARE(list.DBCtrlGrid2->currentSlot(), slot);
    QCOMPARE(reporter.messages, QStringList());
}

void PaperListTest::navigatorMovesWithoutOpeningAnAbstract_data()
{
    countedOrNot();
}

void PaperListTest::navigatorMovesWithoutOpeningAnAbstract()
{
    QFETCH(bool, counted);
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true, .wordIndex = counted});
    MainWindow window(database);
    clickOn(window.main->SpeedButton2);
    auto* navigator = window.main->paperList->DBNavigator1;
    auto* next = navigator->button(widgets::RecordNavigator::Button::Next);
    // From paper 12 the two presses lead to 2 and then to 1, the third in title order. Unlike a
    // press on a row, they leave page 0 in view.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.data.IBqryPesquisa.fieldText("ID_TRA"), std::string("1"));
    QCOMPARE(window.page(), 0);
    QTest::mouseClick(navigator->button(widgets::RecordNavigator::Button::Last), Qt::LeftButton);
    QVERIFY(!next->isEnabled());
    QCOMPARE(window.data.IBqryPesquisa.fieldText("ID_TRA"), std::string("11"));
    QCOMPARE(window.data.IBqryPesquisa.recordCount(), 12);
    QCOMPARE(window.main->paperList->DBCtrlGrid2->scrollBar()->value(), 12 - 5);
}

void PaperListTest::emptyListShowsABlankRowThatOpensTheEmptyLocation()
{
    // The list takes its papers by this table's STATUS, so setting N on each row leaves the query
    // open with no rows at all.
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql() + "UPDATE PROC_TRAB_AUTORES SET STATUS = 'N';\n",
                                          {.readOnly = true});
    MainWindow window(database);
    clickOn(window.main->SpeedButton2);
    pages::PaperList& list = *window.main->paperList;
    QCOMPARE(window.data.IBqryPesquisa.recordCount(), 0);
    // An open query without rows still gets one blank panel. Pressing it yields an empty
    // identifier, and so a location with nothing between the underscore and the dot.
    QCOMPARE(list.DBCtrlGrid2->panelCount(), 1);

    pressSlot(list.DBCtrlGrid2, 0);
    QCOMPARE(window.page(), 1);
    QVERIFY(list.wbResumo->location().endsWith(QStringLiteral("conteudo/res/trab_.htm")));
    QVERIFY(list.bttitle->isVisibleTo(window.main.get()));
}

void PaperListTest::abstractLocation_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("relative");
    QTest::newRow("identifier") << utf8("12") << utf8("conteudo/res/trab_12.htm");
    QTest::newRow("blank row") << QString() << utf8("conteudo/res/trab_.htm");
}

void PaperListTest::abstractLocation()
{
    QFETCH(QString, paper);
    QFETCH(QString, relative);
    QCOMPARE(QString::fromStdString(pages::abstractLocation(paper.toStdString())),
             QString::fromStdString(programFolder()) + relative);
    // The expected locations are made by joining the folder and a relative path with no separator
    // added, here and in the tests that compare wbResumo's location.
    QVERIFY(QString::fromStdString(programFolder()).endsWith(QLatin1Char('/')));
}

void PaperListTest::failedListKeepsThePage()
{
    RecordingReporter reporter;
    // With only table T present the list's query fails. That differs from a query with no rows:
    // the page does not change and there is not even a blank panel.
    testsupport::FixtureDatabase database("CREATE TABLE T (N INTEGER);\n", {.readOnly = true});
    MainWindow window(database);
    clickOn(window.main->SpeedButton2);
    QCOMPARE(reporter.messages.size(), 1);
    QVERIFY(reporter.messages[0].contains(QStringLiteral("PROC_TRAB_AUTORES")));
    QCOMPARE(window.page(), 3);
    QCOMPARE(window.main->paperList->DBCtrlGrid2->panelCount(), 0);
}

// The shown page's keys work wherever a press on a row left the keyboard focus, and only its own:
// both browsers' pages have the same keys.
void PaperListTest::pageKeysWorkOnTheShownPageOnly()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    // Shortcuts reach a window only while it is active, so the test stops here if it cannot be
    // made so.
    QVERIFY(window.showActive());
    clickOn(window.main->SpeedButton2);
    pressSlot(window.main->paperList->DBCtrlGrid2, 1);
    QCOMPARE(window.page(), 1);
    widgets::FindBar& abstractBar = window.main->paperList->abstractTools->findBar();
    widgets::FindBar& siteBar = window.main->siteTools->findBar();

    // The key goes to the widget that has the focus, as a real key press would, and to the main
    // window if none has it.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.main.get();
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(abstractBar.isVisible());
    QVERIFY(!siteBar.isVisible());
    QTest::keyClick(abstractBar.edit(), Qt::Key_Escape);
    QVERIFY(!abstractBar.isVisible());

    window.main->openSitePage(QStringLiteral("site/index.htm"));
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.main.get();
    // One step takes the site page from 100 to 110 percent; the abstract's page has the same key
    // and must stay at 100.
    QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(window.main->siteTools->zoomPercent(), 110);
    QCOMPARE(window.main->paperList->abstractTools->zoomPercent(), 100);
    QCOMPARE(reporter.messages, QStringList());
}

QTEST_MAIN(PaperListTest)
#include "test_paperlist.moc"
