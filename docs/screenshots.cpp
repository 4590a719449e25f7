// Draws the README's screenshots: drives the real windows over the sample event, headless, and
// saves each page as a PNG in the folder given as the first argument.

#include "app/Program.h"
#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "data/UdtmMain.h"
#include "pages/Authors.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "pages/Search.h"
#include "widgets/dbgrid.h"
#include "widgets/edit.h"
#include "widgets/findbar.h"
#include "widgets/pagetools.h"
#include "widgets/speedbutton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

void save(QWidget* window, const QString& folder, const char* name)
{
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    if (!window->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    app::Program program;
    save(frmSplash, folder, "start-window");

    frmMain->showPapersMenu();
    save(frmMain, folder, "papers-menu");

    frmMain->openSitePage(QStringLiteral("site/index.htm"));
    save(frmMain, folder, "site-page");

    frmMain->SpeedButton2Click();
    save(frmMain, folder, "paper-list");
    frmMain->paperList->DBCtrlGrid2Click();
    save(frmMain, folder, "abstract");

    frmMain->SpeedButton3Click();
    QTest::keyClicks(frmMain->search->edtAutor, QStringLiteral("silva"));
    frmMain->search->SpeedButton6Click();
    save(frmMain, folder, "search");

    frmMain->SpeedButton4Click();
    save(frmMain, folder, "session-days");
    frmMain->programme->dbctgTodosClick();
    save(frmMain, folder, "sessions-of-a-day");
    dtmMain->IBqrySessao.moveTo(1); // the opening session has no papers
    frmMain->programme->DBCtrlGrid1Click();
    save(frmMain, folder, "agenda");

    frmMain->SpeedButton1Click();
    save(frmMain, folder, "authors");
    frmMain->authors->DBGrid1DblClick();
    save(frmMain, folder, "author-agenda");

    frmMain->freeSearch->open();
    frmMain->freeSearch->edtBuscaLivre->setText(QStringLiteral("irrigação \"uso da água\""));
    frmMain->freeSearch->countNow(); // as the pause after typing does
    save(frmMain, folder, "free-search-bar");
    frmMain->freeSearch->edtBuscaLivreReturn();
    save(frmMain, folder, "free-search");

    // A word of a full paper alone: the first paper found opens there, at the word's page.
    frmMain->freeSearch->open();
    frmMain->freeSearch->edtBuscaLivre->setText(QStringLiteral("tukey"));
    frmMain->freeSearch->edtBuscaLivreReturn();
    frmMain->paperList->DBCtrlGrid2Click();
    save(frmMain, folder, "full-paper");
    auto& find = frmMain->paperList->abstractTools->findBar();
    find.open();
    find.edit()->setText(QStringLiteral("tukey"));
    save(frmMain, folder, "full-paper-find");
    find.close();
    frmMain->paperList->bttitleClick(); // back to its abstract, with the link to it
    save(frmMain, folder, "abstract-full-paper");
    return 0;
}
