// Lists the database counted when it was built: the authors list's and the title list's ends,
// read through their descending indexes, and a search with no criteria, counted before its rows.
// What the visitor sees is what fetching every row shows.

#include "main_window.h"

#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "widgets/label.h"
#include "support/recording_reporter.h"
#include "widgets/dbgrid.h"
#include "widgets/navigator.h"

#include <QScrollBar>

#include <optional>

namespace {

// Many more authors than the grid fetches for its first screen, numbered out of their names'
// order; one name twice, and one whose only paper is not shown.
std::string manyAuthorsSql()
{
    constexpr int kAuthors = 1200;
    std::string sql = testsupport::sampleFixtureSql();
    for (int i = 0; i < kAuthors; ++i) {
        const int id = 1000 + i;
        // The factor 7919 shares no divisor with 1200, so the remainder takes each value from 0 to
        // 1199 once, out of order. For i = 1, 7919 % 1200 is 719, so author 1001 is 'AUTOR 0719'.
        // Adding 10000 and dropping the first digit pads the number to four places, which makes
        // the order of the texts that of the numbers.
        const std::string number = std::to_string(10000 + (i * 7919) % kAuthors).substr(1);
        sql += "INSERT INTO AUTORES VALUES (" + std::to_string(id) + ", 'AUTOR " + number + "');\n";
        sql += "INSERT INTO TRAB_AUTOR VALUES (1, " + std::to_string(id) + ");\n";
    }
    // One of the numbered authors is already called AUTOR 0500. The tests expect 9 + 1200 names in
    // the list, so this second author adds no row.
    sql += "INSERT INTO AUTORES VALUES (900, 'AUTOR 0500');\nINSERT INTO TRAB_AUTOR VALUES (2, 900);\n";
    sql += "INSERT INTO AUTORES VALUES (901, 'ZULMIRA SEM TRABALHO MOSTRADO');\nINSERT INTO TRAB_AUTOR VALUES (8, 901);\n";
    return sql;
}

// Many more papers than the list fetches for its first screen, their titles numbered out of their
// ids' order. Equal titles, inserted out of their ids' order: first in the list (where going back
// up from the end meets the rows read forward), in its middle and last. One paper not shown, one
// whose category exists only in another language.
std::string manyPapersSql()
{
    std::string sql = testsupport::sampleFixtureSql();
    // Writes the same five values to both tables, with an author's name and a null after them in
    // the second. The title goes between single quotes as it is, so it must hold no apostrophe.
    // Category 1 and status S make a paper that the list shows.
    const auto paper = [&sql](int id, const std::string& title, int category = 1, const char* status = "S") {
        const std::string values = std::to_string(id) + ", '" + title + "', " + std::to_string(category) + ", 1, '"
                                   + status + "'";
        sql += "INSERT INTO TRABALHOS VALUES (" + values + ");\n";
        sql += "INSERT INTO PROC_TRAB_AUTORES VALUES (" + values + ", 'AUTOR " + std::to_string(id) + "', NULL);\n";
    };
    constexpr int kPapers = 1200;
    for (int i = 0; i < kPapers; ++i)
        paper(1000 + i, "TRABALHO " + std::to_string(10000 + (i * 7919) % kPapers).substr(1));
    for (const int id : {3004, 3001, 3007, 3003, 3002, 3006, 3005, 3008})
        paper(id, "AAA TÍTULO REPETIDO");
    // With paper 1600, which the loop above also titles TRABALHO 0600 (600 * 7919 % 1200 is 600),
    // four rows share this title.
    for (const int id : {3103, 3101, 3102})
        paper(id, "TRABALHO 0600");
    for (const int id : {3203, 3201, 3204, 3202})
        paper(id, "ZONA DE TÍTULOS IGUAIS");
    // Both titles from here on sort after ZONA, so either would take the last row from the equal
    // titles if the read from the end did not filter as the read from the top does.
    paper(3300, "ZZ NÃO MOSTRADO", 1, "N");
    paper(3301, "ZZ OUTRA LÍNGUA", 4);
    return sql;
}

// What the grid shows.
struct Seen {
    QStringList shown; // the names on the rows in view
    int current = -1;
    int scrollValue = 0;
    int scrollMaximum = 0;
    int rows = 0;      // the grid's rows
    int recordCount = 0;
    bool bof = false;
    bool eof = false;
    QImage picture;    // the grid as painted

    bool operator==(const Seen&) const = default;
};

// QCOMPARE finds this by argument-dependent lookup, prints its text when two values differ and
// frees the returned array. The picture is not in the text: two printed lines that are the same
// mean that the paintings differ. The names are filled in last, so a percent sign in one is not
// taken for a placeholder.
char* toString(const Seen& seen)
{
    return QTest::toString(QStringLiteral("current %1, scroll %2 of %3, %4 rows, count %5, bof %6, eof %7: %8")
                               .arg(seen.current).arg(seen.scrollValue).arg(seen.scrollMaximum).arg(seen.rows)
                               .arg(seen.recordCount).arg(seen.bof).arg(seen.eof).arg(seen.shown.join(u", ")));
}

// What the visitor sees of the title list.
struct ListSeen {
    // There is no record count here, unlike in Seen: the uncounted title list fetches its rows on
    // opening and the counted one does not, so the counts differ while the screens must be alike.
    QStringList shown; // the row panels' texts
    int current = -1;
    int scrollValue = 0;
    int scrollMaximum = 0;
    QString navigator; // first, prior, next, last: 1 where enabled
    bool bof = false;
    bool eof = false;

    bool operator==(const ListSeen&) const = default;
};

char* toString(const ListSeen& seen)
{
    return QTest::toString(QStringLiteral("current %1, scroll %2 of %3, navigator %4, bof %5, eof %6: %7")
                               .arg(seen.current).arg(seen.scrollValue).arg(seen.scrollMaximum).arg(seen.navigator)
                               .arg(seen.bof).arg(seen.eof).arg(seen.shown.join(u"; ")));
}

} // namespace

// The comparing tests do the same thing in two windows, over a database counted when it was built
// and over one that was not, and compare what is on screen. The databases are read-only and built
// once for the class. Windows are made afresh, so rows fetched in one test do not reach the next.
class ListEndsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        // For the authors, listLengths alone decides whether the names are counted. For the titles
        // two options matter: wordIndex brings the count, and listLengths the index that gives
        // equal titles a set order and can be read from the end.
        m_counted.emplace(manyAuthorsSql(), testsupport::FixtureOptions{.readOnly = true, .listLengths = true});
        m_uncounted.emplace(manyAuthorsSql(), testsupport::FixtureOptions{.readOnly = true});
        m_titlesCounted.emplace(manyPapersSql(),
                                testsupport::FixtureOptions{.readOnly = true, .wordIndex = true, .listLengths = true});
        // The builder's indexes, so that equal titles come in the same order, but no count: every
        // row is fetched when the list opens.
        m_titlesUncounted.emplace(manyPapersSql(), testsupport::FixtureOptions{.readOnly = true, .listLengths = true});
        // Counted by an older builder, which wrote no descending index of the titles.
        m_titlesCountedOnly.emplace(manyPapersSql(), testsupport::FixtureOptions{.readOnly = true, .wordIndex = true});
    }

    // Runs after each test function and each of its data rows, so a database error reported during
    // the keys or clicks fails the row even when its comparisons held.
    void cleanup() { QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n')))); }

    void keysShowWhatAFullFetchShows_data();
    void keysShowWhatAFullFetchShows();
    void clickAfterTheEndShowsWhatAFullFetchShows_data();
    void clickAfterTheEndShowsWhatAFullFetchShows();
    void endIsReadWithoutFetchingEveryName();
    void goingUpFromTheEndMeetsTheFirstRowsWithoutAGap();
    void searchWithNoCriteriaCountsBeforeItsRows();
    void titleListKeysShowWhatAFullFetchShows_data();
    void titleListKeysShowWhatAFullFetchShows();
    void titleListEndIsReadWithoutFetchingEveryPaper();
    void goingUpFromTheTitleListsEndMeetsTheFirstRows_data();
    void goingUpFromTheTitleListsEndMeetsTheFirstRows();

private:
    ListSeen afterTitleListKeys(const testsupport::FixtureDatabase& database, const QList<QKeyCombination>& keys);

    // The count, then the result's list on its first screen and at its end.
    QStringList searchedForEverything(const testsupport::FixtureDatabase& database, int* rowsFetched);

    // Keys on the authors grid, then a click on its cells at the height `clickAt` (from their
    // bottom when negative; no click when null).
    Seen afterKeys(const testsupport::FixtureDatabase& database, const QList<QKeyCombination>& keys,
                   std::optional<int> clickAt = {});

    std::optional<testsupport::FixtureDatabase> m_counted;
    std::optional<testsupport::FixtureDatabase> m_uncounted;
    std::optional<testsupport::FixtureDatabase> m_titlesCounted;
    std::optional<testsupport::FixtureDatabase> m_titlesUncounted;
    std::optional<testsupport::FixtureDatabase> m_titlesCountedOnly;
    RecordingReporter m_errors;
};

// Opens the authors page in a window of its own, sends the keys and the click, and only then reads
// the query and the grid. Both databases go through the same steps, so a difference comes from how
// the rows were fetched.
Seen ListEndsTest::afterKeys(const testsupport::FixtureDatabase& database, const QList<QKeyCombination>& keys,
                             std::optional<int> clickAt)
{
    pagestest::MainWindow window(database);
    if (!window.showActive())
        return {};
    pagestest::clickOn(window.main->SpeedButton1);
    widgets::DbGrid* grid = window.main->authors->DBGrid1;
    grid->setFocus();
    for (const auto key : keys)
        QTest::keyClick(grid, key.key(), key.keyboardModifiers());
    if (clickAt) {
        // A negative height counts from the viewport's bottom edge: -3 is the third pixel from
        // below, whatever the grid's height. The viewport leaves out the header, so 0 is the top
        // of the cells.
        const int y = *clickAt < 0 ? grid->viewport()->height() + *clickAt : *clickAt;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(300, y));
    }
    // Pending events, such as delayed layouts, must be delivered before the grid is read;
    // otherwise the scroll values and the picture could be those of an earlier moment.
    QCoreApplication::processEvents();

    const auto& authors = window.data.IBqryAutores;
    Seen seen{.shown = {},
              .current = authors.currentRow(),
              .scrollValue = grid->verticalScrollBar()->value(),
              .scrollMaximum = grid->verticalScrollBar()->maximum(),
              .rows = grid->rowCount(),
              .recordCount = authors.recordCount(),
              .bof = authors.bof(),
              .eof = authors.eof(),
              .picture = grid->grab().toImage()};
    // Goes from the row at the top pixel to the row at the bottom one, rows cut at either edge
    // included. rowAt gives -1 where there is no row, so the loop counts on a list long enough to
    // fill the grid, as the 1209 names do.
    for (int row = grid->rowAt(0); row >= 0 && row <= grid->rowAt(grid->viewport()->height() - 1); ++row)
        seen.shown << grid->model()->index(row, 0).data().toString();
    if (seen.shown.isEmpty())
        seen.shown << QStringLiteral("(nothing in view)");
    return seen;
}

void ListEndsTest::keysShowWhatAFullFetchShows_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    const QKeyCombination end(Qt::ControlModifier, Qt::Key_End);
    const QKeyCombination home(Qt::ControlModifier, Qt::Key_Home);
    const QKeyCombination up(Qt::Key_Up);
    const QKeyCombination pageUp(Qt::Key_PageUp);
    const QKeyCombination pageDown(Qt::Key_PageDown);
    QTest::newRow("Ctrl+End") << QList{end};
    QTest::newRow("Ctrl+End, then Up") << QList{end, up, up};
    QTest::newRow("Ctrl+End, then Page Up") << QList{end, pageUp, pageUp, pageUp};
    QTest::newRow("Ctrl+End, then Page Down past the end") << QList{end, pageUp, pageDown, pageDown};
    QTest::newRow("Ctrl+End, then Ctrl+Home") << QList{end, home};
    QTest::newRow("Page Down from the top") << QList{pageDown, pageDown, pageDown};
    QTest::newRow("Ctrl+End, then a name's first letters") << QList{end, QKeyCombination(Qt::Key_A), QKeyCombination(Qt::Key_U)};
}

void ListEndsTest::keysShowWhatAFullFetchShows()
{
    QFETCH(QList<QKeyCombination>, keys);
    QCOMPARE(afterKeys(*m_counted, keys), afterKeys(*m_uncounted, keys));
}

// A row in view at the end is a row like any other: pressed, it becomes current, whole in view.
void ListEndsTest::clickAfterTheEndShowsWhatAFullFetchShows_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("y");          // on the cells, from their bottom when negative
    QTest::addColumn<int>("fromTheEnd"); // the row made current, counted back from the last one
    const QKeyCombination end(Qt::ControlModifier, Qt::Key_End);
    const QKeyCombination pageUp(Qt::Key_PageUp);
    // Ctrl+End sets the last row whole at the bottom, which leaves part of one more row above the
    // 25. Counted back from the last row, the whole ones are 0 to 24 and the cut one is 25.
    const int fullRows = 25; // the whole rows in view
    QTest::newRow("the last row") << QList{end} << -3 << 0;
    // Integer division makes 150 / 14 ten rows above the pressed one, so 25 - 10 - 1 = 14 rows
    // follow it: of 1209 rows, numbered from 0, it is row 1194.
    QTest::newRow("a row in the middle") << QList{end} << 150 << fullRows - 150 / 14 - 1;
    QTest::newRow("the row cut at the top") << QList{end} << 2 << fullRows;
    // After one page up the last row is still partly in view, so the press near the bottom lands
    // on it and makes it current again.
    QTest::newRow("the row cut at the bottom, a page up") << QList{end, pageUp} << -3 << 0;
}

void ListEndsTest::clickAfterTheEndShowsWhatAFullFetchShows()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, y);
    QFETCH(int, fromTheEnd);
    const Seen counted = afterKeys(*m_counted, keys, y);
    QCOMPARE(counted, afterKeys(*m_uncounted, keys, y));
    // Two windows could agree on a wrong row, so the row is also worked out: with 1209 names, 25
    // from the end is row 1183.
    QCOMPARE(counted.current, counted.recordCount - 1 - fromTheEnd);
}

void ListEndsTest::endIsReadWithoutFetchingEveryName()
{
    pagestest::MainWindow window(*m_counted);
    QVERIFY(window.showActive());
    pagestest::clickOn(window.main->SpeedButton1);
    auto& authors = window.data.IBqryAutores;
    QVERIFY(!authors.rowCountKnown());
    QTest::keyClick(window.main->authors->DBGrid1, Qt::Key_End, Qt::ControlModifier);

    // The sample's nine names, the 1200 numbered ones; not the name without a shown paper.
    QCOMPARE(authors.recordCount(), 9 + 1200);
    QVERIFY(authors.rowCountKnown());
    // leadingRows is the unbroken run of rows held from the first one down. The bound need not
    // match how many rows one fetch brings; it has to lie between that and the 1209 names.
    QVERIFY2(authors.leadingRows() < 1000, "every name was fetched");
    // The last name in the list's order. ZULMIRA would sort after it, so this also shows that the
    // read from the end passes over the author without a shown paper.
    QCOMPARE(authors.fieldText("NOME"), std::string("PEDRO ALMEIDA"));
    QVERIFY(authors.eof());
}

void ListEndsTest::goingUpFromTheEndMeetsTheFirstRowsWithoutAGap()
{
    pagestest::MainWindow uncounted(*m_uncounted);
    pagestest::clickOn(uncounted.main->SpeedButton1);
    const QStringList everyName = pagestest::column(uncounted.data.IBqryAutores, "NOME");

    pagestest::MainWindow window(*m_counted);
    QVERIFY(window.showActive());
    pagestest::clickOn(window.main->SpeedButton1);
    auto& authors = window.data.IBqryAutores;
    widgets::DbGrid* grid = window.main->authors->DBGrid1;
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    // Each Page Up goes on from the rows read backward until they reach the run fetched from the
    // top. A row lost or doubled where the two meet would shift the names compared below.
    while (!authors.bof())
        QTest::keyClick(grid, Qt::Key_PageUp);

    // Must come before column, which itself reads the query down to its last row and would close a
    // gap that paging had left.
    QCOMPARE(authors.leadingRows(), authors.recordCount());
    QCOMPARE(pagestest::column(authors, "NOME"), everyName);
    QCOMPARE(grid->indexAt(QPoint(300, 0)).data().toString(), everyName.front());
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

// Runs a search with the form left blank and writes down the count's text, then the result list at
// its top and at its end. The count's text goes in first, and the caller reads it with front().
QStringList ListEndsTest::searchedForEverything(const testsupport::FixtureDatabase& database, int* rowsFetched)
{
    pagestest::MainWindow window(database);
    if (!window.showActive())
        return {};
    auto& search = *window.main->search;
    search.openForm();
    pagestest::clickOn(search.SpeedButton6);
    QStringList seen{search.lblResultado->text()};
    *rowsFetched = window.data.IBqryPesquisa.leadingRows();

    // The number of rows fetched was taken before this press, because showing the list fetches
    // rows of its own.
    pagestest::clickOn(search.SpeedButton5);
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    const auto& papers = window.data.IBqryPesquisa;
    const auto screen = [&] {
        seen << QStringLiteral("scroll %1 of %2, bof %3, eof %4")
                    .arg(list->scrollBar()->value()).arg(list->scrollBar()->maximum()).arg(papers.bof()).arg(papers.eof());
        for (int slot = 0; slot < list->panelCount(); ++slot)
            seen << list->panelTexts(slot).join(u" | ");
    };
    screen();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    screen();
    return seen;
}

void ListEndsTest::searchWithNoCriteriaCountsBeforeItsRows()
{
    int countedRows = 0;
    int uncountedRows = 0;
    const QStringList counted = searchedForEverything(*m_counted, &countedRows);
    QCOMPARE(counted, searchedForEverything(*m_uncounted, &uncountedRows));
    QCOMPARE(counted.front(), QStringLiteral("11 registro(s) encontrado(s)"));
    // Without a stored count the search has to fetch its 11 rows to count them, which shows that
    // the bound below tells the two ways apart.
    QCOMPARE(uncountedRows, 11);
    QVERIFY2(countedRows < 11, "the search fetched every row before its count");
}

ListSeen ListEndsTest::afterTitleListKeys(const testsupport::FixtureDatabase& database, const QList<QKeyCombination>& keys)
{
    pagestest::MainWindow window(database);
    if (!window.showActive())
        return {};
    pagestest::clickOn(window.main->SpeedButton2);
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    list->setFocus();
    for (const auto key : keys)
        QTest::keyClick(list, key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();

    const auto& papers = window.data.IBqryPesquisa;
    ListSeen seen{.shown = {},
                  .current = papers.currentRow(),
                  .scrollValue = list->scrollBar()->value(),
                  .scrollMaximum = list->scrollBar()->maximum(),
                  .navigator = {},
                  .bof = papers.bof(),
                  .eof = papers.eof()};
    using Button = widgets::RecordNavigator::Button;
    for (const auto button : {Button::First, Button::Prior, Button::Next, Button::Last})
        seen.navigator += window.main->paperList->DBNavigator1->button(button)->isEnabled() ? u'1' : u'0';
    for (int slot = 0; slot < list->panelCount(); ++slot)
        seen.shown << list->panelTexts(slot).join(u" | ");
    return seen;
}

void ListEndsTest::titleListKeysShowWhatAFullFetchShows_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    const QKeyCombination end(Qt::Key_End);
    const QKeyCombination up(Qt::Key_Up);
    const QKeyCombination pageUp(Qt::Key_PageUp);
    const QKeyCombination pageDown(Qt::Key_PageDown);
    // With no keys the two lists already differ inside, the uncounted one having fetched its 1227
    // rows and the other fewer, yet they must look alike.
    QTest::newRow("opened") << QList<QKeyCombination>{};
    QTest::newRow("End") << QList{end};
    QTest::newRow("Ctrl+End") << QList{QKeyCombination(Qt::ControlModifier, Qt::Key_End)};
    // The last four rows share a title. From row 1226 three presses stay among them, the fourth
    // leaves them and the fifth ends on row 1221. The rows must come in the order that a read from
    // the top gives.
    QTest::newRow("End, then Up past the equal titles") << QList{end, up, up, up, up, up};
    QTest::newRow("End, then Page Up") << QList{end, pageUp, pageUp, pageUp};
    QTest::newRow("End, then Page Down past the end") << QList{end, pageUp, pageDown, pageDown};
    QTest::newRow("End, then Home") << QList{end, QKeyCombination(Qt::Key_Home)};
    QTest::newRow("Page Down from the top, over the first equal titles") << QList{pageDown, pageDown, pageDown};
    QTest::newRow("End, then a title's first letters")
        << QList{end, QKeyCombination(Qt::Key_T), QKeyCombination(Qt::Key_R), QKeyCombination(Qt::Key_A)};
}

void ListEndsTest::titleListKeysShowWhatAFullFetchShows()
{
    QFETCH(QList<QKeyCombination>, keys);
    QCOMPARE(afterTitleListKeys(*m_titlesCounted, keys), afterTitleListKeys(*m_titlesUncounted, keys));
}

void ListEndsTest::titleListEndIsReadWithoutFetchingEveryPaper()
{
    pagestest::MainWindow window(*m_titlesCounted);
    QVERIFY(window.showActive());
    pagestest::clickOn(window.main->SpeedButton2);
    auto& papers = window.data.IBqryPesquisa;
    QVERIFY(!papers.rowCountKnown());
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    QTest::keyClick(list, Qt::Key_End);

    // The sample's twelve shown papers, the 1200 numbered ones and the 15 of equal titles.
    constexpr int kShown = 12 + 1200 + 15;
    QCOMPARE(papers.recordCount(), kShown);
    QVERIFY(papers.rowCountKnown());
    QVERIFY2(papers.leadingRows() < 1000, "every paper was fetched");
    QCOMPARE(list->scrollBar()->maximum(), kShown - list->rowCount());
    QCOMPARE(list->scrollBar()->value(), list->scrollBar()->maximum());
    // Slot 0 holds the row above the equal titles and is left out. The other four are in id order
    // though 3203 was inserted first: reading backward has to put equal titles in the order of a
    // forward read.
    QStringList lastIds;
    for (int slot = 1; slot < list->panelCount(); ++slot)
        lastIds << list->panelTexts(slot).front();
    QCOMPARE(lastIds, pagestest::texts({"3201", "3202", "3203", "3204"}));
    QVERIFY(papers.eof());
}

void ListEndsTest::goingUpFromTheTitleListsEndMeetsTheFirstRows_data()
{
    QTest::addColumn<bool>("readFromTheEnd");
    QTest::newRow("counted, with the descending index: read from the end") << true;
    QTest::newRow("counted by an older builder: every row fetched") << false;
}

void ListEndsTest::goingUpFromTheTitleListsEndMeetsTheFirstRows()
{
    QFETCH(bool, readFromTheEnd);
    pagestest::MainWindow uncounted(*m_titlesUncounted);
    pagestest::clickOn(uncounted.main->SpeedButton2);
    auto& everyPaper = uncounted.data.IBqryPesquisa;
    const QStringList ids = pagestest::column(everyPaper, "ID_TRA");
    const QStringList titles = pagestest::column(everyPaper, "TITULO");

    pagestest::MainWindow window(readFromTheEnd ? *m_titlesCounted : *m_titlesCountedOnly);
    QVERIFY(window.showActive());
    pagestest::clickOn(window.main->SpeedButton2);
    auto& papers = window.data.IBqryPesquisa;
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    // One check serves both cases: with the descending index part of the rows is still unfetched
    // after End, and without it the leading run already covers the whole list.
    QCOMPARE(papers.leadingRows() < papers.recordCount(), readFromTheEnd);
    while (!papers.bof())
        QTest::keyClick(list, Qt::Key_PageUp);

    QCOMPARE(papers.leadingRows(), papers.recordCount());
    QStringList seenIds;
    QStringList seenTitles;
    for (int row = 0; row < papers.recordCount(); ++row) {
        seenIds << widgets::fromDatabase(papers.text(row, papers.fieldIndex("ID_TRA")));
        seenTitles << widgets::fromDatabase(papers.text(row, papers.fieldIndex("TITULO")));
    }
    QCOMPARE(seenTitles, titles);
    if (readFromTheEnd) // an older builder's index leaves equal titles in no defined order
        QCOMPARE(seenIds, ids);
}

QTEST_MAIN(ListEndsTest)
#include "test_list_ends.moc"
