/*
 * Checks how the database client library is found and loaded, and how the engine's environment is
 * prepared through FIREBIRD_LOCK, FIREBIRD, FIREBIRD_BOOT_BUILD and FIREBIRD_MSG. These variables
 * belong to the whole process, so a test first sets or clears them with ScopedVariable, then calls
 * a static function of ClientLibrary and reads back the variables and the file system to see what
 * it chose. The files lie in a temporary folder that init() makes and cleanup() removes around
 * each test and data row. HeldFile plays a running engine for the test of left-over files.
 */
#include "dataset/client_library.h"
#include "dataset/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedVariable {
public:
    // An empty optional unsets the variable, so a test can also ask for its absence.
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied before set() runs, because the pointer from getenv may not
        // survive a change to the environment. A variable that was not set leaves m_old empty.
        if (const char* old = std::getenv(name))
            m_old = old;
        set(value);
    }
    // Restores the state found, which includes unsetting a variable that did not exist before.
    // This also undoes what the tested function itself wrote into the variable, so a test must
    // hold a ScopedVariable for each one the call may set.
    ~ScopedVariable() { set(m_old); }
    // A copy would restore the old value a second time, at the end of its own life.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) const
    {
        if (value)
            qputenv(m_name, QByteArray::fromStdString(*value));
        else
            qunsetenv(m_name);
    }

    // Only the pointer is kept, so the name must outlive the object; the callers pass literals or
    // constants.
    const char* m_name;
    std::optional<std::string> m_old;
};

#ifdef _WIN32
const QString kClientLibrary = QStringLiteral("fbclient.dll");
const QString kMissingLibraryPath = QStringLiteral("C:\\nowhere\\fbclient.dll");
const QString kOtherLibrary = QStringLiteral("version.dll"); // any system library, no database client
const char* const kOwnFolderVariable = "LOCALAPPDATA";       // where the lock folder goes
#else
const QString kClientLibrary = QStringLiteral("libfbclient.so.2");
const QString kMissingLibraryPath = QStringLiteral("/nowhere/libfbclient.so.2");
// Loads without trouble but exports no isc_attach_database, so the failure comes from the entry
// points and not from the file.
const QString kOtherLibrary = QStringLiteral("libm.so.6");
const char* const kOwnFolderVariable = "XDG_RUNTIME_DIR";
#endif

// An unset variable reads as an empty string, the same as one set to nothing.
QString lockVariable()
{
    return QString::fromLocal8Bit(qgetenv("FIREBIRD_LOCK"));
}

QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

// A file that can't be opened gives an empty array, so comparing with non-empty content also
// proves that the file is there.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shared file of the engine's, held as a live engine holds it.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
    {
#ifdef _WIN32
        // OPEN_ALWAYS creates the file if needed. The share mode leaves out FILE_SHARE_DELETE, so
        // nobody can delete the file while this handle is open.
        m_file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        m_file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The lock belongs to this open file description, so an exclusive lock tried through
        // another open() conflicts with it even inside the same process. That lets one test play
        // both the live engine and the cleaner.
        flock(m_file, LOCK_SH);
#endif
    }
    ~HeldFile()
    {
#ifdef _WIN32
        CloseHandle(m_file);
#else
        // Closing the last descriptor also drops the lock.
        close(m_file);
#endif
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
#ifdef _WIN32
    HANDLE m_file;
#else
    int m_file;
#endif
};

} // namespace

class TestClientLibrary : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so no row sees the folders or links of the
    // one before.
    void init()
    {
        m_folder.emplace();
        QVERIFY(m_folder->isValid());
    }
    // Removes the folder with its contents, also after a failed test.
    void cleanup() { m_folder.reset(); }

    // A bare name is left to the loader's search and a path names one place; the message must
    // repeat either one exactly as it was given.
    void missingLibraryNamesTheFileSought_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("bare name") << "nonexistent.so";
        QTest::newRow("path") << kMissingLibraryPath;
    }
    void missingLibraryNamesTheFileSought()
    {
        QFETCH(QString, fileName);
        try {
            dataset::ClientLibrary library(fileName.toStdString());
            QFAIL("a missing library loaded");
        } catch (const dataset::Error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "InterBase library " + fileName
                         + " not found in the path. Please install InterBase to use this functionality");
        }
    }

    // The message must name both the first entry point missed and the library, which tells a wrong
    // library from a missing one.
    void libraryWithoutTheEntryPointsIsRefused()
    {
        try {
            dataset::ClientLibrary library(kOtherLibrary.toStdString());
            QFAIL("a library without the client interface loaded");
        } catch (const dataset::Error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Entry point isc_attach_database not found in " + kOtherLibrary);
        }
    }

    // Needs the client library installed where the loader finds it. The name reported is the bare
    // one, without the folder it was found in.
    void defaultLibraryLoads()
    {
        dataset::ClientLibrary library;
        QCOMPARE(text(library.fileName()), kClientLibrary);
    }

    // A value already in FIREBIRD_LOCK wins: it stays as it is, and no folder is made in the place
    // that would otherwise serve. Neither path exists beforehand, so the last check would notice a
    // folder created on the way.
    void lockFolderOfTheUserIsKept()
    {
        ScopedVariable lock("FIREBIRD_LOCK", path("mine"));
        ScopedVariable own(kOwnFolderVariable, path("own"));

        dataset::ClientLibrary::useOwnLockFolder();

        QCOMPARE(lockVariable(), text(path("mine")));
        QVERIFY(!std::filesystem::exists(path("own")));
    }

#ifdef _WIN32
    // The user's local application data is the user's own: one folder there serves every run.
    void lockFolderUnderLocalApplicationData()
    {
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable localData("LOCALAPPDATA", path("local"));
        std::filesystem::create_directory(path("local"));

        dataset::ClientLibrary::useOwnLockFolder();
        const QString first = lockVariable();
        // With the value left in place the second call would just keep it. Unset, it has to choose
        // again and must accept the folder that the first call made.
        qunsetenv("FIREBIRD_LOCK");
        dataset::ClientLibrary::useOwnLockFolder();

        QCOMPARE(first, text(path("local") + "\\verdalia-firebird"));
        QVERIFY(std::filesystem::is_directory(first.toStdString()));
        QCOMPARE(lockVariable(), first);
    }

    // There is no second place to fall back to here, so the call throws instead of leaving the
    // variable unset in silence.
    void noLocalApplicationDataIsReported()
    {
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable localData("LOCALAPPDATA", std::nullopt);

        QVERIFY_THROWS_EXCEPTION(dataset::Error, dataset::ClientLibrary::useOwnLockFolder());
    }
#else
    // The runtime folder belongs to one user, so the name inside it carries no user number, unlike
    // the name in the temporary folder.
    void lockFolderUnderRuntimeFolder()
    {
        const auto runtime = path("runtime");
        // The folder has to exist first; a missing runtime folder is passed over, as
        // unusableFolderFallsBackToTheNext shows.
        std::filesystem::create_directory(runtime);
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable xdg("XDG_RUNTIME_DIR", runtime);

        dataset::ClientLibrary::useOwnLockFolder();

        QCOMPARE(lockVariable(), text(runtime + "/verdalia-firebird"));
        verifyPrivateFolder(lockVariable().toStdString());
    }

    // The temporary folder is shared by users, so the user number goes into the name: user 1000
    // gets verdalia-firebird-1000.
    void lockFolderUnderTemporaryFolder()
    {
        const auto temp = path("temp");
        std::filesystem::create_directory(temp);
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedVariable tmpdir("TMPDIR", temp);

        dataset::ClientLibrary::useOwnLockFolder();

        QCOMPARE(lockVariable(), text(temp + "/verdalia-firebird-" + std::to_string(geteuid())));
        verifyPrivateFolder(lockVariable().toStdString());
    }

    // Someone else's folder, a link or a file where the lock folder goes: passed over for the
    // next place, never used; and every program of the user settles on the same place.
    void squattedLockFolderIsPassedOver_data()
    {
        QTest::addColumn<QString>("squatter");
        QTest::newRow("a link to another folder") << "link";
        QTest::newRow("a file") << "file";
        QTest::newRow("a folder others may write into") << "open folder";
        QTest::newRow("a folder of another user") << "foreign folder";
    }
    void squattedLockFolderIsPassedOver()
    {
        QFETCH(QString, squatter);
        const auto temp = path("temp");
        std::filesystem::create_directory(temp);
        // The first name tried in the temporary folder, occupied here before the call.
        const auto squatted = temp + "/verdalia-firebird-" + std::to_string(geteuid());
        if (squatter == "link") {
            std::filesystem::create_directory(path("elsewhere"));
            // The link leads to a real folder of the same user, so a check that follows links
            // would find a folder there.
            std::filesystem::create_directory_symlink(path("elsewhere"), squatted);
        } else if (squatter == "file") {
            std::ofstream(squatted) << "not a folder";
        } else {
            std::filesystem::create_directory(squatted);
            if (squatter == "open folder") {
                // Set by chmod because the mode given at creation is cut down by the process's
                // umask.
                QCOMPARE(chmod(squatted.c_str(), 0777), 0);
            } else {
                // Skips this data row alone; the other rows need no special rights.
                if (geteuid() != 0)
                    QSKIP("Handing a folder to another user needs root");
                // The test runs as user 0 at this point, so any other number makes the folder a
                // foreign one.
                QCOMPARE(chown(squatted.c_str(), 65534, 65534), 0);
            }
        }
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedVariable tmpdir("TMPDIR", temp);

        dataset::ClientLibrary::useOwnLockFolder();
        const QString first = lockVariable();
        // Makes the second call start afresh, as another program of the user would. It meets the
        // same squatter and must reuse the "-1" folder rather than go on to a further name.
        qunsetenv("FIREBIRD_LOCK");
        dataset::ClientLibrary::useOwnLockFolder();

        // For user 1000 the occupied name is verdalia-firebird-1000 and the next one tried is
        // verdalia-firebird-1000-1.
        QCOMPARE(first, text(squatted + "-1"));
        verifyPrivateFolder(first.toStdString());
        QCOMPARE(lockVariable(), first);
    }

    // The runtime folder or the temporary folder missing or unusable: the next place serves.
    void unusableFolderFallsBackToTheNext_data()
    {
        // The three columns hold names inside the test's folder, which path() turns into full
        // paths. The name "missing" is never created.
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder missing") << "missing" << "temp" << "temp";
        QTest::newRow("runtime folder a file") << "file" << "temp" << "temp";
        // A squatted name in the runtime folder is not retried there with a number; the choice
        // moves on to the temporary folder.
        QTest::newRow("runtime folder squatted") << "squatted" << "temp" << "temp";
    }
    void unusableFolderFallsBackToTheNext()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, temp);
        QFETCH(QString, expected);
        // The layout for all rows is built each time, and the row's names pick the part that is
        // used.
        std::filesystem::create_directory(path("temp"));
        std::ofstream(path("file")) << "not a folder";
        std::filesystem::create_directory(path("squatted"));
        std::filesystem::create_directory(path("elsewhere"));
        std::filesystem::create_directory_symlink(path("elsewhere"), path("squatted") + "/verdalia-firebird");
        ScopedVariable lock("FIREBIRD_LOCK", std::nullopt);
        ScopedVariable xdg("XDG_RUNTIME_DIR", path(runtime.toUtf8().constData()));
        ScopedVariable tmpdir("TMPDIR", path(temp.toUtf8().constData()));

        dataset::ClientLibrary::useOwnLockFolder();

        QCOMPARE(lockVariable(),
                 text(path(expected.toUtf8().constData()) + "/verdalia-firebird-" + std::to_string(geteuid())));
        verifyPrivateFolder(lockVariable().toStdString());
    }

#endif

    // An empty userRoot means that FIREBIRD is not set. In the last column "shipped" is a mark for
    // the test's own root, not a path; other values are what FIREBIRD must hold afterwards, with
    // empty for unset.
    void engineRoot_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<QString>("userRoot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the shipped root") << true << false << QString() << "shipped";
        QTest::newRow("the shipped root with its messages") << true << true << QString() << "shipped";
        QTest::newRow("a root the user names") << true << true << "/opt/own-engine" << "/opt/own-engine";
        QTest::newRow("no configuration shipped") << false << true << QString() << QString();
    }
    // Goes through useEngineRoot in up to three states: without a lock folder, with a root already
    // named, and with a lock folder but no root. The last must build a root for this run that
    // copies the configuration and points back to the shipped modules.
    void engineRoot()
    {
        QFETCH(bool, configured);
        QFETCH(bool, messages);
        QFETCH(QString, userRoot);
        QFETCH(QString, expected);
        const auto root = path("shipped");
        std::filesystem::create_directory(root);
        if (configured) {
            // Written in binary mode so that Windows keeps the bare line feed; contentOf compares
            // the bytes later.
            std::ofstream(root + "/firebird.conf", std::ios::binary) << "ServerMode = SuperClassic\n";
            std::ofstream(root + "/plugins.conf", std::ios::binary) << "Module = $(root)/plugins/libEngine12\n";
            std::filesystem::create_directory(root + "/intl");
            std::ofstream(root + "/intl/fbintl.conf", std::ios::binary) << "filename = $(root)/intl/fbintl\n";
            std::filesystem::create_directory(root + "/plugins");
            std::ofstream(root + "/plugins/libEngine12.so") << "module";
        }
        if (messages)
            std::ofstream(root + "/firebird.msg") << "messages";
        ScopedVariable firebird("FIREBIRD", userRoot.isEmpty() ? std::nullopt
                                                               : std::optional<std::string>(userRoot.toStdString()));
        // Starts these variables unset and, at the end, takes away what useEngineRoot put into
        // them, so that the next row begins clean.
        ScopedVariable boot("FIREBIRD_BOOT_BUILD", std::nullopt);
        ScopedVariable messageFolder("FIREBIRD_MSG", std::nullopt);
        ScopedVariable noLock("FIREBIRD_LOCK", std::nullopt);

        dataset::ClientLibrary::useEngineRoot(root);

        const bool shipped = expected == "shipped";
        const QString named = QString::fromLocal8Bit(qgetenv("FIREBIRD"));
        if (shipped) {
            QCOMPARE(named, text(root)); // without a lock folder, the shipped root itself
            // A run's own root in the lock folder, which takes the engine's log.
            ScopedVariable lock("FIREBIRD_LOCK", path("lock"));
            std::filesystem::create_directory(path("lock"));
            dataset::ClientLibrary::useEngineRoot(root); // the user's root, now
            QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD")), named);
            // Without this the root set by the first call counts as the user's own and is kept, as
            // the check above has just shown.
            qunsetenv("FIREBIRD");
            dataset::ClientLibrary::useEngineRoot(root);
            const QString own = QString::fromLocal8Bit(qgetenv("FIREBIRD"));
            QVERIFY2(own.startsWith(text(path("lock") + "/engine-")), qPrintable(own));
            QCOMPARE(contentOf(own + QStringLiteral("/firebird.conf")), QByteArray("ServerMode = SuperClassic\n"));
#ifdef _WIN32
            const QString realRoot = text(root);
#else
            // The engine loads a module only by its real path, never through a link.
            const QString realRoot = QFileInfo(text(root)).canonicalFilePath();
#endif
            // $(root) must be written out as the shipped root's path. Left as it is, the engine
            // would resolve it against the run's own root, where FIREBIRD now points.
            QCOMPARE(contentOf(own + QStringLiteral("/plugins.conf")),
                     QStringLiteral("Module = %1/plugins/libEngine12\n").arg(realRoot).toUtf8());
            QCOMPARE(contentOf(own + QStringLiteral("/intl/fbintl.conf")),
                     QStringLiteral("filename = %1/intl/fbintl\n").arg(realRoot).toUtf8());
#ifdef _WIN32
            // No links there: the configuration names the modules where they lie.
            QVERIFY(!QFile::exists(own + QStringLiteral("/plugins/libEngine12.so")));
#else
            // canonicalFilePath follows links and is empty for a missing target, so this proves
            // both that the module is reachable from the run's root and that it is the shipped
            // one.
            QCOMPARE(QFileInfo(own + QStringLiteral("/plugins/libEngine12.so")).canonicalFilePath(),
                     realRoot + QStringLiteral("/plugins/libEngine12.so"));
#endif
        } else {
            QCOMPARE(named, expected);
        }
        // Set along with the shipped root only; a root named by the user, or no configuration,
        // leaves it unset.
        QCOMPARE(qEnvironmentVariableIsSet("FIREBIRD_BOOT_BUILD"), shipped);
        // The messages are read from the shipped root even when the run has a root of its own, and
        // the variable is set only if firebird.msg is there.
        QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD_MSG")), shipped && messages ? text(root) : QString());
    }

    // A viewer killed outright leaves its root and the engine's shared files behind: the next
    // start removes them, and nothing a live engine holds.
    void staleLockFilesAreRemoved()
    {
        const auto lock = path("lock");
        std::filesystem::create_directory(lock);
        ScopedVariable lockFolder("FIREBIRD_LOCK", lock);
        const auto deadRun = lock + "/engine-99999999"; // no process has that number
        // The folder holds a subfolder and a log, so the removal has to be recursive.
        std::filesystem::create_directories(deadRun + "/intl");
        std::ofstream(deadRun + "/firebird.log") << "the dead run's log";
        // The stream is a temporary that closes at the end of the statement, so nobody holds this
        // file.
        std::ofstream(lock + "/fb_lock_dead") << "left";
        // Carries this process's own number, which is certainly running, so the folder must
        // survive although it is empty and unlocked.
        const auto liveRun = lock + "/engine-" + std::to_string(QCoreApplication::applicationPid());
        std::filesystem::create_directory(liveRun);
        // Held until the test function returns, so it covers both the cleaning and the checks, and
        // is let go before cleanup() deletes the folder.
        const HeldFile held(lock + "/fb_lock_live");

        dataset::ClientLibrary::removeStaleLockFiles();

        QVERIFY(!std::filesystem::exists(deadRun));
        QVERIFY(!std::filesystem::exists(lock + "/fb_lock_dead"));
        QVERIFY(std::filesystem::exists(liveRun));
        QVERIFY(std::filesystem::exists(lock + "/fb_lock_live"));
    }

private:
    // Only builds the name and creates nothing. It is valid between init() and cleanup(), while
    // m_folder holds a value.
    std::string path(const char* name) const { return m_folder->filePath(QString::fromUtf8(name)).toStdString(); }

#ifndef _WIN32
    // Passes for a real folder of this user with mode exactly 0700; 0755 fails. A failed check
    // returns from this helper alone: the test is marked as failed, but its caller goes on.
    static void verifyPrivateFolder(const std::string& folder)
    {
        // lstat looks at the entry itself, so a link to a proper folder fails the check.
        struct stat info {};
        QCOMPARE(lstat(folder.c_str(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(info.st_uid, geteuid());
    }
#endif

    // Optional so that init() can make a new folder and cleanup() can delete it at a chosen
    // moment.
    std::optional<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestClientLibrary)
#include "tst_client_library.moc"
