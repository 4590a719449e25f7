#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace widgets {

class Panel;

// Finds a text in a page: a bar that stands over the page's navigation bar while it is open.
// Matches ignore case and accents ("acucar" finds "Açúcar"); Enter and F3 go to the next one,
// Shift+Enter and Shift+F3 to the previous one, both round the end; the bar says "n de m" or
// "Nenhuma ocorrência". Esc or its close button hides it and gives the navigation bar back.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // Covers `navigationBar` (same parent, same place) while open; finds in `view`.
    FindBar(QTextEdit& view, Panel& navigationBar);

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

    QTextEdit& m_view;
    Panel& m_navigationBar;
    QLineEdit* m_edit = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_close = nullptr;
    std::vector<int> m_matches; // where each match starts in the page
    int m_current = -1;
};

} // namespace widgets
