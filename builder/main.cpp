#include "builder/command_line.h"
#include "process/termination.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's own notes (a runtime folder it would have liked, say) are not the organiser's business;
// its errors still are.
void qtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "verdalia-build: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread starts (Qt's, the engine's), so that every thread holds them and the
    // build notices them between two steps instead of ending halfway through a file.
    process::holdTerminationSignals();
    // The pictures are drawn with Qt, which needs no screen for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(qtMessages);
    QGuiApplication application(argc, argv);
    return builder::runCommandLine(argc, argv);
}
