/*
 * Runs the real program under a system call trace and drives it from outside, as a visitor would.
 * A Sandbox lays out the folders and starts the process; a Screen asks xdotool for window
 * positions and sends clicks and keys through it. The step functions combine the two by polling
 * until a window, a box or a traced file access appears. Success is read from window sizes, the
 * trace and the exit status. A step expects a certain window to be showing when it is called.
 */
#include "program_run.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

namespace systemtest {

Sandbox::Sandbox(std::optional<Account> account, bool runtimeFolder,
                 const std::function<void(const QString& program)>& prepare)
    : m_account(std::move(account))
{
    m_program = m_scratch.path() + QStringLiteral("/verdalia");
    copyTree(programFolder(), m_program);
    if (prepare)
        prepare(m_program);
    makeReadOnly(m_program);
    makeRunFolders(runtimeFolder);
}

Sandbox::Sandbox(std::optional<Account> account, bool runtimeFolder, const QString& program)
    : m_account(std::move(account)), m_program(program)
{
    makeRunFolders(runtimeFolder);
}

void Sandbox::makeRunFolders(bool runtimeFolder)
{
    m_home = m_scratch.folder(QStringLiteral("home"));
    m_temp = m_scratch.folder(QStringLiteral("tmp"), 0700);
    if (runtimeFolder)
        m_runtime = m_scratch.folder(QStringLiteral("runtime"), 0700);
    // The test's own account made these folders, so a program running as another one could not
    // write to them until they change hands.
    if (m_account) {
        changeOwner(m_home, m_account->uid, m_account->gid);
        changeOwner(m_temp, m_account->uid, m_account->gid);
        if (runtimeFolder)
            changeOwner(m_runtime, m_account->uid, m_account->gid);
    }
    // The trace folder keeps the test's owner, since start() puts the tracer in front of the
    // change of account.
    m_trace.prefix = m_scratch.folder(QStringLiteral("trace")) + QStringLiteral("/call");
}

Sandbox::~Sandbox()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // `m_process` is the tracer, so the program's processes are killed first, by the ids in the
    // trace, and the tracer after them.
    for (const pid_t pid : m_trace.processes())
        kill(pid, SIGKILL);
    m_process.kill();
    m_process.waitForFinished(5000);
}

uid_t Sandbox::uid() const
{
    return m_account ? m_account->uid : geteuid();
}

// In the temporary folder the name carries the user id, so account 1000 gets
// "verdalia-firebird-1000"; in the runtime folder it is plain.
QString Sandbox::lockFolder() const
{
    if (!m_runtime.isEmpty())
        return m_runtime + QStringLiteral("/verdalia-firebird");
    return m_temp + QStringLiteral("/verdalia-firebird-") + QString::number(uid());
}

QStringList Sandbox::ownFolders() const
{
    return {lockFolder()};
}

QStringList Sandbox::state() const
{
    QStringList lines = snapshot(m_program) + snapshot(m_home);
    const QStringList runFolders = ownFolders();
    for (const QString& folder : {m_temp, m_runtime}) {
        if (folder.isEmpty())
            continue;
        for (const QString& line : snapshot(folder)) {
            const QString path = folder + QLatin1Char('/') + line.section(QLatin1Char(' '), 0, 0);
            const auto own = [&](const QString& ownFolder) {
                // The slash keeps the match to whole names: "verdalia-firebird" covers
                // "verdalia-firebird/x" but not "verdalia-firebird2".
                return path == ownFolder || path.startsWith(ownFolder + QLatin1Char('/'));
            };
            if (std::none_of(runFolders.begin(), runFolders.end(), own))
                lines << line;
        }
    }
    return lines;
}

void Sandbox::start(const QString& display, const QStringList& environment)
{
    // Starts empty, so a variable of the test's own environment reaches the program only when it
    // is set here or passed in.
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
    // Applied last, so a caller's setting wins over the defaults. Only the first equals sign
    // splits: "ASAN_OPTIONS=detect_leaks=1" gives the value "detect_leaks=1".
    for (const QString& setting : environment) {
        if (setting.contains(QLatin1Char('=')))
            clean.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        else
            clean.remove(setting);
    }
    m_process.setProcessEnvironment(clean);
    m_process.setWorkingDirectory(QStringLiteral("/"));

    // The command is built from the outside in: the tracer, then the launcher or the change of
    // account, then the program. A launcher takes the place of the account change.
    QStringList command = straced(m_trace);
    if (!m_launcher.isEmpty())
        command += m_launcher;
    else if (m_account)
        command += runAs(*m_account);
    command << executable();
    // start() takes the arguments by reference, so it sees the list without the element that
    // takeFirst() removed.
    m_process.start(command.takeFirst(), command);
}

void Sandbox::setLauncher(QStringList launcher, QString executable)
{
    m_launcher = std::move(launcher);
    m_executable = std::move(executable);
}

QList<Screen::Window> Screen::windows(const QString& title) const
{
    QList<Window> found;
    const QString ids = xdotool(m_display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), title});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // moveLeft and moveTop keep the size, setWidth and setHeight keep the corner, so the lines
        // may come in any order: X=100 and WIDTH=728 give a left edge of 100 and a right edge of
        // 827.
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

std::optional<QRect> Screen::window(QSize size) const
{
    for (const Window& window : windows(QStringLiteral("^Verdalia$")))
        if (window.rect.size() == size)
            return window.rect;
    return std::nullopt;
}

std::optional<QString> Screen::box(const QString& title) const
{
    // The error boxes share their title with the program's two windows, so the sizes have to rule
    // those out.
    for (const Window& window : windows(title))
        if (window.rect.size() != kStartWindow && window.rect.size() != kMainWindow)
            return window.id;
    return std::nullopt;
}

void Screen::click(QPoint at, int times, int button) const
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                          QStringLiteral("click")};
    if (times > 1)
        arguments << QStringLiteral("--repeat") << QString::number(times) << QStringLiteral("--delay")
                  << QStringLiteral("120");
    arguments << QString::number(button);
    xdotool(m_display, arguments);
}

void Screen::type(const QString& text) const
{
    xdotool(m_display, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void Screen::key(const QString& keys) const
{
    xdotool(m_display, {QStringLiteral("key"), keys});
}

void Screen::pressReturn(const QString& window) const
{
    // --sync waits for the focus to change, because key() reaches whichever window has the focus.
    xdotool(m_display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    key(QStringLiteral("Return"));
}

bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock is read, so it runs at least once and one that
    // already holds costs no delay. The limit is checked only between tries: a slow condition can
    // exceed it.
    while (!condition()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool saveDialogOpens(const Screen& screen, QPoint pageSpot, const std::function<bool()>& saved)
{
    // The menu pops up where it was asked for; it may carry no name yet.
    const auto menuShown = [&] {
        const auto shown = screen.windows(QString());
        return std::any_of(shown.begin(), shown.end(),
                           [&](const Screen::Window& window) { return window.rect.topLeft() == pageSpot; });
    };
    const auto dialogShown = [&] { return screen.box(kSaveDialog) || saved(); };
    // Each round does one thing and goes back to polling: it asks for the menu when none shows,
    // otherwise it picks the last entry with Up and Return. A saved file ends the wait just as the
    // dialog does.
    return waitFor([&] {
        if (dialogShown())
            return true;
        if (!menuShown()) {
            screen.click(pageSpot, 1, 3);
            return false;
        }
        screen.key(QStringLiteral("Up"));
        screen.key(QStringLiteral("Return"));
        // The dialog takes its time, a slow machine's (a sanitizer build's) more; the menu is
        // asked for again only when no dialog follows.
        QElapsedTimer pressed;
        pressed.start();
        // 30000 / 6 gives the dialog 5 seconds before the next round starts.
        while (!dialogShown() && pressed.elapsed() < kWaitMs / 6)
            QThread::msleep(100);
        return false;
    });
}

bool dismissBox(const Screen& screen, const QString& title)
{
    if (!waitFor([&] { return bool(screen.box(title)); }))
        return false;
    QElapsedTimer sincePress;
    // A timer not yet started is invalid, so the first press goes out at once and later ones wait
    // for more than 500 ms. The result is also false when the box outlasts this second wait.
    return waitFor([&] {
        const auto box = screen.box(title);
        if (box && (!sincePress.isValid() || sincePress.elapsed() > 500)) {
            screen.pressReturn(*box);
            sincePress.start();
        }
        return !box;
    });
}

namespace {


} // namespace

// waitFor succeeds on the error box too, so the second look for it tells the two endings apart.
bool startWindowShowsWithoutError(const Screen& screen)
{
    // An error at start-up shows its box before the start window.
    return waitFor([&] { return screen.window(kStartWindow) || screen.box(kErrorBox); }) && !screen.box(kErrorBox);
}

bool firstAbstractOpensFromTheTitleList(const Screen& screen, const Sandbox& sandbox)
{
    const auto start = screen.window(kStartWindow);
    if (!start)
        return false;
    // The centre of this rectangle is (577, 54); with the window's corner at (100, 50) the click
    // lands on (677, 104).
    screen.click(start->topLeft() + QRect(465, 41, 226, 28).center()); // TRABALHOS CIENTÍFICOS
    std::optional<QRect> main;
    if (!waitFor([&] { return bool(main = screen.window(kMainWindow)); }))
        return false;
    screen.click(main->topLeft() + kPageOrigin + QRect(106, 116, 530, 50).center()); // the title list
    screen.click(main->topLeft() + kPageOrigin + QRect(0, 0, 725, 28).center());   // its first title
    // The list of windows does not tell which page is showing, so the traced opening of an
    // abstract's file serves as proof.
    return waitFor([&] { return sandbox.trace().opens(QStringLiteral("/conteudo/res/trab_")) > 0; })
           && !screen.box(kErrorBox);
}

void searchByAuthor(const Screen& screen, const QString& author)
{
    // The main window must already be showing its papers menu: the position is read once, and the
    // first click aims at that menu.
    const QPoint page = screen.window(kMainWindow)->topLeft() + kPageOrigin;
    screen.click(page + QRect(106, 51, 530, 50).center());  // the search
    screen.click(page + QRect(290, 132, 302, 21).center()); // the author field
    screen.type(author);
    screen.click(page + QRect(146, 258, 137, 50).center()); // "Iniciar busca"
    screen.click(page + QRect(293, 258, 137, 50).center()); // "Ver resultado"
}

bool leaveBySair(const Screen& screen)
{
    const QPoint page = screen.window(kMainWindow)->topLeft() + kPageOrigin;
    screen.click(page + QRect(2, 402, 158, 36).center());   // "Menu de trabalhos"
    screen.click(page + QRect(106, 312, 530, 50).center()); // back to the start window
    std::optional<QRect> start;
    if (!waitFor([&] { return !screen.window(kMainWindow) && (start = screen.window(kStartWindow)); }))
        return false;
    // True means that SAIR was clicked; the end of the process is left for the caller to wait for.
    screen.click(start->topLeft() + QRect(465, 217, 226, 28).center()); // SAIR
    return true;
}

bool signalEndsTheProgram(Sandbox& sandbox, int signal)
{
    // The signal must go to the program and not to `process`, which is the tracer. The test for a
    // positive id matters, as kill() takes 0 and negative numbers as process groups.
    const pid_t verdalia = sandbox.trace().processOf(sandbox.executable());
    QProcess& process = sandbox.process();
    return verdalia > 0 && kill(verdalia, signal) == 0 && process.waitForFinished(kWaitMs)
           && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray failure(const char* what, QProcess& process)
{
    // The checks poll without an event loop, so the process's state and output lag behind.
    process.waitForFinished(1000);
    const QString state = process.state() == QProcess::NotRunning
                              ? QStringLiteral("ended with status %1").arg(process.exitCode())
                              : QStringLiteral("is still running");
    return QByteArray(what) + "; the program " + state.toLocal8Bit() + ", standard error:\n"
           + process.readAllStandardError();
}

void scrambleIndexPages(const QString& database)
{
    QFile file(database);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Low byte first: 0x00 and 0x20 give 8192. Without quint8 a byte above 0x7F could spread its
    // sign over the whole number.
    const int pageSize = quint8(bytes[16]) | quint8(bytes[17]) << 8;
    constexpr char kBtreePage = 7;
    constexpr int kPageHeader = 16;
    // The fixed seed repeats the same noise in each run.
    QRandomGenerator noise(20111018);
    // Begins at the second page, so the first one stays intact, as does the header of each
    // scrambled page with its type byte. A cut-off page at the end of the file is left alone.
    for (qsizetype page = pageSize; page + pageSize <= bytes.size(); page += pageSize)
        if (bytes[page] == kBtreePage)
            for (qsizetype at = page + kPageHeader; at < page + pageSize; ++at)
                bytes[at] = char(noise.bounded(256));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}


} // namespace systemtest
