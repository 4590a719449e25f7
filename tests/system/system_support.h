#pragma once

// Helpers for the tests that run the real program: scratch folders, snapshots of folder trees,
// a visitor's account, an X server of the test's own, and the program's system calls as traced.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

// In a test: passes when the list is empty, and shows its lines when not.
#define QVERIFY_NONE(list)                                                                         \
    do {                                                                                           \
        const QStringList found = (list);                                                          \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));                     \
    } while (false)

namespace systemtest {

// The built program folder: the executable, KAVEL.GDB, site/ and conteudo/.
QString programFolder();

// A temporary folder that goes away with the object, even after parts of it were made
// read-only or handed to another account.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const QString& path() const { return m_path; }
    // Creates the folder `name` inside, with `mode`.
    QString folder(const QString& name, mode_t mode = 0755) const;

private:
    QString m_path;
};

// Copies a folder tree; `into` must not exist yet.
void copyTree(const QString& from, const QString& into);
// Takes the write permission from every file and folder of a tree.
void makeReadOnly(const QString& root);
void changeOwner(const QString& root, uid_t uid, gid_t gid);

// One line per entry below `root` (itself included): relative path, kind, mode, owner, size and
// the SHA-256 of a file's bytes. Two equal snapshots mean nothing was added, removed or changed.
QStringList snapshot(const QString& root);
// The lines of `after` missing from `before` ("+ ") and those of `before` gone from `after` ("- ").
QStringList changes(const QStringList& before, const QStringList& after);

// An account other than root's for running the program as a visitor would: `nobody`.
struct Account {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
};
std::optional<Account> visitorAccount();

// Whether this process may make the namespaces that `flags` asks for (CLONE_NEWUSER, CLONE_NEWNS)
// and keep its mounts to itself: a chroot or a container may refuse them. Tried in a child.
bool namespacesAllowed(int flags);
// The command prefix that runs a program as `account`, without a login and with the caller's
// environment.
QStringList runAs(const Account& account);

// An Xvfb server on a display that no one else uses, for as long as the object lives.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool started() const { return !m_display.isEmpty(); }
    const QString& display() const { return m_display; } // ":N"
    const QString& failure() const { return m_failure; }

private:
    QProcess m_server;
    QString m_display;
    QString m_failure;
};

// Runs xdotool on `display` and returns its standard output.
QString xdotool(const QString& display, const QStringList& arguments);

// The program's system calls, as written by `strace -ff -o <prefix>` (one file per process).
struct Trace {
    QString prefix;

    // Every traced call that succeeded, from every process, as strace wrote it.
    QStringList calls() const;
    // Socket families opened other than AF_UNIX (the X server and the session bus are local).
    QStringList networkSockets() const;
    // Paths created, opened for writing, truncated, renamed or removed, outside `allowedFolders`
    // and /dev.
    QStringList writtenPaths(const QStringList& allowedFolders) const;
    // How many times a file whose path contains `part` was opened.
    int opens(const QString& part) const;
    // Every try to open a file whose path contains `part`, whether it was opened or not.
    QStringList openAttempts(const QString& part) const;
    // The processes traced so far.
    QList<pid_t> processes() const;
    // The traced process that started `executable`, or 0.
    pid_t processOf(const QString& executable) const;
};

// The strace command prefix for `trace`.
QStringList straced(const Trace& trace);

} // namespace systemtest
