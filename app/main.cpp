#include "app/Program.h"
#include "app/database_probe.h"
#include "data/program_folder.h"
#include "process/termination.h"

#include <QApplication>

#include <utility>

int main(int argc, char* argv[])
{
    reachProgramFolderWithoutColon();
    // The client library takes SIGINT and SIGTERM at its first attachment (it shuts its engine
    // down and leaves the program on a dead connection), and a signal handled in one of the
    // engine's threads breaks its lock manager's waits: held from the start, they are read in the
    // message loop instead, which they end as the exit hotspot does.
    process::holdTerminationSignals();
    app::neverStartASessionBus();
    app::keepQtFromWriting();
    // Read while Qt and the windows get ready.
    auto databaseProbe = app::startDatabaseProbe();
    const auto application = app::connectToDisplay(argc, argv);
    return app::runProgram(std::move(databaseProbe));
}
