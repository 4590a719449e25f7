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

// The grid's rows are the rows fetched so far.
class DbGrid::FieldModel final : public QAbstractTableModel {
public:
    explicit FieldModel(QObject* parent) : QAbstractTableModel(parent) {}

    std::function<void()> onCurrentRowMoved;

    dataset::Query* query() const { return m_source ? m_source->dataSet() : nullptr; }
    bool showsRows() const { return query() && query()->active(); }
    int fieldIndex() const { return m_fieldIndex; }

    void setDataSource(dataset::DataSource* source)
    {
        m_subscription.reset();
        m_source = source;
        if (m_source)
            m_subscription = m_source->subscribe([this](dataset::QueryEvent event) { follow(event); });
        follow(dataset::QueryEvent::Opened);
    }

    void setColumn(std::string field, const QString& title)
    {
        m_field = std::move(field);
        m_title = title;
        follow(dataset::QueryEvent::Opened);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || m_fieldIndex < 0)
            return {};
        return fromDatabase(query()->text(index.row(), m_fieldIndex));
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

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && showsRows() && !m_atEnd && !query()->rowCountKnown();
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        // A failed fetch keeps the rows so far and stops asking.
        m_atEnd = true;
        guarded([this] {
            const int wanted = m_rows + kFetchBatch;
            query()->fetchUpTo(wanted);
            m_atEnd = query()->recordCount() < wanted;
        });
    }

private:
    void follow(dataset::QueryEvent event)
    {
        guarded([&] {
            switch (event) {
            case dataset::QueryEvent::Opened:
            case dataset::QueryEvent::Closed:
                reset();
                break;
            case dataset::QueryEvent::RowsFetched:
            case dataset::QueryEvent::Scrolled:
                takeNewRows();
                break;
            }
            if (event != dataset::QueryEvent::RowsFetched && onCurrentRowMoved)
                onCurrentRowMoved();
        });
    }

    void reset()
    {
        const int fieldIndex = query() && !m_field.empty() ? query()->fieldIndex(m_field) : -1;
        beginResetModel();
        m_fieldIndex = fieldIndex;
        m_rows = showsRows() ? query()->recordCount() : 0;
        m_atEnd = false;
        endResetModel();
    }

    void takeNewRows()
    {
        const int rows = showsRows() ? query()->recordCount() : 0;
        if (rows <= m_rows)
            return;
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }

    dataset::DataSource* m_source = nullptr;
    dataset::Subscription m_subscription;
    std::string m_field;
    QString m_title;
    int m_fieldIndex = -1;
    int m_rows = 0;
    bool m_atEnd = false;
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
    m_model->onCurrentRowMoved = [this] { followCurrentRow(); };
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
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::fetchScreenful);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { guarded([this] { fetchShownRows(); }); });
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(dataset::DataSource* source)
{
    m_model->setDataSource(source);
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
    fetchScreenful();
}

// A shown grid fetches the rows of a whole screen, and lays them out, before it paints. The view
// would ask for more rows, and lay out, only after painting: it would paint the one row that
// opening the query fetched, and then the whole screen again.
void DbGrid::fetchScreenful()
{
    if (!isVisible())
        return;
    const int rowsShown = viewport()->height() / std::max(1, m_indicators->defaultSectionSize()) + 1;
    const int rowsBefore = m_model->rowCount();
    while (m_model->rowCount() < rowsShown && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (m_model->rowCount() != rowsBefore)
        executeDelayedItemsLayout();
}

// Rows between those fetched from the start and those read from the end come as they are
// scrolled into view.
void DbGrid::fetchShownRows()
{
    if (!m_model->showsRows() || !query()->rowCountKnown())
        return;
    // At the end of its range the bar's value is not the top row: the last row stands at the
    // bottom, with part of another above the full rows.
    const int top = verticalScrollBar()->value();
    const int shown = rowAt(0);
    const int first = shown >= 0 ? std::min(shown, top) : top;
    query()->fetchRows(first, top + viewport()->height() / std::max(1, m_indicators->defaultSectionSize()));
}

dataset::Query* DbGrid::query() const
{
    return m_model->query();
}

void DbGrid::followCurrentRow()
{
    const QScopedValueRollback following(m_followingQuery, true);
    const int row = m_model->showsRows() ? query()->currentRow() : -1;
    const int horizontal = horizontalScrollBar()->value();
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
        fetchShownRows();
    }
    horizontalScrollBar()->setValue(horizontal); // moving between rows keeps the column in view as it was
    m_indicators->viewport()->update();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    m_indicators->viewport()->update();
    if (m_followingQuery || !current.isValid() || !m_model->showsRows())
        return;
    guarded([&] { query()->moveTo(current.row()); });
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    guarded([&] {
        dataset::Query* rows = m_model->showsRows() ? query() : nullptr;
        const bool control = event->modifiers() & Qt::ControlModifier;
        const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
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
                guarded([&] { query()->moveTo(row); });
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
