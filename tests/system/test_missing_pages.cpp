// Site and abstract pages missing from the program folder: the browser says so in the page area,
// no error box appears, and the program goes on. This test program's folder has no site/ and no
// conteudo/, so every page it opens is missing.

#include "pages/main_window.h"

#include "data/program_folder.h"
#include "pages/PaperList.h"
#include "support/recording_reporter.h"
#include "widgets/webbrowser.h"

#include <QTextBrowser>

using namespace pagestest;

namespace {

QString shownText(widgets::WebBrowser* browser)
{
    return browser->findChild<QTextBrowser*>()->toPlainText();
}

QString missingPage(const QString& relativePath)
{
    return QStringLiteral("Página não encontrada: ") + QString::fromStdString(programFolder()) + relativePath;
}

} // namespace

class MissingPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpTestCase(); }

    void missingSitePageShowsTheBrowsersMessage();
    void missingAbstractShowsTheBrowsersMessageAndTheListGoesOn();
};

void MissingPagesTest::missingSitePageShowsTheBrowsersMessage()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    window.splash.show();

    clickOn(window.splash.SpeedButton4); // COMISSÃO
    QCOMPARE(window.page(), int(TfrmMain::tgweb));
    QCOMPARE(shownText(window.main->wbNavegador), missingPage(QStringLiteral("site/comissao.htm")));

    clickOn(window.main->SpeedButton11); // "Menu principal"
    QVERIFY(!window.main->isVisible());
    clickOn(window.splash.btPatrocinadores); // the next page opens in the same browser
    QCOMPARE(shownText(window.main->wbNavegador), missingPage(QStringLiteral("site/patrocinadores.htm")));
    QCOMPARE(reporter.messages, QStringList());
}

void MissingPagesTest::missingAbstractShowsTheBrowsersMessageAndTheListGoesOn()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    window.splash.show();
    clickOn(window.splash.SpeedButton7);
    clickOn(window.main->SpeedButton2); // all papers by title
    pages::PaperList& list = *window.main->paperList;
    auto& papers = window.data.IBqryPesquisa;
    QVERIFY(papers.recordCount() > 2);

    papers.moveTo(2);
    pressSlot(list.DBCtrlGrid2, list.DBCtrlGrid2->currentSlot());
    QCOMPARE(window.page(), int(TfrmMain::tbPdf));
    const QString paper = QString::fromStdString(papers.fieldText("ID_TRA"));
    QCOMPARE(shownText(list.wbResumo),
             missingPage(QStringLiteral("conteudo/res/trab_") + paper + QStringLiteral(".htm")));

    clickOn(list.bttitle); // "Voltar para títulos": the list as it was
    QCOMPARE(window.page(), int(TfrmMain::tbGrid));
    QCOMPARE(papers.currentRow(), 2);
    pressSlot(list.DBCtrlGrid2, 0);
    QCOMPARE(window.page(), int(TfrmMain::tbPdf));
    QCOMPARE(shownText(list.wbResumo),
             missingPage(QStringLiteral("conteudo/res/trab_") + QString::fromStdString(papers.fieldText("ID_TRA"))
                         + QStringLiteral(".htm")));
    QCOMPARE(reporter.messages, QStringList());
}

QTEST_MAIN(MissingPagesTest)
#include "test_missing_pages.moc"
