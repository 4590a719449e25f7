/*
 * Presents a PanelList to assistive technology as a tree of three levels: the list, one item per
 * slot and one static text per item of the row panel. Rows and texts are created when child()
 * first asks for them, and their parent keeps them in a Registered. They store only slot and item
 * numbers and read everything else from the list at each call, so a row stands for a place in
 * view, not for a record, and scrolling changes its text without replacing the object.
 */
#include "widgets/panellistaccessible.h"

#include "widgets/panellist.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace widgets {
namespace {

// Registered interfaces that go with their owner.
class Registered {
public:
    Registered() = default;
    // A copy would hold the same ids, and both destructors would delete the same interfaces.
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
    ~Registered()
    {
        // Deleting a row also destroys its own Registered, so its texts go with it.
        for (const QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    std::size_t size() const { return m_ids.size(); }
    QAccessibleInterface* at(std::size_t index) const { return QAccessible::accessibleInterface(m_ids[index]); }
    // Registering hands the interface to Qt's cache, which owns it from then on; only the id is
    // kept here.
    void add(QAccessibleInterface* iface) { m_ids.push_back(QAccessible::registerAccessibleInterface(iface)); }
    // Compares by identity; -1 also covers a child that has not been created yet.
    int indexOf(const QAccessibleInterface* iface) const
    {
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            if (at(i) == iface)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<QAccessible::Id> m_ids;
};

// What a row panel or one of its texts has in common: the list it lies in and its slot there.
class RowPart : public QAccessibleInterface {
public:
    RowPart(PanelList* list, int slot) : m_list(list), m_slot(slot) {}

    // The list pointer clears itself when the widget is destroyed. With 5 slots and 3 records,
    // slots 0 to 2 are valid and 3 and 4 are not, until more records come into view.
    bool isValid() const override { return m_list && m_slot < m_list->panelCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Dereferences the list unchecked, so callers test isValid() first.
    QRect onScreen(const QRect& rect) const { return QRect(m_list->mapToGlobal(rect.topLeft()), rect.size()); }

    QPointer<PanelList> m_list;
    int m_slot = 0;
};

// One text of a row panel.
class PanelTextAccessible final : public RowPart {
public:
    PanelTextAccessible(PanelList* list, int slot, int item, QAccessibleInterface* row)
        : RowPart(list, slot), m_item(item), m_row(row)
    {
    }

    // A plain pointer is enough: the row owns this text and outlives it.
    QAccessibleInterface* parent() const override { return m_row; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return m_list->panelTexts(m_slot).value(m_item);
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect slot = m_list->slotRect(m_slot);
        // The item's rectangle is relative to its panel. In a 100x20 slot at (0, 40), an item at
        // (80, 0) sized 40x20 moves to (80, 40) and is cut to 20x20, the part inside the panel.
        const QRect item = m_list->items()[static_cast<std::size_t>(m_item)].rect.translated(slot.topLeft()) & slot;
        return onScreen(item);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        return state;
    }

private:
    int m_item = 0;
    QAccessibleInterface* m_row = nullptr;
};

// A row panel as an item of the list.
class PanelRowAccessible final : public RowPart, public QAccessibleActionInterface {
public:
    using RowPart::RowPart;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*, because the action base lies at
        // another address than the object's start.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    int childCount() const override { return isValid() ? static_cast<int>(m_list->items().size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the gaps in order, so that a text's position in m_texts equals its item number:
        // asking first for 2 creates 0, 1 and 2.
        while (static_cast<int>(m_texts.size()) <= index) {
            const int item = static_cast<int>(m_texts.size());
            m_texts.add(new PanelTextAccessible(m_list, m_slot, item, const_cast<PanelRowAccessible*>(this)));
        }
        return m_texts.at(static_cast<std::size_t>(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_texts.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Both the point and the rectangles are in screen coordinates; where items overlap, the
        // earlier one wins.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        QStringList texts = m_list->panelTexts(m_slot);
        // Without this, an empty field between two others would leave a double space in the name.
        texts.removeAll(QString());
        return texts.join(QLatin1Char(' '));
    }

    QRect rect() const override { return isValid() ? onScreen(m_list->slotRect(m_slot)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // currentSlot() is -1 when the current row is out of view, and then no row reports itself
        // selected.
        const bool current = m_list->currentSlot() == m_slot;
        state.selectable = true;
        state.focusable = true;
        state.selected = current;
        // Keyboard focus stays on the list widget, so the current row reports it on the list's
        // behalf.
        state.focused = current && m_list->hasFocus();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Other action names are ignored, as is a press on a slot that no longer holds a panel.
        if (name == pressAction() && isValid())
            m_list->pressRow(m_slot);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    mutable Registered m_texts; // one per text asked for, kept for the row's life
};

// The list, whose items are its row panels in view.
class PanelListAccessible final : public QAccessibleWidget {
public:
    explicit PanelListAccessible(PanelList* list) : QAccessibleWidget(list, QAccessible::List) {}

    int childCount() const override { return list()->panelCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // Bounded by the slots, not by childCount(): a slot without a panel still yields an item,
        // which reports itself invalid.
        if (index < 0 || index >= list()->rowCount())
            return nullptr;
        while (static_cast<int>(m_rows.size()) <= index)
            m_rows.add(new PanelRowAccessible(list(), static_cast<int>(m_rows.size())));
        return m_rows.at(static_cast<std::size_t>(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_rows.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Converted once to the list's coordinates, in which slotRect() is expressed.
        const QPoint position = list()->mapFromGlobal(QPoint(x, y));
        for (int slot = 0; slot < childCount(); ++slot)
            if (list()->slotRect(slot).contains(position))
                return child(slot);
        return nullptr;
    }

private:
    PanelList* list() const { return static_cast<PanelList*>(widget()); }

    mutable Registered m_rows; // one per slot asked for, kept for the list's life
};

} // namespace

QAccessibleInterface* panelListAccessible(const QString& className, QObject* object)
{
    // The meta-object supplies the name with its namespace, as Qt passes it. A null result leaves
    // the object to other factories.
    if (className == QLatin1String(PanelList::staticMetaObject.className()) && object->isWidgetType())
        return new PanelListAccessible(static_cast<PanelList*>(object));
    return nullptr;
}

QAccessibleInterface* panelRowAccessible(PanelList& list, int slot)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    // Null for a slot outside 0 to rowCount() - 1 too, so callers must check the result.
    return iface ? iface->child(slot) : nullptr;
}

} // namespace widgets
