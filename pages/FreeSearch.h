#pragma once

#include "text/fold.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;

namespace widgets {
class Label;
class PageControl;
class Panel;
} // namespace widgets

namespace pages {

class PaperList;
class WordLookup;

// The free search: a one-line bar laid over the bottom of whatever page is showing, searching
// every word of the papers' titles, authors, categories, abstracts and full papers through the
// database's word index, without minding accents or case. It says how many papers match once
// the visitor pauses in typing, so that the window never waits on a count that a newer keystroke
// makes useless; Enter shows them in the paper list, best first (a paper that a term finds in
// its full paper alone opens there); Esc gives the page back.
class FreeSearch {
public:
    FreeSearch(widgets::PageControl& pages, PaperList& paperList);
    ~FreeSearch();

    widgets::Panel* pnlBuscaLivre = nullptr;
    widgets::Label* lblBuscaLivre = nullptr;
    QLineEdit* edtBuscaLivre = nullptr;
    widgets::Label* lblContagem = nullptr;

    // Ctrl+K: opens the bar with the last text selected. Does nothing on a database without
    // the word index.
    void open();
    // Esc: closes the bar, dropping a count not yet made; the keyboard focus goes back where it was.
    void close();

    // A change waits for a pause in typing; a newer change starts the wait anew.
    void edtBuscaLivreChange();
    // The pause is over: counts the text as it stands.
    void tmrContagemTimer();
    // Enter: the matching papers in the paper list; nothing when none match.
    void edtBuscaLivreReturn();

    // Runs the count a pause would have run, if one waits.
    void countNow();
    QTimer tmrContagem;

private:
    bool hasIndex();

    PaperList& m_paperList;
    QPointer<QWidget> m_focusBefore;
    std::unique_ptr<WordLookup> m_lookup; // once the database showed its index
    int m_matches = 0;                    // of the text as it stands, once counted
};

} // namespace pages
