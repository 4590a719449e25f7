// The portable program folder on a machine that has neither Qt nor Firebird: a minimal Debian
// root with only the libraries that every desktop has, the folder bound into it read-only, run
// as a user other than root. The start window appears, the title list and an abstract show, a
// search by author finds its papers, SAIR ends with status 0 and nothing in the folder changes.
// The plain program folder in the same root stops at the loader, which is what bundling adds.
// The folder's disc image keeps every file name, accented ones too.
//
// Needs root (to make the root and to mount into it) and mmdebstrap reaching the package
// archive; without either it says so and ends with status 77 (skipped). The root is cached.

#include "program_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace systemtest;

namespace {

// What a desktop Linux has (Debian 12 names), and nothing else.
const QString kSystemPackages = QStringLiteral(
    "libc6,libstdc++6,libgcc-s1,libx11-6,libx11-xcb1,libxcb1,libgl1,libegl1,libfontconfig1,libfreetype6");

const QString kRoot = QStringLiteral(VERDALIA_PORTABLE_ROOT);
const QString kInsideRoot = QStringLiteral("/opt/verdalia");

[[noreturn]] void skip(const QString& why)
{
    std::printf("SKIP: the portable folder test does not run: %s\n", qPrintable(why));
    std::fflush(stdout);
    std::_Exit(77);
}

// Makes the minimal root once; later runs reuse it while its package list is the same.
void makeRoot()
{
    const QString stamp = kRoot + QStringLiteral(".packages");
    QFile made(stamp);
    if (made.open(QIODevice::ReadOnly) && made.readAll() == kSystemPackages.toUtf8()
        && QFile::exists(kRoot + QStringLiteral("/usr/bin/setpriv")))
        return;
    made.close();
    QDir(kRoot).removeRecursively();
    QProcess mmdebstrap;
    mmdebstrap.setProcessChannelMode(QProcess::MergedChannels);
    mmdebstrap.start(QStringLiteral("mmdebstrap"), {QStringLiteral("--quiet"), QStringLiteral("--variant=minbase"),
                                                    QStringLiteral("--include=") + kSystemPackages,
                                                    QStringLiteral("bookworm"), kRoot});
    if (!mmdebstrap.waitForStarted())
        skip(QStringLiteral("mmdebstrap is not installed"));
    if (!mmdebstrap.waitForFinished(600000) || mmdebstrap.exitCode() != 0) {
        QDir(kRoot).removeRecursively();
        skip(QStringLiteral("mmdebstrap could not make a Debian root (is the package archive reachable?):\n")
             + QString::fromLocal8Bit(mmdebstrap.readAll().right(2000)));
    }
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.write(kSystemPackages.toUtf8());
}

// Runs a command inside the root in a mount namespace of its own, which takes its mounts along
// when it ends: `folder` bound read-only at /opt/verdalia, /proc, /dev and the X server's
// sockets; then the command as the account nobody, with a bare environment.
QStringList inRoot(const QString& folder, const QString& display)
{
    const QString script = QStringLiteral(
        "root=$1; folder=$2; shift 2;"
        "mount --bind \"$folder\" \"$root/opt/verdalia\" && mount -o remount,bind,ro \"$root/opt/verdalia\""
        " && mount -t proc proc \"$root/proc\" && mount --rbind /dev \"$root/dev\""
        " && mkdir -p \"$root/tmp/.X11-unix\" && mount --bind /tmp/.X11-unix \"$root/tmp/.X11-unix\" || exit 90;"
        "exec /usr/sbin/chroot \"$root\" setpriv --reuid=65534 --regid=65534 --clear-groups -- \"$@\"");
    QDir().mkpath(kRoot + kInsideRoot);
    return {QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
            QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
            kRoot, folder, QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("DISPLAY=") + display,
            QStringLiteral("HOME=/tmp"), QStringLiteral("TMPDIR=/tmp"), QStringLiteral("LANG=C.UTF-8"),
            // LeakSanitizer cannot stop the threads of a traced process (a sanitizer build).
            QStringLiteral("ASAN_OPTIONS=detect_leaks=0")};
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class PortableFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }

    void portableFolderRunsWhereNeitherQtNorFirebirdIs();
    void plainFolderStopsAtTheLoader();
    void discImageKeepsEveryFileName();

private:
    std::unique_ptr<XServer> m_server;
};

void PortableFolderTest::initTestCase()
{
    if (geteuid() != 0)
        skip(QStringLiteral("making a Debian root and mounting into it needs root"));
    if (!namespacesAllowed(CLONE_NEWNS))
        skip(QStringLiteral("this system refuses mount namespaces (a chroot or a container)"));
    makeRoot();
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->failure()));
}

void PortableFolderTest::portableFolderRunsWhereNeitherQtNorFirebirdIs()
{
    const QString folder = QStringLiteral(VERDALIA_PORTABLE_DIR);
    const QStringList before = snapshot(folder);
    Sandbox sandbox(std::nullopt, true, folder);
    sandbox.setLauncher(inRoot(folder, m_server->display()), kInsideRoot + QStringLiteral("/verdalia"));
    const Screen screen(m_server->display());
    QProcess& process = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));

    QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window, or an error box before it", process);
    QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, sandbox), "no abstract opened from the title list",
                process);
    const QPoint main = screen.window(kMainWindow)->topLeft();
    const auto onPage = [&](QRect control) { return main + kPageOrigin + control.center(); };
    const QRect barButton(2, 402, 158, 36);
    // Qt's own save dialog speaks the program's language: its translation comes from the folder.
    QVERIFY_RUN(saveDialogOpens(screen, onPage(QRect(300, 200, 20, 20)), [] { return false; }),
                "no save dialog appeared", process);
    QVERIFY(sandbox.trace().opens(kInsideRoot + QStringLiteral("/translations/qtbase_pt_BR.qm")) > 0);
    const auto dialog = screen.box(kSaveDialog);
    QVERIFY(dialog);
    screen.key(QStringLiteral("Escape"));
    QVERIFY_RUN(waitFor([&] { return !screen.box(kSaveDialog); }), "the save dialog stayed", process);
    screen.click(onPage(QRect(162, 402, 158, 36))); // "Voltar para títulos"
    screen.click(onPage(barButton));                // "Menu de trabalhos"
    searchByAuthor(screen, QStringLiteral("silva"));
    screen.click(onPage(QRect(0, 0, 725, 28)));     // the first paper found
    QVERIFY_RUN(waitFor([&] { return sandbox.trace().opens(QStringLiteral("/conteudo/res/trab_")) >= 2; }),
                "no abstract opened from the search by author", process);
    screen.key(QStringLiteral("ctrl+k"));            // the free search, for a word of a full paper alone
    screen.type(QStringLiteral("tukey"));
    screen.key(QStringLiteral("Return"));
    screen.click(onPage(QRect(0, 0, 725, 28)));     // the first paper found opens its PDF
    QVERIFY_RUN(waitFor([&] { return sandbox.trace().opens(QStringLiteral("/conteudo/pdf/")) >= 1; }),
                "no full paper opened from the free search", process);
    QVERIFY(leaveBySair(screen));
    QVERIFY_RUN(process.waitForFinished(kWaitMs), "the program did not end", process);
    QVERIFY_RUN(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, "the program failed",
                process);
    QVERIFY_NONE(changes(before, snapshot(folder)));
    // Every library the program loaded came from the folder or from the root's own set.
    QVERIFY(sandbox.trace().opens(kInsideRoot + QStringLiteral("/lib/libQt6Widgets.so.6")) > 0);
    QVERIFY(sandbox.trace().opens(kInsideRoot + QStringLiteral("/lib/libQt6Pdf.so.6")) > 0);
    QVERIFY(sandbox.trace().opens(kInsideRoot + QStringLiteral("/firebird/intl/libfbintl.so")) > 0);
}

void PortableFolderTest::plainFolderStopsAtTheLoader()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList command = inRoot(programFolder(), m_server->display());
    command << kInsideRoot + QStringLiteral("/verdalia");
    process.start(command.takeFirst(), command);
    QVERIFY(process.waitForFinished(kWaitMs));
    const QString report = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 127);
    // The first library missing: Qt's, or the sanitizer's in a sanitizer build.
    QVERIFY2(report.contains(QStringLiteral("/opt/verdalia/verdalia: error while loading shared libraries: lib")),
             qPrintable(report));
}

void PortableFolderTest::discImageKeepsEveryFileName()
{
    Scratch scratch;
    const QString folder = scratch.path() + QStringLiteral("/verdalia-portable");
    copyTree(QStringLiteral(VERDALIA_PORTABLE_DIR), folder);
    // An organiser's pages may carry accents and long names.
    QFile accented(folder + QStringLiteral("/site/programação-completa-do-congresso-brasileiro.htm"));
    QVERIFY(accented.open(QIODevice::WriteOnly));
    accented.close();

    const QString image = scratch.path() + QStringLiteral("/verdalia.iso");
    QProcess write;
    write.start(QStringLiteral("cmake"), {QStringLiteral("-DXORRISO=xorriso"), QStringLiteral("-DFOLDER=") + folder,
                                          QStringLiteral("-DIMAGE=") + image, QStringLiteral("-P"),
                                          QStringLiteral(VERDALIA_DISC_IMAGE_SCRIPT)});
    QVERIFY(write.waitForFinished(kWaitMs));
    QVERIFY2(write.exitCode() == 0, write.readAllStandardError().constData());

    const QString extracted = scratch.path() + QStringLiteral("/read-back");
    QProcess read;
    read.start(QStringLiteral("xorriso"), {QStringLiteral("-report_about"), QStringLiteral("WARNING"),
                                           QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                           image, QStringLiteral("-extract"), QStringLiteral("/"), extracted});
    QVERIFY(read.waitForFinished(kWaitMs));
    QVERIFY2(read.exitCode() == 0, read.readAllStandardError().constData());
    QCOMPARE(filesBelow(extracted), filesBelow(folder));
}

QTEST_GUILESS_MAIN(PortableFolderTest)
#include "test_portable_folder.moc"
