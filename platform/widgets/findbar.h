#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace widgets {

class Panel;

// What a find bar searches in: a page's text, a PDF's pages.
class FindTarget {
public:
    virtual ~FindTarget() = default;
    // Finds every match of `wanted`, already folded for search, and returns how many there are.
    virtual int findAll(const QString& wanted) = 0;
    // Shows match `match` (0-based, of those found last) as the selection, scrolled into view.
    virtual void select(int match) = 0;
    virtual void clearSelection() = 0;
    // Where the keyboard goes when the bar closes.
    virtual QWidget& focusTarget() = 0;
};

class TextFind;

// Finds a text in a page or a PDF: a bar that stands over the page's navigation bar while it is open.
// Matches ignore case and accents ("acucar" finds "Açúcar"); Enter and F3 go to the next one,
// Shift+Enter and Shift+F3 to the previous one, both round the end; the bar says "n de m" or
// "Nenhuma ocorrência". Esc or its close button hides it and gives the navigation bar back.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // Covers `navigationBar` (same parent, same place) while open; finds in `view`.
    FindBar(QTextEdit& view, Panel& navigationBar);
    ~FindBar() override;

    // Finds in `target` from now on, or in the view again when it is null.
    void searchIn(FindTarget* target);

    void open();
    void close();
    void findNext();
    void findPrevious();

    QLineEdit* edit() const noexcept { return m_edit; }
    // "n de m", "Nenhuma ocorrência", or empty while nothing is asked.
    QString status() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search();
    void select(int match);
    void showStatus();

    std::unique_ptr<TextFind> m_text;
    FindTarget* m_target;
    Panel& m_navigationBar;
    QLineEdit* m_edit = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_close = nullptr;
    int m_matchCount = 0;
    int m_current = -1;
};

} // namespace widgets
