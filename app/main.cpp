#include "app/Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    app::holdTerminationSignals();
    app::neverStartASessionBus();
    const auto application = app::connectToDisplay(argc, argv);
    return app::runProgram();
}
