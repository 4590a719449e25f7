/*
 * Puts a paper's reference on the clipboard in one of three citation formats. Callers hand over a
 * function that gives the paper rather than the paper itself; it is called when a menu opens and
 * again when an entry or Ctrl+C is used, so the row current at that moment is the one cited.
 * Copying then looks up the written title, adds it to the paper and passes paper and event to the
 * chosen formatter.
 */
#include "pages/references.h"

#include "data/UdtmMain.h"
#include "pages/statements.h"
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

// The title as the organiser wrote it, where the database keeps one (the builder's do); empty
// in a database without it.
QString writtenTitle(const QString& paperId)
{
    // The catalogue is asked first because a select from a table the database lacks would fail.
    // One query object serves both statements, so the answer is kept in a bool before it is
    // closed.
    auto& query = dtmMain->IBqryTituloEscrito;
    replaceSql(query, {"select RDB$RELATION_NAME as TITULO from RDB$RELATIONS",
                       "where RDB$RELATION_NAME = 'TITULOS_ESCRITOS'"});
    query.open();
    const bool kept = !query.isEmpty();
    query.close();
    if (!kept)
        return {};
    replaceSql(query, {"select TITULO from TITULOS_ESCRITOS where ID_TRA = :paper"});
    query.setParam("paper", widgets::toDatabase(paperId));
    query.open();
    const QString title = widgets::fromDatabase(query.fieldText("TITULO"));
    query.close();
    return title;
}

void copyReference(const std::optional<CitedEvent>& event, const PaperReferences::Paper& paper, Format format)
{
    widgets::guarded([&] {
        auto cited = paper();
        if (!cited || !event)
            return;
        cited->writtenTitle = writtenTitle(cited->id);
        QGuiApplication::clipboard()->setText(format(*cited, *event));
    });
}

} // namespace

std::optional<CitedPaper> currentPaper(const dataset::Query& query)
{
    if (!query.active() || query.isEmpty())
        return std::nullopt;
    const auto field = [&query](const char* name) { return widgets::fromDatabase(query.fieldText(name)); };
    return CitedPaper{field("ID_TRA"), field("TITULO"), field("AUTORES"), {}}; // the written title is looked up apart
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
        // The menu is the parent because insertActions takes no ownership; the entries are deleted
        // with it.
        auto* action = new QAction(QString::fromUtf8(entry.caption), &menu);
        // Event and paper function are captured by value, so an entry still works once this
        // PaperReferences is gone.
        QObject::connect(action, &QAction::triggered, &menu, [event = m_event, paper, format = entry.format] {
            copyReference(event, paper, format);
        });
        actions << action;
    }
    menu.insertActions(before, actions);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [event = m_event, paper, actions] {
        // Stays false unless the paper function returns normally with a paper.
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
    // Other widgets of the window keep their own Ctrl+C.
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
    // The last use of the function, so it can be moved; addEntries above needed its own copy.
    copyOnCtrlC(list, std::move(paper));
    // The list is the menu's parent, so the captured pointer lasts as long as the list.
    list.onContextMenu = [menu](QPoint position) { menu->popup(position); };
}

} // namespace pages
