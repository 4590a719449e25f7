/*
 * Drives a DbGrid with key, wheel and mouse events and checks that the grid and the dataset::Query
 * behind it agree on the current row, that chosen pixels are drawn in the right colour, and that a
 * long result is read as the view needs it. useQuery() builds a query, data source, window and
 * grid for a test, and releaseQuery() takes them down, window first. The shared database holds
 * eight papers; tests of long results create a digits database of their own and release the query
 * before it is destroyed. Small event filters at the end of the class record paint events.
 */
#include "test_data_fixture.h"

#include "support/wheel.h"
#include "widgets/dbgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

// Its HSL lightness is (231 + 105) / 2 = 168, under the 200 that titleInk() asks for, so bare
// background never counts as title text.
const QColor kFixedColour(202, 231, 105);

} // namespace

// Qt Test runs the private slots in order; a slot ending in _data fills the table for the slot of
// the same name, and init() and cleanup() run around each row of that table.
class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), which takes its query from m_database. With eight
    // papers, rows run from 0 to 7 and paper N stands at row N - 1.
    void initTestCase()
    {
        widgets::installFonts();
        m_database.emplace(datatest::papersSql(8));
    }

    void init() { useQuery(m_database->papers()); }

    // Releasing comes before the check, so a message reported while the query and grid are torn
    // down still fails the test. The list of titles is cleared because one test object serves all
    // the tests.
    void cleanup()
    {
        releaseQuery();
        m_doubleClickedTitles.clear();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void keysMoveTheCurrentRowAndKeepTheFocus_data()
    {
        // QTest compares the type of each value with that of its column, so the keys and modifiers
        // are cast to int here and back to the Qt types when the key is sent.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::newRow("tab") << 2 << int(Qt::Key_Tab) << int(Qt::NoModifier) << 3;
        QTest::newRow("shift+tab") << 2 << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 1;
        QTest::newRow("backtab") << 2 << int(Qt::Key_Backtab) << int(Qt::NoModifier) << 1;
        // The two rows at the ends expect Tab to stop there: neither wrapping round to the other
        // end nor handing the focus to the next control.
        QTest::newRow("tab on the last row") << 7 << int(Qt::Key_Tab) << int(Qt::NoModifier) << 7;
        QTest::newRow("shift+tab on the first row") << 0 << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("down") << 2 << int(Qt::Key_Down) << int(Qt::NoModifier) << 3;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << int(Qt::NoModifier) << 1;
        // A page is longer than the eight papers, so both page keys end on the last or first row.
        QTest::newRow("page down") << 2 << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 7;
        QTest::newRow("page up") << 2 << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 0;
        QTest::newRow("ctrl+end") << 2 << int(Qt::Key_End) << int(Qt::ControlModifier) << 7;
        QTest::newRow("ctrl+home") << 2 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0;
        // Item views search for typed letters. The titles all begin with T, so X matches nothing
        // and the current row must stay.
        QTest::newRow("a letter no title starts with") << 2 << int(Qt::Key_X) << int(Qt::NoModifier) << 2;
        QTest::newRow("delete") << 2 << int(Qt::Key_Delete) << int(Qt::NoModifier) << 2;
        QTest::newRow("return") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier) << 2;
    }
    void keysMoveTheCurrentRowAndKeepTheFocus()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        m_query->open();
        // Rows count from 0, so a start of 2 is the third paper and leaves room to move both ways.
        m_query->moveTo(start);
        m_grid->setFocus();

        QTest::keyClick(m_grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The query and the grid keep a current row each; comparing both with the expected one
        // catches a move that reached just one side.
        QCOMPARE(m_query->currentRow(), row);
        QCOMPARE(m_grid->currentIndex().row(), row);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_grid));
        QVERIFY(m_grid->findChildren<QLineEdit*>().isEmpty()); // no cell editor opened
        QCOMPARE(m_doubleClickedTitles.size(), 0);
    }

    void wheelMovesOneRowPerNotchWhileFocused_data()
    {
        // A notch is 120 units and a negative delta turns down. From row 2, -240 gives two steps
        // to row 4, two deltas of -60 add up to one step to row 3, and a single -60 moves nothing
        // yet.
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<bool>("onScrollBar");
        QTest::addColumn<int>("row");
        QTest::newRow("a notch down") << true << QList<int>{-120} << false << 3;
        QTest::newRow("a notch up") << true << QList<int>{120} << false << 1;
        QTest::newRow("two notches at once") << true << QList<int>{-240} << false << 4;
        QTest::newRow("two half notches") << true << QList<int>{-60, -60} << false << 3;
        QTest::newRow("half a notch") << true << QList<int>{-60} << false << 2;
        QTest::newRow("over the scroll bar") << true << QList<int>{-120} << true << 3;
        QTest::newRow("without the focus") << false << QList<int>{-120, -120} << false << 2;
        QTest::newRow("without the focus, over the scroll bar") << false << QList<int>{-120} << true << 2;
    }
    void wheelMovesOneRowPerNotchWhileFocused()
    {
        QFETCH(bool, focused);
        QFETCH(QList<int>, deltas);
        QFETCH(bool, onScrollBar);
        QFETCH(int, row);
        m_query->open();
        m_query->moveTo(2);
        (focused ? m_grid : m_otherControl)->setFocus();
        // Read before the wheel turns: without the focus the grid must neither move its row nor
        // scroll.
        const int scrolled = m_grid->verticalScrollBar()->value();

        // The scroll bar is a widget of its own and gets its own wheel events, so a turn over it
        // must be shown to move the row just as one over the cells does.
        QWidget* target = onScrollBar ? static_cast<QWidget*>(m_grid->verticalScrollBar()) : m_grid->viewport();
        for (const int delta : deltas)
            testsupport::turnWheel(target, delta);
        QCOMPARE(m_query->currentRow(), row);
        QCOMPARE(m_grid->currentIndex().row(), row);
        if (!focused)
            QCOMPARE(m_grid->verticalScrollBar()->value(), scrolled);
    }

    void doubleClickAnywhereRunsTheAction_data()
    {
        // The query starts on row 1, so an expected row of 1 means the double click left the
        // current row alone; clicks is how often the action must have run.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("clicks");
        QTest::newRow("a row") << "cell" << 3 << 1;
        QTest::newRow("a row's indicator") << "indicator" << 3 << 1;
        QTest::newRow("the title row") << "title" << 1 << 1;
        QTest::newRow("below the last row") << "empty" << 1 << 1;
        QTest::newRow("the scroll bar") << "scroll bar" << 1 << 0;
    }
    void doubleClickAnywhereRunsTheAction()
    {
        QFETCH(QString, where);
        QFETCH(int, row);
        QFETCH(int, clicks);
        m_query->open();
        m_query->moveTo(1);
        const int rowHeight = m_grid->rowHeight(0);
        QWidget* target = m_grid->viewport();
        // The middle of row 3: if rows were 14 pixels high, y would be 3 * 14 + 7 = 49, inside the
        // 42 to 55 that row 3 covers.
        QPoint at(300, 3 * rowHeight + rowHeight / 2);
        if (where == QLatin1String("indicator")) {
            // The row header's viewport starts at the same height as the cells' viewport, so the y
            // computed for the cell hits the indicator of the same row.
            target = m_grid->verticalHeader()->viewport();
            at = QPoint(5, at.y());
        } else if (where == QLatin1String("title")) {
            target = m_grid->horizontalHeader()->viewport();
            at = QPoint(300, 5);
        } else if (where == QLatin1String("empty")) {
            // Eight rows fill less than the view, so five pixels above its bottom edge there is no
            // row.
            at = QPoint(300, m_grid->viewport()->height() - 5);
        } else if (where == QLatin1String("scroll bar")) {
            target = m_grid->verticalScrollBar();
            at = QPoint(5, target->height() / 2);
        }

        // As the mouse does it: press, release, then the second press as a double click.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        QCOMPARE(m_query->currentRow(), row);
        QCOMPARE(m_doubleClickedTitles.size(), clicks);
        // front() needs a non-empty list, hence the condition. The number is padded to three
        // digits as papersSql() writes it: row 3 gives "Título 004". As the title was read when
        // the action ran, this also proves that the row had moved by then.
        if (clicks)
            QCOMPARE(m_doubleClickedTitles.front(), QStringLiteral("Título %1").arg(row + 1, 3, 10, QLatin1Char('0')));
    }

    // Checks both directions of the link: a move of the query shows in the grid, and a click in
    // the grid moves the query. A single click must not run the action, and closing the query must
    // empty the model.
    void currentRowFollowsTheQueryAndMovesIt()
    {
        m_query->open();
        m_query->moveTo(5);
        QCOMPARE(m_grid->currentIndex().row(), 5);

        // visualRect() answers in viewport coordinates, so the click goes to the viewport. The
        // cell is wider than the grid, but its centre lies near x = 372 and is in view.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(2, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m_query->currentRow(), 2);
        QCOMPARE(m_doubleClickedTitles.size(), 0);

        m_query->close();
        QCOMPARE(m_grid->model()->rowCount(), 0);
    }

    // White on the fixed colour: a regular title has less of it than a bold one (the stand-in font
    // is emboldened, so the difference is small but always there).
    void titleIsDrawnInItsFontsWeight()
    {
        m_query->open();
        // Adds 1 for each light pixel in the band of the title row, across the whole width of the
        // picture. The header's y and height are those within the grid, which are also the
        // picture's.
        const auto titleInk = [this] {
            const QImage image = m_grid->grab().toImage();
            const QHeaderView* titles = m_grid->horizontalHeader();
            int white = 0;
            for (int y = titles->y(); y < titles->y() + titles->height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    white += image.pixelColor(x, y).lightness() > 200 && image.pixelColor(x, y) != kFixedColour;
            return white;
        };
        // useQuery() set the title font to bold at size 11. The regular font below has the same
        // size, so weight is all that differs between the two counts.
        const int bold = titleInk();
        m_grid->setTitleFont(widgets::msSansSerif(11));
        const int regular = titleInk();
        // Asking for more than zero rules out a regular title that was not drawn at all, which
        // would pass as having less ink.
        QVERIFY2(regular > 0 && bold > regular, qPrintable(QStringLiteral("bold %1, regular %2").arg(bold).arg(regular)));
    }

    void indicatorArrowMarksTheCurrentRow()
    {
        m_query->open();
        m_query->moveTo(5);
        const QHeaderView* indicators = m_grid->verticalHeader();
        const QImage image = m_grid->grab().toImage();
        // The arrow's tallest column: four pixels in, level with the middle of the row.
        const auto arrowPixel = [&](int row) {
            // The section's position is relative to the header's viewport; adding the header's y
            // within the grid turns it into a row of pixels in the picture.
            const int top = indicators->sectionViewportPosition(row) + indicators->y();
            return image.pixelColor(3, top + (indicators->sectionSize(row) - 1) / 2);
        };
        QCOMPARE(arrowPixel(5), QColor(Qt::black));
        // The same spot one row higher must be plain background, which shows that the arrow marks
        // the current row alone.
        QCOMPARE(arrowPixel(4), kFixedColour);
        QCOMPARE(image.pixelColor(5, 5), kFixedColour); // the corner above the indicators
        QCOMPARE(image.pixelColor(300, 5), kFixedColour); // the title row, beside its text
        QCOMPARE(image.pixelColor(5, m_grid->viewport()->geometry().bottom() - 5), QColor(Qt::white)); // below the rows
    }

    void columnWiderThanTheGridShowsAHorizontalScrollBar()
    {
        m_query->open();
        // At 744 the column is wider than the 730 of the whole grid, so the horizontal bar must
        // have a range. Closing and reopening replaces the rows, and the width must survive that.
        QCOMPARE(m_grid->columnWidth(0), 744);
        QVERIFY(m_grid->horizontalScrollBar()->isVisible());
        QVERIFY(m_grid->horizontalScrollBar()->maximum() > 0);
        m_query->close();
        m_query->open();
        QCOMPARE(m_grid->columnWidth(0), 744);
    }

    // The column scrolled sideways stays where it is while the current row moves.
    void movingBetweenRowsKeepsTheColumnWhereItWas_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("down") << "down";
        QTest::newRow("ctrl+end") << "ctrl+end";
        QTest::newRow("a click on a row") << "click";
        QTest::newRow("a notch of the wheel") << "wheel";
    }
    void movingBetweenRowsKeepsTheColumnWhereItWas()
    {
        QFETCH(QString, move);
        m_query->open();
        m_grid->setFocus();
        QScrollBar* sideways = m_grid->horizontalScrollBar();
        // Making a cell current normally scrolls an item view to it, which could pull this wide
        // column back to its left edge. Starting at the far right makes such a jump visible.
        sideways->setValue(sideways->maximum());
        const int scrolled = sideways->value();
        // Were the bar at 0, the last comparison would hold even if the grid did reset it.
        QVERIFY(scrolled > 0);

        if (move == QLatin1String("down"))
            QTest::keyClick(m_grid, Qt::Key_Down);
        else if (move == QLatin1String("ctrl+end"))
            QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
        else if (move == QLatin1String("click"))
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(m_grid->model()->index(3, 0)).center());
        else
            testsupport::turnWheel(m_grid->viewport(), -120);
        // The query opened on row 0, so this proves that the move took place before the bar is
        // judged.
        QVERIFY(m_query->currentRow() > 0);
        QCOMPARE(sideways->value(), scrolled);
    }

    // The grid spans every row, but its view holds only those in view, at the top as at the end.
    void onlyRowsInViewAreFetched()
    {
        datatest::PaperDatabase digits(datatest::digitsSql());
        useQuery(digits.papers(datatest::kHundredThousandPapers));
        m_query->open();
        // Drawing the grid makes it lay out and ask for the rows it shows, so the counts below are
        // those after a real paint.
        m_grid->grab();
        QVERIFY2(m_query->recordCount() < 1000, QByteArray::number(m_query->recordCount()));
        QCOMPARE(m_grid->rowCount(), m_query->recordCount());
        // The model holds the rows in view, 25 whole ones and a partly visible one, while the
        // grid's own rowCount() follows the records the query has read so far.
        QCOMPARE(m_grid->model()->rowCount(), fullRowsInView() + 1);

        m_grid->setFocus();
        QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
        // Going to the end makes the query read the whole result, so the count is now final. The
        // model stays at 26 rows.
        QCOMPARE(m_grid->rowCount(), 100000);
        QCOMPARE(m_grid->model()->rowCount(), fullRowsInView() + 1);
        QCOMPARE(m_grid->currentIndex().data().toString(), QStringLiteral("Título 100000"));
        // The bar's value is a top row, so its range ends at 100000 - 25 = 99975, where the last
        // 25 whole rows fill the view.
        QCOMPARE(m_grid->verticalScrollBar()->maximum(), 100000 - fullRowsInView());
        QCOMPARE(m_grid->verticalScrollBar()->value(), m_grid->verticalScrollBar()->maximum());
        releaseQuery(); // before its database goes
    }

    // Dragged, the bar's value is the top row; at the end of its range the last row stands at
    // the bottom, below part of another.
    void scrollBarPlacesTheRowsOfItsValue_data()
    {
        QTest::addColumn<int>("fromTheEnd"); // the bar's value, counted back from its maximum
        QTest::newRow("at the end") << 0;
        QTest::newRow("a row before the end") << 1;
        QTest::newRow("in the middle") << 50000;
        // Counted back from a maximum of 99975, this is the value 0.
        QTest::newRow("at the top") << 100000 - fullRowsInView();
    }
    void scrollBarPlacesTheRowsOfItsValue()
    {
        QFETCH(int, fromTheEnd);
        datatest::PaperDatabase digits(datatest::digitsSql());
        useQuery(digits.papers(datatest::kHundredThousandPapers));
        m_query->open();
        // Going to the end first gives the bar its full range; returning to row 0 gives the last
        // check a known current row.
        m_query->last();
        m_query->first();
        QScrollBar* bar = m_grid->verticalScrollBar();
        QCOMPARE(bar->maximum(), 100000 - fullRowsInView());
        // For 50000 from the end the value is 99975 - 50000 = 49975, and the top row must read
        // "Título 49976".
        bar->setValue(bar->maximum() - fromTheEnd);

        const int cells = m_grid->viewport()->height();
        const int rowHeight = m_grid->rowHeight(0);
        const QModelIndex top = m_grid->indexAt(QPoint(300, 0));
        const QModelIndex bottom = m_grid->indexAt(QPoint(300, cells - 1));
        // At the end the rows are aligned to the bottom edge instead of the top, so the row above
        // the 25 whole ones, 99999 - 25 = 99974, shows in part at the top.
        if (fromTheEnd == 0) {
            QCOMPARE(bottom.data().toString(), title(99999));
            QCOMPARE(m_grid->visualRect(bottom).bottom(), cells - 1);
            QCOMPARE(top.data().toString(), title(99999 - fullRowsInView()));
        } else {
            QCOMPARE(top.data().toString(), title(bar->value()));
            QCOMPARE(m_grid->visualRect(top).top(), 0);
            // The division gives how many rows below the top one the last pixel falls. With a
            // height of 355 and rows of 14, 354 / 14 = 25, the partly visible row.
            QCOMPARE(bottom.data().toString(), title(bar->value() + (cells - 1) / rowHeight));
        }
        QCOMPARE(m_query->currentRow(), 0); // dragging the bar moves no row
        releaseQuery();
    }

    // The title row shows no selection: a move repaints the arrow's column and the cells only.
    void movingTheCurrentRowLeavesTheTitleRowAlone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("ctrl+end") << int(Qt::Key_End) << int(Qt::ControlModifier);
    }
    void movingTheCurrentRowLeavesTheTitleRowAlone()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_query->open();
        m_grid->setFocus();
        // Lets the paints left over from opening and focusing finish, so that the counters start
        // from a quiet grid.
        QTest::qWait(50);
        Paints title(m_grid->horizontalHeader()->viewport());
        Paints indicators(m_grid->verticalHeader()->viewport());

        QTest::keyClick(m_grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Waits until the arrow's column has been repainted. Without this, a title count of 0
        // could just mean that no paint had happened yet; the wait after it leaves time for a late
        // one.
        QTRY_VERIFY(indicators.count > 0);
        QTest::qWait(50);
        QCOMPARE(title.count, 0);
    }

    // Opened while shown, or opened and then shown as a page is: the grid paints once, and that
    // paint already has rows down to the bottom of the grid.
    void firstPaintShowsAWholeScreen_data()
    {
        QTest::addColumn<bool>("openedWhileHidden");
        QTest::newRow("opened while shown") << false;
        QTest::newRow("opened, then shown") << true;
    }
    void firstPaintShowsAWholeScreen()
    {
        QFETCH(bool, openedWhileHidden);
        datatest::PaperDatabase digits(datatest::digitsSql());
        useQuery(digits.papers(datatest::kHundredThousandPapers));
        QWidget* cells = m_grid->viewport();
        // Installed before the query opens, so the first paint with rows cannot slip past.
        ViewportPaints paints(m_grid);
        if (openedWhileHidden) {
            m_grid->hide();
            m_query->open();
            m_grid->show();
        } else {
            m_query->open();
        }
        QTRY_VERIFY(!paints.lastRowShown.isEmpty());
        // Gives a second paint time to arrive, which the size check below would then catch.
        QTest::qWait(100);
        QCOMPARE(paints.lastRowShown.size(), 1);
        QVERIFY(paints.lastRowShown.first() > 0);
        // The row at the bottom edge is still the one the first paint had, so no rows were added
        // or shifted afterwards.
        QCOMPARE(paints.lastRowShown.first(), m_grid->rowAt(cells->height() - 1));
        releaseQuery(); // before its database goes
    }

private:
    // The whole rows of 8-pixel text that the cells of useQuery()'s grid hold.
    static int fullRowsInView() { return 25; }
    // Takes a row counted from 0 and does not pad the number: title(99999) is "Título 100000".
    static QString title(int row) { return QStringLiteral("Título %1").arg(row + 1); } // of the digits database

    // Counts the paint events of one widget. Headers draw on their viewport, so that is the widget
    // to pass. The filter returns false to let the event go on to the widget.
    class Paints final : public QObject {
    public:
        explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    };

    // For each paint of the cells, the row shown at their bottom (-1: none).
    class ViewportPaints final : public QObject {
    public:
        explicit ViewportPaints(QTableView* grid) : m_grid(grid) { grid->viewport()->installEventFilter(this); }
        QList<int> lastRowShown;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // A filter runs before the widget handles the event, so this is the layout that the
            // paint starts from.
            if (event->type() == QEvent::Paint)
                lastRowShown.append(m_grid->rowAt(m_grid->viewport()->height() - 1));
            return false;
        }

    private:
        QTableView* m_grid;
    };

    // Builds the chain from the query up, since the source takes a pointer to the query and the
    // grid one to the source. The old chain goes first. The query is left closed for the test to
    // open.
    void useQuery(std::unique_ptr<dataset::Query> query)
    {
        releaseQuery();
        m_query = std::move(query);
        m_source = std::make_unique<dataset::DataSource>(m_query.get());
        m_window = std::make_unique<QWidget>();
        m_window->resize(730, 420);
        m_grid = new widgets::DbGrid(m_window.get());
        m_grid->setGeometry(0, 0, 730, 385);
        m_otherControl = new QLineEdit(m_window.get());
        m_otherControl->setGeometry(0, 390, 100, 20);
        m_grid->setColumn("TITULO", QStringLiteral("Autores"), 744);
        m_grid->setFixedColor(kFixedColour);
        m_grid->setTitleColor(Qt::white);
        m_grid->setTitleFont(widgets::msSansSerif(11, true));
        m_grid->setCellFont(widgets::msSansSerif(8));
        m_grid->setDataSource(m_source.get());
        // Reads the title through m_query at the moment of the double click, so the list tells
        // which row was current then.
        m_grid->onDoubleClick = [this] { m_doubleClickedTitles.append(datatest::fieldText(*m_query, "TITULO")); };
        m_window->show();
        // Keyboard focus belongs to the active window; until this one is active, setFocus() in the
        // tests would not make the grid the application's focus widget.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Takes the chain down from the top, so that no part outlives what it points to. The window
    // deletes the grid and the other control with it, so m_grid and m_otherControl must not be
    // used until useQuery() sets them again. Calling it twice does no harm.
    void releaseQuery()
    {
        m_window.reset();
        m_source.reset();
        m_query.reset();
    }

    RecordingReporter m_errors;
    // Declared before the query, source and window: members are destroyed in reverse order, so the
    // database goes after all that depends on it.
    std::optional<datatest::PaperDatabase> m_database;
    std::unique_ptr<dataset::Query> m_query;
    std::unique_ptr<dataset::DataSource> m_source;
    std::unique_ptr<QWidget> m_window;
    widgets::DbGrid* m_grid = nullptr;      // on m_window
    QWidget* m_otherControl = nullptr;      // where Tab would go if the grid let it
    QStringList m_doubleClickedTitles;      // the current row's title, each time the action ran
};

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestDataGrid)
#include "test_data_grid.moc"
