/*
 * Runs an incremental search over a FindTarget and steps through its matches. Each change of the
 * edit's text goes through search(), which folds it, has the target find all matches and selects
 * the first; findNext and findPrevious then move m_current round the count. The target keeps the
 * match positions, while the bar keeps only their number and the current index, so a changed text
 * or target needs a new search before select() is used again. TextFind is the target for the
 * page's own text, and searchIn can put another in its place.
 */
#include "widgets/findbar.h"

#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/panel.h"
#include "widgets/textfold.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <vector>

namespace widgets {
namespace {

QToolButton* barButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    // Reached by Tab but not by click, so the keyboard stays in the edit while the mouse steps
    // through matches.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// Finds in a page's text.
class TextFind final : public FindTarget {
public:
    explicit TextFind(QTextEdit& view) : m_view(view) {}

    // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2. `wanted` must not be empty, or
    // the loop would never advance; search() keeps empty texts away. The offsets serve as document
    // positions, which holds only while folding keeps the text's length.
    int findAll(const QString& wanted) override
    {
        m_matches.clear();
        m_length = static_cast<int>(wanted.size());
        // The raw text keeps one character per position of the document, paragraph ends included.
        const QString page = foldedForSearch(m_view.document()->toRawText());
        for (qsizetype at = page.indexOf(wanted); at >= 0; at = page.indexOf(wanted, at + wanted.size()))
            m_matches.push_back(static_cast<int>(at));
        return static_cast<int>(m_matches.size());
    }

    // `match` must be an index from the last findAll, on a text unchanged since then. The anchor
    // stays at the match's start and the cursor moves to its end, which makes the selection.
    void select(int match) override
    {
        QTextCursor cursor(m_view.document());
        cursor.setPosition(m_matches[static_cast<std::size_t>(match)]);
        cursor.setPosition(cursor.position() + m_length, QTextCursor::KeepAnchor);
        m_view.setTextCursor(cursor);
        m_view.ensureCursorVisible();
    }

    void clearSelection() override
    {
        QTextCursor cursor = m_view.textCursor();
        cursor.clearSelection();
        m_view.setTextCursor(cursor);
    }

    QWidget& focusTarget() override { return m_view; }

private:
    QTextEdit& m_view;
    std::vector<int> m_matches; // where each match starts in the page
    int m_length = 0;
};

FindBar::FindBar(QTextEdit& view, Panel& navigationBar)
    : QWidget(navigationBar.parentWidget()),
      m_text(std::make_unique<TextFind>(view)),
      m_target(m_text.get()),
      m_navigationBar(navigationBar)
{
    setAccessibleName(QStringLiteral("Localizar na página"));
    setGeometry(navigationBar.geometry());
    // In the bar's colours.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, navigationBar.color());
    colours.setColor(QPalette::WindowText, navigationBar.fontColor());
    // Only these two groups are set, so a disabled button keeps its own text colour and can be
    // told from an enabled one.
    colours.setColor(QPalette::Active, QPalette::ButtonText, navigationBar.fontColor());
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, navigationBar.fontColor());
    setPalette(colours);
    setFont(msSansSerif(11, true));

    auto* caption = new QLabel(QStringLiteral("Localizar:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setAccessibleName(QStringLiteral("Texto a localizar"));
    m_edit->setFont(msSansSerif(11));
    m_edit->setFixedWidth(260);
    m_edit->installEventFilter(this);
    caption->setBuddy(m_edit);
    m_previous = barButton(this, QStringLiteral("Anterior"), QStringLiteral("Ocorrência anterior"));
    m_next = barButton(this, QStringLiteral("Próxima"), QStringLiteral("Próxima ocorrência"));
    m_status = new QLabel(this);
    m_status->setMinimumWidth(140);
    m_close = barButton(this, QStringLiteral("X"), QStringLiteral("Fechar a busca"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->addWidget(caption);
    layout->addWidget(m_edit);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_status, 1);
    layout->addWidget(m_close);

    connect(m_edit, &QLineEdit::textChanged, this, [this] { guarded([this] { search(); }); });
    connect(m_previous, &QToolButton::clicked, this, [this] { guarded([this] { findPrevious(); }); });
    connect(m_next, &QToolButton::clicked, this, [this] { guarded([this] { findNext(); }); });
    connect(m_close, &QToolButton::clicked, this, [this] { guarded([this] { close(); }); });
    // A new page (or new text sizes) while the bar is open: its matches.
    connect(&view, &QTextEdit::textChanged, this, [this] {
        // A hidden bar searches when it opens, and another target's matches do not depend on the
        // view's text.
        if (isVisible() && m_target == m_text.get())
            guarded([this] { search(); });
    });

    // The shortcuts belong to the parent, not to the bar, so F3 works while the bar is hidden and
    // opens it.
    QWidget* page = parentWidget();
    const auto onPage = [this, page](const QKeySequence& keys, void (FindBar::*action)()) {
        auto* shortcut = new QShortcut(keys, page);
        shortcut->setContext(Qt::WindowShortcut); // while the page is shown
        connect(shortcut, &QShortcut::activated, this, [this, action] { guarded([this, action] { (this->*action)(); }); });
    };
    onPage(QKeySequence(Qt::Key_F3), &FindBar::findNext);
    onPage(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious);
    // Hidden explicitly, so that showing the parent does not show the bar with it.
    hide();
}

// Defined here, where TextFind is complete, as the unique_ptr needs to delete it.
FindBar::~FindBar() = default;

// The target is not owned. The one being replaced is still called to clear its selection, so it
// must be alive until this returns.
void FindBar::searchIn(FindTarget* target)
{
    FindTarget* const wanted = target ? target : m_text.get();
    if (wanted == m_target)
        return;
    m_target->clearSelection();
    m_target = wanted;
    if (isVisible())
        search();
}

void FindBar::open()
{
    // Taken again at each opening, as the navigation bar may have been moved or resized since.
    setGeometry(m_navigationBar.geometry());
    show();
    raise();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    // The text left from the last time is searched again, since the target may have changed while
    // the bar was hidden.
    search();
}

void FindBar::close()
{
    hide();
    // After hide(), since hiding the widget that has the focus makes Qt pass it on to another. The
    // last match stays selected.
    m_target->focusTarget().setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    if (!isVisible()) {
        open();
        return;
    }
    if (m_matchCount > 0)
        select((m_current + 1) % m_matchCount);
}

void FindBar::findPrevious()
{
    if (!isVisible()) {
        open();
        return;
    }
    // The count is added first because the remainder of a negative number is negative: from match
    // 0 of 3, (0 - 1 + 3) % 3 gives 2, the last.
    if (m_matchCount > 0)
        select((m_current - 1 + m_matchCount) % m_matchCount);
}

QString FindBar::status() const
{
    return m_status->text();
}

// Every match in the page, the first of them selected.
void FindBar::search()
{
    m_current = -1;
    const QString wanted = foldedForSearch(m_edit->text());
    // An empty text counts as no match without asking the target.
    m_matchCount = wanted.isEmpty() ? 0 : m_target->findAll(wanted);
    if (m_matchCount == 0) {
        m_target->clearSelection();
        showStatus();
        return;
    }
    select(0);
}

void FindBar::select(int match)
{
    m_current = match;
    m_target->select(match);
    showStatus();
}

void FindBar::showStatus()
{
    // Empty and not found both have a count of 0, so the edit's text tells them apart. Otherwise
    // the 0-based index is shown from 1: index 0 of 3 reads "1 de 3".
    if (m_edit->text().isEmpty())
        m_status->clear();
    else if (m_matchCount == 0)
        m_status->setText(QStringLiteral("Nenhuma ocorrência"));
    else
        m_status->setText(QStringLiteral("%1 de %2").arg(m_current + 1).arg(m_matchCount));
    m_status->setAccessibleName(m_status->text());
    m_previous->setEnabled(m_matchCount > 1);
    m_next->setEnabled(m_matchCount > 1);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            guarded([&] { shift ? findPrevious() : findNext(); });
            // The edit never sees Enter; other keys go on to it.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Esc from the edit or a button of the bar: neither takes it.
void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        guarded([this] { close(); });
    else
        QWidget::keyPressEvent(event);
}

} // namespace widgets
