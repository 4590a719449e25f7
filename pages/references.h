#pragma once

#include "pages/citation.h"

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace dataset {
class Query;
}

namespace widgets {
class PanelList;
}

namespace pages {

// The paper of a query's current row; none while the query is closed or without rows.
std::optional<CitedPaper> currentPaper(const dataset::Query& query);

// The entries that copy a paper's reference to the clipboard: "Copiar referência (ABNT)",
// "Copiar BibTeX" and "Copiar RIS" in a context menu, and Ctrl+C on a list of papers. Without
// the event's identity they are disabled: a reference without its event would be wrong.
class PaperReferences {
public:
    using Paper = std::function<std::optional<CitedPaper>()>;

    explicit PaperReferences(std::optional<CitedEvent> event);

    // Adds the entries to `menu` (before `before`, or at its end), citing what `paper` gives
    // when the menu opens; they are disabled when it gives no paper. Returns the ABNT entry.
    QAction* addEntries(QMenu& menu, Paper paper, QAction* before = nullptr) const;
    // Ctrl+C on `list`, while it has the focus, copies the ABNT reference of `paper`.
    void copyOnCtrlC(QWidget& list, Paper paper) const;
    // Gives a list of papers a row menu with the entries, and Ctrl+C.
    void attach(widgets::PanelList& list, Paper paper) const;

private:
    std::optional<CitedEvent> m_event;
};

} // namespace pages
