#pragma once

#include "process/own_child.h"

#include <QString>
#include <QTimer>

#include <exception>
#include <memory>

class TfrmSplash;
class TfrmMain;
class TdtmMain;
class QApplication;
class QTranslator;

namespace app {

// The program's three long-lived objects, created in their fixed order (start window, data
// module, main window) and destroyed in the reverse order when the start window closes.
class Program {
public:
    // Names the application and creates the three objects. Throws when the data module cannot
    // be built (no client library); no window has appeared then. The main window's creation
    // attaches the database once `databaseProbe`, when one runs, has attached it; where it has,
    // the attachment is made as soon as the start window has painted.
    explicit Program(process::OwnChild databaseProbe = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the start window and runs the message loop until it closes.
    int exec();

private:
    // Attaches the database once the probe has read what start-up reads, or reports the damage
    // it died on.
    void attachOnceRead();
    // Once the probe has nothing more to say, lets go of it as soon as it has ended, looking now
    // and then rather than waiting: its engine shuts down first.
    void reapProbeOnceEnded();

    process::OwnChild m_databaseProbe;
    QTimer m_probeReaper;
    std::unique_ptr<QTranslator> m_qtTranslation; // outlives the windows
    std::unique_ptr<TfrmSplash> m_splash;
    std::unique_ptr<TdtmMain> m_data;
    std::unique_ptr<TfrmMain> m_main;
};

// Qt's own texts (its save and print dialogs) in the program's language, from translations/ in
// the program folder, else from Qt's installation; none when neither has them.
std::unique_ptr<QTranslator> installQtTranslation();

// The report of a failure that no event handler caught: the kind of error and the program file,
// then the message. Always written to standard error; also shown in a box when there is a screen.
QString lastResortText(const std::exception& error);
void reportLastResort(const std::exception& error);

// Without a session bus to talk to, libdbus would start one for Qt's accessibility bridge, and
// dbus-launch writes under ~/.dbus and leaves a daemon running. Naming the bus a desktop session
// offers keeps it at that: where there is none, the bridge finds no bus. Call before QApplication.
void neverStartASessionBus();

// Qt writes nothing of its own: no settings file from its dialogs, no runtime folder when the
// session names none. Call before QApplication, after neverStartASessionBus.
void keepQtFromWriting();

// The application object, connected to the display. Without a display to connect to (none named,
// or one that does not answer) Qt would abort, advising to reinstall: this says plainly that no
// graphical display was found instead, and ends the program with status 1.
std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv);

// Runs the whole program: exit status 0 after the start window closes, 1 after a failure at
// start-up. `databaseProbe` has been reading the database meanwhile.
int runProgram(process::OwnChild databaseProbe);

} // namespace app
