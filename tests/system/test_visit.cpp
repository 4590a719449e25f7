// The real program on an X server of its own, driven with the mouse and keyboard as a visitor
// would, from a read-only copy of its folder with a fresh home: it writes nothing, keeps the
// engine's lock files in a folder of the visitor's own, opens no network socket and ends with
// status 0; without its client library or its engine it reports and ends as it should.

#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <signal.h>

#include <optional>

using namespace systemtest;

class VisitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }

    void visitWritesNothingAndOpensNoNetworkSocket_data();
    void visitWritesNothingAndOpensNoNetworkSocket();
    void terminationSignalEndsTheProgramAsItsExitDoes_data();
    void terminationSignalEndsTheProgramAsItsExitDoes();
    void theProbeIsGoneOnceItHasEndedWhileTheProgramRuns();
    void missingClientLibraryShowsTheLastResortBoxAndEndsWithStatus1();
    void missingEnginePluginIsReportedWithoutReachingForTheNetwork();

private:
    std::unique_ptr<XServer> m_server;
};

void VisitTest::initTestCase()
{
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->failure()));
}

void VisitTest::visitWritesNothingAndOpensNoNetworkSocket_data()
{
    QTest::addColumn<bool>("asVisitor");
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("this account, with a runtime folder") << false << true;
    QTest::newRow("a visitor's account, no runtime folder, the default lock folder taken by root") << true << false;
}

// The visit: the four site pages, the title list and an abstract, a search and its result's
// abstract, a day, a session and a paper of its agenda, an author and a paper of the author's
// agenda, and the exit. Each abstract or site page that opens shows that its step happened.
void VisitTest::visitWritesNothingAndOpensNoNetworkSocket()
{
    QFETCH(bool, asVisitor);
    QFETCH(bool, runtimeFolder);
    std::optional<Account> account;
    if (asVisitor) {
        account = visitorAccount();
        if (!account)
            QSKIP("Running as a visitor's account needs root, to switch to the account nobody");
        // The engine's default lock folder, made by root and closed to others, as after any
        // root process used the engine without a lock folder of its own.
        QDir().mkpath(QStringLiteral("/tmp/firebird"));
        QVERIFY(QFile::setPermissions(QStringLiteral("/tmp/firebird"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::WriteGroup | QFile::ExeGroup));
    }

    Sandbox sandbox(account, runtimeFolder);
    const QStringList before = sandbox.state();
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const Trace& trace = sandbox.trace();

    std::optional<QRect> start;
    QVERIFY_RUN(waitFor([&] { return bool(start = screen.window(kStartWindow)); }), "no start window appeared",
                program);
    const QPoint origin = start->topLeft();
    auto hotspot = [&](int left, int top) { return origin + QRect(left, top, 226, 28).center(); };
    QPoint mainOrigin;
    auto onPage = [&](QRect control) { return mainOrigin + kPageOrigin + control.center(); };
    auto mainShown = [&] {
        const auto main = screen.window(kMainWindow);
        if (main)
            mainOrigin = main->topLeft();
        return bool(main);
    };
    auto opened = [&](const QString& file, int times) {
        return waitFor([&] { return trace.opens(file) >= times; });
    };
    int abstracts = 0;
    auto abstractOpens = [&] { return opened(QStringLiteral("/conteudo/res/trab_"), ++abstracts); };
    const QRect barButton(2, 402, 158, 36);      // the first button of a page's navigation bar
    const QRect secondBarButton(162, 402, 158, 36);

    const struct {
        QPoint at;
        const char* page;
    } sitePages[] = {
        {hotspot(465, 74), "/site/index.htm"},
        {hotspot(466, 111), "/site/avaliadores.htm"},
        {hotspot(465, 148), "/site/comissao.htm"},
        {hotspot(465, 181), "/site/patrocinadores.htm"},
    };
    for (const auto& site : sitePages) {
        screen.click(site.at);
        QVERIFY2(opened(QLatin1String(site.page), 1), site.page);
        QVERIFY(waitFor(mainShown));
        screen.click(onPage(barButton)); // "Menu principal"
        QVERIFY2(waitFor([&] { return !screen.window(kMainWindow); }), "the main window stayed");
    }

    screen.click(hotspot(465, 41)); // TRABALHOS CIENTÍFICOS
    QVERIFY_RUN(waitFor(mainShown), "no main window appeared", program);
    const auto papersMenuEntry = [&](int top) { return onPage(QRect(106, top, 530, 50)); };

    screen.click(papersMenuEntry(116)); // all papers by title
    screen.click(onPage(QRect(0, 0, 725, 28)));
    QVERIFY2(abstractOpens(), "no abstract opened from the title list");
    // Saved as PDF from the page's menu, its last entry, under the name the dialog offers: the
    // one file the run writes.
    const auto savedPdfs = [&] { return QDir(sandbox.home()).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
    QVERIFY_RUN(saveDialogOpens(screen, onPage(QRect(300, 200, 20, 20)), [&] { return !savedPdfs().isEmpty(); }),
                "no save dialog appeared", program);
    dismissBox(screen, kSaveDialog); // accepts the name it offers
    QVERIFY_RUN(waitFor([&] { return savedPdfs().size() == 1 && !screen.box(kSaveDialog); }), "no PDF was saved",
                program);
    const QString pdf = sandbox.home() + QLatin1Char('/') + savedPdfs().constFirst();
    screen.click(onPage(secondBarButton)); // "Voltar para títulos"
    screen.click(onPage(barButton));       // "Menu de trabalhos"

    screen.click(papersMenuEntry(51)); // the search
    screen.click(onPage(QRect(290, 132, 302, 21)));
    screen.type(QStringLiteral("silva"));
    screen.click(onPage(QRect(146, 258, 137, 50))); // "Iniciar busca"
    screen.click(onPage(QRect(293, 258, 137, 50))); // "Ver resultado"
    screen.click(onPage(QRect(0, 0, 725, 28)));
    QVERIFY2(abstractOpens(), "no abstract opened from the search result");
    screen.click(onPage(barButton)); // "Menu de trabalhos"

    screen.click(papersMenuEntry(246));                 // the session days
    screen.click(onPage(QRect(4, 130, 719, 60)));        // the first day
    screen.click(onPage(QRect(3, 53 + 47, 719, 47)));    // its second session
    screen.click(onPage(QRect(0, 132, 726, 28)));        // the first paper of the agenda
    QVERIFY2(abstractOpens(), "no abstract opened from a session's agenda");
    screen.click(onPage(secondBarButton)); // "Voltar para sessões"
    screen.click(onPage(barButton));       // "Menu dos trabalhos"

    screen.click(papersMenuEntry(181));                     // the authors
    screen.click(onPage(QRect(6, 13, 730, 12)), 2);         // the title row: the current author
    screen.click(onPage(QRect(0, 132, 726, 28)));           // the first paper of the author's agenda
    QVERIFY2(abstractOpens(), "no abstract opened from an author's agenda");
    screen.click(onPage(secondBarButton)); // "Voltar para sessões"
    screen.click(onPage(secondBarButton)); // "Ir para autores"
    screen.click(onPage(barButton));       // "Menu de trabalhos"

    screen.click(papersMenuEntry(312)); // back to the start window
    QVERIFY2(waitFor([&] { return !screen.window(kMainWindow); }), "the main window stayed");
    screen.click(hotspot(465, 217)); // SAIR
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY_RUN(program.exitCode() == 0, "the program failed", program);

    const QStringList changed = changes(before, sandbox.state());
    QCOMPARE(changed.size(), 1);
    QVERIFY2(changed.constFirst().startsWith(QStringLiteral("+ ") + QFileInfo(pdf).fileName() + QLatin1Char(' ')),
             qPrintable(changed.constFirst()));
    // The PDF is written beside its place under a passing name, then moved there.
    QStringList written = trace.writtenPaths(sandbox.ownFolders());
    written.removeIf([&pdf](const QString& call) { return call.contains(QLatin1Char('"') + pdf); });
    QVERIFY_NONE(written);
    QVERIFY_NONE(trace.networkSockets());
    // Qt has a runtime folder to its liking even where the session names none: no warning.
    const QString report = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(!report.contains(QLatin1String("QStandardPaths")), qPrintable(report));
    // The engine's lock tables lived in the lock folder and went with the exit; only its empty
    // start-up mutex file stays, which the engine never removes.
    QVERIFY(trace.opens(sandbox.lockFolder() + QStringLiteral("/fb_lock_")) > 0);
    QCOMPARE(QDir(sandbox.lockFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fb_init")});
    QCOMPARE(QFileInfo(sandbox.lockFolder() + QStringLiteral("/fb_init")).size(), 0);
}

void VisitTest::terminationSignalEndsTheProgramAsItsExitDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, as at a logout") << int(SIGTERM);
    QTest::newRow("SIGINT, as Ctrl+C in a terminal") << int(SIGINT);
}

// The engine would shut down on the signal, log it and leave the program running without it.
void VisitTest::terminationSignalEndsTheProgramAsItsExitDoes()
{
    QFETCH(int, signal);
    Sandbox sandbox(std::nullopt, true);
    const QStringList before = sandbox.state();
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window appeared", program);
    QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, sandbox), "no abstract opened from the title list",
                program);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, signal), "the signal did not end the program with status 0", program);
    QVERIFY_NONE(changes(before, sandbox.state()));
    QVERIFY_NONE(sandbox.trace().writtenPaths(sandbox.ownFolders()));
    QCOMPARE(QDir(sandbox.lockFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fb_init")});
}

// The probe ends on its own once it has said its last word; the program lets go of it then, so
// that it does not stay a zombie for as long as the program runs.
void VisitTest::theProbeIsGoneOnceItHasEndedWhileTheProgramRuns()
{
    Sandbox sandbox(std::nullopt, true);
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window appeared", program);
    const pid_t probe = sandbox.trace().processOf(sandbox.program() + QStringLiteral("/verdalia-probe"));
    QVERIFY(probe > 0);
    const QString probeState = QStringLiteral("/proc/%1").arg(probe);
    QVERIFY_RUN(waitFor([&] { return !QFile::exists(probeState); }), "the ended probe stayed a zombie", program);
    QVERIFY(program.state() == QProcess::Running);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the signal did not end the program with status 0", program);
}

void VisitTest::missingClientLibraryShowsTheLastResortBoxAndEndsWithStatus1()
{
    Sandbox sandbox(std::nullopt, true);
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display(), {QStringLiteral("VERDALIA_CLIENT_LIBRARY=libfbclient-absent.so.2")});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QVERIFY2(waitFor([&] { return bool(screen.box(QStringLiteral("^Application Error"))); }),
             "no last-resort box appeared");
    QVERIFY(!screen.window(kStartWindow));
    QVERIFY2(dismissBox(screen, QStringLiteral("^Application Error")), "the last-resort box stayed");
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString report = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(report.contains(QStringLiteral("Exception dataset::Error in module verdalia.\n"
                                            "InterBase library libfbclient-absent.so.2 not found in the path. "
                                            "Please install InterBase to use this functionality.")),
             qPrintable(report));
}

// The client library finds its engine through the plugin configuration of its root folder; a
// root whose configuration names an engine module that is not there leaves it without one.
void VisitTest::missingEnginePluginIsReportedWithoutReachingForTheNetwork()
{
    Sandbox sandbox(std::nullopt, true);
    Scratch root;
    QFile plugins(root.path() + QStringLiteral("/plugins.conf"));
    QVERIFY(plugins.open(QIODevice::WriteOnly));
    plugins.write("Plugin = Engine12 {\n\tModule = $(dir_plugins)/absent_engine\n}\n");
    plugins.close();

    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display(), {QStringLiteral("FIREBIRD=") + root.path()});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    const QString errorBox = QStringLiteral("^Verdalia$");
    QVERIFY2(dismissBox(screen, errorBox), "no error box during start-up");
    std::optional<QRect> start;
    QVERIFY_RUN(waitFor([&] { return bool(start = screen.window(kStartWindow)); }), "no start window appeared",
                program);
    screen.click(start->topLeft() + QRect(465, 41, 226, 28).center()); // TRABALHOS CIENTÍFICOS
    QVERIFY2(dismissBox(screen, errorBox), "no error box at the showing of the main window");
    std::optional<QRect> main;
    QVERIFY_RUN(waitFor([&] { return bool(main = screen.window(kMainWindow)); }), "no main window appeared",
                program);
    screen.click(main->topLeft() + QRect(714, 3, 34, 34).center()); // the banner's close button
    QVERIFY(waitFor([&] { return !screen.window(kMainWindow); }));
    screen.click(start->topLeft() + QRect(465, 217, 226, 28).center()); // SAIR
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QVERIFY_RUN(program.exitCode() == 0, "the program failed", program);
    QVERIFY_NONE(sandbox.trace().networkSockets());
}

QTEST_GUILESS_MAIN(VisitTest)
#include "test_visit.moc"
