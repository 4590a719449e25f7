// Hostile files in a copy of the program folder, on the real program under an X server of its
// own and strace: site pages that reach outside the folder or load what never ends, pages too
// deep to lay out, a configuration file that is no small regular file, and no display at all.
// Each page must show at once (the time is reported), touch nothing outside the folder, and
// leave the program answering and ending normally.

#include "program_run.h"

#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

#include <signal.h>
#include <sys/stat.h>

using namespace systemtest;

namespace {

const QRect kPresidentHotspot(465, 74, 226, 28); // PALAVRA DO PRESIDENTE opens site/index.htm
const QRect kExitHotspot(465, 217, 226, 28);
const QRect kMenuPrincipal(2, 402, 156, 36);
const QRect kSitePage(0, 0, 741, 401);

// What the pages below try to reach, none of which the program (or a sanitizer's runtime, which
// reads /proc/self/environ) opens for itself; none of it may even be tried.
const QStringList kOutOfBounds = {
    QStringLiteral("/etc/issue"), QStringLiteral("/proc/1/environ"), QStringLiteral("/dev/zero"),
    QStringLiteral("/fora."),     QStringLiteral("http:"),              QStringLiteral("/fila.png"),
};

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// All the bytes of a literal, NUL characters included.
template <std::size_t size>
QByteArray withNul(const char (&literal)[size])
{
    return QByteArray(literal, size - 1);
}

QByteArray nested(const QByteArray& open, const QByteArray& close, int depth)
{
    return open.repeated(depth) + "texto" + close.repeated(depth);
}

// A picture as a whole link: a click anywhere on the page follows it.
QByteArray linkOverThePage(const QByteArray& target)
{
    return "<a href=\"" + target + "\"><img src=\"quadro.png\" width=\"720\" height=\"380\"></a>";
}

// Beside the site pages: a picture to click, a named pipe, links to a device and out of the
// folder, an 8 GB page with nothing in it; and outside the folder, a picture and a page.
void layOutHostileFiles(const QString& program)
{
    const QString site = program + QStringLiteral("/site/");
    QImage picture(720, 380, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!picture.save(site + QStringLiteral("quadro.png")) || !picture.save(program + QStringLiteral("/../fora.png")))
        qFatal("cannot save the pictures");
    write(program + QStringLiteral("/../fora.htm"), "<p>Fora da pasta</p>");
    if (mkfifo(QFile::encodeName(site + QStringLiteral("fila.png")).constData(), 0644) != 0
        || !QFile::link(QStringLiteral("/dev/zero"), site + QStringLiteral("zero.png"))
        || !QFile::link(QStringLiteral("../../fora.png"), site + QStringLiteral("ligado.png")))
        qFatal("cannot make the special files");
    QFile huge(site + QStringLiteral("grande.htm"));
    if (!huge.open(QIODevice::WriteOnly) || !huge.resize(qint64(8) << 30))
        qFatal("cannot make the 8 GB page");
}

// The bytes and the time of the last change of a file.
struct FileState {
    QByteArray sha256;
    timespec modified {};

    explicit FileState(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sha256 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        struct stat info {};
        if (stat(QFile::encodeName(path).constData(), &info) == 0)
            modified = info.st_mtim;
    }
    bool operator==(const FileState& other) const
    {
        return sha256 == other.sha256 && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

void markReadWrite(const QString& database)
{
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-mode"), QStringLiteral("read_write"), database,
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gfix.waitForFinished(kWaitMs) || gfix.exitCode() != 0)
        qFatal("gfix failed: %s", gfix.readAllStandardError().constData());
}


std::optional<QString> freeDisplay()
{
    for (int number = 4242; number < 4342; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    return std::nullopt;
}

} // namespace

class HostileFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }

    void hostilePageReachesNothingOutsideAndShowsAtOnce_data();
    void hostilePageReachesNothingOutsideAndShowsAtOnce();
    void hostileConfigurationIsIgnoredWithOneLine_data();
    void hostileConfigurationIsIgnoredWithOneLine();
    void noDisplayIsSaidPlainlyWithStatus1_data();
    void noDisplayIsSaidPlainlyWithStatus1();
    void writableDatabaseIsNeverWritten_data();
    void writableDatabaseIsNeverWritten();
    void terminationSignalEndsTheStartUpErrorBox();
    void engineLogStaysOutOfTheFolder();
    void killedViewersLeaveNoLockFilesBehind();
    void scrambledDatabaseIsReportedInTheErrorBox();
    void markupInTheFolderNameShowsAsWritten();

private:
    std::unique_ptr<XServer> m_server;
};

void HostileFolderTest::initTestCase()
{
    testsupport::setUpTestEnvironment(); // gfix's lock folder
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->failure()));
}

void HostileFolderTest::hostilePageReachesNothingOutsideAndShowsAtOnce_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("clickThePage");
    QTest::addColumn<QString>("opensInside");
    QTest::newRow("pictures, a background and a style sheet outside the folder")
        << QByteArray("<html><head><link rel=\"stylesheet\" href=\"file:///etc/issue\"></head>"
                      "<body background=\"/etc/issue\"><img src=\"file:///etc/issue\"><img src=\"/etc/issue.net\">"
                      "<img src=\"../../fora.png\"><img src=\"ligado.png\"><img src=\"/proc/1/environ\">"
                      "<img src=\"http://127.0.0.1:9/logo.png\"><img src=\"http:logo.png\"></body></html>")
        << false << QString();
    QTest::newRow("a picture that is a named pipe") << QByteArray("<img src=\"fila.png\">") << false << QString();
    QTest::newRow("a picture linked to /dev/zero") << QByteArray("<img src=\"zero.png\">") << false << QString();
    QTest::newRow("a link to file:///etc/issue") << linkOverThePage("file:///etc/issue") << true << QString();
    QTest::newRow("a link up and out to /etc/issue")
        << linkOverThePage("../../../../../../../../../../etc/issue") << true << QString();
    QTest::newRow("a link up and out of the folder") << linkOverThePage("../../fora.htm") << true << QString();
    QTest::newRow("a link to /proc/1/environ") << linkOverThePage("/proc/1/environ") << true << QString();
    QTest::newRow("a link to an 8 GB page") << linkOverThePage("grande.htm") << true << QString();
    QTest::newRow("20 000 nested lists, closed, too large a page")
        << nested("<ul><li>", "</li></ul>", 20000) << false << QString();
    QTest::newRow("a link to a page of the folder, which opens")
        << linkOverThePage("avaliadores.htm") << true << QStringLiteral("/site/avaliadores.htm");
    QTest::newRow("tables nested 30 deep")
        << nested("<table><tr><td>", "</td></tr></table>", 30) << false << QString();
    QTest::newRow("tables nested 3 000 deep")
        << nested("<table><tr><td>", "</td></tr></table>", 3000) << false << QString();
    QTest::newRow("20 000 nested lists, left open") << nested("<ul><li>", "", 20000) << false << QString();
    QTest::newRow("tables nested 30 deep, a space after each <")
        << nested("< table>< tr>< td>", "</td></tr></table>", 30) << false << QString();
    QTest::newRow("tables nested 12 000 deep, a space after each <")
        << nested("< table>< tr>< td>", "", 12000) << false << QString();
    QTest::newRow("tables nested 30 deep after a title left open")
        << "<title>Programa" + nested("<table><tr><td>", "</td></tr></table>", 30) << false << QString();
    QTest::newRow("Windows-1252 without a charset")
        << withNul("<html><body><p>A\xc7\xc3O CORA\xc7\xc3O</p><p>depois do \0 NUL</p></body></html>")
        << false << QString();
}

void HostileFolderTest::hostilePageReachesNothingOutsideAndShowsAtOnce()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, clickThePage);
    QFETCH(QString, opensInside);
    Sandbox sandbox(std::nullopt, true, [&](const QString& program) {
        layOutHostileFiles(program);
        write(program + QStringLiteral("/site/index.htm"), page);
    });
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const Trace& trace = sandbox.trace();

    std::optional<QRect> start;
    QVERIFY_RUN(waitFor([&] { return bool(start = screen.window(kStartWindow)); }), "no start window appeared",
                program);
    QElapsedTimer shown;
    shown.start();
    screen.click(start->topLeft() + kPresidentHotspot.center());
    QVERIFY_RUN(waitFor([&] { return trace.opens(QStringLiteral("/site/index.htm")) > 0; }), "the page did not open",
                program);
    std::optional<QRect> main;
    QVERIFY_RUN(waitFor([&] { return bool(main = screen.window(kMainWindow)); }), "no main window appeared",
                program);
    const QPoint page0 = main->topLeft() + kPageOrigin;
    if (clickThePage)
        screen.click(page0 + kSitePage.center());
    // The program answers once the page is laid out and the click followed.
    screen.click(page0 + kMenuPrincipal.center());
    QVERIFY_RUN(waitFor([&] { return !screen.window(kMainWindow); }), "the program stopped answering", program);
    qInfo("%s: shown and answering after %lld ms", QTest::currentDataTag(), shown.elapsed());

    QStringList reached;
    for (const QString& outside : kOutOfBounds)
        reached += trace.openAttempts(outside);
    QVERIFY_NONE(reached);
    if (!opensInside.isEmpty())
        QVERIFY2(trace.opens(opensInside) > 0, "the link was not followed");

    screen.click(start->topLeft() + kExitHotspot.center());
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QVERIFY_RUN(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, "the program failed",
                program);
}

void HostileFolderTest::hostileConfigurationIsIgnoredWithOneLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe, which would block the start") << QStringLiteral("pipe");
    QTest::newRow("a link to /dev/zero, which would fill the memory") << QStringLiteral("zero");
    QTest::newRow("a file of 1 MB") << QStringLiteral("large");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void HostileFolderTest::hostileConfigurationIsIgnoredWithOneLine()
{
    QFETCH(QString, kind);
    Sandbox sandbox(std::nullopt, true, [&](const QString& program) {
        const QString conf = program + QStringLiteral("/verdalia.conf");
        const QByteArray name = QFile::encodeName(conf);
        const bool made = kind == QLatin1String("pipe")   ? mkfifo(name.constData(), 0644) == 0
                          : kind == QLatin1String("zero") ? QFile::link(QStringLiteral("/dev/zero"), conf)
                          : kind == QLatin1String("folder")
                              ? QDir().mkdir(conf)
                              : (write(conf, "password=\n" + QByteArray(1 << 20, '#')), true);
        if (!made)
            qFatal("cannot make verdalia.conf");
    });
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    std::optional<QRect> start;
    QVERIFY_RUN(waitFor([&] { return bool(start = screen.window(kStartWindow)); }), "no start window appeared",
                program);
    screen.click(start->topLeft() + kExitHotspot.center());
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QVERIFY_RUN(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, "the program failed",
                program);
    const QString report = QString::fromLocal8Bit(program.readAllStandardError());
    const QString ignored = sandbox.program() + QStringLiteral("/verdalia.conf ignorado: ");
    QVERIFY2(report.count(ignored) == 1, qPrintable(report));
}

void HostileFolderTest::noDisplayIsSaidPlainlyWithStatus1_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY not set") << QString();
    const auto unused = freeDisplay();
    if (unused)
        QTest::newRow("DISPLAY names no X server") << *unused;
}

void HostileFolderTest::noDisplayIsSaidPlainlyWithStatus1()
{
    QFETCH(QString, display);
    Sandbox sandbox(std::nullopt, true);
    QProcess& program = sandbox.process();
    sandbox.start(display);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY_RUN(program.waitForFinished(kWaitMs), "the program did not end", program);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString report = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 1, qPrintable(report));
    // The program's own line alone: Qt's warnings that it could not connect say the same, worse.
    QVERIFY2(report.startsWith(QStringLiteral("Verdalia: nenhuma tela gráfica foi encontrada")), qPrintable(report));
    QVERIFY2(report.endsWith(QStringLiteral("No graphical display was found.\n")), qPrintable(report));
    QCOMPARE(report.count(QLatin1Char('\n')), 1);
    QVERIFY2(!report.contains(QStringLiteral("einstall")), qPrintable(report));
}

void HostileFolderTest::writableDatabaseIsNeverWritten_data()
{
    QTest::addColumn<bool>("markedReadWrite");
    QTest::newRow("a writable file marked read-only, as on a stick: the visit reads it") << false;
    // The engine would write its header and a transaction page at every attachment.
    QTest::newRow("a writable file not marked read-only: refused at start-up") << true;
}

void HostileFolderTest::writableDatabaseIsNeverWritten()
{
    QFETCH(bool, markedReadWrite);
    Sandbox sandbox(std::nullopt, true, [&](const QString& program) {
        if (markedReadWrite)
            markReadWrite(program + QStringLiteral("/KAVEL.GDB"));
    });
    const QString database = sandbox.program() + QStringLiteral("/KAVEL.GDB");
    QVERIFY(QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const FileState before(database);
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    if (markedReadWrite) {
        QVERIFY_RUN(dismissBox(screen, kErrorBox), "no error box during start-up", program);
        QVERIFY_RUN(waitFor([&] { return bool(screen.window(kStartWindow)); }), "no start window appeared", program);
    } else {
        QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window appeared", program);
        QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, sandbox), "no abstract opened from the title list",
                    program);
    }
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", program);
    QVERIFY2(FileState(database) == before, "the database file was written");
}

// Any other box ends at once with the signal; the one shown while the program starts ends too.
void HostileFolderTest::terminationSignalEndsTheStartUpErrorBox()
{
    Sandbox sandbox(std::nullopt, true,
                    [](const QString& program) { QFile::remove(program + QStringLiteral("/KAVEL.GDB")); });
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY_RUN(waitFor([&] { return bool(screen.box(kErrorBox)); }), "no error box during start-up", program);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the signal did not end the program with status 0", program);
    QVERIFY(!screen.box(kErrorBox));
    QCOMPARE(QDir(sandbox.lockFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fb_init")});
}

QStringList lockEntries(const QString& lockFolder, const QString& pattern)
{
    return QDir(lockFolder).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// On an I/O error the engine writes a log into its root: never into the folder, here on a stick
// that can be written.
void HostileFolderTest::engineLogStaysOutOfTheFolder()
{
    Sandbox sandbox(std::nullopt, true, [](const QString& program) {
        // Its first pages alone: the attachment reads past the end.
        QFile database(program + QStringLiteral("/KAVEL.GDB"));
        QVERIFY(database.resize(16 * 1024));
    });
    QVERIFY(QFile::setPermissions(sandbox.program() + QStringLiteral("/firebird"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList before = snapshot(sandbox.program());
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY_RUN(waitFor([&] { return bool(screen.box(kErrorBox)); }), "no error box during start-up", program);
    // The log is kept meanwhile, in the run's own root in the lock folder (the probe's, with the
    // probe's log, goes when the probe has ended).
    QVERIFY(waitFor([&] { return lockEntries(sandbox.lockFolder(), QStringLiteral("engine-*")).size() == 1; }));
    const QStringList roots = lockEntries(sandbox.lockFolder(), QStringLiteral("engine-*"));
    QCOMPARE(lockEntries(sandbox.lockFolder() + QLatin1Char('/') + roots.first(), QStringLiteral("*.log")).size(), 1);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", program);
    QVERIFY_NONE(changes(before, snapshot(sandbox.program())));
    QCOMPARE(lockEntries(sandbox.lockFolder(), QStringLiteral("*")), QStringList{QStringLiteral("fb_init")});
}

// A viewer killed outright leaves the engine's shared files of its database, a megabyte each, and
// its root in the lock folder; the next start removes what no live viewer holds. Each run reads
// a copy of its own, whose files would otherwise pile up beside the others'.
void HostileFolderTest::killedViewersLeaveNoLockFilesBehind()
{
    Scratch shared;
    const QString runtime = shared.folder(QStringLiteral("runtime"), 0700);
    const QString lockFolder = runtime + QStringLiteral("/verdalia-firebird");
    const Screen screen(m_server->display());
    for (const bool killed : {true, true, false}) {
        Sandbox sandbox(std::nullopt, true);
        QProcess& program = sandbox.process();
        sandbox.start(m_server->display(), {QStringLiteral("XDG_RUNTIME_DIR=") + runtime});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window appeared", program);
        // The program attaches once its start window has painted; the probe's root goes with the
        // probe, which may still be ending then.
        QVERIFY(waitFor([&] {
            return lockEntries(lockFolder, QStringLiteral("fb_lock_*")).size() == 1
                   && lockEntries(lockFolder, QStringLiteral("engine-*")).size() == 1;
        }));
        if (killed) {
            const pid_t verdalia = sandbox.trace().processOf(sandbox.executable());
            QVERIFY(verdalia > 0 && kill(verdalia, SIGKILL) == 0);
            QVERIFY(program.waitForFinished(kWaitMs));
        } else {
            QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", program);
        }
    }
    QCOMPARE(lockEntries(lockFolder, QStringLiteral("*")), QStringList{QStringLiteral("fb_init")});
}

void HostileFolderTest::scrambledDatabaseIsReportedInTheErrorBox()
{
    Sandbox sandbox(std::nullopt, true,
                    [](const QString& program) { scrambleIndexPages(program + QStringLiteral("/KAVEL.GDB")); });
    const QString database = sandbox.program() + QStringLiteral("/KAVEL.GDB");
    // The program's own reading apart, as the program runs it before the engine comes near it.
    QProcess probe;
    const QString probeLocks = sandbox.temporaryFolder() + QStringLiteral("/probe");
    QVERIFY(QDir().mkdir(probeLocks));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), probeLocks);
    probe.setProcessEnvironment(environment);
    probe.start(sandbox.program() + QStringLiteral("/verdalia-probe"), {database});
    QVERIFY(probe.waitForFinished(kWaitMs));
    // A crash; in a sanitizer build, the sanitizer's report and its exit status.
    QVERIFY2(probe.exitStatus() == QProcess::CrashExit || probe.exitCode() != 0,
             qPrintable(QStringLiteral("the probe ended with status %1").arg(probe.exitCode())));

    const QStringList before = snapshot(sandbox.program());
    const Screen screen(m_server->display());
    QProcess& program = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY_RUN(dismissBox(screen, kErrorBox), "no error box during start-up", program);
    QVERIFY_RUN(waitFor([&] { return bool(screen.window(kStartWindow)); }), "no start window appeared", program);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", program);
    QVERIFY_NONE(changes(before, snapshot(sandbox.program())));
    QCOMPARE(lockEntries(sandbox.lockFolder(), QStringLiteral("*")), QStringList{QStringLiteral("fb_init")});
}

// The start-up error box names the database's path, and with it the folders' names.
void HostileFolderTest::markupInTheFolderNameShowsAsWritten()
{
    Scratch scratch;
    const QString program = scratch.folder(QStringLiteral("<h1>AVISO FALSO<img src=fora.png>")) + QStringLiteral("/verdalia");
    copyTree(programFolder(), program);
    QFile::remove(program + QStringLiteral("/KAVEL.GDB"));
    makeReadOnly(program);
    Sandbox sandbox(std::nullopt, true, program);
    const Screen screen(m_server->display());
    QProcess& run = sandbox.process();
    sandbox.start(m_server->display());
    QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));
    QVERIFY_RUN(waitFor([&] { return bool(screen.box(kErrorBox)); }), "no error box during start-up", run);
    QVERIFY_RUN(dismissBox(screen, kErrorBox), "the error box stayed", run);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", run);
    QVERIFY_NONE(sandbox.trace().openAttempts(QStringLiteral("fora.png\"")));
}

QTEST_GUILESS_MAIN(HostileFolderTest)
#include "test_hostile_folder.moc"
