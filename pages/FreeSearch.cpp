#include "pages/FreeSearch.h"

#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/look.h"
#include "pages/statements.h"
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

// More words make a statement the engine refuses (each word is a table of its own).
constexpr std::size_t kMostWords = 16;

// The index's last field, the full paper's text: a match there weighs 1, one a field above twice that.
constexpr int kLowestField = 6;

constexpr int kBarHeight = 41; // covers the tallest navigation bar

std::size_t wordCount(const Terms& terms)
{
    std::size_t words = 0;
    for (const auto& phrase : terms)
        words += phrase.size();
    return words;
}

// The name of word `word` of term `term` in the statement: "w1_1" for its bound value, "D1_1"
// or "W1_1" for its index row.
std::string numbered(const std::string& prefix, std::size_t term, std::size_t word)
{
    return prefix + std::to_string(term + 1) + "_" + std::to_string(word + 1);
}

std::string parameter(std::size_t term, std::size_t word)
{
    return numbered("w", term, word);
}

// The index rows of one term for one paper: its words side by side in one field, each a prefix
// of the stored word. `prefix` names the aliases, so that a term can be looked up twice.
struct TermRows {
    std::string tables;
    std::string conditions;
};

TermRows termRows(const std::string& prefix, std::size_t term, const text::Phrase& phrase)
{
    TermRows rows;
    const auto alias = [&](std::size_t word) { return numbered(prefix, term, word); };
    for (std::size_t word = 0; word < phrase.size(); ++word) {
        const auto here = alias(word);
        rows.tables += (word ? ", " : "") + std::string("PALAVRAS_TRABALHO ") + here;
        if (word) {
            const auto before = alias(word - 1);
            rows.conditions += " and " + here + ".ID_TRA = " + before + ".ID_TRA and " + here + ".CAMPO = " + before
                               + ".CAMPO and " + here + ".POSICAO = " + before + ".POSICAO + 1 and ";
        }
        rows.conditions += here + ".PALAVRA starting with :" + parameter(term, word);
    }
    return rows;
}

// The papers where the first term matches, once each.
std::string firstTermPapers(const Terms& terms)
{
    const auto rows = termRows("D", 0, terms[0]);
    return "(select distinct " + numbered("D", 0, 0) + ".ID_TRA from " + rows.tables + " where " + rows.conditions + ") M";
}

// Term `term` for the paper M.ID_TRA: `select` is what the look-up gives; `more` narrows it.
std::string termOfPaper(const std::string& select, std::size_t term, const text::Phrase& phrase,
                        const std::string& more = {})
{
    const auto rows = termRows("W", term, phrase);
    return "(select " + select + " from " + rows.tables + " where " + rows.conditions + " and "
           + numbered("W", term, 0) + ".ID_TRA = M.ID_TRA" + more + ")";
}

std::vector<std::string> countStatement(const Terms& terms)
{
    std::vector<std::string> lines = {"select cast(count(*) as integer) as TOTAL", "from " + firstTermPapers(terms)};
    for (std::size_t term = 1; term < terms.size(); ++term)
        lines.push_back((term == 1 ? "where exists " : "  and exists ") + termOfPaper("1", term, terms[term]));
    return lines;
}

// Best first: each term weighs by the best field it matches in (fields are numbered from the
// title, 1, to the full paper, 6), so one match in a title outweighs any number of matches
// further down; then by title.
std::vector<std::string> listStatement(const Terms& terms)
{
    std::string weight;
    for (std::size_t term = 0; term < terms.size(); ++term) {
        const auto field = numbered("W", term, 0) + ".CAMPO";
        const auto termWeight = "bin_shl(1, " + std::to_string(kLowestField) + " - min(" + field + "))";
        weight += (term ? " + " : "") + termOfPaper(termWeight, term, terms[term]);
    }
    return {"select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME",
            "from (select M.ID_TRA, " + weight + " as PESO",
            "      from " + firstTermPapers(terms) + ") R,",
            "     PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
            "where R.PESO is not null", // every term matched
            "  and P.ID_TRA = R.ID_TRA and P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT",
            "  and P.STATUS = 'S'",
            "order by R.PESO desc, P.TITULO"};
}

// One bit for each term, from the first, that the paper :paper holds above its full paper.
std::vector<std::string> aboveFullTextStatement(const Terms& terms)
{
    std::string mask;
    for (std::size_t term = 0; term < terms.size(); ++term) {
        const auto above = " and " + numbered("W", term, 0) + ".CAMPO < " + std::to_string(kLowestField);
        mask += std::string(term ? " + " : "") + "(case when exists " + termOfPaper("1", term, terms[term], above)
                + " then " + std::to_string(1 << term) + " else 0 end)";
    }
    return {"select cast(" + mask + " as integer) as TOTAL",
            "from (select cast(:paper as integer) as ID_TRA from RDB$DATABASE) M"};
}

void bindTerms(dataset::Query& query, const Terms& terms)
{
    for (std::size_t term = 0; term < terms.size(); ++term)
        for (std::size_t word = 0; word < terms[term].size(); ++word)
            query.setParam(parameter(term, word), terms[term][word]);
}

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
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), pnlBuscaLivre);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, pnlBuscaLivre, [this] { widgets::guarded([this] { close(); }); });
    pnlBuscaLivre->hide();
}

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
    pnlBuscaLivre->hide();
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool FreeSearch::hasIndex()
{
    if (m_hasIndex)
        return true;
    auto& query = dtmMain->IBqryBuscaLivre;
    replaceSql(query, {"select cast(count(*) as integer) as TOTAL from RDB$RELATIONS",
                       "where RDB$RELATION_NAME = 'PALAVRAS_TRABALHO'"});
    query.open();
    m_hasIndex = query.fieldText("TOTAL") != "0";
    query.close();
    return m_hasIndex;
}

void FreeSearch::edtBuscaLivreChange()
{
    m_matches = 0; // until counted: a failed count lists nothing
    const auto terms = typedTerms(*edtBuscaLivre);
    if (terms.empty())
        lblContagem->setText(QString());
    else if (wordCount(terms) > kMostWords)
        lblContagem->setText(QStringLiteral("Use até %1 palavras").arg(kMostWords));
    else
        lblContagem->setText(countText(m_matches = countMatches(terms)));
}

void FreeSearch::edtBuscaLivreReturn()
{
    // The paper list keeps what it shows unless there is something to show instead.
    if (m_matches == 0)
        return;
    const auto terms = typedTerms(*edtBuscaLivre);
    auto& query = dtmMain->IBqryPesquisa;
    replaceSql(query, listStatement(terms));
    bindTerms(query, terms);
    openAllRows(query);
    close();
    m_paperList.showFreeSearchResult([this, terms](const std::string& paperId) { return onlyInFullText(terms, paperId); });
}

std::vector<text::Phrase> FreeSearch::onlyInFullText(const std::vector<text::Phrase>& terms, const std::string& paperId)
{
    auto& query = dtmMain->IBqryBuscaLivre;
    replaceSql(query, aboveFullTextStatement(terms));
    bindTerms(query, terms);
    query.setParam("paper", paperId);
    query.open();
    const int above = std::stoi(query.fieldText("TOTAL"));
    query.close();
    std::vector<text::Phrase> only;
    for (std::size_t term = 0; term < terms.size(); ++term)
        if (!(above & (1 << term)))
            only.push_back(terms[term]);
    return only;
}

int FreeSearch::countMatches(const std::vector<text::Phrase>& terms)
{
    auto& query = dtmMain->IBqryBuscaLivre;
    replaceSql(query, countStatement(terms));
    bindTerms(query, terms);
    query.open();
    const int papers = std::stoi(query.fieldText("TOTAL"));
    query.close();
    return papers;
}

} // namespace pages
