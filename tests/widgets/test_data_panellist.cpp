/*
 * Drives a five-panel list bound to a query with mouse, key, wheel and scroll bar events, and
 * checks the current row, the clicks, the painted pixels and the accessible children. Before each
 * test init builds a closed query, its data source and the list. A test then opens that query, or
 * first swaps in another through useQuery, which rebuilds all three. The list's action appends the
 * current row's ID_TRA to m_clickedIds, so tests see both how often it ran and on which row.
 * cleanup takes the three down again and fails the test if any message was recorded.
 */
#include "test_data_fixture.h"

#include "support/wheel.h"
#include "widgets/dbdraw.h"
#include "widgets/dbmemo.h"
#include "widgets/panellist.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

// Must differ from the white of the other rows: the paint tests tell the current row by a single
// background pixel.
const QColor kCurrentRowColour(235, 235, 235);

// Points inside a row panel of the paper list, away from the edges.
const QPoint kBackground(20, 45);
// Inside ID_TRA's place, which spans x 7 to 30 and y 2 to 18 of the panel. These points depend on
// the rectangles in paperList and must move with them.
const QPoint kIdentifier(15, 8);
const QPoint kTitle(300, 10);
// Inside AUTORES's place (y 30 to 59), the one item with a live text box. The other points avoid
// it, since a press there clicks at another moment.
const QPoint kTextBox(300, 45);
const QPoint kFormat(100, 65);
const QPoint kCategory(500, 65);

// The paper list of the title list and the search: five row panels of 725 x 80.
std::unique_ptr<widgets::PanelList> paperList(dataset::DataSource& source)
{
    const QFont plain = widgets::msSansSerif(11);
    const QFont bold = widgets::msSansSerif(11, true);
    auto list = std::make_unique<widgets::PanelList>();
    // Five panels of 80 pixels fill the height of 400 exactly, so each slot is wholly in view. The
    // width leaves 16 pixels beside the 725 of a panel.
    list->resize(741, 400);
    list->setRowCount(5);
    list->setPanelSize({725, 80});
    list->setColor(Qt::white);
    list->setSelectedColor(kCurrentRowColour);
    // The order matters to the tests: textBox(2) is AUTORES, and panelTexts(slot) has the
    // identifier at 0 and the title at 1. Rectangles are relative to the panel, so the box of slot
    // 1 starts 80 pixels below that of slot 0.
    list->setItems({
        {"ID_TRA", {7, 2, 24, 17}, {.font = plain}},
        {"TITULO", {35, 2, 681, 27}, {.font = bold, .wordWrap = true}},
        {"AUTORES", {35, 30, 681, 30}, {.font = plain}, true},
        {"NOME", {35, 59, 305, 14}, {.font = bold, .color = QColor(0, 128, 0)}},
        {"NOME_CAT", {348, 59, 368, 14}, {.font = plain, .color = QColor(0, 0, 128)}},
    });
    // The list is given the source's address, so the source has to outlive the list. releaseQuery
    // keeps to that order.
    list->setDataSource(&source);
    return list;
}

} // namespace

class TestDataPanelList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes before any list is built, because paperList asks for the fonts and the pixel tests
        // depend on how they are set.
        widgets::installFonts();
        // Eight papers against five slots leave three rows out of view, which the scrolling tests
        // count on. The database is shared by the tests and not rebuilt between them.
        m_database.emplace(datatest::papersSql(8));
    }

    // Leaves the query closed. Tests of the closed state use it as it is, and the others call open
    // themselves.
    void init() { useQuery(m_database->papers()); }

    void cleanup()
    {
        // The query, source and list go first, so a message recorded while they close still
        // counts. The check stands last because a failing QVERIFY2 returns at once, and the clicks
        // must be cleared by then.
        releaseQuery();
        m_clickedIds.clear();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void pressOnARowMakesItCurrentAndClicksAtOnce_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("background") << kBackground;
        QTest::newRow("identifier") << kIdentifier;
        QTest::newRow("title") << kTitle;
        QTest::newRow("format") << kFormat;
        QTest::newRow("category") << kCategory;
    }
    void pressOnARowMakesItCurrentAndClicksAtOnce()
    {
        QFETCH(QPoint, point);
        m_query->open();
        // With the list at its top, slot 2 shows row 2. Rows count from 0 and ID_TRA from 1, so
        // the click is expected to record "3".
        const QPoint at = m_list->slotRect(2).topLeft() + point;

        QWidget* pressed = pressAt(at);
        QCOMPARE(m_query->currentRow(), 2);
        // Checked between press and release, which proves that the action runs on the press
        // itself.
        QCOMPARE(m_clickedIds, QStringList{QStringLiteral("3")}); // the action saw the pressed row
        releaseAt(pressed, at);
        // Still one click: the release must not run the action a second time.
        QCOMPARE(m_clickedIds.size(), 1);
    }

    void textBoxClicksOnReleaseOverIt_data()
    {
        QTest::addColumn<int>("slot");
        // An offset from the pressed slot's corner, not from the list's.
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicks");
        QTest::newRow("current row's box, released on it") << 0 << kTextBox << 1;
        QTest::newRow("current row's box, released elsewhere") << 0 << kTitle << 0;
        QTest::newRow("another row's box, released on it") << 3 << kTextBox << 1;
        QTest::newRow("another row's box, released elsewhere") << 3 << kTitle << 0;
        // A panel is 80 pixels high, so y = 100 falls 20 pixels into the panel of slot 4.
        QTest::newRow("another row's box, released on the next row") << 3 << QPoint(kTextBox.x(), 100) << 0;
    }
    void textBoxClicksOnReleaseOverIt()
    {
        QFETCH(int, slot);
        QFETCH(QPoint, release);
        QFETCH(int, clicks);
        m_query->open();
        const QPoint origin = m_list->slotRect(slot).topLeft();

        // For slot 3 the live box still stands over slot 0 when the button goes down. The press
        // has to make row 3 current and bring the box there with the focus, and the release must
        // then count as one over the box.
        QWidget* pressed = pressAt(origin + kTextBox);
        QCOMPARE(m_query->currentRow(), slot);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_list->textBox(2)));
        QCOMPARE(m_list->textBox(2)->geometry().topLeft(), origin + QPoint(35, 30));
        // Unlike the rest of the panel, the text box does not click on the press, which leaves the
        // mouse free to select text in it.
        QCOMPARE(m_clickedIds.size(), 0);
        releaseAt(pressed, origin + release);
        QCOMPARE(m_clickedIds.size(), clicks);
        if (clicks)
            QCOMPARE(m_clickedIds.front(), QString::number(slot + 1));
    }

    void pressBelowTheLastRowDoesNothing()
    {
        // Three rows fill slots 0 to 2 and leave slots 3 and 4 without a row.
        useQuery(m_database->papers({"SELECT * FROM PAPERS WHERE ID_TRA <= 3 ORDER BY TITULO"}));
        m_query->open();
        // A middle row, so that a wrong move to either the first or the last row would show.
        m_query->moveTo(1);
        for (const int slot : {3, 4}) {
            pressAndRelease(m_list->slotRect(slot).topLeft() + kTextBox);
            pressAndRelease(m_list->slotRect(slot).topLeft() + kTitle);
        }
        QCOMPARE(m_query->currentRow(), 1);
        QCOMPARE(m_clickedIds.size(), 0);
    }

    void closedQueryShowsNoRowAndIgnoresPresses()
    {
        // No open here: init left the query closed, and that is the state under test.
        QCOMPARE(m_list->panelCount(), 0);
        QVERIFY(!m_list->textBox(2)->isVisible());
        pressAndRelease(m_list->slotRect(0).topLeft() + kTitle);
        pressAndRelease(m_list->slotRect(0).topLeft() + kTextBox);
        QCOMPARE(m_clickedIds.size(), 0);
    }

    void blankRowOfAnEmptyResultClicksWithEmptyFields_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("background") << kBackground;
        QTest::newRow("text box") << kTextBox;
    }
    void blankRowOfAnEmptyResultClicksWithEmptyFields()
    {
        QFETCH(QPoint, point);
        useQuery(m_database->papers({"SELECT * FROM PAPERS WHERE ID_TRA < 0"}));
        m_query->open();
        // An open result without rows still shows one blank panel, and that panel is current. A
        // closed query shows none.
        QCOMPARE(m_list->panelCount(), 1);
        QCOMPARE(m_list->currentSlot(), 0);

        pressAndRelease(m_list->slotRect(0).topLeft() + point);
        // One entry holding an empty string: the action did run, with no value in ID_TRA.
        QCOMPARE(m_clickedIds, QStringList{QString()});
        // Slot 1 lies past the single blank panel, so the count stays at 1.
        pressAndRelease(m_list->slotRect(1).topLeft() + kBackground);
        QCOMPARE(m_clickedIds.size(), 1);
    }

    void keysMoveTheCurrentRowWithoutClicking_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("down") << int(Qt::Key_Down) << 3;
        QTest::newRow("right") << int(Qt::Key_Right) << 3;
        QTest::newRow("up") << int(Qt::Key_Up) << 1;
        QTest::newRow("left") << int(Qt::Key_Left) << 1;
        // A page is five rows: from row 2, page down reaches 2 + 5 = 7, the last row, while page
        // up would reach -3 and stops at 0.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 7;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 7;
        QTest::newRow("return") << int(Qt::Key_Return) << 2;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 2;
        QTest::newRow("space") << int(Qt::Key_Space) << 2;
    }
    void keysMoveTheCurrentRowWithoutClicking()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        m_query->open();
        // Row 2 has neighbours on both sides, so each arrow key has somewhere to go.
        m_query->moveTo(2);
        m_list->setFocus();

        QTest::keyClick(m_list.get(), Qt::Key(key));
        QCOMPARE(m_query->currentRow(), row);
        // For row 7 the list scrolls to top row 3, which puts the row in slot 4. For rows 0 to 3
        // the top stays at 0 and the slot equals the row.
        QCOMPARE(m_list->currentSlot(), row - m_list->topRow()); // kept in view
        QCOMPARE(m_clickedIds.size(), 0);
    }

    void wheelScrollsNothing()
    {
        m_query->open();
        // Without room to scroll, the checks below would hold whatever the wheel did.
        QVERIFY(m_list->scrollBar()->maximum() > 0);
        // The box's viewport is tried as well as the list and the scroll bar, because in Qt's
        // scroll areas the wheel event arrives at the viewport.
        for (QWidget* target : {static_cast<QWidget*>(m_list.get()), static_cast<QWidget*>(m_list->scrollBar()),
                                m_list->textBox(2)->viewport()}) {
            // The turns add up to -240 and not to zero, so a target that did scroll would not end
            // where it began.
            for (const int delta : {-120, -240, 120})
                testsupport::turnWheel(target, delta);
        }
        QCOMPARE(m_list->topRow(), 0);
        QCOMPARE(m_list->scrollBar()->value(), 0);
        QCOMPARE(m_query->currentRow(), 0);
    }

    void currentRowFollowsTheQuery()
    {
        m_query->open();
        m_query->moveTo(7);
        // The list scrolls only as far as it must: row 7 goes into the last slot, so the top row
        // is 7 - 4 = 3.
        QCOMPARE(m_list->topRow(), 3);
        QCOMPARE(m_list->currentSlot(), 4);
        // The single live box moves along with the current row, to its place (35, 30) inside the
        // panel of slot 4.
        QCOMPARE(m_list->textBox(2)->geometry().topLeft(), m_list->slotRect(4).topLeft() + QPoint(35, 30));
        QCOMPARE(m_list->textBox(2)->toPlainText(), QStringLiteral("Autor 8"));
        m_query->first();
        QCOMPARE(m_list->topRow(), 0);
        QCOMPARE(m_list->currentSlot(), 0);
    }

    void scrollBarScrollsByRowsLeavingTheCurrentRow()
    {
        m_query->open();
        QScrollBar* bar = m_list->scrollBar();
        // The bar counts rows, not pixels: 8 rows less 5 slots give 3 as the last top row.
        QCOMPARE(bar->maximum(), 3);
        QCOMPARE(bar->pageStep(), 5);

        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(m_list->topRow(), 1);
        QCOMPARE(m_list->panelTexts(0).at(1), QStringLiteral("Título 002"));
        // Scrolling moves the view alone. Row 0 stays current but is now above the view, so it has
        // slot -1 and its live box is hidden.
        QCOMPARE(m_query->currentRow(), 0);
        QCOMPARE(m_list->currentSlot(), -1);
        QVERIFY(!m_list->textBox(2)->isVisible());

        // A page from top row 1 would reach 6, but the bar stops at its maximum of 3.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(m_list->topRow(), 3);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(m_list->topRow(), 0);
        QVERIFY(m_list->textBox(2)->isVisible());
    }

    void rowPanelsAndEmptySlotsArePaintedWithRaisedEdges()
    {
        useQuery(m_database->papers({"SELECT * FROM PAPERS WHERE ID_TRA <= 3 ORDER BY TITULO"}));
        m_query->open();
        const QImage image = m_list->grab().toImage();
        const QRgb light = m_list->palette().color(QPalette::Light).rgb();
        const QRgb dark = m_list->palette().color(QPalette::Dark).rgb();
        // Goes over all five slots although only three hold rows, since slots 3 and 4 must have
        // the same edges and a white inside.
        for (int slot = 0; slot < 5; ++slot) {
            const QRect panel = m_list->slotRect(slot);
            const QColor inside = slot == 0 ? kCurrentRowColour : QColor(Qt::white);
            QCOMPARE(image.pixelColor(panel.topLeft() + kBackground), inside);
            // The light from the top left: the top and left lines are light, the bottom and right
            // ones dark. QRect's bottom() and right() are the last pixels inside the panel, so no
            // 1 is taken off.
            QCOMPARE(image.pixel(panel.left() + 100, panel.top()), light);
            QCOMPARE(image.pixel(panel.left(), panel.top() + 40), light);
            QCOMPARE(image.pixel(panel.left() + 100, panel.bottom()), dark);
            QCOMPARE(image.pixel(panel.right(), panel.top() + 40), dark);
        }
    }

    void rowColours_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::newRow("rows") << "ID_TRA > 0" << kCurrentRowColour << QColor(Qt::white);
        QTest::newRow("blank row of an empty result") << "ID_TRA < 0" << kCurrentRowColour << QColor(Qt::white);
        QTest::newRow("closed") << QString() << QColor(Qt::white) << QColor(Qt::white);
    }
    void rowColours()
    {
        QFETCH(QString, where);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        // An empty condition stands for the closed query: nothing is opened, and the list made by
        // init is painted as it is.
        if (!where.isEmpty()) {
            useQuery(m_database->papers({"SELECT * FROM PAPERS WHERE " + where.toStdString()}));
            m_query->open();
        }
        const QImage image = m_list->grab().toImage();
        QCOMPARE(image.pixelColor(m_list->slotRect(0).topLeft() + kBackground), first);
        QCOMPARE(image.pixelColor(m_list->slotRect(1).topLeft() + kBackground), second);
    }

    void focusRectangleTwoPixelsInsideTheCurrentRowWhileFocused()
    {
        m_query->open();
        m_query->moveTo(1);
        // Dots where x + y is even; these points are clear of every text.
        const QPoint onIt = m_list->slotRect(1).topLeft() + QPoint(720, 2);
        // Guards the choice of the point: if the panels moved by an odd number of pixels, it would
        // fall between two dots and the colours below would be swapped.
        QCOMPARE((onIt.x() + onIt.y()) % 2, 0);
        // A dot inverts what lies under it: 255 - 235 = 20 in each channel.
        const QColor inverted(255 - kCurrentRowColour.red(), 255 - kCurrentRowColour.green(), 255 - kCurrentRowColour.blue());

        m_list->setFocus();
        QVERIFY(m_list->hasFocus());
        QImage image = m_list->grab().toImage();
        QCOMPARE(image.pixelColor(onIt), inverted);
        // One pixel to the right x + y is odd, so the row's own colour shows between the dots.
        QCOMPARE(image.pixelColor(onIt + QPoint(1, 0)), kCurrentRowColour);
        QCOMPARE(image.pixelColor(m_list->slotRect(0).topLeft() + QPoint(720, 2)), QColor(Qt::white));

        m_list->clearFocus();
        image = m_list->grab().toImage();
        QCOMPARE(image.pixelColor(onIt), kCurrentRowColour);
    }

    void paintedTextBoxLooksLikeTheLiveOne()
    {
        // A text of four lines and more: the box shows the two lines that fit whole, its copies the
        // same; nothing of a third line stands over the format and category below.
        std::string authors;
        // 24 copies of 26 characters make 624, within the VARCHAR(700) of the query below.
        for (int i = 0; i < 24; ++i)
            authors += "MARIA DA CONCEIÇÃO SOUZA; ";
        // Each row gets the same AUTORES text, so the live box of one row and the painted copy of
        // another can be compared pixel by pixel.
        useQuery(m_database->papers({"SELECT ID_TRA, TITULO, CAST('" + authors + "' AS VARCHAR(700)) AS AUTORES,",
                                     "NOME, NOME_CAT FROM PAPERS ORDER BY TITULO"}));
        m_list->setSelectedColor(Qt::white); // current and other rows alike, but for the box
        m_query->open();
        const QRect box = QRect(35, 30, 681, 30);

        const QImage live = m_list->grab(box).toImage();
        // Takes the live box away to row 1. The same area of slot 0 is now painted by the list
        // itself.
        m_query->moveTo(1);
        const QImage painted = m_list->grab(box).toImage();
        QCOMPARE(painted, live);
        // Two lines of 13 pixels take 26 of the box's 30, so 4 pixels remain where the top of a
        // third line could show.
        const int twoLines = 2 * widgets::lineMetrics(widgets::msSansSerif(11)).height();
        QVERIFY(twoLines < box.height());
        int inked = 0;
        for (int y = 0; y < live.height(); ++y) {
            for (int x = 0; x < live.width(); ++x) {
                const bool ink = live.pixelColor(x, y) != QColor(Qt::white);
                QVERIFY2(!ink || y < twoLines, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
                inked += ink;
            }
        }
        // Two blank images would be equal too; this makes sure that there was text to compare.
        QVERIFY(inked > 100);
    }

    void onlyTheVisibleRowsAreFetched()
    {
        // Lives only as long as this test, unlike m_database, so the query on it has to be
        // released before the function ends.
        datatest::PaperDatabase digits(datatest::digitsSql());
        useQuery(digits.papers(datatest::kHundredThousandPapers));
        m_query->open();
        // Painting makes the list ask for the rows it shows, so the count below includes them.
        m_list->grab();
        // At most 3 x 5 = 15 of the hundred thousand rows: those in view and a small reserve.
        QVERIFY2(m_query->recordCount() <= 3 * m_list->rowCount(), QByteArray::number(m_query->recordCount()));

        m_list->setFocus();
        for (int page = 0; page < 4; ++page)
            QTest::keyClick(m_list.get(), Qt::Key_PageDown);
        // Four pages of five rows lead from row 0 to row 20, which stands in the last slot and
        // shows paper 21.
        QCOMPARE(m_query->currentRow(), 20);
        QCOMPARE(m_list->panelTexts(4).at(0), QStringLiteral("21"));
        QVERIFY2(m_query->recordCount() <= 20 + 3 * m_list->rowCount(), QByteArray::number(m_query->recordCount()));

        QTest::keyClick(m_list.get(), Qt::Key_End);
        QCOMPARE(m_list->topRow(), 100000 - 5);
        QCOMPARE(m_list->panelTexts(4).at(0), QStringLiteral("100000"));
        releaseQuery(); // before its database goes
    }

    // Rows that arrive as the list scrolls leave the current row, and what the visitor selected
    // in its text box, as they are.
    void aSelectionInTheTextBoxStaysWhileRowsArrive()
    {
        datatest::PaperDatabase digits(datatest::digitsSql());
        useQuery(digits.papers(datatest::kHundredThousandPapers));
        m_query->open();
        m_query->moveTo(1);
        // Row 1 is already current, so the click lands on the live box and gives it the focus that
        // the key press below needs.
        releaseAt(pressAt(m_list->slotRect(1).topLeft() + kTextBox), m_list->slotRect(1).topLeft() + kTextBox);
        widgets::DbMemo* box = m_list->textBox(2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        const QString selected = box->textCursor().selectedText();
        QCOMPARE(selected, QStringLiteral("Autor"));
        const int rowsBefore = m_query->recordCount();

        // One step up puts row 1 in slot 0, still in view. A larger step would hide the box along
        // with its row.
        m_list->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Makes sure that the step did fetch rows; otherwise the selection would not have been put
        // to the test.
        QVERIFY(m_query->recordCount() > rowsBefore);
        QCOMPARE(m_list->currentSlot(), 0);
        QCOMPARE(box->textCursor().selectedText(), selected);
        releaseQuery(); // before its database goes
    }

    // The live box shows each row's text from its beginning, however the visitor left the last:
    // scrolled down, with the cursor placed in it, or with all of it selected.
    void theTextBoxShowsEachRowFromItsBeginning_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::newRow("scrolled, the cursor placed") << false;
        QTest::newRow("scrolled, all selected") << true;
    }
    void theTextBoxShowsEachRowFromItsBeginning()
    {
        QFETCH(bool, selectAll);
        // The line feeds make four lines in a box that shows two, so there is something to scroll.
        // AUTORES comes last here, which does not matter because the items name their fields.
        useQuery(m_database->papers({"SELECT ID_TRA, TITULO, NOME, NOME_CAT, CAST(AUTORES || ASCII_CHAR(10) || 'Segundo'",
                                     "  || ASCII_CHAR(10) || 'Terceiro' || ASCII_CHAR(10) || 'Quarto' AS VARCHAR(250)) AS AUTORES",
                                     "FROM PAPERS ORDER BY TITULO"}));
        m_query->open();
        const QPoint inTheBox = m_list->slotRect(0).topLeft() + kTextBox;
        releaseAt(pressAt(inTheBox), inTheBox);
        widgets::DbMemo* box = m_list->textBox(2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        if (selectAll)
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QScrollBar* lines = box->verticalScrollBar();
        QVERIFY(lines->maximum() > 0);
        lines->setValue(lines->maximum());
        // The click fell to the right of the short first line and select-all ends behind the last,
        // so in both cases the cursor is away from 0 before the row changes.
        QVERIFY(box->textCursor().position() > 0);

        m_query->next();
        QCOMPARE(box->toPlainText(), QStringLiteral("Autor 2\nSegundo\nTerceiro\nQuarto"));
        QCOMPARE(lines->value(), 0);
        QCOMPARE(box->textCursor().position(), 0);
        QVERIFY(!box->textCursor().hasSelection());
    }

    void rowsAreListItemsForScreenReaders()
    {
        m_query->open();
        m_query->moveTo(1);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        // The children are the five panels in view, not the eight rows of the query.
        QCOMPARE(list->childCount(), 5);
        QAccessibleInterface* second = list->child(1);
        QCOMPARE(second->role(), QAccessible::ListItem);
        // The name joins the panel's texts with spaces, in the order of setItems.
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("2 Título 002 Autor 2 Pôster Educação"));
        QVERIFY(second->state().selected);
        QVERIFY(!list->child(0)->state().selected);
        QCOMPARE(list->indexOfChild(second), 1);
        QCOMPARE(second->parent(), list);
    }

private:
    // Replaces query, source and list together, since each is built on the one before. The new
    // query is taken over as it comes, normally still closed.
    void useQuery(std::unique_ptr<dataset::Query> query)
    {
        // Has to come before the assignment, which would otherwise destroy the old query while the
        // old source and list still refer to it.
        releaseQuery();
        m_query = std::move(query);
        m_source = std::make_unique<dataset::DataSource>(m_query.get());
        m_list = paperList(*m_source);
        // Reads m_query when the click happens, so the ID recorded is that of the row current at
        // that moment.
        m_list->onClick = [this] { m_clickedIds.append(datatest::fieldText(*m_query, "ID_TRA")); };
        m_list->show();
        m_list->activateWindow();
        // Qt gives a widget the keyboard focus only in an active window, and the focus and key
        // tests rely on it.
        QVERIFY(QTest::qWaitForWindowActive(m_list.get()));
    }

    // Goes against the order of construction: the list uses the source, and the source uses the
    // query. Calling it again with nothing held does no harm.
    void releaseQuery()
    {
        m_list.reset();
        m_source.reset();
        m_query.reset();
    }

    // Presses at `at` (list coordinates) on the widget there, as the mouse does; returns it.
    QWidget* pressAt(QPoint at)
    {
        // childAt finds the live box or the scroll bar if one is there, and gives null over the
        // list's own surface. The list itself then takes the press, at the same point in its
        // coordinates.
        QWidget* target = m_list->childAt(at);
        if (!target)
            target = m_list.get();
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(m_list.get(), at));
        return target;
    }

    // The release goes to the widget that took the press, wherever the mouse is.
    void releaseAt(QWidget* pressed, QPoint at)
    {
        // The point is mapped from the list to the pressed widget and may fall outside it, as when
        // the mouse is dragged off the text box.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFrom(m_list.get(), at));
    }

    void pressAndRelease(QPoint at) { releaseAt(pressAt(at), at); }

    RecordingReporter m_errors;
    // Optional because it is made in initTestCase and not with the object. Members are destroyed
    // from the last to the first, so the list, source and query would go before it.
    std::optional<datatest::PaperDatabase> m_database;
    std::unique_ptr<dataset::Query> m_query;
    std::unique_ptr<dataset::DataSource> m_source;
    std::unique_ptr<widgets::PanelList> m_list;
    QStringList m_clickedIds; // ID_TRA of the current row, each time the list's action ran
};

QTEST_MAIN(TestDataPanelList)
#include "test_data_panellist.moc"
