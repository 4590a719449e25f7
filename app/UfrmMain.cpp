/*
 * Sets up the browsing window in two stages and routes its buttons to the page objects. The
 * constructor makes only the frame and the empty pages, then asks the data module to attach the
 * database, so that module must exist first. The first showing fills the pages and creates the
 * objects behind them, which share the one page container and partly build on each other. After
 * that, a menu click goes through a small handler to the page object concerned, while the start
 * window enters through showPapersMenu or openSitePage.
 */
#include "app/UfrmMain.h"

#include "app/UfrmSplash.h"
#include "app/windows.h"
#include "data/UdtmMain.h"
#include "data/event_identity.h"
#include "data/program_folder.h"
#include "pages/Authors.h"
#include "pages/FreeSearch.h"
#include "pages/citation.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "pages/Search.h"
#include "pages/look.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"
#include "widgets/pagecontrol.h"
#include "widgets/pagetools.h"
#include "widgets/panel.h"
#include "widgets/picture.h"
#include "widgets/speedbutton.h"
#include "widgets/webbrowser.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QShowEvent>

// Set by the constructor and cleared by the destructor. The start window's hotspots use it
// unchecked, which holds because Program creates this window before it shows the start window.
TfrmMain* frmMain = nullptr;

namespace {

// The rows must stand in the order of TfrmMain::Page, since pages are selected by index: tgweb is
// the fifth row and has the value 4. A row moved or inserted without the same change in the enum
// would make selectPage open another page.
struct PageEntry {
    const char* name;
    const char* caption;
};

// The page captions are never displayed; they name the pages.
constexpr PageEntry kPages[] = {
    {"tbGrid", "Resultado"}, {"tbPdf", "PDF"},        {"tbPesquisar", "Pesquisar"},
    {"tbsPrincipal", "Principal"}, {"tgweb", "web"},  {"tbAgenda", "Agenda"},
    {"tbAutores", "Autores"},  {"tbSessao", "sessao"}, {"tgsessaodia", "sessaodia"},
};

} // namespace

TfrmMain::TfrmMain()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    frmMain = this;
    setWindowTitle(QStringLiteral("Verdalia"));
    setFixedSize(749, 536);
    app::setButtonFaceBackground(this);

    pnlMain = new widgets::Panel(this);
    // The 85 pixels above are left for the banner, which buildBanner adds later; 85 + 451 gives
    // the window's height of 536.
    pnlMain->setGeometry(0, 85, 749, 451);
    pnlMain->setEdge(widgets::Edge::None);
    pgcMain = new widgets::PageControl(pnlMain);
    pgcMain->setGeometry(0, 0, 749, 451);
    for (const auto& page : kPages)
        pgcMain->addPage(QString::fromLatin1(page.name), QString::fromUtf8(page.caption));

    pgcMain->selectPage(tbsPrincipal); // the page the window opens on
    app::centreOnDesktop(this);
    // The page is already selected at this point, so the window has its opening page even if
    // attaching throws and FormCreate stops early.
    widgets::guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    frmMain = nullptr;
}

// paperList doubles as the mark that the pages are built.
void TfrmMain::buildPages()
{
    if (paperList)
        return;
    widgets::installFonts();
    setFont(widgets::msSansSerif(11));
    buildBanner();
    buildPapersMenu(pgcMain->page(tbsPrincipal));
    buildWebPage(pgcMain->page(tgweb));
    const auto identity = readEventIdentity(programFolder());
    // Without an event identity the paper list gets nullopt. It comes first because the search,
    // programme and free search objects take a reference to it, and authors takes one to
    // programme. The members are declared in this same order, so destruction runs backwards and
    // each goes before what it refers to.
    paperList = std::make_unique<pages::PaperList>(*pgcMain, identity ? pages::citedEvent(*identity) : std::nullopt);
    search = std::make_unique<pages::Search>(*pgcMain, *paperList);
    programme = std::make_unique<pages::Programme>(*pgcMain, *paperList);
    authors = std::make_unique<pages::Authors>(*pgcMain, *programme);
    freeSearch = std::make_unique<pages::FreeSearch>(*pgcMain, *paperList);

    auto* freeSearchKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(freeSearchKey, &QShortcut::activated, this, [this] { widgets::guarded([this] { freeSearch->open(); }); });
}

// show() arrives here, so the pages exist before QWidget sends the show event. With the two steps
// swapped, the first showing would reach FormShow while search is still null.
void TfrmMain::setVisible(bool visible)
{
    if (visible)
        buildPages();
    QWidget::setVisible(visible);
}

void TfrmMain::buildBanner()
{
    pnlDestaque = new widgets::Panel(this);
    pnlDestaque->setGeometry(0, 0, 749, 85);
    pnlDestaque->setColor(look::green);
    pnlDestaque->setEdge(widgets::Edge::Raised);

    Image2 = new widgets::Picture(pnlDestaque);
    Image2->setGeometry(0, 4, 452, 80);
    Image2->setImage(app::eventPicture(QStringLiteral("imagens/banner.png"), QStringLiteral(":/images/banner.png"),
                                       QSize(450, 80)));

    SpeedButton20 = new widgets::SpeedButton(pnlDestaque);
    SpeedButton20->setObjectName(QStringLiteral("SpeedButton20"));
    SpeedButton20->setGeometry(714, 3, 34, 34);
    SpeedButton20->setFlat(true);
    SpeedButton20->setIcon(look::icon(look::Icon::Power));
    SpeedButton20->setAccessibleName(QStringLiteral("Fechar"));
    SpeedButton20->onClick = [this] { SpeedButton20Click(); };
}

void TfrmMain::buildPapersMenu(QWidget* page)
{
    Panel1 = look::pagePanel(page, look::teal, false, 0);
    Bevel1 = new widgets::Bevel(Panel1);
    Bevel1->setGeometry(79, 29, 577, 353);

    // One menu row. `button` is a reference to the window's own pointer field, so the loop below
    // can fill in SpeedButton1 and the others through it.
    struct Entry {
        const char* name;
        widgets::SpeedButton*& button;
        int top;
        const char* caption;
        look::Icon icon;
        void (TfrmMain::*action)();
    };
    // The captions are drawn exactly as written: their trailing spaces widen the centred block.
    const Entry entries[] = {
        {"SpeedButton3", SpeedButton3, 51, "<-- Clique aqui para pesquisar um trabalho científico           ",
         look::Icon::Magnifier, &TfrmMain::SpeedButton3Click},
        {"SpeedButton2", SpeedButton2, 116, "<-- Clique aqui para visualizar todos os trabalhos por título ",
         look::Icon::WindowMagnifier, &TfrmMain::SpeedButton2Click},
        {"SpeedButton1", SpeedButton1, 181, "<-- Clique aqui para visualizar todos os trabalhos por autor",
         look::Icon::People, &TfrmMain::SpeedButton1Click},
        {"SpeedButton4", SpeedButton4, 246, "<-- Clique aqui para visualizar as sessões técnicas             ",
         look::Icon::Schedule, &TfrmMain::SpeedButton4Click},
        {"SpeedButton8", SpeedButton8, 312, "<-- Clique aqui para ir ao menu principal                             ",
         look::Icon::Monitor, &TfrmMain::SpeedButton8Click},
    };
    // Rows are 50 pixels high and start 65 apart, the last one 66: the first covers 51 to 101 and
    // the next starts at 116, leaving a gap of 15.
    for (const auto& entry : entries) {
        auto* button = new widgets::SpeedButton(Panel1);
        button->setObjectName(QLatin1String(entry.name));
        button->setGeometry(106, entry.top, 530, 50);
        button->setFlat(true);
        button->setTransparent(false);
        button->setCaption(QString::fromUtf8(entry.caption));
        button->setFont(widgets::msSansSerif(16, true));
        button->setTextColor(palette().color(QPalette::WindowText));
        button->setIcon(look::icon(entry.icon));
        // The action is copied into the lambda because `entries` is gone once this method returns,
        // long before a click.
        button->onClick = [this, action = entry.action] { (this->*action)(); };
        entry.button = button;
    }
    // Overrides the palette colour given in the loop, so it has to come after it; the field is
    // also null until then.
    SpeedButton3->setTextColor(Qt::black);
}

void TfrmMain::buildWebPage(QWidget* page)
{
    wbNavegador = new widgets::WebBrowser(page);
    wbNavegador->setGeometry(0, 0, 741, 401);
    Panel2 = look::navigationBar(page, 40, look::teal);
    SpeedButton11 = look::navigationButton(Panel2, {2, 2, 156, 36}, QStringLiteral("Menu principal"),
                                           look::Icon::Monitor);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->onClick = [this] { SpeedButton11Click(); };
    // Takes both the browser and the bar by reference, so it is created last.
    siteTools = new widgets::PageTools(*wbNavegador, *Panel2);
}

// The page is selected on every call because the hidden window keeps the page it was last on.
void TfrmMain::showPapersMenu()
{
    app::showWindow(this);
    pgcMain->selectPage(tbsPrincipal);
}

// The window is shown first because its first showing creates Panel2 and wbNavegador. The path is
// appended to the program folder with no separator added, so it must not rely on one:
// "site/index.htm" follows the folder text directly.
void TfrmMain::openSitePage(const QString& relativePath)
{
    app::showWindow(this);
    pgcMain->selectPage(tgweb);
    Panel2->setCaption(QString());
    wbNavegador->navigate(QString::fromStdString(programFolder()) + relativePath);
}

void TfrmMain::FormCreate()
{
    // Program has stored the probe's findings in the data module before creating this window, so
    // they are known here.
    dtmMain->attach();
    pgcMain->selectPage(tbsPrincipal);
}

void TfrmMain::FormShow()
{
    search->reloadCategories();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window manager's restore is not a showing of the program's own.
    if (!event->spontaneous())
        widgets::guarded([this] { FormShow(); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->accept(); // hides the window; the object and its state survive
}

// Only hides this window; the call that ends the message loop is in the start window's closeEvent.
void TfrmMain::SpeedButton20Click()
{
    close();
}

void TfrmMain::SpeedButton3Click()
{
    search->openForm();
}

void TfrmMain::SpeedButton2Click()
{
    paperList->listAllByTitle();
}

void TfrmMain::SpeedButton1Click()
{
    authors->openList();
}

void TfrmMain::SpeedButton4Click()
{
    programme->openDays();
}

void TfrmMain::SpeedButton8Click()
{
    app::showWindow(frmSplash);
    close();
}

void TfrmMain::SpeedButton11Click()
{
    close();
    app::showWindow(frmSplash);
}
