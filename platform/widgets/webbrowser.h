#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace widgets {

class LocalTextBrowser;

// Shows local HTML pages with their local pictures and style sheets, from the program's folder
// only. It never touches the network: remote resources are not fetched and remote links are not
// followed; links to pages of the folder open in the same browser, links to its PDFs are handed
// to whoever shows them, links elsewhere do nothing.
// A missing page, or one too large, shows a short message in the page area; a page too complex
// to lay out at once shows its text alone.
class WebBrowser : public QWidget {
    Q_OBJECT

public:
    explicit WebBrowser(QWidget* parent = nullptr);

    // A local file path. Loads at once: the page is shown when this returns.
    void navigate(const QString& location);
    const QString& location() const { return m_location; }
    // The view that shows the page, for the tools that work on it (find, zoom, print).
    QTextBrowser* view() const;

signals:
    // A link to a PDF of the folder was followed: the browser shows no PDF itself.
    void pdfLinkClicked(const QString& location);

private:
    void open(const QUrl& url, const QString& location);

    LocalTextBrowser* m_view = nullptr;
    QString m_location;
};

} // namespace widgets
