#pragma once

// Runs of the real program on an X server of the test's own: a sandbox for one run (the program
// folder, a fresh home, the account's own runtime and temporary folders, the trace of its system
// calls), the program's windows as the X server shows them, and waits.

#include "system_support.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>

namespace systemtest {

constexpr int kWaitMs = 30000; // generous: CI runs every test at once

inline const QSize kStartWindow(728, 498);
inline const QSize kMainWindow(749, 536);
// Where the main window's pages begin: below the banner, inside the page container's margins.
inline const QPoint kPageOrigin(4, 91);
// The title of the program's error boxes.
inline const QString kErrorBox = QStringLiteral("^Verdalia$");

// Everything one run of the program needs: a read-only copy of the program folder (or a folder
// that several runs share), a fresh home, runtime and temporary folder of the account it runs as,
// and the trace of its system calls.
class Sandbox {
public:
    // `prepare` may change the copy of the program folder before it is made read-only.
    Sandbox(std::optional<Account> account, bool runtimeFolder,
            const std::function<void(const QString& program)>& prepare = {});
    // Runs the program folder `program` as it is (one that several runs share, say), not a copy.
    Sandbox(std::optional<Account> account, bool runtimeFolder, const QString& program);
    // Ends whatever of the run is left when a check failed half-way: strace would leave the
    // program running when it is killed itself.
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QProcess& process() { return m_process; }
    QString executable() const { return m_executable.isEmpty() ? m_program + QStringLiteral("/verdalia") : m_executable; }
    const QString& program() const { return m_program; }
    const Scratch& scratch() const { return m_scratch; }
    const Trace& trace() const { return m_trace; }
    uid_t uid() const;
    const QString& temporaryFolder() const { return m_temp; }

    // The folder the program keeps the engine's lock files in.
    QString lockFolder() const;
    // The folders a run may make: the lock folder.
    QStringList ownFolders() const;
    // The fresh home of the run, where the save dialog offers to save.
    const QString& home() const { return m_home; }
    // What must look the same after the run: everything but the run's own folders.
    QStringList state() const;

    // `environment`: "NAME=value" settings over the clean environment, or "NAME" to leave the
    // variable out. Without a `display`, DISPLAY is not set.
    void start(const QString& display, const QStringList& environment = {});
    // Starts the program through `launcher` (into another root, say), as `executable`: its path as
    // the launcher sees it. The launcher sets the account and the environment.
    void setLauncher(QStringList launcher, QString executable);

private:
    // The folders of the run, for the account.
    void makeRunFolders(bool runtimeFolder);

    std::optional<Account> m_account;
    Scratch m_scratch;
    QString m_program;
    QString m_home;
    QString m_temp;
    QString m_runtime;
    Trace m_trace;
    QProcess m_process;
    QStringList m_launcher;
    QString m_executable;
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
    QList<Window> windows(const QString& title) const;
    // The start or the main window, by its size.
    std::optional<QRect> window(QSize size) const;
    // A window titled `title` that is neither of the program's own two: a message box.
    std::optional<QString> box(const QString& title) const;

    // `button` 1 is the left one, 3 the right one.
    void click(QPoint at, int times = 1, int button = 1) const;
    void type(const QString& text) const;
    // Keys as xdotool names them ("ctrl+k", "Return"), to the focused window.
    void key(const QString& keys) const;
    void pressReturn(const QString& window) const;

private:
    QString m_display;
};

bool waitFor(const std::function<bool()>& condition);

// The body of every b-tree page of `database` replaced by noise: the engine dies on the file
// during the first statement, in whichever process reads it.
void scrambleIndexPages(const QString& database);

// Presses Return on the message box titled `title` until it goes: a key that arrives before the
// box has the focus is lost. False when no such box shows.
bool dismissBox(const Screen& screen, const QString& title);

// The steps of a short visit, each false when its end did not come.
// The start window appears, with no error box before it.
bool startWindowShowsWithoutError(const Screen& screen);
// From the start window: the papers menu, the title list, and its first paper's abstract; no
// error box on the way.
bool firstAbstractOpensFromTheTitleList(const Screen& screen, const Sandbox& sandbox);
// From the main window's papers menu: the search, `author` typed in the author field, and the
// list of what it found.
void searchByAuthor(const Screen& screen, const QString& author);
// From a page of the main window: back to the start window by way of the papers menu, then SAIR.
// False when the start window did not come back.
bool leaveBySair(const Screen& screen);
// Sends `signal` to the program, which ends as through its exit hotspot: status 0.
bool signalEndsTheProgram(Sandbox& sandbox, int signal);

// The title of the save dialog.
inline const QString kSaveDialog = QStringLiteral("^Salvar como PDF");
// Opens the save dialog from the menu of the page under `pageSpot`, its last entry. The keys go
// only to the menu once it shows: one that reached the dialog as it opened would accept the name
// it offers and close it before it was seen (`saved` tells a file saved all the same).
bool saveDialogOpens(const Screen& screen, QPoint pageSpot, const std::function<bool()>& saved);

// What went wrong, with what the program did meanwhile (this reads its standard error).
QByteArray failure(const char* what, QProcess& process);

} // namespace systemtest

// Fails with what went wrong and what the program did.
#define QVERIFY_RUN(condition, what, process)                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            QFAIL(systemtest::failure(what, process).constData());                                 \
    } while (false)
