// Bad database files beside the program, on the real windows and the real engine, as a visitor's
// account sees them: each is reported once during start-up, the start window appears, every
// showing of the main window and every query reports it again, and nothing crashes, hangs or
// writes to the file.

#include "system_support.h"

#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "assets/assets.h"
#include "data/UdtmMain.h"
#include "support/recording_reporter.h"
#include "support/test_support.h"
#include "widgets/pagecontrol.h"
#include "widgets/speedbutton.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <memory>
#include <vector>

using namespace systemtest;

namespace {

enum class Damage { Missing, Empty, TruncatedToHalf, RandomBytes, Folder, ReadWrite, Unreadable };

void clickOn(widgets::SpeedButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class BadDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void eachBadFileIsReportedAtStartUpAndAtEveryShowing_data();
    void eachBadFileIsReportedAtStartUpAndAtEveryShowing();

private:
    std::unique_ptr<testsupport::FixtureDatabase> m_readOnly;
    std::unique_ptr<testsupport::FixtureDatabase> m_readWrite;
};

void BadDatabaseTest::initTestCase()
{
    QVERIFY2(geteuid() != 0, "run as root, these files would not be what a visitor sees");
    testsupport::setUpTestEnvironment();
    assets::init();
    m_readOnly = std::make_unique<testsupport::FixtureDatabase>(testsupport::sampleFixtureSql(),
                                                                testsupport::FixtureOptions{.readOnly = true});
    m_readWrite = std::make_unique<testsupport::FixtureDatabase>(testsupport::sampleFixtureSql());
}

void BadDatabaseTest::eachBadFileIsReportedAtStartUpAndAtEveryShowing_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("report"); // %1: the database file's path

    QTest::newRow("missing") << Damage::Missing
                             << "I/O error during \"open\" operation for file \"%1\"\n"
                                "Error while trying to open file\nNo such file or directory";
    QTest::newRow("zero-length") << Damage::Empty
                                 << "I/O error during \"read\" operation for file \"%1\"\n"
                                    "File size is less than expected";
    QTest::newRow("truncated to half") << Damage::TruncatedToHalf
                                       << "I/O error during \"read\" operation for file \"%1\"\n"
                                          "File size is less than expected";
    QTest::newRow("random bytes") << Damage::RandomBytes << "file %1 is not a valid database";
    QTest::newRow("a folder in its place") << Damage::Folder
                                           << "I/O error during \"read\" operation for file \"%1\"\n"
                                              "Error while trying to read from file\nIs a directory";
    // The engine would rewrite pages of a read-write database at the attach; it cannot write in
    // the read-only folder and refuses the database instead.
    QTest::newRow("read-write database in a read-only folder")
        << Damage::ReadWrite << "no permission for read-write access to database %1";
    QTest::newRow("unreadable") << Damage::Unreadable
                                << "I/O error during \"open\" operation for file \"%1\"\n"
                                   "Error while trying to open file\nPermission denied";
}

void BadDatabaseTest::eachBadFileIsReportedAtStartUpAndAtEveryShowing()
{
    QFETCH(Damage, damage);
    QFETCH(QString, report);

    Scratch scratch;
    const QString folder = scratch.folder(QStringLiteral("program"));
    const QString file = folder + QStringLiteral("/KAVEL.GDB");
    const QByteArray sample = contentOf(QString::fromStdString(m_readOnly->path()));
    switch (damage) {
    case Damage::Missing:
        break;
    case Damage::Empty:
        write(file, {});
        break;
    case Damage::TruncatedToHalf:
        write(file, sample.left(sample.size() / 2));
        break;
    case Damage::RandomBytes: {
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator generator(20111018);
        for (char& byte : noise)
            byte = static_cast<char>(generator.bounded(256));
        write(file, noise);
        break;
    }
    case Damage::Folder:
        QVERIFY(QDir().mkdir(file));
        break;
    case Damage::ReadWrite:
        write(file, contentOf(QString::fromStdString(m_readWrite->path())));
        break;
    case Damage::Unreadable:
        write(file, sample);
        QVERIFY(QFile::setPermissions(file, {}));
        break;
    }
    if (damage != Damage::Unreadable && QFileInfo(file).isFile())
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    makeReadOnly(folder);
    const QStringList before = snapshot(folder);

    const QString expected = report.arg(file);
    RecordingReporter reporter;
    {
        TfrmSplash splash;
        TdtmMain data([](const std::exception& error) { widgets::reportError(error); });
        data.databaseFile = file.toStdString();
        TfrmMain main;
        QCOMPARE(reporter.messages, QStringList{expected});

        splash.show();
        QVERIFY(splash.isVisible());
        clickOn(splash.SpeedButton7); // the papers menu: the show handler reloads the categories
        QVERIFY(main.isVisible());
        QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
        QCOMPARE(reporter.messages, QStringList(2, expected));

        clickOn(main.SpeedButton2); // the title list tries the attachment again
        QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
        QCOMPARE(reporter.messages, QStringList(3, expected));

        clickOn(main.SpeedButton20);
        QVERIFY(!main.isVisible());
        clickOn(splash.btPatrocinadores); // a site page: shown again, reported again, opened
        QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tgweb));
        QCOMPARE(reporter.messages, QStringList(4, expected));
    }
    QCOMPARE(reporter.messages.size(), 4); // the shutdown reports nothing
    QVERIFY_NONE(changes(before, snapshot(folder)));
}

// A visitor's account is not root's, whose permissions would let the engine read the unreadable
// file and write to the read-only folder: as root, the test runs again as `nobody`, from a copy of
// what it reads in a folder that `nobody` may enter (the tree may lie in root's home, closed to
// others).
int main(int argc, char* argv[])
{
    if (const auto account = visitorAccount()) {
        const Scratch copy;
        const QString test = copy.path() + QStringLiteral("/test_bad_databases");
        if (!QFile::copy(QStringLiteral("/proc/self/exe"), test)
            || !QFile::copy(QString::fromStdString(testsupport::sampleFixtureFile()),
                            copy.path() + QStringLiteral("/sample_fixture.sql"))
            || chmod(QFile::encodeName(test).constData(), 0755) != 0) {
            std::fprintf(stderr, "Cannot copy the test for %s into %s\n", qPrintable(account->name),
                         qPrintable(copy.path()));
            return 1;
        }
        setenv("VERDALIA_TEST_SUPPORT_DIR", QFile::encodeName(copy.path()).constData(), 1);
        QStringList command = runAs(*account);
        command << test;
        for (int i = 1; i < argc; ++i)
            command << QString::fromLocal8Bit(argv[i]);
        std::vector<QByteArray> bytes;
        for (const QString& part : command)
            bytes.push_back(QFile::encodeName(part));
        std::vector<char*> arguments;
        for (QByteArray& part : bytes)
            arguments.push_back(part.data());
        arguments.push_back(nullptr);
        // A child, so that the copy goes when it ends.
        const pid_t child = fork();
        if (child == 0) {
            execvp(arguments[0], arguments.data());
            perror("setpriv");
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return 1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    QApplication application(argc, argv);
    BadDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bad_databases.moc"
