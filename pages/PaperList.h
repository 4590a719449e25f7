#pragma once

#include "pages/citation.h"
#include "pages/references.h"

#include "dataset/query.h"
#include "text/fold.h"

#include <QString>

#include <functional>
#include <vector>

#include <optional>
#include <string>

namespace widgets {
class PageControl;
class PageTools;
class Panel;
class PanelList;
class PdfViewer;
class RecordNavigator;
class SpeedButton;
class WebBrowser;
} // namespace widgets

namespace pages {

// Pages 0 and 1: the list of papers (a search result or every paper by title) and the abstract
// viewer, which the agenda opens too.
class PaperList {
public:
    // Who opened an abstract decides the way back from it.
    enum class Origin { PaperList, Agenda };

    // `event` is who the references name; without it they cannot be copied.
    PaperList(widgets::PageControl& pages, std::optional<CitedEvent> event);

    dataset::DataSource dtsMain;
    // Copies the references of the papers on the lists and of the abstract shown.
    const PaperReferences references;

    // Page 0. The row panel shows DBText4 (ID_TRA), DBText3 (TITULO), dbAutores (AUTORES, a text
    // box of its own), DBText7 (NOME, the format) and DBText8 (NOME_CAT, the category).
    widgets::PanelList* DBCtrlGrid2 = nullptr;
    widgets::Panel* Panel4 = nullptr;
    widgets::SpeedButton* SpeedButton10 = nullptr;
    widgets::SpeedButton* botVoltarPesq = nullptr;
    widgets::RecordNavigator* DBNavigator1 = nullptr;
    // Page 1.
    widgets::WebBrowser* wbResumo = nullptr;
    widgets::Panel* Panel3 = nullptr;
    widgets::SpeedButton* SpeedButton19 = nullptr;
    widgets::SpeedButton* btsessiona = nullptr;
    widgets::SpeedButton* bttitle = nullptr;
    // The paper's full paper, in the browser's place once its link is followed.
    widgets::PdfViewer* pdfTrabalho = nullptr;
    // Find, text size, print and save as PDF on the abstract, with its references in the menu.
    widgets::PageTools* abstractTools = nullptr;

    // Papers-menu entry 2: every shown paper by title.
    void listAllByTitle();
    // The search result, with the way back to the search form.
    void showSearchResult();
    // Whatever the list holds, without the way back to the search form.
    void showList();
    // Shows the abstract page of the paper `paperId` (decimal digits, or empty for a blank row).
    void openAbstract(const std::string& paperId, Origin origin);
    // The free search's result: a paper that some term found only in its full paper opens
    // there, at the first page holding that term. `fullTextTerms` tells those terms of a paper.
    using FullTextTerms = std::function<std::vector<text::Phrase>(const std::string& paperId)>;
    void showFreeSearchResult(FullTextTerms fullTextTerms);
    // The PDF at `location` in the browser's place, at the first page holding the first of
    // `terms` (a free search's), else at its first page.
    void openFullPaper(const QString& location, const std::vector<text::Phrase>& terms = {});
    // Back from the PDF to the abstract.
    void closeFullPaper();

    void DBCtrlGrid2Click();
    void bttitleClick();
    void btsessionaClick();
    void botVoltarPesqClick();

private:
    void showWayBackToSearch(bool shown);

    widgets::PageControl& m_pages;
    std::optional<CitedPaper> m_shownPaper; // the paper whose abstract page 1 shows
    FullTextTerms m_fullTextTerms;          // while the list holds a free search's result
};

// The location of a paper's abstract page inside the program folder.
std::string abstractLocation(const std::string& paperId);
// The location of a paper's full paper inside the program folder.
std::string fullPaperLocation(const std::string& paperId);

} // namespace pages
