// The authors page: the list, the grid's keys, wheel and double click, and an author's scheduled
// papers on the agenda page, whose headings follow each paper's session.

#include "main_window.h"

#include "pages/Authors.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "support/wheel.h"
#include "widgets/dbgrid.h"
#include "widgets/label.h"
#include "widgets/navigator.h"
#include "widgets/panel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <optional>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;


// Drives the authors page and the agenda page of a real main window on one read-only sample
// database. The database is built once, the window anew for each test row, so the current row and
// scroll position start afresh. A test usually opens the list by its button, makes an author
// current and double-clicks, then compares the agenda query's rows, the page index and the
// headings. Queries are reached through the data module, widgets through pointers that init()
// takes from the window. Messages collected by the reporter fail the test in cleanup().
class AuthorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        m_database.emplace(testsupport::sampleFixtureSql(), testsupport::FixtureOptions{.readOnly = true});
    }

    // QtTest calls this before each test function and each data row. The window owns what the raw
    // pointers refer to, so they hold only until cleanup() resets it and must be taken again here.
    void init()
    {
        m_window.emplace(*m_database);
        m_authors = m_window->main->authors.get();
        m_programme = m_window->main->programme.get();
        m_grid = m_authors->DBGrid1;
    }

    void cleanup()
    {
        // The window goes first, so that messages reported during its destruction are still
        // checked below.
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void listHoldsAuthorsWithAShownPaperInNameOrder();
    void authorsScheduledPapers_data();
    void authorsScheduledPapers();
    void headingsFollowTheNavigator();
    void doubleClickAnywhereUsesTheCurrentAuthor_data();
    void doubleClickAnywhereUsesTheCurrentAuthor();
    void tabAndWheelMoveTheCurrentAuthor_data();
    void tabAndWheelMoveTheCurrentAuthor();
    void wayBackFindsTheListAtItsPlace();

private:
    dataset::Query& authors() { return m_window->data.IBqryAutores; }
    dataset::Query& agenda() { return m_window->data.IBqryAgenda; }

    void openList() { pagestest::clickOn(m_window->main->SpeedButton1); }
    void showWindow() { QVERIFY(m_window->showActive()); }
    // Makes the author current as a first press on the row would.
    void selectAuthor(const char* name)
    {
        // column() fetches the whole result, so the index is a valid row for moveTo(). indexOf()
        // compares whole names: LUIZ COSTA is found at 5, not LUIZ COSTA NETO at 6. An unlisted
        // name gives -1.
        const int row = static_cast<int>(column(authors(), "NOME").indexOf(utf8(name)));
        QVERIFY2(row >= 0, name);
        authors().moveTo(row);
    }
    // In viewport coordinates, which is why clicks go to viewport(). The rectangle depends on the
    // scroll position, so it has to be taken after the current row has moved, as
    // doubleClickAuthor() does.
    QRect rowRect(int row) const { return m_grid->visualRect(m_grid->model()->index(row, 0)); }
    void doubleClickAuthor(const char* name)
    {
        selectAuthor(name);
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, rowRect(authors().currentRow()).center());
    }
    // Each agenda row as paper@session.
    QStringList agendaRows()
    {
        // Both columns come from the same result, so entry i of each belongs to the same agenda
        // row.
        const QStringList papers = column(agenda(), "ID_TRA");
        const QStringList sessions = column(agenda(), "ID_SES");
        QStringList rows;
        for (qsizetype i = 0; i < papers.size(); ++i)
            rows << papers[i] + QLatin1Char('@') + sessions[i];
        return rows;
    }
    QStringList headings() const
    {
        return {m_programme->lblTitAgenda1->text(), m_programme->lblTitAgenda2->text(),
                m_programme->lblTitAgenda3->toPlainText()};
    }

    // Members are destroyed in reverse order, so a window still held goes before the reporter and
    // the database it was built on.
    std::optional<testsupport::FixtureDatabase> m_database;
    RecordingReporter m_errors;
    std::optional<pagestest::MainWindow> m_window;
    pages::Authors* m_authors = nullptr;
    pages::Programme* m_programme = nullptr;
    widgets::DbGrid* m_grid = nullptr;
};

// Beatriz Ramos's only paper is not shown, Helena Vieira has none.
void AuthorsTest::listHoldsAuthorsWithAShownPaperInNameOrder()
{
    openList();
    QCOMPARE(m_window->page(), int(TfrmMain::tbAutores));
    QCOMPARE(column(authors(), "NOME"),
             texts({"ANA PAULA SOUZA", "CARLOS EDUARDO PIRES", "CÉLIA MONTEIRO", "FERNANDO GONÇALVES", "JOÃO D'ÁVILA",
                    "LUIZ COSTA", "LUIZ COSTA NETO", "MARIA SOUZA LIMA", "PEDRO ALMEIDA"}));
    // Read through the grid's model, so the accents are checked as the grid gives them and not
    // only in the query.
    QCOMPARE(m_grid->model()->index(2, 0).data().toString(), utf8("CÉLIA MONTEIRO"));
    QCOMPARE(m_grid->currentIndex().row(), 0);
    QVERIFY(m_grid->horizontalScrollBar()->maximum() > 0); // the column is wider than the grid
}

// The expected headings belong to the first agenda row: for LUIZ COSTA that is 4@102, hence the
// day, name and room of session 102.
void AuthorsTest::authorsScheduledPapers_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QStringList>("rows"); // paper@session
    QTest::addColumn<QStringList>("headings");

    QTest::newRow("a name inside a longer one lists the longer name's papers too")
        << "LUIZ COSTA" << texts({"4@102", "14@109", "3@104"})
        << texts({"24/07/2007 - TERÇA-FEIRA >>> 10:30 - 12:00", "Sessão: Pôsteres I", "Sala 2 - Bloco B"});
    QTest::newRow("a paper in two sessions, side by side in position order")
        << "ANA PAULA SOUZA" << texts({"1@101", "1@104", "13@102"})
        << texts({"24/07/2007 - TERÇA-FEIRA >>> 08:30 - 10:00", "Sessão: Solos e Água", "Auditório Central"});
    // Session 107 has no end time: the heading keeps its dash and leaves the end blank.
    QTest::newRow("an apostrophe is matched literally")
        << utf8("JOÃO D'ÁVILA") << texts({"12@107", "2@101"})
        << texts({"26/07/2007 - QUINTA-FEIRA >>> 18:00 - ", "Sessão: Encerramento", "Auditório Central"});
    // The author is listed, yet the agenda is empty, because papers are found by their authors
    // text. Without a row the headings keep only their fixed parts.
    QTest::newRow("an authors text spelled otherwise lists nothing")
        << "CARLOS EDUARDO PIRES" << QStringList() << texts({" >>>  - ", "Sessão: ", ""});
    QTest::newRow("papers in no session: an empty agenda")
        << utf8("FERNANDO GONÇALVES") << QStringList() << texts({" >>>  - ", "Sessão: ", ""});
}

void AuthorsTest::authorsScheduledPapers()
{
    QFETCH(QString, author);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, headings);
    openList();
    doubleClickAuthor(author.toUtf8().constData());

    QCOMPARE(m_window->page(), int(TfrmMain::tbAgenda));
    QCOMPARE(agendaRows(), rows);
    QCOMPARE(agenda().recordCount(), rows.size());
    // The fetched local of the same name hides the method, hence this->.
    QCOMPARE(this->headings(), headings);
    // An empty result still leaves one panel: 0 rows expect 1, 3 rows expect 3.
    QCOMPARE(m_programme->dbctgAgenda->panelCount(), std::max<qsizetype>(1, rows.size()));
    // This test does not show the window, so isVisible() would be false for both buttons.
    // isVisibleTo() tells whether they would appear once the panel does.
    QVERIFY(m_programme->btauthors->isVisibleTo(m_programme->Panel8));
    QVERIFY(!m_programme->btsessionname->isVisibleTo(m_programme->Panel8));
}

// Each of Ana Paula Souza's rows is in another session.
void AuthorsTest::headingsFollowTheNavigator()
{
    openList();
    doubleClickAuthor("ANA PAULA SOUZA");
    using Button = widgets::RecordNavigator::Button;
    // The agenda rows are 1@101, 1@104 and 13@102, so the moves go from session 101 to 104, 102,
    // 104, 101 and 102.
    const struct {
        Button button;
        const char* headings[3];
    } moves[] = {
        {Button::Next, {"25/07/2007 - QUARTA-FEIRA >>> 14:00 - 15:30", "Sessão: Educação no Campo", "Sala do Júri"}},
        {Button::Next, {"24/07/2007 - TERÇA-FEIRA >>> 10:30 - 12:00", "Sessão: Pôsteres I", "Sala 2 - Bloco B"}},
        {Button::Prior, {"25/07/2007 - QUARTA-FEIRA >>> 14:00 - 15:30", "Sessão: Educação no Campo", "Sala do Júri"}},
        {Button::First, {"24/07/2007 - TERÇA-FEIRA >>> 08:30 - 10:00", "Sessão: Solos e Água", "Auditório Central"}},
        {Button::Last, {"24/07/2007 - TERÇA-FEIRA >>> 10:30 - 12:00", "Sessão: Pôsteres I", "Sala 2 - Bloco B"}},
    };
    for (const auto& move : moves) {
        QAbstractButton* button = m_programme->DBNavigator2->button(move.button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(headings(), texts({move.headings[0], move.headings[1], move.headings[2]}));
    }
    QCOMPARE(m_window->page(), int(TfrmMain::tbAgenda));
}

void AuthorsTest::doubleClickAnywhereUsesTheCurrentAuthor_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("rows");

    // Pedro Almeida is current; Luiz Costa's row is double-clicked.
    QTest::newRow("on an author's row") << "row" << texts({"4@102", "14@109", "3@104"});
    // Paper 5 is Pedro Almeida's: a double click that hits no author's row keeps the current
    // author.
    QTest::newRow("on the title row") << "title" << texts({"5@103"});
    QTest::newRow("below the last author") << "below" << texts({"5@103"});
}

void AuthorsTest::doubleClickAnywhereUsesTheCurrentAuthor()
{
    QFETCH(QString, where);
    QFETCH(QStringList, rows);
    openList();
    selectAuthor("PEDRO ALMEIDA");

    if (where == QLatin1String("row")) {
        const int row = static_cast<int>(column(authors(), "NOME").indexOf(QStringLiteral("LUIZ COSTA")));
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, rowRect(row).center());
    } else if (where == QLatin1String("title")) {
        QWidget* title = m_grid->horizontalHeader()->viewport();
        QTest::mouseDClick(title, Qt::LeftButton, {}, title->rect().center());
    } else {
        // selectAuthor() has already fetched the whole list, so recordCount() - 1 is the last
        // author and not just the last row fetched so far.
        const QRect last = rowRect(authors().recordCount() - 1);
        // The spot 20 pixels below the last row must lie inside the viewport, or the click would
        // miss the empty area.
        QVERIFY(last.bottom() + 20 < m_grid->viewport()->height());
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    }
    QCOMPARE(m_window->page(), int(TfrmMain::tbAgenda));
    QCOMPARE(agendaRows(), rows);
}

void AuthorsTest::tabAndWheelMoveTheCurrentAuthor_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("row");
    QTest::newRow("tab") << "tab" << 4;
    QTest::newRow("shift+tab") << "shift+tab" << 2;
    QTest::newRow("a wheel notch down") << "wheel down" << 4;
    QTest::newRow("a wheel notch up") << "wheel up" << 2;
}

void AuthorsTest::tabAndWheelMoveTheCurrentAuthor()
{
    QFETCH(QString, input);
    QFETCH(int, row);
    showWindow();
    openList();
    // Row 3 of nine has neighbours on both sides, so one step leads to 4 or 2 without meeting an
    // end of the list.
    authors().moveTo(3);
    m_grid->setFocus();

    if (input == QLatin1String("tab"))
        QTest::keyClick(m_grid, Qt::Key_Tab);
    else if (input == QLatin1String("shift+tab"))
        QTest::keyClick(m_grid, Qt::Key_Tab, Qt::ShiftModifier);
    else
        testsupport::turnWheel(m_grid->viewport(), input == QLatin1String("wheel down") ? -120 : 120);
    QCOMPARE(authors().currentRow(), row);
    QCOMPARE(m_grid->currentIndex().row(), row);
    // Tab normally hands the focus to the next control; here it has to stay in the grid.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_grid));
    QCOMPARE(m_window->page(), int(TfrmMain::tbAutores));
}

// "Ir para autores" does not reopen the list: the author and the scroll position stay.
void AuthorsTest::wayBackFindsTheListAtItsPlace()
{
    showWindow();
    openList();
    m_grid->resize(m_grid->width(), 60); // a few rows in view, so that the list scrolls
    doubleClickAuthor("MARIA SOUZA LIMA");
    const int row = authors().currentRow();
    const int scrolled = m_grid->verticalScrollBar()->value();
    // In a list that had not scrolled, the comparison after the way back would hold trivially,
    // with 0 on both sides.
    QVERIFY(scrolled > 0);

    pagestest::clickOn(m_programme->btauthors);
    QCOMPARE(m_window->page(), int(TfrmMain::tbAutores));
    QCOMPARE(authors().currentRow(), row);
    QCOMPARE(m_grid->verticalScrollBar()->value(), scrolled);

    pagestest::clickOn(m_authors->SpeedButton15);
    QCOMPARE(m_window->page(), int(TfrmMain::tbsPrincipal));
    // Opening the list from the main page keeps the row too: MARIA SOUZA LIMA stays at 7, where a
    // new window starts at 0.
    openList();
    QCOMPARE(authors().currentRow(), row);
}

QTEST_MAIN(AuthorsTest)
#include "test_authors.moc"
