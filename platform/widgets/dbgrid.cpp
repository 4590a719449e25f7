#include "widgets/dbgrid.h"

#include "widgets/dbdraw.h"
#include "widgets/dbmove.h"
#include "widgets/dbtext.h"
#include "widgets/guard.h"
#include "widgets/scrollbar.h"
#include "widgets/text.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include "/tmp/authorsend/probe_timer.h"

namespace widgets {
namespace {

constexpr int kWheelNotch = 120;
const QColor kCellLine{192, 192, 192};
const QColor kFixedLine = Qt::black;

// Lines on the right and bottom of a cell, inside its rectangle.
void drawCellLines(QPainter& painter, const QRect& cell, const QColor& colour)
{
    painter.fillRect(cell.right(), cell.top(), 1, cell.height(), colour);
    painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, colour);
}

// A cell's or title's text stands two pixels in from the left, right and top of the cell inside
// its lines, and may reach up to the cell's top.
constexpr int kTextMargin = 2;

void drawCellText(QPainter& painter, const QRect& cell, const QString& text, const QFont& font, const QColor& colour)
{
    drawTextLines(painter, cell.adjusted(kTextMargin, 0, -kTextMargin - 1, -1), text, font, colour, Qt::AlignHCenter,
                  QTextOption::NoWrap, kTextMargin);
}

} // namespace

// The rows in view: the model's row 0 is the query's row firstRow().
class DbGrid::FieldModel final : public QAbstractTableModel {
public:
    explicit FieldModel(QObject* parent) : QAbstractTableModel(parent) {}

    dataset::Query* query() const { return m_source ? m_source->dataSet() : nullptr; }
    bool showsRows() const { return query() && query()->active(); }
    int fieldIndex() const { return m_fieldIndex; }
    int firstRow() const { return m_first; }

    void setDataSource(dataset::DataSource* source)
    {
        m_source = source;
        reset();
    }

    void setColumn(std::string field, const QString& title)
    {
        m_field = std::move(field);
        m_title = title;
        reset();
    }

    // No rows, the field found again: the query opened or closed.
    void reset()
    {
        const int fieldIndex = query() && !m_field.empty() ? query()->fieldIndex(m_field) : -1;
        beginResetModel();
        m_fieldIndex = fieldIndex;
        m_first = 0;
        m_rows = 0;
        endResetModel();
    }

    // Shows `rows` rows from the query's row `first` on. The model is never reset here: a reset
    // would give the title row back its default width.
    void setWindow(int first, int rows)
    {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        m_first = first;
        if (m_rows > 0) // the texts change under the rows, the rows in view stay
            emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::DisplayRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || m_fieldIndex < 0)
            return {};
        return fromDatabase(query()->text(m_first + index.row(), m_fieldIndex));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
            return m_title;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    dataset::DataSource* m_source = nullptr;
    std::string m_field;
    QString m_title;
    int m_fieldIndex = -1;
    int m_first = 0;
    int m_rows = 0;
};

// The title row (horizontal) or the row indicator column (vertical), in the fixed colour.
class DbGrid::FixedHeader final : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, DbGrid* grid) : QHeaderView(orientation, grid), m_grid(grid) {}

    // The title row's height or the indicator column's width.
    void setExtent(int extent)
    {
        m_extent = extent;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), m_extent) : QSize(m_extent, length());
    }

protected:
    // The title row shows no selection: the current row's, which spans the column, repaints
    // nothing of it.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override
    {
        return orientation() == Qt::Horizontal ? QRegion() : QHeaderView::visualRegionForSelection(selection);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->fillRect(rect, m_grid->m_fixedColor);
        if (orientation() == Qt::Horizontal) {
            drawCellText(*painter, rect, model()->headerData(logicalIndex, Qt::Horizontal).toString(), m_grid->m_titleFont,
                         m_grid->m_titleColor);
        } else if (logicalIndex == m_grid->currentIndex().row()) {
            const int left = rect.left() + (rect.width() - 1 - kArrowDepth) / 2;
            drawArrow(*painter, left, rect.top() + (rect.height() - 1) / 2, Qt::RightArrow, Qt::black);
        }
        drawCellLines(*painter, rect, kFixedLine);
    }

private:
    DbGrid* m_grid;
    int m_extent = 0;
};

// A cell: white, or in the highlight colour with a focus rectangle while it is the current cell
// of the focused grid.
class DbGrid::CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool current = m_grid->hasFocus() && index == m_grid->currentIndex();
        const QPalette& colours = m_grid->palette();
        const QRect cell = option.rect.adjusted(0, 0, -1, -1);
        if (current) // any other cell stands on the white the grid fills its area with
            painter->fillRect(cell, colours.color(QPalette::Highlight));
        drawCellText(*painter, option.rect, index.data().toString(), m_grid->m_cellFont,
                     colours.color(current ? QPalette::HighlightedText : QPalette::Text));
        if (current)
            drawFocusRect(*painter, cell);
        drawCellLines(*painter, option.rect, kCellLine);
    }

private:
    DbGrid* m_grid;
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    m_model = new FieldModel(this);
    m_titleRow = new FixedHeader(Qt::Horizontal, this);
    m_indicators = new FixedHeader(Qt::Vertical, this);
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalHeader(m_titleRow);
    setVerticalHeader(m_indicators);
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));

    setFrameShape(QFrame::NoFrame);
    setShowGrid(false); // the cells draw their own lines
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current row is the selected one, which screen readers announce; cells draw no selection.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
    // Past the last row the grid is white, below the indicators too: the style paints a header's
    // empty area in these colours.
    QPalette empty = colours;
    empty.setColor(QPalette::Window, Qt::white);
    empty.setColor(QPalette::Button, Qt::white);
    m_indicators->setPalette(empty);

    m_titleRow->setSectionsClickable(false);
    m_titleRow->setHighlightSections(false);
    m_titleRow->setStretchLastSection(false);
    m_titleRow->setSectionResizeMode(QHeaderView::Interactive);
    m_indicators->setSectionsClickable(false);
    m_indicators->setHighlightSections(false);
    m_indicators->setSectionResizeMode(QHeaderView::Fixed);
    m_indicators->setMinimumSectionSize(1);

    // Double clicks on the title row, the indicators and the corner between them are the grid's.
    m_titleRow->viewport()->installEventFilter(this);
    m_indicators->viewport()->installEventFilter(this);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    m_titleFont = font();
    m_cellFont = font();
    updateSizes();
    // The bar's value is the grid's top row: the view's own vertical scrolling is not used.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(dataset::DataSource* source)
{
    m_subscription.reset();
    m_source = source;
    if (m_source)
        m_subscription = m_source->subscribe([this](dataset::QueryEvent event) { followQuery(event); });
    guarded([&] { m_model->setDataSource(source); });
    followQuery(dataset::QueryEvent::Opened);
}

int DbGrid::rowCount() const
{
    return m_model->showsRows() ? query()->recordCount() : 0;
}

void DbGrid::setColumn(std::string field, const QString& title, int width)
{
    // The default section size survives the header's reset when the query reopens.
    m_titleRow->setDefaultSectionSize(width);
    m_titleRow->resizeSection(0, width);
    m_model->setColumn(std::move(field), title);
}

void DbGrid::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    updateSizes();
}

void DbGrid::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    m_titleRow->viewport()->update();
}

void DbGrid::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    m_titleRow->viewport()->update();
    m_indicators->viewport()->update();
}

void DbGrid::setCellFont(const QFont& font)
{
    m_cellFont = font;
    updateSizes();
}

void DbGrid::updateSizes()
{
    // A row is its text and three pixels, plus its line; the title row one pixel more.
    constexpr int kIndicatorWidth = 11;
    m_indicators->setDefaultSectionSize(lineMetrics(m_cellFont).height() + 3 + 1);
    m_indicators->setExtent(kIndicatorWidth + 1);
    m_titleRow->setExtent(lineMetrics(m_titleFont).height() + 4 + 1);
    updateGeometries();
    viewport()->update();
}

void DbGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    placeRows();
}

dataset::Query* DbGrid::query() const
{
    return m_model->query();
}

void DbGrid::followQuery(dataset::QueryEvent event)
{
    guarded([&] {
        switch (event) {
        case dataset::QueryEvent::Opened:
        case dataset::QueryEvent::Closed: {
            const QScopedValueRollback following(m_followingQuery, true);
            m_model->reset();
            m_fetchMore = true;
            m_markedRow = -1;
            const QSignalBlocker blocker(verticalScrollBar());
            verticalScrollBar()->setValue(0);
            break;
        }
        case dataset::QueryEvent::RowsFetched:
            if (!m_placing) // rows fetched to place the rows in view are shown there
                placeRows();
            return;
        case dataset::QueryEvent::Scrolled:
            break;
        }
        followCurrentRow();
    });
}

// Scrolls as far as the current row needs to be in view, and shows it.
void DbGrid::followCurrentRow()
{
    {
        const QScopedValueRollback placing(m_placing, true);
        fetchRowsInView();
        syncScrollBar();
    }
    const int row = m_model->showsRows() ? query()->currentRow() : -1;
    if (row >= 0) {
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setValue(topShowing(row, EnsureVisible));
    }
    placeRows();
}

// Rows are all of one height.
int DbGrid::rowExtent() const
{
    return std::max(1, m_indicators->defaultSectionSize());
}

int DbGrid::fullRowsInView() const
{
    return std::max(1, viewport()->height() / rowExtent());
}

// The scroll bar's value that shows `row` as the hint says, scrolling as little as it can: at
// the top, or at the bottom with as many full rows above it as fit.
int DbGrid::topShowing(int row, ScrollHint hint) const
{
    const int top = verticalScrollBar()->value();
    const int y = (row - m_model->firstRow()) * rowExtent() - m_indicators->offset();
    const int rowsAbove = hint == PositionAtCenter ? std::max(0, viewport()->height() / 2 / rowExtent() - 1)
                                                   : fullRowsInView() - 1;
    switch (hint) {
    case EnsureVisible:
        if (y < 0)
            return row;
        if (y + rowExtent() > viewport()->height())
            return row - rowsAbove;
        return top;
    case PositionAtTop:
        return row;
    case PositionAtBottom:
    case PositionAtCenter:
        return row - rowsAbove;
    }
    return top;
}

// A shown grid has the rows of a whole screen before it paints. Where the query cannot tell its
// length, they are fetched a batch at a time; a failed fetch keeps the rows so far and stops
// asking.
void DbGrid::fetchRowsInView()
{
    if (!isVisible() || !m_model->showsRows())
        return;
    const int wanted = verticalScrollBar()->value() + fullRowsInView() + 1;
    while (m_fetchMore && !query()->rowCountKnown() && query()->recordCount() < wanted) {
        const int held = query()->recordCount();
        m_fetchMore = false;
        guarded([&] {
            query()->fetchUpTo(held + kFetchBatch);
            m_fetchMore = query()->recordCount() > held;
        });
    }
}

// The bar spans every row the grid spans, a screen of full rows a page; its value is the top row.
void DbGrid::syncScrollBar()
{
    const int fullRows = fullRowsInView();
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    bar->setRange(0, std::max(0, rowCount() - fullRows));
    bar->setPageStep(std::clamp(rowCount(), 1, fullRows));
    bar->setSingleStep(1);
}

// Makes the rows in view, from the scroll bar's value on, the rows of the view's model; at the
// end of the bar's range the last row stands at the bottom, with part of another above the full
// rows. Rows between those fetched from the start and those read from the end come as they are
// scrolled into view.
void DbGrid::placeRows()
{
    {
        const QScopedValueRollback placing(m_placing, true);
        const QScopedValueRollback following(m_followingQuery, true);
        fetchRowsInView();
        syncScrollBar();
        const QScrollBar* bar = verticalScrollBar();
        const int rows = rowCount();
        const int fullRows = fullRowsInView();
        const bool atEnd = bar->maximum() > 0 && bar->value() == bar->maximum();
        const int first = atEnd ? std::max(0, rows - fullRows - 1) : bar->value();
        const int shown = std::min(rows - first, fullRows + 1);
        if (shown > 0)
            guarded([&] { ProbeScope p("placeRows fetchRows"); query()->fetchRows(first, first + shown - 1); });
        { ProbeScope p("placeRows setWindow");
        m_model->setWindow(first, shown); }
        const int overhang = shown * rowExtent() - viewport()->height();
        m_indicators->setOffset(atEnd && overhang > 0 ? overhang : 0);
        markCurrentRow();
    }
    viewport()->update();
    m_indicators->viewport()->update();
    // Laid out now, the rows are painted once, a whole screen of them: laid out later, the view
    // would paint the rows it had, and then the whole screen again.
    ProbeScope p("placeRows layout");
    executeDelayedItemsLayout();
}

// The current row, when it is in view, is the view's current and selected row.
void DbGrid::markCurrentRow()
{
    const int current = m_model->showsRows() ? query()->currentRow() : -1;
    const int row = current - m_model->firstRow();
    if (current < 0 || row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        // Another author on the same place of the view: screen readers are told of it as of a move.
        if (index == currentIndex() && current != m_markedRow)
            selectionModel()->clearCurrentIndex();
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_markedRow = current;
}

// Scrolls the rows only: moving between rows keeps the column in view as it was.
void DbGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (m_placing || !index.isValid() || !m_model->showsRows())
        return;
    {
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setValue(topShowing(m_model->firstRow() + index.row(), hint));
    }
    placeRows();
}

// The view scrolls the column by itself; the rows are placed by the grid.
void DbGrid::scrollContentsBy(int dx, int)
{
    if (dx)
        QTableView::scrollContentsBy(dx, 0);
}

void DbGrid::updateGeometries()
{
    // The view sets the bar for the rows of its model, the rows in view: the bar keeps its range
    // and place among all the rows, and the rows are placed again once the grid is shown.
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int last = bar->maximum();
    const int page = bar->pageStep();
    {
        const QSignalBlocker blocker(bar);
        QTableView::updateGeometries();
        bar->setRange(0, last);
        bar->setPageStep(page);
        bar->setValue(top);
    }
    if (!m_placing && isVisible())
        placeRows();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    m_indicators->viewport()->update();
    if (m_followingQuery || !current.isValid() || !m_model->showsRows())
        return;
    guarded([&] { query()->moveTo(m_model->firstRow() + current.row()); });
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    ProbeScope probe("grid keyPress");
    guarded([&] {
        dataset::Query* rows = m_model->showsRows() ? query() : nullptr;
        const bool control = event->modifiers() & Qt::ControlModifier;
        const int page = fullRowsInView();
        switch (event->key()) {
        case Qt::Key_Tab: // the grid keeps the Tab key: to the next row, never out of the grid
        case Qt::Key_Down:
            if (rows)
                rows->next();
            return;
        case Qt::Key_Backtab:
        case Qt::Key_Up:
            if (rows)
                rows->prior();
            return;
        case Qt::Key_PageDown:
            if (rows)
                moveBy(*rows, page);
            return;
        case Qt::Key_PageUp:
            if (rows)
                moveBy(*rows, -page);
            return;
        case Qt::Key_Home:
            if (rows && control)
                rows->first();
            return;
        case Qt::Key_End:
            if (rows && control)
                rows->last();
            return;
        default:
            if (rows && m_typed.take(*event))
                moveToFirstStartingWith(*rows, m_model->fieldIndex(), m_typed.text());
            else
                QTableView::keyPressEvent(event);
        }
    });
}

void DbGrid::wheelEvent(QWheelEvent* event)
{
    moveByWheel(event);
}

void DbGrid::moveByWheel(QWheelEvent* event)
{
    event->accept(); // the wheel never scrolls the grid by itself
    if (!hasFocus() || !m_model->showsRows())
        return;
    m_wheelDelta += event->angleDelta().y();
    guarded([this] {
        for (; m_wheelDelta >= kWheelNotch; m_wheelDelta -= kWheelNotch)
            query()->prior();
        for (; m_wheelDelta <= -kWheelNotch; m_wheelDelta += kWheelNotch)
            query()->next();
    });
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        doubleClick();
}

void DbGrid::doubleClick()
{
    guarded([this] {
        if (onDoubleClick)
            onDoubleClick();
    });
}

void DbGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void DbGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

QItemSelectionModel::SelectionFlags DbGrid::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    // Exactly the current row is selected: no modifier clears or extends the selection.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate;
}

bool DbGrid::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        if (watched == verticalScrollBar() || watched == horizontalScrollBar()) {
            moveByWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on a row's indicator makes that row current, as one on its cell does.
        if (watched == m_indicators->viewport() && m_model->showsRows()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            const int row = m_indicators->logicalIndexAt(press->position().toPoint());
            if (press->button() == Qt::LeftButton && row >= 0)
                guarded([&] { query()->moveTo(m_model->firstRow() + row); });
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched != verticalScrollBar() && watched != horizontalScrollBar()) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                doubleClick();
            return true;
        }
        break;
    case QEvent::Paint:
        if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
            QPainter painter(corner);
            painter.fillRect(corner->rect(), m_fixedColor);
            drawCellLines(painter, corner->rect(), kFixedLine);
            return true;
        }
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace widgets
