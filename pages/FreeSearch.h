#pragma once

#include "text/fold.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;

namespace widgets {
class Label;
class PageControl;
class Panel;
} // namespace widgets

namespace pages {

class PaperList;

// The free search: a one-line bar laid over the bottom of whatever page is showing, searching
// every word of the papers' titles, authors, categories, abstracts and full papers through the
// database's word index, without minding accents or case. It says how many papers match as the
// visitor types; Enter shows them in the paper list, best first (a paper found only through its
// full paper opens there); Esc gives the page back.
class FreeSearch {
public:
    FreeSearch(widgets::PageControl& pages, PaperList& paperList);

    widgets::Panel* pnlBuscaLivre = nullptr;
    widgets::Label* lblBuscaLivre = nullptr;
    QLineEdit* edtBuscaLivre = nullptr;
    widgets::Label* lblContagem = nullptr;

    // Ctrl+K: opens the bar with the last text selected. Does nothing on a database without
    // the word index.
    void open();
    // Esc: closes the bar; the keyboard focus goes back where it was.
    void close();

    void edtBuscaLivreChange();
    // Enter: the matching papers in the paper list; nothing when none match.
    void edtBuscaLivreReturn();

private:
    bool hasIndex();
    int countMatches(const std::vector<text::Phrase>& terms);
    // The terms that the paper holds in its full paper alone.
    std::vector<text::Phrase> onlyInFullText(const std::vector<text::Phrase>& terms, const std::string& paperId);

    PaperList& m_paperList;
    QPointer<QWidget> m_focusBefore;
    bool m_hasIndex = false; // known once the database answered
    int m_matches = 0;       // of the text as it stands: counted at its last change
};

} // namespace pages
