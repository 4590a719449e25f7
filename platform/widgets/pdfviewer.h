#pragma once

#include "widgets/findbar.h"
#include "text/fold.h"

#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace pdf {
class PdfFile;
}

class QAbstractScrollArea;
class QLabel;
class QPagedPaintDevice;
class QPdfDocument;

namespace widgets {

class PageFolder;
class PdfPages;

// Shows a PDF of the program's folder in a page, every page one under the other, as wide as the
// view at 100 %. It reads the file as pages are read, a regular file inside the folder of a
// bounded size; one that is missing, too large, damaged or protected shows a short message
// instead, and nothing else happens. It finds in its pages' text for the find bar.
// On Windows (pdfviewer_windows.cpp), whose Qt has no PDF module, it shows nothing: the file goes
// to the system's PDF reader, and the viewer never holds a document.
class PdfViewer : public QWidget, public FindTarget {
    Q_OBJECT
public:
    explicit PdfViewer(QWidget* parent = nullptr);
    ~PdfViewer() override;

    enum class Opened { Pages, Message, SystemReader };
    // A local file path, shown from its top. Says what shows: the PDF, the message in its place,
    // or, where the system's reader took the file, nothing here.
    Opened open(const QString& location);
    // Lets the PDF go, with what was found in it.
    void close();
    const QString& location() const noexcept { return m_location; }
    bool hasDocument() const noexcept;
    int pageCount() const;
    // The page at the top of the view, from 0.
    int currentPage() const;
    void goToPage(int page);
    // The message shown instead of the PDF, or empty while it shows.
    QString message() const;
    // The scrolled pages, none on Windows.
    QAbstractScrollArea* view() const noexcept;

    // A percentage of the width that fits, which 100 is.
    void setZoomPercent(int percent);

    // The first page holding `phrase` as the free search matches it (its words side by side,
    // each the beginning of a word of the page), or nullopt.
    std::optional<int> pageOf(const text::Phrase& phrase) const;

    // Every page drawn onto `device`, one a sheet, in its proportions.
    void print(QPagedPaintDevice& device) const;
    // The file's bytes, as read.
    const QByteArray& bytes() const;

    int findAll(const QString& wanted) override;
    void select(int match) override;
    void clearSelection() override;
    QWidget& focusTarget() override;

signals:
    // A paint of the view drew page `page` (from 0), its picture `pixels` large.
    void pageDrawn(int page, QSize pixels);

private:
    std::unique_ptr<PageFolder> m_folder;
    QString m_location;
#ifndef _WIN32
    struct Match {
        int page = 0;
        int index = 0;
        int length = 0;
    };
    void showMessage(const QString& text);
    void scrollTo(int page, qreal pointsDown);

    std::unique_ptr<QPdfDocument> m_engine;
    std::unique_ptr<pdf::PdfFile> m_file;
    PdfPages* m_view = nullptr;
    QLabel* m_message = nullptr;
    std::vector<Match> m_matches;
#endif
};

} // namespace widgets
