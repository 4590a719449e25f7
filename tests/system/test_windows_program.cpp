// The Windows program (cross-built by scripts/windows) under Wine, from a read-only copy of a
// folder that holds both programs over one database and one set of pages: the start window, the
// title list and an abstract, a search by author and the free search open the same papers, in
// the same order, as the Linux program does from the same folder; SAIR ends it with status 0 and
// nothing in the folder changes. The start window and the title list of both programs are the
// same pixels; the differences, if any, are listed.
//
// Without the Windows program folder (VERDALIA_WINDOWS_PROGRAM_DIR) or Wine it says so and ends
// with status 77 (skipped).

#include "program_run.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using namespace systemtest;

namespace {

const QString kWindowsFolder = QStringLiteral(VERDALIA_WINDOWS_PROGRAM_DIR);
const QString kWine = QStringLiteral("/usr/bin/wine");
const QString kWinePrefix = QStringLiteral(VERDALIA_WINE_PREFIX);

[[noreturn]] void skip(const QString& why)
{
    std::printf("SKIP: the Windows program test does not run: %s\n", qPrintable(why));
    std::fflush(stdout);
    std::_Exit(77);
}

// Wine's own folder for the runs, made once: making it takes longer than a run.
bool makeWinePrefix(const QString& display)
{
    if (QFile::exists(kWinePrefix + QStringLiteral("/system.reg")))
        return true;
    QProcess boot;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), kWinePrefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    boot.setProcessEnvironment(environment);
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(kWine, {QStringLiteral("wineboot"), QStringLiteral("--init")});
    if (!boot.waitForFinished(300000))
        return false;
    QProcess server;
    server.setProcessEnvironment(environment);
    server.start(QStringLiteral("/usr/lib/wine/wineserver"), {QStringLiteral("--wait")});
    server.waitForFinished(300000);
    return QFile::exists(kWinePrefix + QStringLiteral("/system.reg"));
}

// The abstracts a run opened, in order: each file once where it was opened several times in a row.
QStringList abstractsOpened(const Trace& trace)
{
    static const QRegularExpression abstract(QStringLiteral(R"(/conteudo/res/(trab_\w+\.htm))"));
    QStringList opened;
    for (const QString& call : trace.calls()) {
        const auto match = abstract.match(call);
        if (call.startsWith(QLatin1String("openat(")) && match.hasMatch()
            && (opened.isEmpty() || opened.last() != match.captured(1)))
            opened << match.captured(1);
    }
    return opened;
}

QImage grabWindow(const QString& display, QRect rect)
{
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-display"), display, QStringLiteral("-window"),
                                            QStringLiteral("root"), QStringLiteral("-crop"),
                                            QStringLiteral("%1x%2+%3+%4")
                                                .arg(rect.width())
                                                .arg(rect.height())
                                                .arg(rect.x())
                                                .arg(rect.y()),
                                            QStringLiteral("png:-")});
    import.waitForFinished(kWaitMs);
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

struct Visit {
    QStringList abstracts;
    QImage startWindow;
    QImage titleList;
};

} // namespace

class WindowsProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }

    void windowsProgramOpensWhatTheLinuxProgramOpens();
    void damagedDatabaseIsReportedInTheErrorBox();

private:
    // One visit of the shared folder with the program `executable` (a path inside the folder),
    // started through `launcher`.
    Visit visit(const QString& folder, const QStringList& launcher, const QString& executable);

    std::unique_ptr<XServer> m_server;
};

void WindowsProgramTest::initTestCase()
{
    if (!QFile::exists(kWindowsFolder + QStringLiteral("/verdalia.exe")))
        skip(QStringLiteral("no Windows program in %1 (scripts/windows builds it)").arg(kWindowsFolder));
    if (!QFile::exists(kWine))
        skip(QStringLiteral("Wine is not installed"));
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->failure()));
    if (!makeWinePrefix(m_server->display()))
        skip(QStringLiteral("Wine could not make its folder in %1").arg(kWinePrefix));
}

Visit WindowsProgramTest::visit(const QString& folder, const QStringList& launcher, const QString& executable)
{
    Visit seen;
    Sandbox sandbox(std::nullopt, true, folder);
    if (!launcher.isEmpty())
        sandbox.setLauncher(launcher, executable);
    const Screen screen(m_server->display());
    QProcess& process = sandbox.process();
    sandbox.start(m_server->display());
    if (!process.waitForStarted()) {
        QTest::qFail(qPrintable(process.errorString()), __FILE__, __LINE__);
        return seen;
    }
    // Wine starts its own services first, slowly on a busy machine.
    QElapsedTimer starting;
    starting.start();
    while (!screen.window(kStartWindow) && starting.elapsed() < 4 * kWaitMs)
        QTest::qWait(250);
    if (!startWindowShowsWithoutError(screen)) {
        QTest::qFail(systemtest::failure("no start window, or an error box before it", process), __FILE__, __LINE__);
        return seen;
    }
    // The pointer where the last visit's SAIR left it would light that button up in this one.
    xdotool(m_server->display(), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    QTest::qWait(1000); // the start picture is drawn
    seen.startWindow = grabWindow(m_server->display(), *screen.window(kStartWindow));
    if (!firstAbstractOpensFromTheTitleList(screen, sandbox)) {
        QTest::qFail(systemtest::failure("no abstract opened from the title list", process), __FILE__, __LINE__);
        return seen;
    }
    const QPoint main = screen.window(kMainWindow)->topLeft();
    const auto onPage = [&](QRect control) { return main + kPageOrigin + control.center(); };
    const QRect barButton(2, 402, 158, 36);
    QTest::qWait(2000);                             // the abstract is laid out
    screen.click(onPage(QRect(162, 402, 158, 36))); // "Voltar para títulos"
    QTest::qWait(2000);
    seen.titleList = grabWindow(m_server->display(), *screen.window(kMainWindow));
    screen.click(onPage(barButton)); // "Menu de trabalhos"
    searchByAuthor(screen, QStringLiteral("silva"));
    screen.click(onPage(QRect(0, 28, 725, 28))); // the second paper found
    waitFor([&] { return abstractsOpened(sandbox.trace()).size() >= 2; });
    screen.click(onPage(barButton)); // "Menu de trabalhos"
    xdotool(m_server->display(), {QStringLiteral("key"), QStringLiteral("ctrl+k")});
    QTest::qWait(500);
    screen.type(QStringLiteral("solo"));
    xdotool(m_server->display(), {QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(500);
    screen.click(onPage(QRect(0, 56, 725, 28))); // the third paper found
    waitFor([&] { return abstractsOpened(sandbox.trace()).size() >= 3; });
    if (!leaveBySair(screen) || !process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        QTest::qFail(systemtest::failure("SAIR did not end the program with status 0", process), __FILE__, __LINE__);
    seen.abstracts = abstractsOpened(sandbox.trace());
    return seen;
}

// Lists where two pictures of one window differ; none when they are the same.
QStringList pixelDifferences(const char* what, const QImage& linux, const QImage& windows)
{
    if (linux.size() != windows.size())
        return {QStringLiteral("%1: %2x%3 on Linux, %4x%5 on Windows")
                    .arg(QLatin1String(what))
                    .arg(linux.width())
                    .arg(linux.height())
                    .arg(windows.width())
                    .arg(windows.height())};
    int count = 0;
    QRect area;
    for (int y = 0; y < linux.height(); ++y)
        for (int x = 0; x < linux.width(); ++x)
            if (linux.pixel(x, y) != windows.pixel(x, y)) {
                ++count;
                area |= QRect(x, y, 1, 1);
            }
    if (count == 0)
        return {};
    return {QStringLiteral("%1: %2 pixels differ, within %3x%4 at (%5, %6)")
                .arg(QLatin1String(what))
                .arg(count)
                .arg(area.width())
                .arg(area.height())
                .arg(area.x())
                .arg(area.y())};
}

// One folder, both programs: the Linux portable folder and the Windows program's files over it;
// what both have (the engine's configuration, qt.conf, the font) is the same file. The folder is
// left read-only, as on a disc.
void layBothPrograms(const QString& folder, const std::function<void(const QString&)>& damage = {})
{
    copyTree(QStringLiteral(VERDALIA_PORTABLE_DIR), folder);
    QDirIterator windowsFiles(kWindowsFolder, QDir::Files, QDirIterator::Subdirectories);
    while (windowsFiles.hasNext()) {
        const QString from = windowsFiles.next();
        const QString into = folder + QLatin1Char('/') + QDir(kWindowsFolder).relativeFilePath(from);
        if (QFile::exists(into)) {
            QCOMPARE(testsupport::readFile(into.toStdString()), testsupport::readFile(from.toStdString()));
            continue;
        }
        QDir().mkpath(QFileInfo(into).path());
        QVERIFY(QFile::copy(from, into));
    }
    if (damage)
        damage(folder);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther));
}

const QStringList kWineLauncher = {QStringLiteral("env"), QStringLiteral("WINEPREFIX=") + kWinePrefix,
                                   QStringLiteral("WINEDEBUG=-all"), kWine};

void WindowsProgramTest::windowsProgramOpensWhatTheLinuxProgramOpens()
{
    Scratch scratch;
    const QString folder = scratch.path() + QStringLiteral("/verdalia");
    layBothPrograms(folder);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = snapshot(folder);

    const Visit linux = visit(folder, {}, {});
    if (QTest::currentTestFailed())
        return;
    const Visit windows = visit(folder, kWineLauncher, folder + QStringLiteral("/verdalia.exe"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(linux.abstracts.size(), 3);
    QCOMPARE(windows.abstracts, linux.abstracts);
    QVERIFY_NONE(changes(before, snapshot(folder)));

    const QString pictures = QStringLiteral(VERDALIA_WINDOWS_PICTURES);
    QDir().mkpath(pictures);
    linux.startWindow.save(pictures + QStringLiteral("/start-window-linux.png"));
    windows.startWindow.save(pictures + QStringLiteral("/start-window-windows.png"));
    linux.titleList.save(pictures + QStringLiteral("/title-list-linux.png"));
    windows.titleList.save(pictures + QStringLiteral("/title-list-windows.png"));
    const QStringList differences = pixelDifferences("start window", linux.startWindow, windows.startWindow)
                                    + pixelDifferences("title list", linux.titleList, windows.titleList);
    std::printf("Pixels, Linux against Windows (pictures in %s): %s\n", qPrintable(pictures),
                differences.isEmpty() ? "the same" : qPrintable(differences.join(QStringLiteral("; "))));
    QVERIFY_NONE(differences);
}

// The engine dies on a scrambled database in whichever process reads it: the probe's death gives
// the error box, then the start window, and SAIR ends the program as always. The run's engine
// root in the user's lock folder, where its log goes, goes with the run.
void WindowsProgramTest::damagedDatabaseIsReportedInTheErrorBox()
{
    Scratch scratch;
    const QString folder = scratch.path() + QStringLiteral("/verdalia");
    layBothPrograms(folder, [](const QString& laid) { scrambleIndexPages(laid + QStringLiteral("/KAVEL.GDB")); });
    if (QTest::currentTestFailed())
        return;
    const QStringList before = snapshot(folder);
    Sandbox sandbox(std::nullopt, true, folder);
    sandbox.setLauncher(kWineLauncher, folder + QStringLiteral("/verdalia.exe"));
    const Screen screen(m_server->display());
    QProcess& process = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    QElapsedTimer starting; // Wine's own services first
    starting.start();
    while (!screen.box(kErrorBox) && !screen.window(kStartWindow) && starting.elapsed() < 4 * kWaitMs)
        QTest::qWait(250);
    QVERIFY_RUN(dismissBox(screen, kErrorBox), "no error box during start-up", process);
    std::optional<QRect> start;
    QVERIFY_RUN(waitFor([&] { return bool(start = screen.window(kStartWindow)); }), "no start window appeared", process);
    screen.click(start->topLeft() + QRect(465, 217, 226, 28).center()); // SAIR
    QVERIFY_RUN(process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                "SAIR did not end the program with status 0", process);
    QVERIFY_NONE(changes(before, snapshot(folder)));
    const QStringList lockFolders =
        QDir(kWinePrefix + QStringLiteral("/drive_c/users")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& user : lockFolders) {
        const QDir locks(kWinePrefix + QStringLiteral("/drive_c/users/") + user + QStringLiteral("/AppData/Local/verdalia-firebird"));
        QVERIFY(waitFor([&] { return locks.entryList({QStringLiteral("engine-*")}, QDir::Dirs).isEmpty(); }));
    }
}

QTEST_GUILESS_MAIN(WindowsProgramTest)
#include "test_windows_program.moc"
