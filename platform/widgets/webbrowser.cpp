#include "widgets/webbrowser.h"

#include "files/viewer_limits.h"
#include "widgets/guard.h"
#include "widgets/pagefolder.h"
#include "widgets/pagemarkup.h"
#include "widgets/scrollbar.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace widgets {
namespace {

constexpr qint64 kPageLimit = files::pageLimit;
constexpr qint64 kResourceLimit = files::resourceLimit;
// The pictures of one page, decoded: 128 MB of 32-bit pixels, a dozen photographs at full size.
constexpr qint64 kPicturePixelsPerPage = qint64(32) << 20;

QString messagePage(const QString& title, const QString& location)
{
    return QStringLiteral("<html><head><title>%1</title></head><body><p>%1: %2</p></body></html>")
        .arg(title, location.toHtmlEscaped());
}

} // namespace

// Loads pages and what they show from the program's folder only, and only regular files of a
// bounded size.
class LocalTextBrowser final : public QTextBrowser {
public:
    explicit LocalTextBrowser(QWidget* parent)
        : QTextBrowser(parent)
        , m_folder(QCoreApplication::applicationDirPath())
    {
        setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
        setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
        // Pages are set as browsers set them, kerned, in whatever font the program's own texts use.
        QFont kerned;
        kerned.setKerning(true);
        setFont(kerned);
    }

    const PageFolder& folder() const noexcept { return m_folder; }

    // Never a null answer: for one, the document and its picture handler read the file
    // themselves, from wherever the name points.
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = source().resolved(name);
        if (type == QTextDocument::HtmlResource)
            return page(url);
        if (type != QTextDocument::ImageResource)
            return m_folder.read(url, kResourceLimit).bytes;
        return picture(url);
    }

private:
    // Each file once per page, whatever the names it is loaded by, and no more pixels in all than
    // the bound: past it, a picture shows as nothing.
    QImage picture(const QUrl& url)
    {
        const QString path = m_folder.canonicalPath(url);
        if (const auto known = m_pictures.constFind(path); known != m_pictures.cend())
            return *known;
        QImage decoded;
        QByteArray bytes = m_folder.read(url, kResourceLimit).bytes;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size(); // from the header, before anything is decoded
        const qint64 pixels = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
        if (pixels > 0 && pixels <= m_pixelsLeft) {
            decoded = reader.read();
            m_pixelsLeft -= pixels;
        }
        if (decoded.isNull()) {
            decoded = QImage(1, 1, QImage::Format_ARGB32);
            decoded.fill(Qt::transparent);
        }
        m_pictures.insert(path, decoded);
        return decoded;
    }

    QString page(const QUrl& url)
    {
        m_pictures.clear();
        m_pixelsLeft = kPicturePixelsPerPage;
        const PageFolder::File file = m_folder.read(url, kPageLimit);
        switch (file.state) {
        case files::RegularFile::State::Read:
            return boundedMarkup(pageText(file.bytes));
        case files::RegularFile::State::TooLarge:
            return messagePage(QStringLiteral("Página grande demais para ser mostrada"), url.toLocalFile());
        case files::RegularFile::State::Missing:
        case files::RegularFile::State::Unreadable:
            break;
        }
        return messagePage(QStringLiteral("Página não encontrada"), url.toLocalFile());
    }

    PageFolder m_folder;
    QHash<QString, QImage> m_pictures; // the page's, by file
    qint64 m_pixelsLeft = kPicturePixelsPerPage;
};

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
    , m_view(new LocalTextBrowser(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setOpenLinks(false); // links go through the local-only check below
    connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        guarded([&] {
            const QUrl url = m_view->source().resolved(link);
            if (!m_view->folder().holds(url))
                return;
            if (QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
                emit pdfLinkClicked(url.toLocalFile());
            else
                open(url, url.toLocalFile());
        });
    });
}

QTextBrowser* WebBrowser::view() const
{
    return m_view;
}

void WebBrowser::navigate(const QString& location)
{
    open(QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()), location);
}

void WebBrowser::open(const QUrl& url, const QString& location)
{
    m_location = location;
    m_view->setSource(url, QTextDocument::HtmlResource); // whatever its name, a page is read as HTML and bounded
    m_view->setAccessibleName(m_view->documentTitle()); // screen readers name the page by its title
}

} // namespace widgets
