// verdalia-build-pdf: the worker that reads full papers' text for verdalia-build, which starts it
// (see builder/read/pdf_text.h).
#include "builder/read/pdf_text.h"

#include <QGuiApplication>

namespace {

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(silent); // its standard error leads nowhere
    QGuiApplication application(argc, argv);
    return builder::servePdfTexts(process::WorkerProcess::kSocket);
}
