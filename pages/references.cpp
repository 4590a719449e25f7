#include "pages/references.h"

#include "widgets/guard.h"
#include "widgets/panellist.h"
#include "widgets/text.h"

#include "dataset/query.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>

namespace pages {
namespace {

using Format = QString (*)(const CitedPaper&, const CitedEvent&);

void copyReference(const std::optional<CitedEvent>& event, const PaperReferences::Paper& paper, Format format)
{
    widgets::guarded([&] {
        if (const auto cited = paper(); cited && event)
            QGuiApplication::clipboard()->setText(format(*cited, *event));
    });
}

} // namespace

std::optional<CitedPaper> currentPaper(const dataset::Query& query)
{
    if (!query.active() || query.isEmpty())
        return std::nullopt;
    const auto field = [&query](const char* name) { return widgets::fromDatabase(query.fieldText(name)); };
    return CitedPaper{field("ID_TRA"), field("TITULO"), field("AUTORES")};
}

PaperReferences::PaperReferences(std::optional<CitedEvent> event) : m_event(std::move(event)) {}

QAction* PaperReferences::addEntries(QMenu& menu, Paper paper, QAction* before) const
{
    struct Entry {
        const char* caption;
        Format format;
    };
    const Entry entries[] = {
        {"Copiar referência (ABNT)", &abntReference},
        {"Copiar BibTeX", &bibtexReference},
        {"Copiar RIS", &risReference},
    };
    QList<QAction*> actions;
    for (const Entry& entry : entries) {
        auto* action = new QAction(QString::fromUtf8(entry.caption), &menu);
        QObject::connect(action, &QAction::triggered, &menu, [event = m_event, paper, format = entry.format] {
            copyReference(event, paper, format);
        });
        actions << action;
    }
    menu.insertActions(before, actions);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [event = m_event, paper, actions] {
        bool enabled = false;
        widgets::guarded([&] { enabled = event && paper(); });
        for (QAction* action : actions)
            action->setEnabled(enabled);
    });
    return actions.front();
}

void PaperReferences::copyOnCtrlC(QWidget& list, Paper paper) const
{
    auto* shortcut = new QShortcut(QKeySequence::Copy, &list);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &list, [event = m_event, paper = std::move(paper)] {
        copyReference(event, paper, &abntReference);
    });
}

void PaperReferences::attach(widgets::PanelList& list, Paper paper) const
{
    auto* menu = new QMenu(&list);
    menu->setAccessibleName(QStringLiteral("Trabalho"));
    // Ctrl+C shown beside the entry it stands for; the list's own key copies.
    QAction* abnt = addEntries(*menu, paper);
    abnt->setShortcut(QKeySequence::Copy);
    abnt->setShortcutContext(Qt::WidgetShortcut);
    copyOnCtrlC(list, std::move(paper));
    list.onContextMenu = [menu](QPoint position) { menu->popup(position); };
}

} // namespace pages
