// The free search bar over the main window's pages: what it counts as the visitor types, the
// order it lists papers in, the keys that open and close it, and a database without the index.

#include "main_window.h"

#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "widgets/edit.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/panellist.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <optional>

using namespace pagestest;

namespace {

// One word in one field of each paper; the titles sort against the ranking.
constexpr const char* kRankingSql = R"(
CREATE TABLE CAT_TRABALHOS (ID_CTT INTEGER NOT NULL, NOME_CAT VARCHAR(100), LNG CHAR(1) NOT NULL);
CREATE TABLE FORMA_TRABALHOS (ID_FMT INTEGER NOT NULL, NOME VARCHAR(40));
CREATE TABLE PROC_TRAB_AUTORES (ID_TRA INTEGER NOT NULL, TITULO VARCHAR(250), ID_CTT INTEGER, ID_FMT INTEGER,
  STATUS CHAR(1), AUTORES VARCHAR(250), RESUMO BLOB SUB_TYPE TEXT);
INSERT INTO CAT_TRABALHOS VALUES (1, 'Fitotecnia', 'P');
INSERT INTO CAT_TRABALHOS VALUES (2, 'Cultura do Milho', 'P');
INSERT INTO FORMA_TRABALHOS VALUES (1, 'Pôster');
INSERT INTO PROC_TRAB_AUTORES VALUES (1, 'A PALHADA', 1, 1, 'S', 'ANA LIMA', 'Cobertura de milho e feijão.');
INSERT INTO PROC_TRAB_AUTORES VALUES (2, 'B PLANTIO', 1, 1, 'S', 'JOSÉ MILHOMEM', 'Plantio direto.');
INSERT INTO PROC_TRAB_AUTORES VALUES (3, 'C ADUBAÇÃO', 2, 1, 'S', 'RUI LEITE', 'Adubação verde.');
INSERT INTO PROC_TRAB_AUTORES VALUES (4, 'Z MILHO SAFRINHA', 1, 1, 'S', 'EVA MOTA', 'Semeadura tardia.');
INSERT INTO PROC_TRAB_AUTORES VALUES (5, 'D MILHO E FEIJÃO', 1, 1, 'S', 'JOSÉ MILHOMEM', 'Consórcio de milho e feijão.');
)";

// Twelve papers with one word: more than a screen of the paper list.
QString manyPapersSql()
{
    QString sql = QString::fromUtf8(R"(
CREATE TABLE CAT_TRABALHOS (ID_CTT INTEGER NOT NULL, NOME_CAT VARCHAR(100), LNG CHAR(1) NOT NULL);
CREATE TABLE FORMA_TRABALHOS (ID_FMT INTEGER NOT NULL, NOME VARCHAR(40));
CREATE TABLE PROC_TRAB_AUTORES (ID_TRA INTEGER NOT NULL, TITULO VARCHAR(250), ID_CTT INTEGER, ID_FMT INTEGER,
  STATUS CHAR(1), AUTORES VARCHAR(250), RESUMO BLOB SUB_TYPE TEXT);
INSERT INTO CAT_TRABALHOS VALUES (1, 'Fitotecnia', 'P');
INSERT INTO FORMA_TRABALHOS VALUES (1, 'Pôster');
)");
    // Paper 1 becomes MILHO L and paper 12 MILHO A. The word stands only in the title and the
    // other fields are equal, which leaves the title to decide the order.
    for (int paper = 1; paper <= 12; ++paper)
        sql += QStringLiteral("INSERT INTO PROC_TRAB_AUTORES VALUES (%1, 'MILHO %2', 1, 1, 'S', 'ANA LIMA', NULL);\n")
                   .arg(paper)
                   .arg(QChar(u'A' + 12 - paper)); // titles in the other order
    return sql;
}

// A main window ready for the search bar, with the keystrokes of a visitor. Each test makes its
// own, so typed text, paper list and messages do not carry over.
struct Bar {
    explicit Bar(const testsupport::FixtureDatabase& database) : window(database)
    {
        // Enters through the start window as a visitor does; the main window must be active before
        // keys and focus can be tested.
        window.splash.show();
        clickOn(window.splash.SpeedButton7);
        QApplication::setActiveWindow(window.main.get());
        QVERIFY(QTest::qWaitForWindowActive(window.main.get()));
    }

    pages::FreeSearch& search() { return *window.main->freeSearch; }
    bool isOpen() { return search().pnlBuscaLivre->isVisible(); }

    // The key goes to the given widget, else to the one with the focus, as a real key press would.
    // The main window is the last resort, since focusWidget() is null when nothing has the focus.
    void pressCtrlK(QWidget* on = nullptr)
    {
        QWidget* target = on ? on : QApplication::focusWidget() ? QApplication::focusWidget() : window.main.get();
        QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    }

    QString type(const QString& text)
    {
        search().edtBuscaLivre->clear();
        for (const QChar c : text) // keyClicks() takes only ASCII
            QTest::sendKeyEvent(QTest::Click, search().edtBuscaLivre, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Waiting runs the event loop, which the timer needs in order to fire. If it is still
        // active at the time limit, the test is marked as failed and the label is returned as it
        // stands.
        if (!QTest::qWaitFor([this] { return !search().tmrContagem.isActive(); })) // the pause after the last key
            QTest::qFail("the count never ran after the last key", __FILE__, __LINE__);
        return search().lblContagem->text();
    }

    // Gives the paper list as it stands after Return, even when the search did not replace it;
    // enterWithoutMatchKeepsTheList() relies on that. It fetches every row, so it does not suit a
    // test of partial fetching.
    QStringList listed(const QString& text)
    {
        type(text);
        QTest::keyClick(search().edtBuscaLivre, Qt::Key_Return);
        return column(window.data.IBqryPesquisa, "ID_TRA");
    }

    // Stays before the window: built first and destroyed last, the reporter outlives the window.
    RecordingReporter reporter;
    MainWindow window;
};

std::optional<testsupport::FixtureDatabase> indexedSample;

} // namespace

// There is no init() or cleanup(): each test builds a Bar and ends by comparing its messages with
// an empty list, so a reported error fails the test even when the counts are right.
class FreeSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpTestCase();
        indexedSample.emplace(testsupport::sampleFixtureSql(), testsupport::FixtureOptions{.readOnly = true, .wordIndex = true});
    }
    // A static object would otherwise outlive the QApplication that QTEST_MAIN creates in main().
    void cleanupTestCase() { indexedSample.reset(); }

    void countAsTyped_data();
    void countAsTyped();
    void bestFirstThenByTitle_data();
    void bestFirstThenByTitle();
    void enterListsThePapersWithTheUsualWayBack();
    void enterWithoutMatchKeepsTheList();
    void ctrlKOnAnyPageAndEscGivesThePageBack();
    void enterPaintsTheFirstScreenWithTheWholeScrollBar();
    void databaseWithoutTheIndexHasNoFreeSearch();
};

// The expected count is the whole label: singular for one paper, plural from two, a sentence for
// none, and empty when the text holds no word to search for.
void FreeSearchTest::countAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("count");
    const QString none = QStringLiteral("Nenhum trabalho encontrado");
    QTest::newRow("plain for accented") << utf8("agua") << utf8("2 trabalhos");
    QTest::newRow("accented and upper case") << utf8("ÁGUA") << utf8("2 trabalhos");
    QTest::newRow("prefix") << utf8("semi") << utf8("1 trabalho");
    QTest::newRow("prefix over fields: titles, category, abstract") << utf8("solo") << utf8("5 trabalhos");
    QTest::newRow("every word must match") << utf8("água chuva") << utf8("1 trabalho");
    QTest::newRow("words in any order") << utf8("chuva agua") << utf8("1 trabalho");
    QTest::newRow("quoted phrase") << utf8("\"olho d'agua\"") << utf8("1 trabalho");
    QTest::newRow("quoted words out of order") << utf8("\"agua olho\"") << none;
    QTest::newRow("apostrophe in a name") << utf8("d'ávila") << utf8("2 trabalhos");
    QTest::newRow("a word in the abstract only") << utf8("fertilidade") << utf8("1 trabalho");
    QTest::newRow("a paper not shown") << utf8("relatorio") << none;
    QTest::newRow("a paper of no P category") << utf8("credit") << none;
    QTest::newRow("no match") << utf8("cafezal") << none;
    // If these quotes took part in the SQL, the condition '1'='1' would widen the result; as plain
    // text they find nothing.
    QTest::newRow("quotes and SQL are only text") << utf8("solo' or '1'='1") << none;
    QTest::newRow("a word longer than the column") << QString(200, QLatin1Char('x')) << none;
    QTest::newRow("only signs") << utf8(" -- ' ") << QString();
    // Eighteen one-letter words must run without an error and, since all have to match, find
    // nothing.
    QTest::newRow("many words") << utf8("a b c d e f g h i j k l m n o p q r") << none;
}

void FreeSearchTest::countAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, count);
    Bar bar(*indexedSample);
    bar.pressCtrlK();
    QVERIFY(bar.isOpen());
    QCOMPARE(bar.type(typed), count);
    QCOMPARE(bar.reporter.messages, QStringList());
}

// By title alone the papers with milho would come as 1, 2, 3, 5, 4, so the expected order shows
// the ranking at work. Paper 5 leads because it has the word in title, authors and abstract, paper
// 4 only in the title.
void FreeSearchTest::bestFirstThenByTitle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("papers");
    // Title (4, 5), then authors (2, and 5 again), then category (3), then abstract (1, 5).
    QTest::newRow("one word") << utf8("milho") << texts({"5", "4", "2", "3", "1"});
    // Paper 5 has both words in title and abstract, paper 1 only in the abstract, so 5 comes first
    // although A PALHADA sorts earlier.
    QTest::newRow("two words add up") << utf8("milho feijao") << texts({"5", "1"});
    QTest::newRow("a phrase") << utf8("\"milho e feijão\"") << texts({"5", "1"});
}

void FreeSearchTest::bestFirstThenByTitle()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, papers);
    testsupport::FixtureDatabase database(kRankingSql, {.readOnly = true, .wordIndex = true});
    Bar bar(database);
    bar.pressCtrlK();
    QCOMPARE(bar.listed(typed), papers);
    QCOMPARE(bar.reporter.messages, QStringList());
}

void FreeSearchTest::enterListsThePapersWithTheUsualWayBack()
{
    Bar bar(*indexedSample);
    clickOn(bar.window.main->SpeedButton3); // the search form's way back must not show
    bar.pressCtrlK();
    QCOMPARE(bar.listed(utf8("solo")), texts({"1", "6", "2", "7", "13"}));
    QVERIFY(!bar.isOpen());
    QCOMPARE(bar.window.page(), 0);
    auto& list = *bar.window.main->paperList;
    QVERIFY(!list.botVoltarPesq->isVisible());

    // Slot 1 holds the second paper found, number 6, hence trab_6.htm below.
    pressSlot(list.DBCtrlGrid2, 1);
    QCOMPARE(bar.window.page(), 1);
    QVERIFY(list.wbResumo->location().endsWith(QStringLiteral("conteudo/res/trab_6.htm")));
    clickOn(list.bttitle);
    QCOMPARE(bar.window.page(), 0);
    // The way back must show the search's own result again, with the pressed row still current.
    QCOMPARE(column(bar.window.data.IBqryPesquisa, "ID_TRA"), texts({"1", "6", "2", "7", "13"}));
    QCOMPARE(bar.window.data.IBqryPesquisa.currentRow(), 1);
    QCOMPARE(bar.reporter.messages, QStringList());
}

void FreeSearchTest::enterWithoutMatchKeepsTheList()
{
    Bar bar(*indexedSample);
    // Fills the list first, so that a search without a match has something it could replace.
    clickOn(bar.window.main->SpeedButton2); // every paper by title
    const QStringList all = column(bar.window.data.IBqryPesquisa, "ID_TRA");
    bar.pressCtrlK();
    QCOMPARE(bar.listed(utf8("cafezal")), all);
    QVERIFY(bar.isOpen());
    QCOMPARE(bar.search().lblContagem->text(), utf8("Nenhum trabalho encontrado"));
    QCOMPARE(bar.reporter.messages, QStringList());
}

void FreeSearchTest::ctrlKOnAnyPageAndEscGivesThePageBack()
{
    Bar bar(*indexedSample);
    auto& main = *bar.window.main;
    clickOn(main.SpeedButton3);
    auto* author = main.search->edtAutor;
    QTest::keyClicks(author, QStringLiteral("souza"));
    // With the cursor after SO, the edit's own command would leave just SO. At the end of the text
    // it would delete nothing, and the check below would prove nothing.
    author->setCursorPosition(2);

    bar.pressCtrlK(author); // an edit's own Ctrl+K (delete to the end) gives way
    QVERIFY(bar.isOpen());
    QCOMPARE(author->text(), QStringLiteral("SOUZA"));
    QCOMPARE(QApplication::focusWidget(), bar.search().edtBuscaLivre);
    QCOMPARE(bar.type(utf8("agua")), utf8("2 trabalhos"));

    QTest::keyClick(bar.search().edtBuscaLivre, Qt::Key_Escape);
    QVERIFY(!bar.isOpen());
    // Closing returns the focus to the edit that had it, and the page underneath has not changed.
    QCOMPARE(QApplication::focusWidget(), author);
    QCOMPARE(bar.window.page(), 2);

    main.openSitePage(QStringLiteral("site/index.htm"));
    bar.pressCtrlK(main.wbNavegador);
    QVERIFY(bar.isOpen());
    QCOMPARE(bar.search().edtBuscaLivre->selectedText(), utf8("agua")); // the last text, ready to replace
    QCOMPARE(bar.reporter.messages, QStringList());
}

void FreeSearchTest::enterPaintsTheFirstScreenWithTheWholeScrollBar()
{
    testsupport::FixtureDatabase database(manyPapersSql().toStdString(), {.readOnly = true, .wordIndex = true});
    Bar bar(database);
    bar.pressCtrlK();
    bar.type(utf8("milho"));
    // listed() would not do here: its column() call fetches all twelve rows, and the check for a
    // partial fetch would fail.
    QTest::keyClick(bar.search().edtBuscaLivre, Qt::Key_Return);
    auto& rows = bar.window.data.IBqryPesquisa;
    auto& list = *bar.window.main->paperList->DBCtrlGrid2;
    QVERIFY(rows.recordCount() < 12); // not every row before the first screen
    // Twelve rows with five in view give a maximum of 7, although not all rows have been fetched
    // yet.
    QCOMPARE(list.scrollBar()->maximum(), 12 - 5);
    QCOMPARE(rows.fieldText("ID_TRA"), "12"); // by title

    list.setFocus();
    // End has to fetch the remaining rows. It stops on paper 1, MILHO L, with the scroll bar at 7.
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(rows.recordCount(), 12);
    QCOMPARE(rows.fieldText("ID_TRA"), "1");
    QVERIFY(rows.eof());
    QCOMPARE(list.scrollBar()->value(), 12 - 5);
    QCOMPARE(bar.reporter.messages, QStringList());
}

void FreeSearchTest::databaseWithoutTheIndexHasNoFreeSearch()
{
    // The sample is the same as the shared one except for wordIndex. Ctrl+K must then do nothing
    // and report no error.
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    Bar bar(database);
    bar.pressCtrlK();
    QVERIFY(!bar.isOpen());
    QCOMPARE(bar.reporter.messages, QStringList());
}

QTEST_MAIN(FreeSearchTest)
#include "test_freesearch.moc"
