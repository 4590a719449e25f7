#include "app/Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    app::holdTerminationSignals();
    app::neverStartASessionBus();
    QApplication application(argc, argv);
    return app::runProgram();
}
