// The application shell: start-up order, the start window's hotspots, showing and hiding the main
// window, the error box and the last-resort report.

#include "app/Program.h"
#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "data/UdtmMain.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "support/test_support.h"
#include "widgets/fonts.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTranslator>
#include <QTreeView>
#include <QFontInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

// The point is in the button's own coordinates, which mouseClick expects; one taken from
// geometry() would be relative to the parent and could miss.
void clickOn(widgets::SpeedButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// The cases build the shell in one of two ways. Those with app::Program use the global windows and
// run without a database; those that need data build the start window, data module and main window
// by hand over a fixture database, where no message is expected.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpTestEnvironment(); }

    void startUpCreatesTheThreeObjectsThenReportsTheMissingDatabaseOnce();
    void hotspots_data();
    void hotspots();
    void everyShowingReportsTheDetachedDatabaseAndStillOpensThePage();
    void showHandlerRunsOnlyWhenTheWindowWasHidden();
    void closingTheMainWindowLeavesTheStartWindow_data();
    void closingTheMainWindowLeavesTheStartWindow();
    void papersMenuCaptionsAndFonts();
    void errorBoxText_data();
    void errorBoxText();
    void exitHotspotEndsTheMessageLoop();
    void missingClientLibraryEndsStartUpWithStatus1();
    void qtDialogsSpeakPortuguese();
};

// The test program has no KAVEL.GDB beside it: the start of a program whose database is missing.
void ShellTest::startUpCreatesTheThreeObjectsThenReportsTheMissingDatabaseOnce()
{
    // Made before the program, because the missing database is already reported while the program
    // is being constructed.
    RecordingReporter reporter;
    {
        // The inner block ends the program's life before the last check, which expects the three
        // globals to be null again. Later cases in this process create a program of their own.
        app::Program program;
        QVERIFY(frmSplash && dtmMain && frmMain);
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Verdalia"));
        QCOMPARE(reporter.messages.size(), 1);
        QVERIFY2(reporter.messages[0].contains(QStringLiteral("KAVEL.GDB")), qPrintable(reporter.messages[0]));
        QVERIFY(!frmMain->isVisible());
        QCOMPARE(frmMain->pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
        QCOMPARE(frmSplash->size(), QSize(728, 498));
        QCOMPARE(frmMain->size(), QSize(749, 536));
        QVERIFY(frmSplash->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(frmMain->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(frmMain->pgcMain->page(0)->size(), QSize(741, 441));
        QVERIFY(!frmMain->paperList); // the pages wait for the first showing
    }
    QVERIFY(!frmSplash && !dtmMain && !frmMain);
}

// The columns are the button's object name, its place in the start window, the page it opens and
// the site page relative to the program folder, empty where none is loaded. The exit hotspot has
// its own case, as it ends the message loop.
void ShellTest::hotspots_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("sitePage");

    QTest::newRow("scientific papers") << "SpeedButton7" << QRect(465, 41, 226, 28) << 3 << "";
    QTest::newRow("president's message") << "SpeedButton2" << QRect(465, 74, 226, 28) << 4 << "site/index.htm";
    QTest::newRow("reviewers") << "SpeedButton6" << QRect(466, 111, 226, 28) << 4 << "site/avaliadores.htm";
    QTest::newRow("committee") << "SpeedButton4" << QRect(465, 148, 226, 28) << 4 << "site/comissao.htm";
    QTest::newRow("sponsors") << "btPatrocinadores" << QRect(465, 181, 226, 28) << 4 << "site/patrocinadores.htm";
}

void ShellTest::hotspots()
{
    QFETCH(QString, button);
    QFETCH(QRect, rect);
    QFETCH(int, page);
    QFETCH(QString, sitePage);

    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    TfrmSplash splash;
    // The data module hands its errors to widgets::reportError instead of throwing them at the
    // test; the empty message list expected at the end stands for a run without any.
    TdtmMain data([](const std::exception& error) { widgets::reportError(error); });
    // Set before the first showing, since that is when the main window loads its data.
    data.databaseFile = database.path();
    TfrmMain main;
    main.buildPages();
    splash.show();

    // Found by object name, so renaming a button in the window means changing the data rows as
    // well.
    auto* hotspot = splash.findChild<widgets::SpeedButton*>(button);
    QVERIFY(hotspot);
    QCOMPARE(hotspot->geometry(), rect);
    QVERIFY(hotspot->isFlat());
    QCOMPARE(hotspot->cursor().shape(), Qt::PointingHandCursor);
    // A leftover caption makes the later check meaningful: opening a site page has to clear it,
    // while a caption empty from the start would prove nothing.
    main.Panel2->setCaption(QStringLiteral("stale"));

    clickOn(hotspot);
    QVERIFY(main.isVisible());
    QCOMPARE(main.pgcMain->activePageIndex(), page);
    if (!sitePage.isEmpty()) {
        // The two parts are joined without a separator, so programFolder() has to end in one.
        QCOMPARE(main.wbNavegador->location(), QString::fromStdString(programFolder()) + sitePage);
        QCOMPARE(main.Panel2->caption(), QString());
    }
    QCOMPARE(reporter.messages, QStringList());
}

// The message count follows the showings: 1 after start-up, 2 after the first showing, 3 after the
// second. The failed database access must not keep the chosen page from opening.
void ShellTest::everyShowingReportsTheDetachedDatabaseAndStillOpensThePage()
{
    RecordingReporter reporter;
    app::Program program;
    QCOMPARE(reporter.messages.size(), 1);

    clickOn(frmSplash->SpeedButton2);
    QCOMPARE(reporter.messages.size(), 2);
    QVERIFY(frmMain->isVisible());
    QCOMPARE(frmMain->pgcMain->activePageIndex(), int(TfrmMain::tgweb));
    QVERIFY(frmMain->wbNavegador->location().endsWith(QStringLiteral("site/index.htm")));

    // The window has to be hidden first, because a hotspot clicked while it is visible runs no
    // show handler and would add no third message.
    clickOn(frmMain->SpeedButton11);
    QVERIFY(!frmMain->isVisible());
    QCOMPARE(frmMain->pgcMain->activePageIndex(), int(TfrmMain::tgweb)); // kept until another page is chosen
    clickOn(frmSplash->SpeedButton7);
    QCOMPARE(reporter.messages.size(), 3);
    QCOMPARE(frmMain->pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
}

// The category list is rebuilt (and reset to "Todas") by the show handler, so it shows whether
// the handler ran.
void ShellTest::showHandlerRunsOnlyWhenTheWindowWasHidden()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    TfrmSplash splash;
    TdtmMain data([](const std::exception& error) { widgets::reportError(error); });
    data.databaseFile = database.path();
    TfrmMain main;
    // The pages would otherwise be built only at the first showing, and the category list is read
    // before that.
    main.buildPages(); // built, not yet shown
    splash.show();

    QComboBox* categories = main.search->cbCategoria;
    QCOMPARE(categories->count(), 0); // nothing loaded before the first showing
    clickOn(splash.SpeedButton7);
    QVERIFY(categories->count() > 1);
    QCOMPARE(categories->itemText(0), QStringLiteral("Todas"));

    // Index 2 marks the list: it survives as long as the handler does not run and falls back to 0
    // when it does. The fixture must therefore supply at least two categories after "Todas".
    categories->setCurrentIndex(2);
    clickOn(splash.SpeedButton2); // already shown: no show handler
    QCOMPARE(categories->currentIndex(), 2);

    // Hiding the window makes the next hotspot a real showing, so the same list now has to return
    // to index 0.
    clickOn(main.SpeedButton20);
    QVERIFY(!main.isVisible());
    clickOn(splash.SpeedButton4);
    QCOMPARE(categories->currentIndex(), 0);
    QCOMPARE(reporter.messages, QStringList());
}

void ShellTest::closingTheMainWindowLeavesTheStartWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("banner's power button") << "SpeedButton20";
    QTest::newRow("papers-menu entry 5") << "SpeedButton8";
    QTest::newRow("Menu principal") << "SpeedButton11";
}

void ShellTest::closingTheMainWindowLeavesTheStartWindow()
{
    QFETCH(QString, button);
    // Takes the messages about the missing database, which this case expects to come and does not
    // compare.
    RecordingReporter reporter;
    app::Program program;
    frmSplash->show();
    // Shows the main window and leaves the browser on the sponsors' page, whose location must
    // still be there after closing.
    clickOn(frmSplash->btPatrocinadores);
    // SpeedButton8 belongs to the papers menu, page 3, so that page is brought to the front before
    // it is clicked; the other two are clicked with the site page showing.
    frmMain->pgcMain->selectPage(button == QLatin1String("SpeedButton8") ? 3 : 4);

    auto* close = frmMain->findChild<widgets::SpeedButton*>(button);
    QVERIFY(close);
    clickOn(close);
    QVERIFY(!frmMain->isVisible());
    QVERIFY(frmSplash->isVisible());
    QVERIFY(frmMain->wbNavegador->location().endsWith(QStringLiteral("site/patrocinadores.htm")));
}

void ShellTest::papersMenuCaptionsAndFonts()
{
    RecordingReporter reporter;
    app::Program program;
    frmMain->buildPages();
    // The trailing spaces belong to the captions and are compared too, so an editor that trims
    // strings would break the case. The tops are 65 pixels apart, except the last, at 66.
    const struct {
        widgets::SpeedButton* button;
        int top;
        const char* caption;
    } entries[] = {
        {frmMain->SpeedButton3, 51, "<-- Clique aqui para pesquisar um trabalho científico           "},
        {frmMain->SpeedButton2, 116, "<-- Clique aqui para visualizar todos os trabalhos por título "},
        {frmMain->SpeedButton1, 181, "<-- Clique aqui para visualizar todos os trabalhos por autor"},
        {frmMain->SpeedButton4, 246, "<-- Clique aqui para visualizar as sessões técnicas             "},
        {frmMain->SpeedButton8, 312, "<-- Clique aqui para ir ao menu principal                             "},
    };
    for (const auto& entry : entries) {
        QCOMPARE(entry.button->caption(), QString::fromUtf8(entry.caption));
        QCOMPARE(entry.button->geometry(), QRect(106, entry.top, 530, 50));
        QVERIFY(entry.button->isFlat());
        QVERIFY(!entry.button->isTransparent());
        // QFontInfo tells which font is really in use, not the one asked for, so a substitute for
        // Tahoma fails here.
        const QFontInfo font(entry.button->font());
        QCOMPARE(font.family(), QStringLiteral("Tahoma"));
        QVERIFY(font.bold());
    }
}

// The rows fit one rule: a full stop is added when the last character comes after '.' (46) in
// ASCII. So '/' (47), digits and letters get one, while '-' (45), ')' (41), a quote (34), a space
// (32) and '.' itself do not.
void ShellTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "Table unknown" << "Table unknown.";
    QTest::newRow("ends in a digit") << "SQL error code = -204" << "SQL error code = -204.";
    QTest::newRow("ends in a quote") << "file \"KAVEL.GDB\"" << "file \"KAVEL.GDB\"";
    QTest::newRow("ends in a full stop") << "Done." << "Done.";
    QTest::newRow("ends in a space") << "trailing " << "trailing ";
    QTest::newRow("ends in a closing bracket") << "(none)" << "(none)";
    QTest::newRow("ends in a hyphen") << "a -" << "a -";
    QTest::newRow("ends in a slash") << "a/" << "a/.";
    // There is no last character to look at, and the text must stay empty instead of becoming a
    // lone full stop.
    QTest::newRow("empty") << "" << "";
}

void ShellTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(widgets::errorBoxText(message), shown);
}

void ShellTest::exitHotspotEndsTheMessageLoop()
{
    RecordingReporter reporter;
    app::Program program;
    // Queued so that the click arrives once exec() is running; made directly, it would come before
    // there is a loop to end. If the hotspot did not end the loop, exec() would not return.
    QTimer::singleShot(0, frmSplash, [] { clickOn(frmSplash->SpeedButton3); });
    QCOMPARE(program.exec(), 0);
    QVERIFY(!frmSplash->isVisible());
}

// Run as a separate process, because the failure ends the whole program with a status and would
// take the test down with it.
void ShellTest::missingClientLibraryEndsStartUpWithStatus1()
{
    QProcess process;
    // Starts from a copy of the current environment, since setProcessEnvironment replaces all of
    // it and the program may need variables such as library paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VERDALIA_CLIENT_LIBRARY"), QStringLiteral("libfbclient-absent.so.2"));
    // Lets the program start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERDALIA_EXECUTABLE), {});
    // False both when the program could not be started and when it is still running after 20
    // seconds.
    QVERIFY(process.waitForFinished(20000));
    // Checked before the code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString report = QString::fromLocal8Bit(process.readAllStandardError());
    // Searched for within the output, as Qt may write warnings of its own to standard error. The
    // library's name is the one set in the environment above.
    QVERIFY2(report.contains(QStringLiteral("Exception dataset::Error in module verdalia.\n"
                                            "InterBase library libfbclient-absent.so.2 not found in the path. "
                                            "Please install InterBase to use this functionality.")),
             qPrintable(report));
}

// The save dialog's own texts, which the program does not set, come in Qt's translation.
void ShellTest::qtDialogsSpeakPortuguese()
{
    // Installed before the dialog is made, as widgets take many of their texts while being built,
    // and kept in a variable until the end of the case.
    const auto translation = app::installQtTranslation();
    QVERIFY(translation);
    QFileDialog dialog;
    // A native dialog belongs to the platform and would offer no Qt tree view to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* files = dialog.findChild<QTreeView*>();
    QVERIFY(files);
    const QAbstractItemModel* model = files->model();
    // Columns 0 and 1 of the file list are the name and the size; Qt supplies both headings, so
    // they show whether its translation is in use.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tamanho"));
}

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
