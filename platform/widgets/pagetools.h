#pragma once

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractScrollArea;
class QAction;
class QMenu;
class QTextBrowser;

namespace widgets {

class FindBar;
class Panel;
class PdfViewer;
class WebBrowser;

// What a visitor does with a shown page besides reading it, on the page's keys and in its
// context menu: find in it (Ctrl+F, a bar over the page's navigation bar), change its text size
// for the rest of the run (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel; never written anywhere),
// print it (Ctrl+P) and save it as PDF. The file named in the save dialog is the one file written.
// A page that shows a PDF in the browser's place has the same tools over the PDF: the find bar
// searches its text, the text size is its zoom, and saving writes a copy of it.
class PageTools : public QObject {
    Q_OBJECT
public:
    // The page is `browser`'s parent; the find bar covers `navigationBar` on it.
    PageTools(WebBrowser& browser, Panel& navigationBar);

    // The page's context menu: "Imprimir…" and "Salvar como PDF…"; pages add their own entries.
    QMenu& menu() const noexcept { return *m_menu; }

    // `pdf` stands where the browser stands, shown instead of it while pdfShown(); it takes the
    // page's menu and the run's zoom.
    void attachPdf(PdfViewer& pdf);
    void setPdfShown(bool shown);
    bool pdfShown() const noexcept { return m_pdfShown; }

    FindBar& findBar() const noexcept { return *m_findBar; }
    QAction* printAction() const noexcept { return m_print; }
    QAction* savePdfAction() const noexcept { return m_savePdf; }

    void zoomIn();
    void zoomOut();
    void resetZoom();
    int zoomPercent() const;

    // The print and save dialogs, then the printing.
    void print();
    void saveAsPdf();
    // Writes the page as a PDF with its text as text, or a copy of the PDF shown; throws
    // widgets::Error when the file cannot be written, leaving no partial file.
    void writePdf(const QString& path) const;

private:
    QAction* addPageAction(const QString& text, const QList<QKeySequence>& keys, std::function<void()> action);
    void zoomTo(int level);
    void applyZoom();
    void takeContextMenu(QAbstractScrollArea& view);
    bool hasNothingToGive() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    WebBrowser& m_browser;
    QTextBrowser& m_view;
    QWidget* m_viewport; // where the wheel turns
    PdfViewer* m_pdf = nullptr;
    bool m_pdfShown = false;
    FindBar* m_findBar = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_print = nullptr;
    QAction* m_savePdf = nullptr;
    QFont m_baseFont;           // the page's default font at 100 %
    int m_level;                // index in the zoom levels
    qreal m_appliedFactor = 1;  // what the shown page's sizes are scaled by
    bool m_scaling = false;     // the page changes because its sizes are being scaled
    int m_wheelDelta = 0;       // wheel rotation short of a whole notch
};

} // namespace widgets
