#pragma once

#include "widgets/typetofind.h"

#include "dataset/query.h"

#include <QTableView>

#include <functional>
#include <string>

namespace widgets {

// A read-only data grid of one column over a data source: a title row and a row indicator
// column in the fixed colour (the indicator's arrow on the current row), cells centred, column
// and row lines. Its current row follows the query and moves it; typing moves it to the first
// row that starts with what was typed. The grid spans the query's rows, as far as they are
// known: the scroll bar counts them all, but only the rows in view are rows of the view's model,
// so a list of 300 000 names costs what a screenful does. Where the query cannot tell its length
// before reading its end, more rows are fetched as the grid scrolls towards them.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(dataset::DataSource* source);
    // The one column: the field it shows, its title and its width.
    void setColumn(std::string field, const QString& title, int width);
    void setTitleFont(const QFont& font);
    void setTitleColor(const QColor& color);
    void setFixedColor(const QColor& color);
    void setCellFont(const QFont& font);

    // The rows the grid spans: those fetched so far, or all of them once the query knows its
    // length. The view's model holds only the rows in view.
    int rowCount() const;

    // Runs on a double click anywhere in the grid: on a row (whose first press made it current),
    // on the title row or the row indicators, or on the empty area below the last row.
    std::function<void()> onDoubleClick;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FieldModel;
    class FixedHeader;
    class CellDelegate;

    dataset::Query* query() const;
    void followQuery(dataset::QueryEvent event);
    void followCurrentRow();
    int rowExtent() const;
    int fullRowsInView() const;
    int topShowing(int row, ScrollHint hint) const;
    void fetchRowsInView();
    void syncScrollBar();
    void placeRows();
    void markCurrentRow();
    void moveByWheel(QWheelEvent* event);
    void doubleClick();
    void updateSizes();

    dataset::DataSource* m_source = nullptr;
    dataset::Subscription m_subscription;
    FieldModel* m_model = nullptr;
    FixedHeader* m_titleRow = nullptr;
    FixedHeader* m_indicators = nullptr;
    QFont m_titleFont;
    QColor m_titleColor = Qt::black;
    QColor m_fixedColor{192, 192, 192};
    QFont m_cellFont;
    bool m_followingQuery = false; // the view is being set from the query, not the visitor
    bool m_placing = false;        // the rows in view are being placed
    bool m_fetchMore = true;       // false after a failed fetch: the rows so far stay
    int m_markedRow = -1;          // the query row last shown as current
    int m_wheelDelta = 0;          // wheel rotation short of a whole notch
    TypedPrefix m_typed;           // typing finds the first row starting with the text
};

} // namespace widgets
