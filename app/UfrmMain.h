#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace widgets {
class Bevel;
class PageControl;
class PageTools;
class Panel;
class Picture;
class SpeedButton;
class WebBrowser;
} // namespace widgets

namespace pages {
class Authors;
class FreeSearch;
class PaperList;
class Programme;
class Search;
} // namespace pages

// The main window: a banner over a tab-less page container holding every browsing page.
// Closing it only hides it; it keeps its state for the next showing.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    // Page indexes of pgcMain; pages are selected only by index.
    enum Page { tbGrid = 0, tbPdf, tbPesquisar, tbsPrincipal, tgweb, tbAgenda, tbAutores, tbSessao, tgsessaodia };

    TfrmMain();
    ~TfrmMain() override;

    // Banner.
    widgets::Panel* pnlDestaque = nullptr;
    widgets::Picture* Image2 = nullptr;
    widgets::SpeedButton* SpeedButton20 = nullptr;
    // Page container.
    widgets::Panel* pnlMain = nullptr;
    widgets::PageControl* pgcMain = nullptr;
    // Page 3: the papers menu.
    widgets::Panel* Panel1 = nullptr;
    widgets::Bevel* Bevel1 = nullptr;
    widgets::SpeedButton* SpeedButton3 = nullptr; // search
    widgets::SpeedButton* SpeedButton2 = nullptr; // all papers by title
    widgets::SpeedButton* SpeedButton1 = nullptr; // authors
    widgets::SpeedButton* SpeedButton4 = nullptr; // session days
    widgets::SpeedButton* SpeedButton8 = nullptr; // back to the start window
    // Page 4: the site pages.
    widgets::WebBrowser* wbNavegador = nullptr;
    widgets::Panel* Panel2 = nullptr;
    widgets::SpeedButton* SpeedButton11 = nullptr;
    // Find, text size, print and save as PDF on the site pages.
    widgets::PageTools* siteTools = nullptr;

    // The browsing pages.
    std::unique_ptr<pages::PaperList> paperList; // pages 0 and 1
    std::unique_ptr<pages::Search> search;       // page 2
    std::unique_ptr<pages::Programme> programme; // pages 7, 8 and 5
    std::unique_ptr<pages::Authors> authors;     // page 6
    std::unique_ptr<pages::FreeSearch> freeSearch; // over every page, Ctrl+K

    // Builds the banner and every page's controls. The first showing does it, so that start-up
    // builds only what the start window needs; calling it again changes nothing.
    void buildPages();

    // Shows the window (its show handler runs when it was hidden), then selects the papers menu.
    void showPapersMenu();
    // Shows the window, selects the web page and opens the site page at `relativePath`.
    void openSitePage(const QString& relativePath);

    void FormCreate();
    void FormShow();
    void SpeedButton20Click();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton8Click();
    void SpeedButton11Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBanner();
    void buildPapersMenu(QWidget* page);
    void buildWebPage(QWidget* page);
};

extern TfrmMain* frmMain;
