/*
 * Shows the rows of a query as a column of equal panels, with m_top as the row in the first slot,
 * so that slot s shows row m_top + s. Input moves the query's current row, and the query's events
 * come back through followQuery. Nearly every change ends in refresh, which fetches the rows in
 * view and then has showRows clamp m_top, place the live text boxes, repaint and tell screen
 * readers. One DbMemo per text-box item serves the current row, and the other rows get painted
 * copies.
 */
#include "widgets/panellist.h"

#include "widgets/accessibility.h"
#include "widgets/contextmenukey.h"
#include "widgets/dbdraw.h"
#include "widgets/dbmemo.h"
#include "widgets/dbmove.h"
#include "widgets/guard.h"
#include "widgets/panellistaccessible.h"
#include "widgets/scrollbar.h"
#include "widgets/text.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace widgets {

PanelList::PanelList(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    openContextMenuOnShiftF10(*this, *this, {});
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollBar = new ScrollBar(Qt::Vertical, this);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int top) { scrollTo(top); });
    // Without a source the range is 0 to 0, so the bar starts disabled.
    syncScrollBar();
}

PanelList::~PanelList() = default;

void PanelList::setDataSource(dataset::DataSource* source)
{
    // The old subscription ends before anything changes, so the old source cannot call followQuery
    // while the boxes are being switched over.
    m_subscription.reset();
    m_source = source;
    for (const auto& box : m_boxes)
        if (box)
            box->setDataSource(source);
    if (m_source)
        m_subscription = m_source->subscribe([this](dataset::QueryEvent event) { followQuery(event); });
    // A new source counts as a fresh opening: the fields are looked up again and the view returns
    // to the first row. With a null source every field index becomes -1 and no panel is filled.
    followQuery(dataset::QueryEvent::Opened);
}

void PanelList::setRowCount(int rows)
{
    // At least one slot, so that page steps and fetch ranges never become empty or negative.
    m_rowCount = std::max(1, rows);
    refresh();
}

void PanelList::setPanelSize(QSize size)
{
    m_panelSize = size;
    placeScrollBar();
    refresh();
}

void PanelList::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void PanelList::setSelectedColor(const QColor& color)
{
    m_selectedColor = color;
    for (const auto& box : m_boxes)
        if (box)
            box->setBackground(color);
    update();
}

void PanelList::setItems(std::vector<RowItem> items)
{
    // The old boxes are children of the list and would otherwise live on, still visible, until the
    // list itself goes.
    for (const auto& box : m_boxes)
        delete box.data();
    m_items = std::move(items);
    // m_boxes runs parallel to m_items, with null for an item that is drawn as plain text; loops
    // over either one rely on equal lengths.
    m_boxes.assign(m_items.size(), nullptr);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const RowItem& item = m_items[i];
        if (!item.textBox)
            continue;
        auto* box = new DbMemo(this);
        box->setFont(item.look.font);
        box->setTextColor(item.look.color);
        box->setBackground(m_selectedColor);
        box->setField(item.field);
        box->setDataSource(m_source);
        // Focus by click only, so that Tab stops at the list and not at each box.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setContextMenuPolicy(Qt::NoContextMenu); // the row's menu, not the box's
        // Mouse and wheel events of a scroll area arrive at its viewport, so the filter goes there
        // and not on the box.
        box->viewport()->installEventFilter(this);
        m_boxes[i] = box;
    }
    // Must come before refresh: panelTexts indexes m_fieldIndexes by item. resolveFields sizes
    // that list before any lookup, so even a failed lookup leaves -1 entries and not a list of the
    // wrong length.
    guarded([this] { resolveFields(); });
    refresh();
}

void PanelList::setSearchField(std::string field)
{
    m_searchField = std::move(field);
    guarded([this] { resolveFields(); });
}

DbMemo* PanelList::textBox(std::size_t index) const
{
    // Null both for an index out of range and for an item without a text box.
    return index < m_boxes.size() ? m_boxes[index].data() : nullptr;
}

dataset::Query* PanelList::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool PanelList::showsRows() const
{
    const dataset::Query* rows = query();
    return rows && rows->active();
}

QRect PanelList::slotRect(int slot) const
{
    return QRect(QPoint(0, slot * m_panelSize.height()), m_panelSize);
}

int PanelList::panelCount() const
{
    if (!showsRows())
        return 0;
    // An empty query still shows one blank panel, which can be current and be clicked.
    if (query()->isEmpty())
        return 1;
    // Counts only rows already fetched: with 23 of them, m_top 20 and 5 slots, 3 panels are
    // filled. A top beyond the fetched rows gives 0.
    return std::clamp(query()->recordCount() - m_top, 0, m_rowCount);
}

int PanelList::currentSlot() const
{
    if (!showsRows())
        return -1;
    if (query()->isEmpty())
        return 0;
    // With current row 12 and m_top 10 the slot is 2; a row scrolled out of view gives -1.
    const int slot = query()->currentRow() - m_top;
    return slot >= 0 && slot < m_rowCount ? slot : -1;
}

QStringList PanelList::panelTexts(int slot) const
{
    QStringList texts;
    if (slot < 0 || slot >= panelCount())
        return texts;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const int field = m_fieldIndexes[i];
        // A field the query lacks gives an empty text, so the result keeps one entry per item and
        // paintEvent can index it by item.
        texts.append(field < 0 ? QString() : fromDatabase(query()->text(m_top + slot, field)));
    }
    return texts;
}

void PanelList::followQuery(dataset::QueryEvent event)
{
    guarded([&] {
        switch (event) {
        case dataset::QueryEvent::Opened:
            resolveFields();
            m_top = 0;
            m_announced.top = -1; // other rows, whatever their places
            break;
        case dataset::QueryEvent::Closed:
            m_top = 0;
            m_announced.top = -1;
            break;
        case dataset::QueryEvent::Scrolled:
            keepCurrentVisible();
            break;
        case dataset::QueryEvent::RowsFetched:
            // While refresh is fetching, the event is ignored, because refresh shows the rows
            // itself afterwards.
            if (!m_fetching)
                showRows(); // rows just came; fetching more here would only repeat a failure
            return;
        }
        refresh();
    });
}

void PanelList::resolveFields()
{
    // Everything is reset to -1 first, so no index from an earlier query survives a missing query
    // or a failed lookup.
    m_fieldIndexes.assign(m_items.size(), -1);
    m_searchFieldIndex = -1;
    if (!query())
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_fieldIndexes[i] = query()->fieldIndex(m_items[i].field);
    if (!m_searchField.empty())
        m_searchFieldIndex = query()->fieldIndex(m_searchField);
}

void PanelList::scrollTo(int top)
{
    // Moves only the view, not the query's current row, which may therefore end up out of sight.
    m_top = top;
    refresh();
}

void PanelList::fetchVisible()
{
    if (!showsRows())
        return;
    // A page beyond the visible rows, so that the scroll bar can go on; where the query knows
    // the rows to come, the bar spans them already.
    const auto* rows = query();
    const bool lengthKnown = rows->rowCountKnown() || rows->expectedRowCount() > rows->recordCount();
    // With 5 slots and m_top 10 this asks for rows 10 to 14 when the length is known, else 10 to
    // 19.
    query()->fetchRows(m_top, m_top + (lengthKnown ? 1 : 2) * m_rowCount - 1);
}

void PanelList::keepCurrentVisible()
{
    if (!showsRows() || query()->isEmpty())
        return;
    // Scrolls by the least amount needed. With 5 slots, m_top 0 and current row 7, m_top becomes
    // 3, and the row stands in the last slot.
    const int current = query()->currentRow();
    if (current < m_top)
        m_top = current;
    else if (current >= m_top + m_rowCount)
        m_top = current - m_rowCount + 1;
}

void PanelList::syncScrollBar()
{
    const int rows = showsRows() ? query()->expectedRowCount() : 0;
    // The last top leaves a full page in view: 23 expected rows and 5 slots give 18. With fewer
    // rows than slots it is 0, and the bar is disabled.
    const int lastTop = std::max(0, rows - m_rowCount);
    m_top = std::clamp(m_top, 0, lastTop);
    // Without the blocker, setRange and setValue could emit valueChanged, which runs scrollTo and
    // refresh and so comes back here.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, lastTop);
    m_scrollBar->setPageStep(m_rowCount);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(m_top);
    m_scrollBar->setEnabled(lastTop > 0);
}

void PanelList::placeTextBoxes()
{
    const int slot = currentSlot();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        DbMemo* box = m_boxes[i];
        if (!box)
            continue;
        // No current row in view: the boxes hide, and paintEvent draws copies for the rows that
        // remain.
        if (slot < 0) {
            box->hide();
            continue;
        }
        box->setGeometry(m_items[i].rect.translated(slotRect(slot).topLeft()));
        box->show();
    }
}

// Fetches what the scroll position shows, then shows it; a failed fetch is reported and the rows
// fetched so far are shown.
void PanelList::refresh()
{
    {
        const QScopedValueRollback fetching(m_fetching, true); // the rows are shown once, below
        // The guard handles a failure here, so showRows below still runs.
        guarded([this] { fetchVisible(); });
    }
    showRows();
}

void PanelList::showRows()
{
    // Goes first because it clamps m_top, from which the steps after it work out their slots.
    syncScrollBar();
    placeTextBoxes();
    update();
    announceRows();
}

// Tells screen readers what changed since they were last told: the rows in view, their texts and
// which of them is current.
void PanelList::announceRows()
{
    const Announced now{m_top, currentSlot(), panelCount()};
    // Recorded even when no screen reader is active, so one that starts later is told only of
    // changes from the present state.
    const Announced before = std::exchange(m_announced, now);
    if (!QAccessible::isActive())
        return;
    if (now.panels != before.panels) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    if (now.top != before.top)
        for (int slot = 0; slot < now.panels; ++slot)
            announce(slot, QAccessible::NameChanged);
    if (now.top == before.top && now.currentSlot == before.currentSlot)
        return;
    // When the list scrolls under an unchanged slot, say slot 4 while m_top goes from 3 to 4,
    // nothing is deselected, but the slot holds another row and is announced as selected again.
    if (before.currentSlot != now.currentSlot)
        announce(before.currentSlot, QAccessible::SelectionRemove);
    announce(now.currentSlot, QAccessible::SelectionAdd);
    if (hasFocus())
        announce(now.currentSlot, QAccessible::Focus);
}

void PanelList::announce(int slot, QAccessible::Event type)
{
    // Callers may pass the -1 of currentSlot; it is dropped here.
    if (slot < 0 || !QAccessible::isActive())
        return;
    if (QAccessibleInterface* row = panelRowAccessible(*this, slot)) {
        QAccessibleEvent event(row, type);
        QAccessible::updateAccessibility(&event);
    }
}

int PanelList::slotAt(QPoint position) const
{
    if (position.x() < 0 || position.x() >= m_panelSize.width() || position.y() < 0)
        return -1;
    // With panels 40 pixels high, y 95 falls in slot 2. The lower bound of 1 prevents a division
    // by zero. The slot may still hold no row, which makeCurrent checks.
    const int slot = position.y() / std::max(1, m_panelSize.height());
    return slot < m_rowCount ? slot : -1;
}

bool PanelList::makeCurrent(int slot)
{
    if (slot < 0 || slot >= panelCount())
        return false;
    // On an empty query there is no row to move to, but the blank panel still counts as hit, so
    // the click goes through.
    if (!query()->isEmpty())
        query()->moveTo(m_top + slot);
    return true;
}

void PanelList::pressRow(int slot)
{
    guarded([&] {
        if (makeCurrent(slot))
            click();
    });
}

void PanelList::click()
{
    if (onClick)
        onClick();
}

void PanelList::paintEvent(QPaintEvent*)
{
    guarded([this] {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        const int panels = panelCount();
        const int current = currentSlot();
        const bool blankRow = showsRows() && query()->isEmpty();
        for (int slot = 0; slot < m_rowCount; ++slot) {
            const QRect panel = slotRect(slot);
            if (slot < panels) {
                const QColor colour = slot == current ? m_selectedColor : m_color;
                painter.fillRect(panel, colour);
                // For an empty query no texts are asked for, since there is no row to read them
                // from.
                const QStringList texts = blankRow ? QStringList() : panelTexts(slot);
                // Text boxes, windows of their own, stand above the texts: their copies go last.
                for (const bool boxes : {false, true}) {
                    for (std::size_t i = 0; i < m_items.size() && !blankRow; ++i) {
                        const RowItem& item = m_items[i];
                        if (item.textBox != boxes || (boxes && slot == current)) // a live box is there
                            continue;
                        // Clipped to the panel, so an oversized item does not spill into the next
                        // row.
                        const QRect area = item.rect.translated(panel.topLeft()) & panel;
                        const QString& text = texts[static_cast<qsizetype>(i)];
                        if (boxes)
                            DbMemo::paintCopy(painter, area, text, item.look.font, item.look.color, colour);
                        else
                            drawFieldText(painter, area, text, item.look, colour);
                    }
                }
            }
            // Drawn for slots without a row as well, so the list keeps its full grid of panels.
            drawShadeEdge(painter, panel, palette(), /*sunken=*/false);
            if (slot == current && hasFocus())
                drawFocusRect(painter, panel.adjusted(2, 2, -2, -2));
        }
    });
}

void PanelList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    guarded([&] {
        const QPoint position = event->position().toPoint();
        if (!makeCurrent(slotAt(position)))
            return;
        // Checked after the move, since a live box may now stand where a painted copy was pressed.
        // That box takes the focus, and the click waits for the release, which Qt sends to this
        // list because it received the press.
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            DbMemo* box = m_boxes[i];
            if (box && box->isVisible() && box->geometry().contains(position)) {
                box->setFocus(Qt::MouseFocusReason);
                m_pressedBox = box;
                return;
            }
        }
        click();
    });
}

void PanelList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    guarded([&] {
        // Cleared at once, so a press counts for one release at most. The QPointer turns null if
        // setItems deletes the box in between.
        const QPointer<DbMemo> box = std::exchange(m_pressedBox, nullptr);
        if (box && box->isVisible() && box->geometry().contains(event->position().toPoint()))
            click();
    });
}

void PanelList::keyPressEvent(QKeyEvent* event)
{
    guarded([&] {
        dataset::Query* rows = query();
        if (!showsRows() || rows->isEmpty()) {
            QWidget::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            rows->prior();
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            rows->next();
            break;
        case Qt::Key_PageUp:
            moveBy(*rows, -m_rowCount);
            break;
        case Qt::Key_PageDown:
            moveBy(*rows, m_rowCount);
            break;
        case Qt::Key_Home:
            rows->first();
            break;
        case Qt::Key_End:
            rows->last();
            break;
        default:
            // Typing searches only when the search field exists in the query. Keys that m_typed
            // does not take go to QWidget, which leaves them to the parent.
            if (m_searchFieldIndex >= 0 && m_typed.take(*event))
                moveToFirstStartingWith(*rows, m_searchFieldIndex, m_typed.text());
            else
                QWidget::keyPressEvent(event);
        }
    });
}

void PanelList::contextMenuEvent(QContextMenuEvent* event)
{
    guarded([&] {
        if (!onContextMenu)
            return;
        if (event->reason() == QContextMenuEvent::Mouse) {
            // mousePressEvent ignores the right button, so the row under the pointer is made
            // current here, before the menu acts on it.
            if (!makeCurrent(slotAt(event->pos())))
                return;
            onContextMenu(event->globalPos());
            return;
        }
        // From the keyboard: beside the current row, or at the list's top when it is out of view.
        if (!showsRows())
            return;
        const int slot = currentSlot();
        const QRect row = slot >= 0 ? slotRect(slot) : QRect(0, 0, m_panelSize.width(), m_panelSize.height());
        // With panels 40 pixels high, slot 2 spans y 80 to 119, and the menu opens at x 20, y 99
        // of the list.
        onContextMenu(mapToGlobal(QPoint(row.left() + 20, row.center().y())));
    });
}

void PanelList::wheelEvent(QWheelEvent* event)
{
    // Left unaccepted, the event would pass on to the parent, which might scroll.
    event->accept(); // the wheel does not scroll a panel list
}

void PanelList::resizeEvent(QResizeEvent*)
{
    placeScrollBar();
}

void PanelList::placeScrollBar()
{
    // The bar takes the width that the panels leave: a list 300 wide with panels of 280 gives it
    // 20.
    m_scrollBar->setGeometry(m_panelSize.width(), 0, width() - m_panelSize.width(), height());
}

void PanelList::focusInEvent(QFocusEvent*)
{
    update();
    // The current row, rather than the list, has the focus; told after Qt tells of the list.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, [this] { announce(currentSlot(), QAccessible::Focus); }, Qt::QueuedConnection);
}

void PanelList::focusOutEvent(QFocusEvent*)
{
    update();
}

bool PanelList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return true; // neither the scroll bar nor a text box scrolls by the wheel
    const bool onTextBox = std::any_of(m_boxes.begin(), m_boxes.end(),
                                       [watched](const auto& box) { return box && box->viewport() == watched; });
    if (onTextBox && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const auto* area = static_cast<QWidget*>(watched);
        // Handles presses that began on a live box; those that began on a painted copy end in
        // mouseReleaseEvent. A release outside the box is no click.
        if (release->button() == Qt::LeftButton && area->rect().contains(release->position().toPoint()))
            guarded([this] { click(); });
    }
    // The release is not consumed, so the box still receives it and can finish a text selection.
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
