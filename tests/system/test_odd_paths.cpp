// The program folder where a stick or a user puts it, under whatever locale the session has:
// accented letters in its path under a C, unset or missing locale, a colon in it (a stick
// labelled with the event's name and year). The program attaches the database beside it, lists
// the titles and opens an abstract. So it does when another user has
// squatted the place of its lock folder, or the runtime folder is unusable.

#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sched.h>
#include <signal.h>

#include <memory>

using namespace systemtest;

namespace {

// What the program makes to open a folder whose path holds a colon.
constexpr int kColonNamespaces = CLONE_NEWUSER | CLONE_NEWNS;

} // namespace

class OddPathsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }

    void databaseBesideTheProgramOpens_data();
    void databaseBesideTheProgramOpens();

    void lockFolderInTheWayIsPassedOver_data();
    void lockFolderInTheWayIsPassedOver();

private:
    std::unique_ptr<XServer> m_server;
};

void OddPathsTest::initTestCase()
{
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->failure()));
}

void OddPathsTest::databaseBesideTheProgramOpens_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<bool>("asVisitor");
    QTest::newRow("accented folder, C locale") << QStringLiteral("anais-ção") << QStringList{QStringLiteral("LANG=C")} << false;
    QTest::newRow("accented folder, no locale set") << QStringLiteral("anais-ção") << QStringList{QStringLiteral("LANG")} << false;
    QTest::newRow("accented folder, a locale not installed")
        << QStringLiteral("anais-ção") << QStringList{QStringLiteral("LANG=xx_XX.UTF-8"), QStringLiteral("LC_ALL=xx_XX.UTF-8")} << false;
    QTest::newRow("accented folder, UTF-8 locale") << QStringLiteral("anais-ção") << QStringList{QStringLiteral("LANG=C.UTF-8")} << false;
    QTest::newRow("colon in the folder") << QStringLiteral("CBAA:2011") << QStringList{QStringLiteral("LANG=C.UTF-8")} << false;
    QTest::newRow("colon in the folder, a visitor's account") << QStringLiteral("CBAA:2011")
                                                              << QStringList{QStringLiteral("LANG=C.UTF-8")} << true;
    QTest::newRow("colon and accents, C locale") << QStringLiteral("CBAA:2011 anais-ção")
                                                  << QStringList{QStringLiteral("LANG=C")} << false;
}

void OddPathsTest::databaseBesideTheProgramOpens()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, locale);
    QFETCH(bool, asVisitor);
    const auto visitor = visitorAccount();
    if (asVisitor && !visitor)
        QSKIP("Running as a visitor's account needs root, to switch to the account nobody");
    if (folder.contains(QLatin1Char(':')) && !namespacesAllowed(kColonNamespaces))
        QSKIP("This system refuses user and mount namespaces (a chroot or a container), which a colon needs");
    Scratch scratch;
    const QString program = scratch.path() + QLatin1Char('/') + folder;
    copyTree(programFolder(), program);
    makeReadOnly(program);

    Sandbox sandbox(asVisitor ? visitor : std::nullopt, true, program);
    const Screen screen(m_server->display());
    QProcess& process = sandbox.process();
    sandbox.start(m_server->display(), locale);
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window, or an error box before it", process);
    QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, sandbox), "no abstract opened from the title list",
                process);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", process);
}

void OddPathsTest::lockFolderInTheWayIsPassedOver_data()
{
    QTest::addColumn<QString>("squatter");
    QTest::newRow("a folder of another user") << QStringLiteral("folder");
    QTest::newRow("a link to another user's folder") << QStringLiteral("link");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("the runtime folder a file") << QStringLiteral("runtime");
    QTest::newRow("the runtime folder not writable") << QStringLiteral("unwritable runtime");
}

void OddPathsTest::lockFolderInTheWayIsPassedOver()
{
    QFETCH(QString, squatter);
    const auto visitor = visitorAccount();
    if (!visitor)
        QSKIP("Squatting a visitor's lock folder needs root, to run the program as the account nobody");
    Sandbox sandbox(visitor, false);
    const QString squatted = sandbox.lockFolder();
    // Made by root, as another user of the machine would.
    QStringList environment;
    if (squatter == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(squatted));
    } else if (squatter == QLatin1String("link")) {
        QVERIFY(QFile::link(QStringLiteral("/root"), squatted));
    } else if (squatter == QLatin1String("unwritable runtime")) {
        const QString runtime = sandbox.scratch().folder(QStringLiteral("root-runtime"), 0755);
        environment << QStringLiteral("XDG_RUNTIME_DIR=") + runtime;
    } else {
        QFile file(squatter == QLatin1String("file") ? squatted : sandbox.temporaryFolder() + QStringLiteral("/runtime"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (squatter == QLatin1String("runtime"))
            environment << QStringLiteral("XDG_RUNTIME_DIR=") + file.fileName();
    }
    const Screen screen(m_server->display());
    QProcess& process = sandbox.process();
    sandbox.start(m_server->display(), environment);
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    QVERIFY_RUN(startWindowShowsWithoutError(screen), "no start window, or an error box before it", process);
    QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, sandbox), "no abstract opened from the title list",
                process);
    QVERIFY_RUN(signalEndsTheProgram(sandbox, SIGTERM), "the program did not end with status 0", process);
    const bool runtimeInTheWay = squatter.contains(QLatin1String("runtime"));
    const QString used = runtimeInTheWay ? squatted : squatted + QStringLiteral("-1");
    QVERIFY2(sandbox.trace().opens(used + QStringLiteral("/fb_lock_")) > 0, qPrintable(used));
}

// Where the system refuses the namespaces, the cases with a colon cannot run: the others do, and
// the whole counts as skipped (77) unless one of them failed.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    OddPathsTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && !namespacesAllowed(kColonNamespaces) ? 77 : failures;
}
#include "test_odd_paths.moc"
