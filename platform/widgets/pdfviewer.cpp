#include "widgets/pdfviewer.h"

// The half with Qt's PDF module; the Windows one is pdfviewer_windows.cpp.
#ifndef _WIN32

#include "widgets/error.h"
#include "widgets/pagefolder.h"
#include "pdf/pdf_file.h"
#include "files/viewer_limits.h"
#include "widgets/scrollbar.h"
#include "widgets/textfold.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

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

constexpr QMargins kDocumentMargins(6, 6, 6, 6);
constexpr int kPageSpacing = 3;
// The pictures kept for the next paints, in bytes: some twenty pages at 100 %, fewer larger.
constexpr qsizetype kKeptPictureBytes = 64 * 1024 * 1024;

qreal screenPixelsPerPoint()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
}

} // namespace

// The pages one under the other, centred, each as wide as the view at 100 %, scaled from that
// otherwise. A page's picture is drawn in the paint that first shows it, so that the view never
// shows a blank page waiting for its picture, and kept for the next paints.
// At 100 % the first page's size stands for the others' until the first paint is done: reading
// every page's size costs a sixth of drawing the first page, and the rest are nearly always the
// same. Only the first page's area is exact before they are read; what asks for another's reads
// them first.
class PdfPages final : public QAbstractScrollArea {
public:
    explicit PdfPages(QWidget* parent, std::function<void(int, QSize)> pageDrawn)
        : QAbstractScrollArea(parent), m_pageDrawn(std::move(pageDrawn))
    {
        horizontalScrollBar()->setSingleStep(20);
        verticalScrollBar()->setSingleStep(20);
        QScroller::grabGesture(this);
    }

    void setDocument(QPdfDocument* document)
    {
        m_document = document;
        m_pictures.clear();
        m_pointSizes.clear();
        m_sizesRead = 0;
        if (document && document->pageCount() > 0) {
            m_pointSizes.assign(static_cast<std::size_t>(document->pageCount()), document->pagePointSize(0));
            m_sizesRead = 1;
        }
        if (m_zoomPercent != 100)
            readPageSizes(); // the widest page sets the scale
        layOut();
        QTimer::singleShot(0, this, [this] { readPageSizes(); });
    }

    // 100 is the width that fits; the rest is scaled from it.
    void setZoomPercent(int percent)
    {
        m_zoomPercent = percent;
        readPageSizes();
        layOut();
    }

    // Pixels per point of page `page`.
    qreal scale(int page)
    {
        if (page > 0)
            readPageSizes();
        const int natural = naturalSize(page).width();
        if (m_zoomPercent == 100)
            return natural > 0 ? screenPixelsPerPoint() * fittingWidth() / natural : 0;
        return screenPixelsPerPoint() * zoomFactor();
    }

    // Page `page`'s area, in the document's coordinates.
    QRect pageRect(int page)
    {
        if (page > 0)
            readPageSizes();
        return m_pageAreas[static_cast<std::size_t>(page)];
    }

    // The page whose area holds the view's top line, or the last one above it.
    int pageAtTop()
    {
        readPageSizes();
        const int top = verticalScrollBar()->value();
        int page = 0;
        for (const QRect& area : m_pageAreas) {
            if (page > 0 && area.top() > top + kPageSpacing)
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
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        layOut();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), palette().brush(QPalette::Dark));
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        painter.translate(-scrolled);
        const QRect inView(scrolled, viewport()->size());
        for (int page = 0; const QRect& area : m_pageAreas) {
            if (area.intersects(inView)) {
                painter.fillRect(area, Qt::white);
                const QImage& shown = picture(page, area.size() * devicePixelRatioF());
                painter.drawImage(area, shown);
                m_pageDrawn(page, shown.size());
            }
            ++page;
        }
        if (m_highlight.isEmpty() || m_highlightPage >= pageCount())
            return;
        const QRect page = pageRect(m_highlightPage);
        const qreal pixels = scale(m_highlightPage);
        painter.translate(page.topLeft());
        painter.scale(pixels, pixels);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 153, 57, 90)); // the navigation bar's green, see-through
        for (const QPolygonF& area : m_highlight)
            painter.drawPolygon(area);
    }

private:
    struct Picture {
        int page = 0;
        QImage image;
    };

    int pageCount() const { return static_cast<int>(m_pointSizes.size()); }

    // Those not read yet, laid out again if one is not the first page's.
    void readPageSizes()
    {
        bool moved = false;
        for (; m_sizesRead < pageCount(); ++m_sizesRead) {
            const QSizeF points = m_document->pagePointSize(m_sizesRead);
            QSizeF& laidOut = m_pointSizes[static_cast<std::size_t>(m_sizesRead)];
            moved = moved || points != laidOut;
            laidOut = points;
        }
        if (moved)
            layOut();
    }

    int fittingWidth() const { return viewport()->width() - kDocumentMargins.left() - kDocumentMargins.right(); }

    // At the screen's resolution, unzoomed, rounded.
    QSize naturalSize(int page) const
    {
        return QSizeF(m_pointSizes[static_cast<std::size_t>(page)] * screenPixelsPerPoint()).toSize();
    }

    // Away from 100 %, where every size is read: the widest page fitting the view, scaled.
    qreal zoomFactor() const
    {
        qreal widest = 0;
        for (const QSizeF& points : m_pointSizes)
            widest = std::max(widest, points.width());
        return widest > 0 ? fittingWidth() / (widest * screenPixelsPerPoint()) * m_zoomPercent / 100.0 : 1;
    }

    QSize pageSize(int page) const
    {
        if (m_zoomPercent == 100) {
            const QSize natural = naturalSize(page);
            return natural.width() > 0 ? natural * (qreal(fittingWidth()) / natural.width()) : QSize();
        }
        return QSizeF(m_pointSizes[static_cast<std::size_t>(page)] * screenPixelsPerPoint() * zoomFactor()).toSize();
    }

    void layOut()
    {
        m_pageAreas.clear();
        int widest = 0;
        for (int page = 0; page < pageCount(); ++page) {
            m_pageAreas.emplace_back(QPoint(), pageSize(page));
            widest = std::max(widest, m_pageAreas.back().width());
        }
        QSize whole;
        if (!m_pageAreas.empty()) {
            const int width = widest + kDocumentMargins.left() + kDocumentMargins.right();
            int top = kDocumentMargins.top();
            for (QRect& area : m_pageAreas) {
                area.moveTo((std::max(width, viewport()->width()) - area.width()) / 2, top);
                top += area.height() + kPageSpacing;
            }
            whole = QSize(width, top + kDocumentMargins.bottom());
        }
        const QSize shown = viewport()->size();
        horizontalScrollBar()->setRange(0, whole.width() - shown.width());
        horizontalScrollBar()->setPageStep(shown.width());
        verticalScrollBar()->setRange(0, whole.height() - shown.height());
        verticalScrollBar()->setPageStep(shown.height());
        viewport()->update();
    }

    // The page drawn at `pixels`, kept while the kept ones fit their bytes, the oldest let go first.
    const QImage& picture(int page, QSize pixels)
    {
        std::erase_if(m_pictures, [&](const Picture& kept) { return kept.page == page && kept.image.size() != pixels; });
        auto kept = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& picture) { return picture.page == page; });
        if (kept == m_pictures.end()) {
            qsizetype bytes = 0;
            for (const Picture& older : m_pictures)
                bytes += older.image.sizeInBytes();
            Picture drawn{page, m_document->render(page, pixels)};
            bytes += drawn.image.sizeInBytes();
            while (bytes > kKeptPictureBytes && !m_pictures.empty()) {
                bytes -= m_pictures.front().image.sizeInBytes();
                m_pictures.erase(m_pictures.begin());
            }
            m_pictures.push_back(std::move(drawn));
        } else {
            std::rotate(kept, kept + 1, m_pictures.end()); // the most recent last
        }
        return m_pictures.back().image;
    }

    std::function<void(int, QSize)> m_pageDrawn;
    QPdfDocument* m_document = nullptr;
    std::vector<QSizeF> m_pointSizes;
    int m_sizesRead = 0;
    std::vector<QRect> m_pageAreas;
    int m_zoomPercent = 100;
    std::vector<Picture> m_pictures;
    int m_highlightPage = 0;
    QList<QPolygonF> m_highlight;
};

PdfViewer::PdfViewer(QWidget* parent)
    : QWidget(parent),
      m_folder(std::make_unique<PageFolder>(QCoreApplication::applicationDirPath())),
      m_view(new PdfPages(this, [this](int page, QSize pixels) { emit pageDrawn(page, pixels); })),
      m_message(new QLabel(this))
{
    m_view->setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, m_view));
    m_view->setVerticalScrollBar(new ScrollBar(Qt::Vertical, m_view));
    // Pages as wide as the view are taller than it: a bar that came later would narrow them and
    // draw them all again.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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

PdfViewer::~PdfViewer() = default;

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
    // Qt's PDF engine starts with the first document and stops with the last one; started again,
    // it takes half as long again to draw its first page. One never loaded keeps it running.
    if (!m_engine)
        m_engine = std::make_unique<QPdfDocument>();
    auto pdf = std::make_unique<pdf::PdfFile>(file.bytes);
    if (!pdf->ready()) {
        showMessage(stateMessage(pdf->state()));
        return Opened::Message;
    }
    m_file = std::move(pdf);
    m_message->hide();
    m_view->show();
    m_view->setDocument(&m_file->document());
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

// The line `pointsDown` below the top of page `page` a little under the view's top.
void PdfViewer::scrollTo(int page, qreal pointsDown)
{
    m_view->verticalScrollBar()->setValue(m_view->pageRect(page).top() - kPageSpacing
                                          + qRound(pointsDown * m_view->scale(page)));
    // Drawn now rather than at the window's next update: the visitor is waiting on this page.
    m_view->viewport()->repaint();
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
    m_view->setZoomPercent(percent);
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
