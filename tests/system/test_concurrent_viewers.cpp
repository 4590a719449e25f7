// Several viewers read one read-only program folder at once (the plain one, as installed, or the
// portable one), as when a visitor starts the program twice or the users of a lab share one
// folder: each attaches the database while the others hold theirs, lists the titles and opens an
// abstract, and ends with status 0. Viewers of one user share one lock folder; viewers of
// different users each keep their own.

#include "program_run.h"

#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace systemtest;

namespace {

// `count` accounts: this one only, or this one, nobody and made-up ones after them (as root).
std::optional<std::vector<std::optional<Account>>> accounts(int count, bool oneUser)
{
    std::vector<std::optional<Account>> found;
    for (int i = 0; i < count; ++i) {
        if (oneUser || i == 0) {
            found.push_back(std::nullopt);
        } else if (i == 1) {
            const auto visitor = visitorAccount();
            if (!visitor)
                return std::nullopt;
            found.push_back(visitor);
        } else {
            const uid_t uid = 40000 + uid_t(i);
            found.push_back(Account{QStringLiteral("uid%1").arg(uid), uid, uid});
        }
    }
    return found;
}

struct Viewer {
    std::unique_ptr<XServer> server;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Sandbox> sandbox;
};

} // namespace

class ConcurrentViewersTest : public QObject {
    Q_OBJECT

private slots:
    void viewersReadOneFolderAtOnce_data();
    void viewersReadOneFolderAtOnce();
};

void ConcurrentViewersTest::viewersReadOneFolderAtOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("oneUser");
    QTest::addColumn<QString>("folder");
    const QString plain = programFolder();
    const QString portable = QStringLiteral(VERDALIA_PORTABLE_DIR);
    QTest::newRow("two viewers of one user") << 2 << true << plain;
    QTest::newRow("two viewers of two users") << 2 << false << plain;
    QTest::newRow("five viewers of one user") << 5 << true << plain;
    QTest::newRow("five viewers of five users") << 5 << false << plain;
    QTest::newRow("two viewers of two users, portable folder") << 2 << false << portable;
}

void ConcurrentViewersTest::viewersReadOneFolderAtOnce()
{
    QFETCH(int, count);
    QFETCH(bool, oneUser);
    QFETCH(QString, folder);
    const auto users = accounts(count, oneUser);
    if (!users)
        QSKIP("Running as other users needs root");

    Scratch shared;
    const QString program = shared.path() + QStringLiteral("/verdalia");
    copyTree(folder, program);
    makeReadOnly(program);
    const QString runtime = shared.folder(QStringLiteral("runtime"), 0700);

    std::vector<Viewer> viewers;
    for (const auto& account : *users) {
        Viewer viewer;
        viewer.server = std::make_unique<XServer>();
        QVERIFY2(viewer.server->started(), qPrintable(viewer.server->failure()));
        viewer.screen = std::make_unique<Screen>(viewer.server->display());
        viewer.sandbox = std::make_unique<Sandbox>(account, true, program);
        viewers.push_back(std::move(viewer));
    }
    const QStringList before = snapshot(program);

    // Every viewer attaches at start-up and holds the attachment while the next one starts.
    for (Viewer& viewer : viewers) {
        QStringList environment;
        if (oneUser)
            environment << QStringLiteral("XDG_RUNTIME_DIR=") + runtime;
        viewer.sandbox->start(viewer.server->display(), environment);
        QProcess& process = viewer.sandbox->process();
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QVERIFY_RUN(startWindowShowsWithoutError(*viewer.screen), "no start window, or an error box before it",
                    process);
    }

    for (Viewer& viewer : viewers) {
        const Screen& screen = *viewer.screen;
        QProcess& process = viewer.sandbox->process();
        QVERIFY_RUN(firstAbstractOpensFromTheTitleList(screen, *viewer.sandbox),
                    "no abstract opened from the title list", process);
        const QString lockFolder = oneUser ? runtime + QStringLiteral("/verdalia-firebird")
                                           : viewer.sandbox->lockFolder();
        QVERIFY(viewer.sandbox->trace().opens(lockFolder + QStringLiteral("/fb_lock_")) > 0);
    }

    for (Viewer& viewer : viewers) {
        QProcess& process = viewer.sandbox->process();
        QVERIFY_RUN(signalEndsTheProgram(*viewer.sandbox, SIGTERM), "the program did not end with status 0",
                    process);
    }
    QVERIFY_NONE(changes(before, snapshot(program)));
}

QTEST_GUILESS_MAIN(ConcurrentViewersTest)
#include "test_concurrent_viewers.moc"
