#pragma once

// One run of the real program, as a visitor would start it, and its windows on the tests' X
// server.

#include "system_support.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace systemtest {

inline constexpr int kWaitMs = 30000; // generous: CI runs every test at once

inline const QSize kStartWindow(728, 498);
inline const QSize kMainWindow(749, 536);
// Where the main window's pages begin: below the banner, inside the page container's margins.
inline const QPoint kPageOrigin(4, 91);

// Everything one run of the program needs: a read-only copy of the program folder, a fresh home,
// runtime and temporary folder of the account it runs as, and the trace of its system calls.
class Sandbox {
public:
    // `prepare` may change the copy of the program folder before it is made read-only.
    Sandbox(std::optional<Account> account, bool runtimeFolder,
            const std::function<void(const QString& program)>& prepare = {})
        : m_account(std::move(account))
    {
        m_program = m_scratch.path() + QStringLiteral("/verdalia");
        copyTree(programFolder(), m_program);
        if (prepare)
            prepare(m_program);
        m_home = m_scratch.folder(QStringLiteral("home"));
        m_temp = m_scratch.folder(QStringLiteral("tmp"), 0700);
        if (runtimeFolder)
            m_runtime = m_scratch.folder(QStringLiteral("runtime"), 0700);
        if (m_account) {
            changeOwner(m_home, m_account->uid, m_account->gid);
            changeOwner(m_temp, m_account->uid, m_account->gid);
            if (runtimeFolder)
                changeOwner(m_runtime, m_account->uid, m_account->gid);
        }
        makeReadOnly(m_program);
        m_trace.prefix = m_scratch.folder(QStringLiteral("trace")) + QStringLiteral("/call");
    }

    // Ends whatever of the run is left when a check failed half-way: strace would leave the
    // program running when it is killed itself.
    ~Sandbox()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        for (const pid_t pid : m_trace.processes())
            kill(pid, SIGKILL);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QProcess& process() { return m_process; }
    QString executable() const { return m_program + QStringLiteral("/verdalia"); }
    const QString& program() const { return m_program; }
    const Scratch& scratch() const { return m_scratch; }
    const Trace& trace() const { return m_trace; }
    uid_t uid() const { return m_account ? m_account->uid : geteuid(); }

    // The folder the program keeps the engine's lock files in.
    QString lockFolder() const
    {
        if (!m_runtime.isEmpty())
            return m_runtime + QStringLiteral("/verdalia-firebird");
        return m_temp + QStringLiteral("/verdalia-firebird-") + QString::number(uid());
    }

    // Without a runtime folder, Qt makes one of the account's own in the temp folder, and
    // leaves it empty.
    QString qtRuntimeFolder() const
    {
        if (!m_runtime.isEmpty())
            return {};
        return m_temp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(getpwuid(uid())->pw_name);
    }

    // The folders a run may make: the lock folder, and Qt's runtime folder.
    QStringList ownFolders() const
    {
        QStringList folders{lockFolder()};
        if (!qtRuntimeFolder().isEmpty())
            folders << qtRuntimeFolder();
        return folders;
    }

    // What must look the same after the run: everything but the run's own folders.
    QStringList state() const
    {
        QStringList lines = snapshot(m_program) + snapshot(m_home);
        const QStringList runFolders = ownFolders();
        for (const QString& folder : {m_temp, m_runtime}) {
            if (folder.isEmpty())
                continue;
            for (const QString& line : snapshot(folder)) {
                const QString path = folder + QLatin1Char('/') + line.section(QLatin1Char(' '), 0, 0);
                const auto own = [&](const QString& ownFolder) {
                    return path == ownFolder || path.startsWith(ownFolder + QLatin1Char('/'));
                };
                if (std::none_of(runFolders.begin(), runFolders.end(), own))
                    lines << line;
            }
        }
        return lines;
    }

    // Without a `display`, DISPLAY is not set.
    void start(const QString& display, const QStringList& environment = {})
    {
        QProcessEnvironment clean;
        clean.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        clean.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        if (!display.isEmpty())
            clean.insert(QStringLiteral("DISPLAY"), display);
        clean.insert(QStringLiteral("HOME"), m_home);
        clean.insert(QStringLiteral("TMPDIR"), m_temp);
        if (!m_runtime.isEmpty())
            clean.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        // LeakSanitizer cannot stop the threads of a process that strace already traces; the
        // in-process tests look for leaks.
        clean.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        for (const QString& setting : environment)
            clean.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        m_process.setProcessEnvironment(clean);
        m_process.setWorkingDirectory(QStringLiteral("/"));

        QStringList command = straced(m_trace);
        if (m_account)
            command += runAs(*m_account);
        command << executable();
        m_process.start(command.takeFirst(), command);
    }

private:
    std::optional<Account> m_account;
    Scratch m_scratch;
    QString m_program;
    QString m_home;
    QString m_temp;
    QString m_runtime;
    Trace m_trace;
    QProcess m_process;
};

// The program's windows on the X server, found by their title and told apart by their size.
class Screen {
public:
    explicit Screen(QString display) : m_display(std::move(display)) {}

    struct Window {
        QString id;
        QRect rect;
    };

    // The visible windows whose title matches `title`.
    QList<Window> windows(const QString& title) const
    {
        QList<Window> found;
        const QString ids = xdotool(m_display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), title});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QRect rect;
            for (const QString& line : xdotool(m_display, {QStringLiteral("getwindowgeometry"),
                                                           QStringLiteral("--shell"), id})
                                           .split(QLatin1Char('\n'))) {
                const int value = line.section(QLatin1Char('='), 1).toInt();
                if (line.startsWith(QLatin1String("X=")))
                    rect.moveLeft(value);
                else if (line.startsWith(QLatin1String("Y=")))
                    rect.moveTop(value);
                else if (line.startsWith(QLatin1String("WIDTH=")))
                    rect.setWidth(value);
                else if (line.startsWith(QLatin1String("HEIGHT=")))
                    rect.setHeight(value);
            }
            found.append({id, rect});
        }
        return found;
    }

    // The start or the main window, by its size.
    std::optional<QRect> window(QSize size) const
    {
        for (const Window& window : windows(QStringLiteral("^Verdalia$")))
            if (window.rect.size() == size)
                return window.rect;
        return std::nullopt;
    }

    // A window titled `title` that is neither of the program's own two: a message box.
    std::optional<QString> box(const QString& title) const
    {
        for (const Window& window : windows(title))
            if (window.rect.size() != kStartWindow && window.rect.size() != kMainWindow)
                return window.id;
        return std::nullopt;
    }

    void click(QPoint at, int times = 1) const
    {
        QStringList arguments{QStringLiteral("mousemove"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click")};
        if (times > 1)
            arguments << QStringLiteral("--repeat") << QString::number(times) << QStringLiteral("--delay")
                      << QStringLiteral("120");
        arguments << QStringLiteral("1");
        xdotool(m_display, arguments);
    }

    void type(const QString& text) const
    {
        xdotool(m_display, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    void pressReturn(const QString& window) const
    {
        xdotool(m_display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool(m_display, {QStringLiteral("key"), QStringLiteral("Return")});
    }

private:
    QString m_display;
};

inline bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Presses Return on the message box titled `title` until it goes: a key that arrives before the
// box has the focus is lost. False when no such box shows.
inline bool dismissBox(const Screen& screen, const QString& title)
{
    if (!waitFor([&] { return bool(screen.box(title)); }))
        return false;
    QElapsedTimer sincePress;
    return waitFor([&] {
        const auto box = screen.box(title);
        if (box && (!sincePress.isValid() || sincePress.elapsed() > 500)) {
            screen.pressReturn(*box);
            sincePress.start();
        }
        return !box;
    });
}

// What went wrong, with what the program did meanwhile (this reads its standard error).
inline QByteArray failure(const char* what, QProcess& process)
{
    // The checks poll without an event loop, so the process's state and output lag behind.
    process.waitForFinished(1000);
    const QString state = process.state() == QProcess::NotRunning
                              ? QStringLiteral("ended with status %1").arg(process.exitCode())
                              : QStringLiteral("is still running");
    return QByteArray(what) + "; the program " + state.toLocal8Bit() + ", standard error:\n"
           + process.readAllStandardError();
}


} // namespace systemtest

// Fails with what went wrong and what the program did.
#define QVERIFY_RUN(condition, what, process)                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            QFAIL(systemtest::failure(what, process).constData());                                             \
    } while (false)

