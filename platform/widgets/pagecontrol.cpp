/*
 * Holds pages stacked in one rectangle, at most one of them shown, and switches between them in
 * selectPage. m_active is the index of the shown page, or -1 for none; page() returns null for -1,
 * so one bounds check serves both lookups and selection.
 */
#include "widgets/pagecontrol.h"

#include <QPainter>
#include <qdrawutil.h>

namespace widgets {
namespace {

// The frame and padding around the pages; the top keeps the strip where tabs would start.
constexpr QMargins kPageMargins(4, 6, 4, 4);

} // namespace

// The control covers its whole rectangle, so nothing beneath it is painted first.
PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget* PageControl::addPage(const QString& name, const QString& caption)
{
    // The control is the page's parent and so deletes it; m_pages only refers to it.
    auto* widget = new QWidget(this);
    widget->setObjectName(name);
    widget->setGeometry(pageRect());
    m_pages.push_back({widget, caption});
    if (m_pages.size() == 1) {
        // pageChanged is not emitted for this first activation.
        m_active = 0;
        widget->show();
    } else {
        widget->hide();
    }
    return widget;
}

QWidget* PageControl::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[static_cast<std::size_t>(index)].widget : nullptr;
}

QString PageControl::pageName(int index) const
{
    const QWidget* widget = page(index);
    return widget ? widget->objectName() : QString();
}

QString PageControl::pageCaption(int index) const
{
    return page(index) ? m_pages[static_cast<std::size_t>(index)].caption : QString();
}

void PageControl::selectPage(int index)
{
    const int target = page(index) ? index : -1;
    if (target == m_active)
        return;
    QWidget* previous = page(m_active);
    m_active = target;
    // The next page is shown before the previous one is hidden, so the control is not left bare
    // between the two.
    if (QWidget* next = page(target))
        next->show();
    if (previous)
        previous->hide();
    // m_active is already set, so a slot that reads activePageIndex gets the new index.
    emit pageChanged(target);
}

QRect PageControl::pageRect() const
{
    return rect().marginsRemoved(kPageMargins);
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Button));
    qDrawWinPanel(&painter, rect().adjusted(0, kPageMargins.top() - 4, 0, 0), palette(), false);
}

void PageControl::resizeEvent(QResizeEvent*)
{
    // Hidden pages are resized too, so selectPage need not set a geometry.
    for (const Page& each : m_pages)
        each.widget->setGeometry(pageRect());
}

} // namespace widgets
