#include "pages/FreeSearch.h"

#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/look.h"
#include "pages/statements.h"
#include "pages/word_lookup.h"
#include "text/fold.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/label.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include <string>
#include <vector>

namespace pages {
namespace {

using Terms = std::vector<text::Phrase>;

constexpr int kBarHeight = 41; // covers the tallest navigation bar

// Long enough to cover the gap between the keys of a word typed at once, short enough to read
// as the answer to the last key.
constexpr int kPauseMilliseconds = 150;

// One paper of the list, by its identifier: the free search knows the papers and their order.
const std::vector<std::string> kPaperStatement = {
    "select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME",
    "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
    "where P.ID_TRA = :ID_TRA",
    "  and P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT and P.STATUS = 'S'"};

Terms typedTerms(const QLineEdit& edit)
{
    return text::searchTerms(edit.text().toStdString());
}

QString countText(int papers)
{
    if (papers == 0)
        return QStringLiteral("Nenhum trabalho encontrado");
    return papers == 1 ? QStringLiteral("1 trabalho") : QString::number(papers) + QStringLiteral(" trabalhos");
}

} // namespace

FreeSearch::FreeSearch(widgets::PageControl& pages, PaperList& paperList)
    : m_paperList(paperList)
{
    const QRect page = pages.pageRect();
    pnlBuscaLivre = new widgets::Panel(&pages);
    pnlBuscaLivre->setGeometry(page.left(), page.bottom() + 1 - kBarHeight, page.width(), kBarHeight);
    pnlBuscaLivre->setColor(look::teal);
    pnlBuscaLivre->setAccessibleName(QStringLiteral("Busca livre"));

    lblBuscaLivre = look::label(pnlBuscaLivre, {8, 12, 150, 16}, QStringLiteral("Buscar em tudo:"),
                                widgets::msSansSerif(13, true), Qt::white);
    edtBuscaLivre = new QLineEdit(pnlBuscaLivre);
    edtBuscaLivre->setGeometry(130, 9, 380, 23);
    edtBuscaLivre->setAccessibleName(QStringLiteral("Buscar em títulos, autores e resumos"));
    lblContagem = look::label(pnlBuscaLivre, {522, 12, 212, 16}, QString(), widgets::msSansSerif(13, true), Qt::white);
    lblContagem->setAccessibleDescription(QStringLiteral("Trabalhos encontrados"));

    QObject::connect(edtBuscaLivre, &QLineEdit::textChanged, edtBuscaLivre,
                     [this] { widgets::guarded([this] { edtBuscaLivreChange(); }); });
    QObject::connect(edtBuscaLivre, &QLineEdit::returnPressed, edtBuscaLivre,
                     [this] { widgets::guarded([this] { edtBuscaLivreReturn(); }); });
    tmrContagem.setSingleShot(true);
    tmrContagem.setInterval(kPauseMilliseconds);
    QObject::connect(&tmrContagem, &QTimer::timeout, edtBuscaLivre,
                     [this] { widgets::guarded([this] { tmrContagemTimer(); }); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), pnlBuscaLivre);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, pnlBuscaLivre, [this] { widgets::guarded([this] { close(); }); });
    pnlBuscaLivre->hide();
}

FreeSearch::~FreeSearch() = default;

void FreeSearch::open()
{
    if (!hasIndex())
        return;
    if (!pnlBuscaLivre->isVisible()) {
        m_focusBefore = pnlBuscaLivre->window()->focusWidget();
        pnlBuscaLivre->raise();
        pnlBuscaLivre->show();
    }
    edtBuscaLivre->setFocus(Qt::ShortcutFocusReason);
    edtBuscaLivre->selectAll();
}

void FreeSearch::close()
{
    tmrContagem.stop();
    pnlBuscaLivre->hide();
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool FreeSearch::hasIndex()
{
    if (m_lookup)
        return true;
    if (!dtmMain->hasWordIndex())
        return false;
    m_lookup = std::make_unique<WordLookup>(dtmMain->IBqryBuscaLivre, dtmMain->IBqryOrdemTitulos);
    return true;
}

void FreeSearch::edtBuscaLivreChange()
{
    m_matches = 0; // until counted: a failed count lists nothing
    tmrContagem.start();
}

void FreeSearch::tmrContagemTimer()
{
    const auto terms = typedTerms(*edtBuscaLivre);
    lblContagem->setText(terms.empty() ? QString() : countText(m_matches = m_lookup->count(terms)));
}

void FreeSearch::countNow()
{
    if (!tmrContagem.isActive())
        return;
    tmrContagem.stop();
    tmrContagemTimer();
}

void FreeSearch::edtBuscaLivreReturn()
{
    countNow();
    // The paper list keeps what it shows unless there is something to show instead.
    if (m_matches == 0)
        return;
    std::vector<std::string> papers;
    for (const int paper : m_lookup->rankedPapers(typedTerms(*edtBuscaLivre)))
        papers.push_back(std::to_string(paper));
    auto& query = dtmMain->IBqryPesquisa;
    replaceSql(query, kPaperStatement);
    query.setKeys("ID_TRA", std::move(papers));
    // The list fetches the rows it shows; the papers it will have are known already.
    query.open();
    close();
    // A paper that a term finds in its full paper alone opens there.
    m_paperList.showFreeSearchResult([this, terms = typedTerms(*edtBuscaLivre)](const std::string& paperId) {
        return m_lookup->termsBestIn(text::WordField::FullText, terms, std::stoi(paperId));
    });
}

} // namespace pages
