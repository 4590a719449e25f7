/*
 * Shows a list of papers and, for a clicked row, the paper's abstract or its PDF. The list reads
 * dtmMain's IBqryPesquisa: listAllByTitle fills that query itself, while a search fills it before
 * calling showSearchResult or showFreeSearchResult. A click runs from DBCtrlGrid2Click through
 * openAbstract and, if a free search names terms for the paper, on to openFullPaper. Browser and
 * PDF viewer share one place on the abstract page, and the pdfShown state of abstractTools tells
 * the way-back buttons which of them to leave. m_fullTextTerms must belong to the result in the
 * list, so listAllByTitle and showSearchResult drop it.
 */
#include "pages/PaperList.h"

#include "data/UdtmMain.h"
#include "data/program_folder.h"
#include "pages/look.h"
#include "pages/statements.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/navigator.h"
#include "widgets/pagecontrol.h"
#include "widgets/pagetools.h"
#include "widgets/panel.h"
#include "widgets/panellist.h"
#include "widgets/pdfviewer.h"
#include "widgets/speedbutton.h"
#include "widgets/webbrowser.h"

#include <QMenu>
#include <QTextBrowser>

namespace pages {
namespace {

constexpr int kGridPage = 0;
constexpr int kAbstractPage = 1;
constexpr int kSearchPage = 2;
// Programme builds this page and keeps the number in a constant of its own; the two must agree, or
// btsessionaClick leads to another page.
constexpr int kAgendaPage = 5;

widgets::TextLook text(int pixelHeight, bool bold = false, QColor colour = Qt::black, bool wrap = false)
{
    return {widgets::msSansSerif(pixelHeight, bold), colour, Qt::AlignLeft, wrap, true};
}

} // namespace

// Paper "12" gives conteudo/res/trab_12.htm under the program folder. No separator is added, so
// programFolder() has to end in one.
std::string abstractLocation(const std::string& paperId)
{
    return programFolder() + "conteudo/res/trab_" + paperId + ".htm";
}

std::string fullPaperLocation(const std::string& paperId)
{
    return programFolder() + "conteudo/pdf/" + paperId + ".pdf";
}

// dtmMain must exist before this runs, since the data source takes the address of one of its
// queries.
PaperList::PaperList(widgets::PageControl& pages, std::optional<CitedEvent> event)
    : dtsMain(&dtmMain->IBqryPesquisa), references(std::move(event)), m_pages(pages)
{
    QWidget* grid = pages.page(kGridPage);
    DBCtrlGrid2 = new widgets::PanelList(grid);
    // The 41 pixels left free at the bottom are the height of the navigation bar, Panel4.
    DBCtrlGrid2->setGeometry(0, 0, grid->width(), grid->height() - 41);
    DBCtrlGrid2->setRowCount(5);
    DBCtrlGrid2->setPanelSize({725, 80});
    DBCtrlGrid2->setColor(Qt::white);
    DBCtrlGrid2->setSelectedColor(look::lightGrey);
    DBCtrlGrid2->setItems({
        {"ID_TRA", {7, 2, 24, 17}, look::paperNumber(text(11))},             // DBText4
        {"TITULO", {35, 2, 681, 27}, text(11, true, Qt::black, true)},       // DBText3
        {"AUTORES", {35, 30, 681, 30}, text(11, false, Qt::black, true), true}, // dbAutores
        {"NOME", {35, 59, 305, 14}, text(11, true, look::formatGreen)},      // DBText7
        {"NOME_CAT", {348, 59, 368, 14}, text(11, false, look::categoryNavy)}, // DBText8
    });
    DBCtrlGrid2->setDataSource(&dtsMain);
    DBCtrlGrid2->setAccessibleName(QStringLiteral("Trabalhos"));
    DBCtrlGrid2->setSearchField("TITULO");
    DBCtrlGrid2->onClick = [this] { DBCtrlGrid2Click(); };
    // The function reads the query's row when it is called, so the references follow the selection
    // and not the row that is current now.
    references.attach(*DBCtrlGrid2, [] { return currentPaper(dtmMain->IBqryPesquisa); });

    // The caption's leading spaces put it to the right of the buttons.
    Panel4 = look::navigationBar(grid, 41);
    Panel4->setCaption(QStringLiteral("                                                 Barra de navegação >>"));
    SpeedButton10 = look::papersMenuButton(Panel4, {1, 2, 160, 36}, QStringLiteral("Menu de trabalhos"), pages);
    botVoltarPesq = look::navigationButton(Panel4, {164, 2, 166, 36}, QStringLiteral("Voltar para pesquisa"),
                                           look::Icon::WindowMagnifier);
    botVoltarPesq->setTextColor(look::orange);
    botVoltarPesq->onClick = [this] { botVoltarPesqClick(); };
    showWayBackToSearch(false);
    DBNavigator1 = new widgets::RecordNavigator(Panel4);
    DBNavigator1->setGeometry(511, 4, 224, 34);
    DBNavigator1->setDataSource(&dtsMain);

    QWidget* abstract = pages.page(kAbstractPage);
    wbResumo = new widgets::WebBrowser(abstract);
    wbResumo->setGeometry(0, 0, 741, 401);
    pdfTrabalho = new widgets::PdfViewer(abstract);
    // The same rectangle as the browser's: openFullPaper and closeFullPaper swap the two by hiding
    // one and showing the other.
    pdfTrabalho->setGeometry(wbResumo->geometry());
    pdfTrabalho->hide();
    // A followed link brings no search terms, so the PDF opens at its first page. With the viewer
    // as context object, Qt drops the connection once the viewer is destroyed.
    QObject::connect(wbResumo, &widgets::WebBrowser::pdfLinkClicked, pdfTrabalho,
                     [this](const QString& location) { widgets::guarded([&] { openFullPaper(location); }); });
    Panel3 = look::navigationBar(abstract);
    SpeedButton19 = look::papersMenuButton(Panel3, {2, 3, 158, 36}, QStringLiteral("Menu de trabalhos"), pages);
    btsessiona = look::navigationButton(Panel3, {162, 3, 158, 36}, QStringLiteral("Voltar para sessões"),
                                        look::Icon::Schedule);
    btsessiona->onClick = [this] { btsessionaClick(); };
    bttitle = look::navigationButton(Panel3, {162, 2, 158, 36}, QStringLiteral("Voltar para títulos"),
                                     look::Icon::WindowMagnifier);
    bttitle->onClick = [this] { bttitleClick(); };
    btsessiona->hide(); // whoever opens an abstract shows one of the two
    abstractTools = new widgets::PageTools(*wbResumo, *Panel3);
    abstractTools->attachPdf(*pdfTrabalho);
    QMenu& menu = abstractTools->menu();
    // m_shownPaper is read when the function is called, so entries added once serve each abstract
    // opened later.
    references.addEntries(menu, [this] { return m_shownPaper; }, menu.insertSeparator(abstractTools->printAction()));
}

// Takes over the query that the searches fill too, so an earlier search result is gone afterwards.
void PaperList::listAllByTitle()
{
    auto& query = dtmMain->IBqryPesquisa;
    const std::vector<std::string> papers = {"select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME",
                                             "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
                                             "where P.ID_CTT = C.ID_CTT",
                                             "  and C.LNG = 'P'",
                                             "  and FT.ID_FMT = P.ID_FMT",
                                             "  and P.STATUS = 'S'"};
    // Puts the plan, if there is one, between the conditions and the order. With an index name the
    // statement has eight lines, the six shared ones, plan and order; with an empty plan it has
    // seven.
    const auto statement = [&papers](std::string plan, std::string order) {
        auto lines = papers;
        if (!plan.empty())
            lines.push_back("plan join (P order " + plan + ", C index (PK_CAT_TRABALHOS), FT index (PK_FORMA_TRABALHOS))");
        lines.push_back(std::move(order));
        return lines;
    };
    // The papers in the title index's order: the engine then holds no sort of every row. Where
    // the titles have their descending index too, the list's end is read through it, and the
    // paper's id orders equal titles alike both ways.
    const bool fromTheEnd = dtmMain->titleListFromTheEnd();
    replaceSql(query,
               statement("IX_PROC_TRAB_AUTORES_TITULO", fromTheEnd ? "order by P.TITULO, P.ID_TRA" : "order by P.TITULO"),
               statement({}, "order by P.TITULO"));
    // Counted when the database was built, the rows need not all be fetched before the first
    // screen: the list fetches what it shows, its scroll bar spans them all, End fetches the rest
    // (or reads the last screen from the end).
    if (const auto rows = dtmMain->titleListRows()) {
        // Both keys descend, which makes this the exact mirror of the forward order: titles and
        // ids A 1, A 2, B 3 come back as B 3, A 2, A 1. A change to one order needs the same
        // change to the other.
        if (fromTheEnd)
            query.setReverseSql(statement("IX_PROC_TRAB_AUTORES_TIT_DESC", "order by P.TITULO desc, P.ID_TRA desc"),
                                *rows);
        query.expectRows(*rows);
        query.open();
    } else {
        openAllRows(query);
    }
    // Otherwise a click would ask the last free search about a paper of this list and could go on
    // to its PDF.
    m_fullTextTerms = nullptr;
    showList(); // this list does not come from the search form
}

// Runs no statement: the caller has the query open already, as Search::SpeedButton5Click sees to.
void PaperList::showSearchResult()
{
    m_fullTextTerms = nullptr;
    m_pages.selectPage(kGridPage);
    showWayBackToSearch(true);
}

// The function is kept and called later, at each click on a row with a paper, so whatever it
// refers to must live until another list replaces it.
void PaperList::showFreeSearchResult(FullTextTerms fullTextTerms)
{
    showList();
    m_fullTextTerms = std::move(fullTextTerms);
}

// The paper to cite comes from the current row of the origin's query, not from `paperId`, so that
// query must stand on the same paper when this is called.
void PaperList::openAbstract(const std::string& paperId, Origin origin)
{
    m_shownPaper = currentPaper(origin == Origin::PaperList ? dtmMain->IBqryPesquisa : dtmMain->IBqryAgenda);
    // A PDF left open from an earlier paper would keep the browser hidden, and the new abstract
    // with it.
    closeFullPaper();
    m_pages.selectPage(kAbstractPage);
    wbResumo->navigate(QString::fromStdString(abstractLocation(paperId)));
    btsessiona->setVisible(origin == Origin::Agenda);
    bttitle->setVisible(origin == Origin::PaperList);
}

void PaperList::openFullPaper(const QString& location, const std::vector<text::Phrase>& terms)
{
    // Nothing has been hidden or marked as shown so far, so there is nothing to undo when the
    // system's reader takes the file.
    if (pdfTrabalho->open(location) == widgets::PdfViewer::Opened::SystemReader)
        return; // the abstract stays
    wbResumo->hide();
    pdfTrabalho->show();
    // Only the first term chooses the page. Pages count from 0: a term found at index 6 opens the
    // seventh page, and one that is not found falls back to 0.
    pdfTrabalho->raise();
    // Shown and laid out first, so that the pages in view are asked for at their size.
    pdfTrabalho->goToPage(terms.empty() ? 0 : pdfTrabalho->pageOf(terms.front()).value_or(0));
    abstractTools->setPdfShown(true);
    pdfTrabalho->focusTarget().setFocus(Qt::OtherFocusReason);
}

void PaperList::closeFullPaper()
{
    // openAbstract calls this whether or not a PDF is shown; without the check, the keyboard focus
    // would move to the browser each time.
    if (!abstractTools->pdfShown())
        return;
    abstractTools->setPdfShown(false);
    pdfTrabalho->hide();
    pdfTrabalho->close();
    wbResumo->show();
    wbResumo->view()->setFocus(Qt::OtherFocusReason);
}

// The abstract is opened even when the PDF follows: that sets the paper to cite and gives
// closeFullPaper the right page to return to.
void PaperList::DBCtrlGrid2Click()
{
    const std::string paperId = dtmMain->IBqryPesquisa.fieldText("ID_TRA");
    openAbstract(paperId, Origin::PaperList);
    if (!m_fullTextTerms || paperId.empty())
        return;
    const auto terms = m_fullTextTerms(paperId);
    // No term depends on the full paper, so the abstract is where the click ends.
    if (terms.empty())
        return;
    openFullPaper(QString::fromStdString(fullPaperLocation(paperId)), terms);
}

void PaperList::showList()
{
    m_pages.selectPage(kGridPage);
    showWayBackToSearch(false);
}

// The way back leads from the full paper to its abstract first.
void PaperList::bttitleClick()
{
    if (abstractTools->pdfShown())
        closeFullPaper();
    else
        showList();
}

// From a PDF the agenda is two clicks away: the first returns to the abstract, the second leaves
// it.
void PaperList::btsessionaClick()
{
    if (abstractTools->pdfShown())
        closeFullPaper();
    else
        m_pages.selectPage(kAgendaPage);
}

// Only turns the page. Search::openForm would empty the fields, whereas here the visitor finds the
// criteria as they were.
void PaperList::botVoltarPesqClick()
{
    m_pages.selectPage(kSearchPage);
}

void PaperList::showWayBackToSearch(bool shown)
{
    botVoltarPesq->setEnabled(shown);
    botVoltarPesq->setVisible(shown);
}

} // namespace pages
