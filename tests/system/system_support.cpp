/*
 * Prepares folders, accounts and an X display for tests that run a program, and turns what the
 * program did into lists of text to compare. Folder trees go through entries(), which feeds the
 * permission and owner changes as well as snapshot(), and changes() compares two snapshots. System
 * calls take another path: straced() gives the command prefix that writes the trace files, and the
 * Trace methods read them afresh at each call, so they see what is written by then. Scratch,
 * copyTree() and changeOwner() throw through fail(), while XServer keeps its error as text for the
 * caller to check.
 */
#include "system_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace systemtest {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Every entry of a tree, parents before their children.
QStringList entries(const QString& root)
{
    // The iterator yields what lies below the root but not the root itself, so the list starts
    // with it.
    QStringList paths{root};
    // Without FollowSymlinks a link to a folder is listed but not entered, which keeps the walk
    // inside the tree. System also lists broken links.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // The iterator promises no order. Sorting makes lists comparable between runs and puts a
    // parent first, since "/a" is a prefix of "/a/b".
    paths.sort();
    return paths;
}

QString sha256(const QString& path)
{
    QFile file(path);
    // The word takes the place of the hash, so a file this account cannot read still gets its line
    // in a snapshot.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QStringList traceFiles(const QString& prefix)
{
    const QFileInfo base(prefix);
    QStringList files;
    // For the prefix "/tmp/x/trace" this looks in "/tmp/x" for "trace.*" and finds, say,
    // "/tmp/x/trace.123".
    for (const QString& name : QDir(base.path()).entryList({base.fileName() + QStringLiteral(".*")}, QDir::Files))
        files << base.path() + QLatin1Char('/') + name;
    return files;
}

// A line as strace wrote it, with the bytes of names it wrote as octal escapes (every byte
// outside ASCII) put back.
QString traceLine(const QByteArray& written)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < written.size(); ++i) {
        // The bounds check comes first, so a backslash near the end of the line is kept as it is
        // instead of being read past.
        const auto octal = [&](qsizetype at) { return at < written.size() && written[at] >= '0' && written[at] <= '7'; };
        // Exactly three octal digits make an escape: \303\251 becomes the bytes 0xC3 0xA9, which
        // are "é" in UTF-8. Others, such as \n or \", fall to the else branch and stay as written.
        if (written[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            bytes += char(written.mid(i + 1, 3).toInt(nullptr, 8));
            // Skips the three digits; the loop's own increment then passes the backslash.
            i += 3;
        } else {
            bytes += written[i];
        }
    }
    // Decoding waits until the whole line is rebuilt, because one character may span several
    // escapes.
    return QString::fromUtf8(bytes);
}

// Every traced call, from every process, as strace wrote it but with names in their own bytes.
QStringList traceLines(const QString& prefix)
{
    QStringList lines;
    for (const QString& path : traceFiles(prefix)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd())
            lines << traceLine(file.readLine()).trimmed();
    }
    return lines;
}

const QRegularExpression& succeeded()
{
    // Matches the result at the end of a call, as in ") = 3" or ") = 0x7f00", with any number of
    // padding spaces before the equals sign. A failed call reads ") = -1 ENOENT ..." and does not
    // match, because of the minus sign.
    static const QRegularExpression pattern(QStringLiteral(R"(\) += (\d+|0x[0-9a-f]+)(\s|$))"));
    return pattern;
}

} // namespace

QString programFolder()
{
    return QStringLiteral(VERDALIA_PROGRAM_DIR);
}

Scratch::Scratch()
{
    const char* temp = std::getenv("TMPDIR");
    // mkdtemp replaces the X characters in place, so the pattern must be a writable buffer, which
    // afterwards holds the real path. An unset or empty TMPDIR falls back to /tmp.
    QByteArray pattern = QByteArray(temp && *temp ? temp : "/tmp") + "/verdalia-system-XXXXXX";
    if (!mkdtemp(pattern.data()))
        fail(QStringLiteral("Cannot create a scratch folder"));
    m_path = QString::fromLocal8Bit(pattern);
    // mkdtemp creates the folder with mode 0700, which would shut those accounts out.
    chmod(pattern.constData(), 0755); // other accounts reach the folders inside
}

Scratch::~Scratch()
{
    std::error_code ignored;
    // Deleting an entry needs write permission on its folder, so permissions are restored first.
    // Each folder is changed before the iterator moves on into it. Links are skipped because chmod
    // would act on their targets, which may lie outside.
    for (const auto& entry : fs::recursive_directory_iterator(m_path.toStdString(), ignored))
        if (!entry.is_symlink())
            chmod(entry.path().c_str(), 0700);
    fs::remove_all(m_path.toStdString(), ignored);
}

QString Scratch::folder(const QString& name, mode_t mode) const
{
    const QString path = m_path + QLatin1Char('/') + name;
    // mkpath is subject to the umask, so the exact mode is set afterwards. It applies to the last
    // folder of the path; parents made on the way keep their default mode.
    if (!QDir().mkpath(path) || chmod(QFile::encodeName(path).constData(), mode) != 0)
        fail(QStringLiteral("Cannot create ") + path);
    return path;
}

void copyTree(const QString& from, const QString& into)
{
    std::error_code error;
    fs::copy(from.toStdString(), into.toStdString(), fs::copy_options::recursive, error);
    if (error)
        fail(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, into, QString::fromStdString(error.message())));
}

void makeReadOnly(const QString& root)
{
    for (const QString& path : entries(root)) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(path);
        // Links are left alone because chmod would change the file they point to. Clearing the
        // three write bits turns 0755 into 0555 and 0644 into 0444.
        if (lstat(name.constData(), &info) == 0 && !S_ISLNK(info.st_mode))
            chmod(name.constData(), info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    }
}

void changeOwner(const QString& root, uid_t uid, gid_t gid)
{
    // lchown changes a link itself rather than its target, so nothing outside the tree changes
    // hands. The first failure throws, leaving earlier entries already handed over.
    for (const QString& path : entries(root))
        if (lchown(QFile::encodeName(path).constData(), uid, gid) != 0)
            fail(QStringLiteral("Cannot hand over ") + path);
}

QStringList snapshot(const QString& root)
{
    QStringList lines;
    for (const QString& path : entries(root)) {
        struct stat info {};
        // The entry may have gone between the listing and this call; it still gets a line, so the
        // difference shows up in a comparison.
        if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
            lines << path + QStringLiteral(" vanished");
            continue;
        }
        const QString relative = QDir(root).relativeFilePath(path);
        const QString kind = S_ISDIR(info.st_mode) ? QStringLiteral("folder")
                             : S_ISREG(info.st_mode) ? QStringLiteral("file")
                                                     : QStringLiteral("other");
        // The mask drops the file type bits, so a regular file's 0100644 is printed as "644". The
        // root's relative path is ".".
        QString line = QStringLiteral("%1 %2 %3 %4:%5")
                           .arg(relative, kind, QString::number(info.st_mode & 07777, 8))
                           .arg(info.st_uid)
                           .arg(info.st_gid);
        // Size and hash are given for regular files; a folder's size depends on the file system
        // and says nothing about its content.
        if (S_ISREG(info.st_mode))
            line += QStringLiteral(" %1 bytes %2").arg(info.st_size).arg(sha256(path));
        lines << line;
    }
    return lines;
}

QStringList changes(const QStringList& before, const QStringList& after)
{
    QStringList lines;
    // An altered entry has a different line in each snapshot, so it appears twice: its new state
    // with "+ " and its old one with "- ".
    for (const QString& line : after)
        if (!before.contains(line))
            lines << QStringLiteral("+ ") + line;
    for (const QString& line : before)
        if (!after.contains(line))
            lines << QStringLiteral("- ") + line;
    return lines;
}

std::optional<Account> visitorAccount()
{
    // Switching to another account needs root, so for other users there is no account to offer.
    if (geteuid() != 0)
        return std::nullopt;
    const passwd* entry = getpwnam("nobody");
    if (!entry)
        return std::nullopt;
    return Account{QString::fromLocal8Bit(entry->pw_name), entry->pw_uid, entry->pw_gid};
}

bool namespacesAllowed(int flags)
{
    // unshare changes the process that calls it, so a child tries it and takes the new namespaces
    // with it when it ends. The mount call mounts nothing: it makes the whole tree private. _exit
    // keeps the child from running the parent's exit handlers or flushing its copied buffers.
    const pid_t child = fork();
    if (child == 0)
        _exit(unshare(flags) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : 1);
    int status = 0;
    // A failed fork, a child killed by a signal and a nonzero status all count as "not allowed".
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList runAs(const Account& account)
{
    // Numeric ids also work for accounts that have no passwd entry. Clearing the groups drops the
    // supplementary ones inherited from root, and the final "--" keeps the program's own options
    // from being taken by setpriv.
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(account.uid),
            QStringLiteral("--regid=%1").arg(account.gid), QStringLiteral("--clear-groups"), QStringLiteral("--")};
}

XServer::XServer()
{
    // -displayfd writes the number of the display it found free, once it accepts connections.
    // -noreset: by default the server resets when its last client leaves, and refuses whoever
    // connects meanwhile, as a program started right after the previous one ended.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000)) {
        m_failure = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray number;
    // The number may arrive in pieces, so the newline marks it complete: "1" could be the start of
    // "12\n", which gives ":12". The wait also ends on a timeout or when the server exits.
    while (!number.contains('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n')) {
        m_failure = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

XServer::~XServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString xdotool(const QString& display, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    // On a timeout the process is killed and reaped, and whatever it had printed is still
    // returned, so callers get a warning and perhaps partial output rather than an exception.
    if (!process.waitForFinished(10000)) {
        qWarning("xdotool %s did not finish", qPrintable(arguments.join(QLatin1Char(' '))));
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList Trace::calls() const
{
    QStringList lines = traceLines(prefix);
    lines.removeIf([](const QString& line) { return !succeeded().match(line).hasMatch(); });
    return lines;
}

QStringList Trace::openAttempts(const QString& part) const
{
    // Reads the raw lines instead of calls(), which would drop the failed attempts.
    QStringList lines = traceLines(prefix);
    lines.removeIf([&](const QString& line) {
        return !(line.startsWith(QLatin1String("open")) && line.contains(part));
    });
    return lines;
}

QStringList Trace::networkSockets() const
{
    // The family may be a bare number where strace has no name for it; that counts as not AF_UNIX
    // too.
    static const QRegularExpression socket(QStringLiteral(R"(^socket\((AF_\w+|\d+),)"));
    QStringList families;
    for (const QString& call : calls()) {
        const auto match = socket.match(call);
        if (match.hasMatch() && match.captured(1) != QLatin1String("AF_UNIX"))
            families << call;
    }
    return families;
}

QStringList Trace::writtenPaths(const QStringList& allowedFolders) const
{
    // The first quoted path of a call, and the rest of it (an open's flags).
    static const QRegularExpression pathCall(QString::fromLatin1(
        R"re(^(openat|open|creat|mkdir|mkdirat|unlink|unlinkat|rmdir|rename|renameat|renameat2|link|linkat|)re"
        R"re(symlink|symlinkat|truncate|chmod|fchmodat|chown|fchownat)\([^"]*"([^"]*)"(.*)$)re"));
    static const QRegularExpression writing(QStringLiteral("O_WRONLY|O_CREAT|O_TRUNC|O_APPEND"));
    QStringList written;
    for (const QString& call : calls()) {
        const auto match = pathCall.match(call);
        if (!match.hasMatch())
            continue;
        const QString function = match.captured(1);
        // A link's target is read, not written: the link itself is the path after it.
        static const QRegularExpression nextPath(QStringLiteral(R"re("([^"]*)")re"));
        // For symlink("a", "/tmp/b") the first path is "a", so the next quoted string in the rest
        // of the line, "/tmp/b", is the one checked.
        const QString target = function.startsWith(QLatin1String("symlink"))
                                    ? nextPath.match(match.captured(3)).captured(1)
                                    : match.captured(2);
        // Resolves ".." in the text first, so "/tmp/a/../b" becomes "/tmp/b" and does not pass as
        // inside "/tmp/a".
        const QString path = QDir::cleanPath(target);
        const bool isOpen = function.startsWith(QLatin1String("open"));
        if (isOpen && !writing.match(match.captured(3)).hasMatch())
            continue;
        const auto inside = [&](const QString& folder) {
            // The added slash keeps "/tmp/ab" from counting as inside "/tmp/a".
            return path == folder || path.startsWith(folder + QLatin1Char('/'));
        };
        if (std::any_of(allowedFolders.begin(), allowedFolders.end(), inside) || inside(QStringLiteral("/dev")))
            continue;
        written << call;
    }
    return written;
}

int Trace::opens(const QString& part) const
{
    int count = 0;
    for (const QString& call : calls())
        if (call.startsWith(QLatin1String("openat(")) && call.contains(part))
            ++count;
    return count;
}

QList<pid_t> Trace::processes() const
{
    QList<pid_t> pids;
    // With -ff strace ends each file's name in the process id, so "trace.123" gives 123.
    for (const QString& path : traceFiles(prefix))
        pids << path.section(QLatin1Char('.'), -1).toInt();
    return pids;
}

pid_t Trace::processOf(const QString& executable) const
{
    // The closing quote makes the path match whole, so "/x/prog" does not find "/x/prog2".
    const QString call = QStringLiteral("execve(\"") + executable + QLatin1Char('"');
    for (const QString& path : traceFiles(prefix)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The program may follow another that execs it in the same process (setpriv).
        while (!file.atEnd())
            if (traceLine(file.readLine()).startsWith(call))
                return path.section(QLatin1Char('.'), -1).toInt();
    }
    return 0;
}

QStringList straced(const Trace& trace)
{
    // The Trace methods can find just the calls listed here: processOf() needs execve,
    // networkSockets() needs socket, and writtenPaths() the calls that take paths. A new query may
    // need its call added.
    return {QStringLiteral("strace"), QStringLiteral("-ff"), QStringLiteral("-qq"), QStringLiteral("-o"), trace.prefix,
            QStringLiteral("-e"),
            QStringLiteral("trace=socket,connect,open,openat,creat,mkdir,mkdirat,unlink,unlinkat,rmdir,rename,"
                           "renameat,renameat2,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,"
                           "fchownat,execve"),
            QStringLiteral("--")};
}

} // namespace systemtest
