#pragma once

#include "widgets/dbtext.h"
#include "widgets/typetofind.h"

#include "dataset/query.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QScrollBar;

namespace widgets {

class DbMemo;

// One text of a row panel: a field of the row at `rect` inside the panel.
struct RowItem {
    std::string field;
    QRect rect;
    TextLook look;
    // A read-only multi-line text box that is a window of its own: a live box stands over the
    // current row (a press on it gives it the focus, and the list's click runs when the button
    // is released over it); the other rows show painted copies.
    bool textBox = false;
};

// A data-bound list that repeats one row panel per record, a fixed number of them visible, with a
// vertical scroll bar to their right. Only the visible rows are read, so a long result costs no
// more than a short one. Typing moves the current row to the first one whose search field starts
// with what was typed.
class PanelList : public QWidget {
    Q_OBJECT
public:
    explicit PanelList(QWidget* parent = nullptr);
    ~PanelList() override;

    void setDataSource(dataset::DataSource* source);
    dataset::DataSource* dataSource() const noexcept { return m_source; }
    void setRowCount(int rows);
    int rowCount() const noexcept { return m_rowCount; }
    void setPanelSize(QSize size);
    void setColor(const QColor& color);
    void setSelectedColor(const QColor& color);
    void setItems(std::vector<RowItem> items);
    const std::vector<RowItem>& items() const noexcept { return m_items; }
    // The field whose text typing finds a row by (type to find); none by default.
    void setSearchField(std::string field);

    // The record shown in the first slot.
    int topRow() const noexcept { return m_top; }
    QRect slotRect(int slot) const;
    // Slots holding a row panel: the visible records, or the blank row of a result without rows.
    int panelCount() const;
    // The slot of the current row (or of the blank row); -1 when it is not in view.
    int currentSlot() const;
    // The texts of the row panel in `slot`, one per item.
    QStringList panelTexts(int slot) const;
    QScrollBar* scrollBar() const noexcept { return m_scrollBar; }
    // The live text box of item `index` (nullptr for an item that is not a text box).
    DbMemo* textBox(std::size_t index) const;

    // Does what a mouse press on the background of the row panel in `slot` does: the row becomes
    // current and the click runs. Nothing happens where no row panel is.
    void pressRow(int slot);

    // Runs when a row is pressed (at once) or when a press on a text box is released over it.
    std::function<void()> onClick;
    // Runs when the visitor asks for a row's context menu (right button, Menu key, Shift+F10),
    // with the menu's place on the screen; a right press has made that row current.
    std::function<void(QPoint globalPosition)> onContextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dataset::Query* query() const;
    bool showsRows() const; // bound to an open query
    void followQuery(dataset::QueryEvent event);
    void resolveFields();
    void scrollTo(int top);
    void fetchVisible();
    void keepCurrentVisible();
    void syncScrollBar();
    void placeScrollBar();
    void placeTextBoxes();
    void refresh();
    void showRows();
    int slotAt(QPoint position) const;
    bool makeCurrent(int slot);
    void click();
    void announceRows();
    void announce(int slot, QAccessible::Event type);

    dataset::DataSource* m_source = nullptr;
    dataset::Subscription m_subscription;
    int m_rowCount = 1;
    QSize m_panelSize{100, 20};
    QColor m_color = Qt::white;
    QColor m_selectedColor = Qt::white;
    std::vector<RowItem> m_items;
    std::vector<int> m_fieldIndexes;        // per item, -1 until resolved
    std::string m_searchField;
    int m_searchFieldIndex = -1;
    TypedPrefix m_typed;
    std::vector<QPointer<DbMemo>> m_boxes; // per item, null for painted texts
    int m_top = 0;
    bool m_fetching = false; // fetching the rows in view, which refresh() then shows
    QScrollBar* m_scrollBar = nullptr;
    // A press on a row's text box area went to the box; the click waits for the release.
    QPointer<DbMemo> m_pressedBox;
    // What screen readers were last told: the first record in view, the current row's slot and
    // the number of row panels.
    struct Announced {
        int top = 0;
        int currentSlot = -1;
        int panels = 0;
    } m_announced;
};

} // namespace widgets
