#pragma once

// verdalia-build run as an organiser runs it, and what a folder holds afterwards.

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>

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

// Every entry under `folder`, links not followed: its path, kind, size, time and content, so that
// two states compare equal only when nothing in the tree changed.
inline QStringList treeState(const QString& folder)
{
    namespace fs = std::filesystem;
    QStringList state;
    const fs::path root = folder.toStdString();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path path = entry.path();
        QString line = QString::fromStdString(path.lexically_relative(root).string());
        const auto kind = entry.symlink_status().type();
        if (kind == fs::file_type::symlink) {
            line += QStringLiteral(" -> ") + QString::fromStdString(fs::read_symlink(path).string());
        } else if (kind == fs::file_type::regular) {
            std::ifstream file(path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            line += QStringLiteral(" %1 %2 %3")
                        .arg(bytes.size())
                        .arg(entry.last_write_time().time_since_epoch().count())
                        .arg(QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes),
                                                                          QCryptographicHash::Sha1).toHex()));
        } else {
            line += QStringLiteral(" /");
        }
        state << line;
    }
    state.sort();
    return state;
}

} // namespace testbuilder
