#pragma once

// verdalia-build run as an organiser runs it, and what a folder holds afterwards.

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace testbuilder {

struct Run {
    int status = -1; // -1: it crashed or did not end
    QString out;
    QString err;
};

inline Run runBuilder(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VERDALIA_BUILDER), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace testbuilder
