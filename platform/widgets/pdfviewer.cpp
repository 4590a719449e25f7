#include "widgets/pdfviewer.h"

// The half with Qt's PDF module; the Windows one is pdfviewer_windows.cpp.
#ifndef _WIN32

#include "widgets/error.h"
#include "widgets/pagefolder.h"
#include "pdf/pdf_file.h"
#include "files/viewer_limits.h"
#include "widgets/scrollbar.h"
#include "widgets/textfold.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfSelection>
#include <QPdfView>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace widgets {
namespace {

constexpr int kPrintDotsPerInch = 300; // sharp on paper, and a sheet's picture stays a few megabytes

QString stateMessage(pdf::PdfFile::State state)
{
    switch (state) {
    case pdf::PdfFile::State::Protected:
        return QStringLiteral("O trabalho completo está protegido por senha e não pode ser mostrado.");
    case pdf::PdfFile::State::NoPages:
        return QStringLiteral("O trabalho completo não tem páginas.");
    case pdf::PdfFile::State::Damaged:
    case pdf::PdfFile::State::Ready:
        break;
    }
    return QStringLiteral("O trabalho completo não pode ser mostrado: o arquivo PDF está danificado.");
}

// Qt's view as it lays pages out (one under the other, centred, each scaled to points times the
// screen's resolution and the zoom, or to the width that fits), to place what it does not: the
// scrolling to a line of a page and the match's highlight.
qreal screenPixelsPerPoint()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
}

} // namespace

class PdfPages final : public QPdfView {
public:
    explicit PdfPages(QWidget* parent) : QPdfView(parent), m_renderer(findChild<QPdfPageRenderer*>())
    {
        // The view's renderer hands each page to a thread of its own; on a busy machine waking it
        // takes longer than drawing a page of text, and the visitor waits for the first one.
        if (m_renderer)
            m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    }

    // Pixels per point of page `page`.
    qreal scale(int page) const
    {
        const QSizeF points = document()->pagePointSize(page);
        if (zoomMode() == ZoomMode::FitToWidth) {
            const int natural = QSizeF(points * screenPixelsPerPoint()).toSize().width();
            const QMargins margins = documentMargins();
            return natural > 0 ? screenPixelsPerPoint() * (viewport()->width() - margins.left() - margins.right()) / natural : 0;
        }
        return screenPixelsPerPoint() * zoomFactor();
    }

    QRect pageRect(int page) const { return pageRects()[static_cast<std::size_t>(page)]; }

    // Every page's area, in the document's coordinates.
    std::vector<QRect> pageRects() const
    {
        std::vector<QRect> areas;
        int widest = 0;
        for (int page = 0; page < document()->pageCount(); ++page) {
            areas.emplace_back(QPoint(), pageSize(page));
            widest = std::max(widest, areas.back().width());
        }
        const int width = std::max(widest + documentMargins().left() + documentMargins().right(), viewport()->width());
        int top = documentMargins().top();
        for (QRect& area : areas) {
            area.moveTo((width - area.width()) / 2, top);
            top += area.height() + pageSpacing();
        }
        return areas;
    }

    // The pages in view asked of the renderer now, ahead of the paint that shows them: the view
    // asks only as it paints, so its first paint would show blank pages, the pictures a round later.
    void requestPagesInView()
    {
        if (!m_renderer || !document() || document()->status() != QPdfDocument::Status::Ready)
            return;
        const QRect inView(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                           viewport()->height());
        for (int page = 0; const QRect& area : pageRects()) {
            if (area.intersects(inView))
                m_renderer->requestPage(page, area.size() * devicePixelRatioF());
            ++page;
        }
    }

    // The page whose area holds the view's top line, or the last one above it.
    int pageAtTop() const
    {
        const int top = verticalScrollBar()->value();
        int page = 0;
        for (const QRect& area : pageRects()) {
            if (page > 0 && area.top() > top + pageSpacing())
                return page - 1;
            ++page;
        }
        return std::max(page - 1, 0);
    }

    void highlight(int page, QList<QPolygonF> bounds)
    {
        m_highlightPage = page;
        m_highlight = std::move(bounds);
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPdfView::paintEvent(event);
        if (m_highlight.isEmpty() || !document() || m_highlightPage >= document()->pageCount())
            return;
        QPainter painter(viewport());
        const QRect page = pageRect(m_highlightPage);
        const qreal pixels = scale(m_highlightPage);
        painter.translate(page.left() - horizontalScrollBar()->value(), page.top() - verticalScrollBar()->value());
        painter.scale(pixels, pixels);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 153, 57, 90)); // the navigation bar's green, see-through
        for (const QPolygonF& area : m_highlight)
            painter.drawPolygon(area);
    }

private:
    // Rounded as the view rounds it, so that a picture asked for ahead fits the page exactly.
    QSize pageSize(int page) const
    {
        const QSizeF points = document()->pagePointSize(page);
        if (zoomMode() == ZoomMode::FitToWidth) {
            const QSize natural = QSizeF(points * screenPixelsPerPoint()).toSize();
            const QMargins margins = documentMargins();
            return natural.width() > 0
                       ? natural * (qreal(viewport()->width() - margins.left() - margins.right()) / natural.width())
                       : QSize();
        }
        return QSizeF(points * screenPixelsPerPoint() * zoomFactor()).toSize();
    }

    QPdfPageRenderer* m_renderer; // the view's own
    int m_highlightPage = 0;
    QList<QPolygonF> m_highlight;
};

PdfViewer::PdfViewer(QWidget* parent)
    : QWidget(parent),
      m_folder(std::make_unique<PageFolder>(QCoreApplication::applicationDirPath())),
      m_view(new PdfPages(this)),
      m_message(new QLabel(this))
{
    m_view->setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, m_view));
    m_view->setVerticalScrollBar(new ScrollBar(Qt::Vertical, m_view));
    // Pages as wide as the view are taller than it: a bar that came later would narrow them and
    // draw them all again.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setAccessibleName(QStringLiteral("Trabalho completo"));
    QPalette background = m_view->palette();
    background.setColor(QPalette::Dark, QColor(128, 128, 128));
    m_view->setPalette(background);

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    m_message->setAutoFillBackground(true);
    QPalette white = m_message->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_message->setPalette(white);
    m_message->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addWidget(m_message);
}

PdfViewer::~PdfViewer()
{
    m_view->setDocument(nullptr); // the document goes first
}

PdfViewer::Opened PdfViewer::open(const QString& location)
{
    close();
    m_location = location;
    const PageFolder::File file = m_folder->read(QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()), qint64(files::fullPaperLimit));
    switch (file.state) {
    case files::RegularFile::State::Read:
        break;
    case files::RegularFile::State::TooLarge:
        showMessage(QStringLiteral("O trabalho completo é grande demais para ser mostrado."));
        return Opened::Message;
    case files::RegularFile::State::Missing:
    case files::RegularFile::State::Unreadable:
        showMessage(QStringLiteral("O trabalho completo não foi encontrado."));
        return Opened::Message;
    }
    auto pdf = std::make_unique<pdf::PdfFile>(file.bytes);
    if (!pdf->ready()) {
        showMessage(stateMessage(pdf->state()));
        return Opened::Message;
    }
    m_file = std::move(pdf);
    m_message->hide();
    m_view->show();
    m_view->setDocument(&m_file->document());
    applyZoom();
    m_view->setAccessibleDescription(QStringLiteral("%1 páginas").arg(pageCount()));
    return Opened::Pages;
}

void PdfViewer::close()
{
    m_location.clear();
    m_matches.clear();
    clearSelection();
    m_view->setDocument(nullptr);
    m_file.reset();
}

bool PdfViewer::hasDocument() const noexcept
{
    return m_file != nullptr;
}

int PdfViewer::pageCount() const
{
    return m_file ? m_file->pageCount() : 0;
}

QAbstractScrollArea* PdfViewer::view() const noexcept
{
    return m_view;
}

int PdfViewer::currentPage() const
{
    return m_file ? m_view->pageAtTop() : 0;
}

void PdfViewer::goToPage(int page)
{
    if (m_file)
        scrollTo(std::clamp(page, 0, pageCount() - 1), 0);
}

// The view's own way to a page moves only when the page changes, and to its top alone.
void PdfViewer::scrollTo(int page, qreal pointsDown)
{
    m_view->verticalScrollBar()->setValue(m_view->pageRect(page).top() - m_view->pageSpacing()
                                          + qRound(pointsDown * m_view->scale(page)));
    m_view->requestPagesInView();
}

QString PdfViewer::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void PdfViewer::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setAccessibleName(text);
    m_view->hide();
    m_message->show();
}

void PdfViewer::setZoomPercent(int percent)
{
    m_zoomPercent = percent;
    applyZoom();
}

// 100 % is the width that fits; the rest is scaled from it.
void PdfViewer::applyZoom()
{
    if (!m_file)
        return;
    if (m_zoomPercent == 100) {
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return;
    }
    qreal widest = 0;
    for (int page = 0; page < pageCount(); ++page)
        widest = std::max(widest, m_file->document().pagePointSize(page).width());
    const QMargins margins = m_view->documentMargins();
    const qreal pointsToPixels = screenPixelsPerPoint();
    const qreal fit = (m_view->viewport()->width() - margins.left() - margins.right()) / (widest * pointsToPixels);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(fit * m_zoomPercent / 100.0);
}

void PdfViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_zoomPercent != 100)
        applyZoom();
}

std::optional<int> PdfViewer::pageOf(const text::Phrase& phrase) const
{
    if (!m_file || phrase.empty())
        return std::nullopt;
    for (int page = 0; page < pageCount(); ++page) {
        const auto words = text::foldedWords(m_file->pageText(page).toStdString());
        for (std::size_t at = 0; at + phrase.size() <= words.size(); ++at) {
            const bool matches = std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(at),
                                            [](const std::string& wanted, const std::string& word) {
                                                return word.starts_with(wanted);
                                            });
            if (matches)
                return page;
        }
    }
    return std::nullopt;
}

void PdfViewer::print(QPagedPaintDevice& device) const
{
    if (!m_file)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw Error("Não foi possível imprimir o trabalho completo");
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !device.newPage())
            throw Error("Não foi possível imprimir o trabalho completo");
        const QSizeF points = m_file->document().pagePointSize(page);
        const QRect sheet = painter.viewport();
        const qreal dots = std::min<qreal>(kPrintDotsPerInch, device.logicalDpiX());
        const QImage picture = m_file->document().render(page, (points * dots / 72.0).toSize());
        const QSize placed = picture.size().scaled(sheet.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(sheet.topLeft(), placed), picture);
    }
    painter.end();
}

const QByteArray& PdfViewer::bytes() const
{
    static const QByteArray none;
    return m_file ? m_file->bytes() : none;
}

int PdfViewer::findAll(const QString& wanted)
{
    m_matches.clear();
    for (int page = 0; page < pageCount(); ++page) {
        const QString text = foldedForSearch(m_file->pageText(page));
        for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + wanted.size()))
            m_matches.push_back({page, static_cast<int>(at), static_cast<int>(wanted.size())});
    }
    return static_cast<int>(m_matches.size());
}

void PdfViewer::select(int match)
{
    const Match& found = m_matches[static_cast<std::size_t>(match)];
    const QPdfSelection selection = m_file->document().getSelectionAtIndex(found.page, found.index, found.length);
    // A few lines above the match, so that it shows with what comes before it.
    const qreal matchTop = selection.isValid() ? selection.boundingRectangle().top() : 0;
    scrollTo(found.page, std::max<qreal>(0, matchTop - 48));
    m_view->highlight(found.page, selection.bounds());
}

void PdfViewer::clearSelection()
{
    m_view->highlight(0, {});
}

QWidget& PdfViewer::focusTarget()
{
    return *m_view;
}

} // namespace widgets
#endif
