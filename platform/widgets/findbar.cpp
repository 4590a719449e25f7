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

namespace widgets {
namespace {

QToolButton* barButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

FindBar::FindBar(QTextEdit& view, Panel& navigationBar)
    : QWidget(navigationBar.parentWidget()), m_view(view), m_navigationBar(navigationBar)
{
    setAccessibleName(QStringLiteral("Localizar na página"));
    setGeometry(navigationBar.geometry());
    // In the bar's colours.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, navigationBar.color());
    colours.setColor(QPalette::WindowText, navigationBar.fontColor());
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
    connect(&m_view, &QTextEdit::textChanged, this, [this] {
        if (isVisible())
            guarded([this] { search(); });
    });

    QWidget* page = parentWidget();
    const auto onPage = [this, page](const QKeySequence& keys, void (FindBar::*action)()) {
        auto* shortcut = new QShortcut(keys, page);
        shortcut->setContext(Qt::WindowShortcut); // while the page is shown
        connect(shortcut, &QShortcut::activated, this, [this, action] { guarded([this, action] { (this->*action)(); }); });
    };
    onPage(QKeySequence(Qt::Key_F3), &FindBar::findNext);
    onPage(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::findPrevious);
    hide();
}

void FindBar::open()
{
    setGeometry(m_navigationBar.geometry());
    show();
    raise();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    search();
}

void FindBar::close()
{
    hide();
    m_view.setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    if (!isVisible()) {
        open();
        return;
    }
    if (!m_matches.empty())
        select((m_current + 1) % static_cast<int>(m_matches.size()));
}

void FindBar::findPrevious()
{
    if (!isVisible()) {
        open();
        return;
    }
    const int count = static_cast<int>(m_matches.size());
    if (count > 0)
        select((m_current - 1 + count) % count);
}

QString FindBar::status() const
{
    return m_status->text();
}

// Every match in the page, the first of them selected.
void FindBar::search()
{
    m_matches.clear();
    m_current = -1;
    const QString wanted = foldedForSearch(m_edit->text());
    if (!wanted.isEmpty()) {
        // The raw text keeps one character per position of the document, paragraph ends included.
        const QString page = foldedForSearch(m_view.document()->toRawText());
        for (qsizetype at = page.indexOf(wanted); at >= 0; at = page.indexOf(wanted, at + wanted.size()))
            m_matches.push_back(static_cast<int>(at));
    }
    if (m_matches.empty()) {
        QTextCursor cursor = m_view.textCursor();
        cursor.clearSelection();
        m_view.setTextCursor(cursor);
        showStatus();
        return;
    }
    select(0);
}

void FindBar::select(int match)
{
    m_current = match;
    QTextCursor cursor(m_view.document());
    cursor.setPosition(m_matches[static_cast<std::size_t>(match)]);
    cursor.setPosition(cursor.position() + static_cast<int>(m_edit->text().size()), QTextCursor::KeepAnchor);
    m_view.setTextCursor(cursor);
    m_view.ensureCursorVisible();
    showStatus();
}

void FindBar::showStatus()
{
    if (m_edit->text().isEmpty())
        m_status->clear();
    else if (m_matches.empty())
        m_status->setText(QStringLiteral("Nenhuma ocorrência"));
    else
        m_status->setText(QStringLiteral("%1 de %2").arg(m_current + 1).arg(m_matches.size()));
    m_status->setAccessibleName(m_status->text());
    m_previous->setEnabled(m_matches.size() > 1);
    m_next->setEnabled(m_matches.size() > 1);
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
