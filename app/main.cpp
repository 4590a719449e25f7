#include "app/Program.h"
#include "data/program_folder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    reachProgramFolderWithoutColon();
    app::holdTerminationSignals();
    app::neverStartASessionBus();
    const auto application = app::connectToDisplay(argc, argv);
    return app::runProgram();
}
