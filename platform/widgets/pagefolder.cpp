/*
 * Confines file reads to one folder by comparing canonical paths: the constructor resolves the
 * root, canonicalPath resolves a URL and compares it with that root, and holds and read both go
 * through canonicalPath.
 */
#include "widgets/pagefolder.h"

#include "files/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace widgets {

PageFolder::PageFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The trailing slash makes startsWith match whole folder names: with a root of /a/pages/, the
    // file /a/pages2/x is outside. A root of / already ends in one.
    if (!canonical.isEmpty())
        m_root = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
}

QString PageFolder::canonicalPath(const QUrl& url) const
{
    if (m_root.isEmpty() || !url.isLocalFile()) // a folder that cannot be resolved holds nothing
        return {};
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isAbsolute())
        return {};
    // A file that does not exist yet resolves through its folder.
    const QFileInfo file(QDir::cleanPath(path));
    QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        // Only the last part of the path may be missing; when its folder does not exist either,
        // the result is empty.
        const QString folder = file.dir().canonicalPath();
        if (folder.isEmpty())
            return {};
        canonical = folder + QLatin1Char('/') + file.fileName();
    }
    return canonical.startsWith(m_root) ? canonical : QString();
}

bool PageFolder::holds(const QUrl& url) const
{
    return !canonicalPath(url).isEmpty();
}

PageFolder::File PageFolder::read(const QUrl& url, qint64 limit) const
{
    const QString path = canonicalPath(url);
    if (path.isEmpty())
        return {};
    files::RegularFile file = files::readRegularFile(path.toStdString(), std::size_t(limit));
    return {file.state, QByteArray::fromStdString(file.bytes)};
}

} // namespace widgets
