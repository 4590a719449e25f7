#pragma once

#include "files/regular_file.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace widgets {

// The files that pages and everything they load may read: regular files inside one folder, with
// links resolved before the check, and no bigger than a limit. Pages come from outside (the
// organisers' site pages), so a link, a picture or a style sheet must reach nothing else, and
// a named pipe, a device or a huge file must neither block nor fill the memory.
class PageFolder {
public:
    // Canonical: a folder reached through links is checked as the folder the links lead to.
    explicit PageFolder(const QString& folder);

    // Whether `url` names a local file that lies inside the folder (it need not exist).
    bool holds(const QUrl& url) const;

    // The file `url` names, links resolved; empty when it lies outside the folder. Two names of
    // one file (a query after one, a link for the other) give one path.
    QString canonicalPath(const QUrl& url) const;

    struct File {
        files::RegularFile::State state = files::RegularFile::State::Missing;
        QByteArray bytes;
    };
    // A file outside the folder is Missing.
    File read(const QUrl& url, qint64 limit) const;

private:
    QString m_root; // canonical, with a trailing '/'
};

} // namespace widgets
