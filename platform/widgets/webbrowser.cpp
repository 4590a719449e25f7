#include "widgets/webbrowser.h"

#include "widgets/guard.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace widgets {

// Loads a resource only when it is a local file.
class LocalTextBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = source().resolved(name);
        if (!url.isLocalFile())
            return {};
        return QTextBrowser::loadResource(type, url);
    }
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
            if (url.isLocalFile())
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
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable()) {
        m_view->setHtml(QStringLiteral("<p>Página não encontrada: %1</p>").arg(location.toHtmlEscaped()));
        m_view->setAccessibleName(QStringLiteral("Página não encontrada"));
        return;
    }
    m_view->setSource(url);
    m_view->setAccessibleName(m_view->documentTitle()); // screen readers name the page by its title
}

} // namespace widgets
