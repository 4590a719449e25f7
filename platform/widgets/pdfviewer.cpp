#include "widgets/pdfviewer.h"

#include "widgets/error.h"
#include "widgets/pagefolder.h"
#include "widgets/pdffile.h"
#include "widgets/scrollbar.h"
#include "widgets/textfold.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QPdfView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace widgets {
namespace {

constexpr int kPrintDotsPerInch = 300; // sharp on paper, and a sheet's picture stays a few megabytes

QString stateMessage(PdfFile::State state)
{
    switch (state) {
    case PdfFile::State::Protected:
        return QStringLiteral("O trabalho completo está protegido por senha e não pode ser mostrado.");
    case PdfFile::State::NoPages:
        return QStringLiteral("O trabalho completo não tem páginas.");
    case PdfFile::State::Damaged:
    case PdfFile::State::Ready:
        break;
    }
    return QStringLiteral("O trabalho completo não pode ser mostrado: o arquivo PDF está danificado.");
}

} // namespace

PdfViewer::PdfViewer(QWidget* parent)
    : QWidget(parent),
      m_folder(std::make_unique<PageFolder>(QCoreApplication::applicationDirPath())),
      m_view(new QPdfView(this)),
      m_message(new QLabel(this))
{
    m_view->setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, m_view));
    m_view->setVerticalScrollBar(new ScrollBar(Qt::Vertical, m_view));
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

bool PdfViewer::open(const QString& location)
{
    m_location = location;
    m_matches.clear();
    m_view->setDocument(nullptr);
    m_file.reset();
    const PageFolder::File file = m_folder->read(QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()), kLargestPdfBytes);
    switch (file.state) {
    case files::RegularFile::State::Read:
        break;
    case files::RegularFile::State::TooLarge:
        showMessage(QStringLiteral("O trabalho completo é grande demais para ser mostrado."));
        return false;
    case files::RegularFile::State::Missing:
    case files::RegularFile::State::Unreadable:
        showMessage(QStringLiteral("O trabalho completo não foi encontrado."));
        return false;
    }
    auto pdf = std::make_unique<PdfFile>(file.bytes);
    if (!pdf->ready()) {
        showMessage(stateMessage(pdf->state()));
        return false;
    }
    m_file = std::move(pdf);
    m_message->hide();
    m_view->show();
    m_view->setDocument(&m_file->document());
    applyZoom();
    goToPage(0);
    m_view->setAccessibleDescription(QStringLiteral("%1 páginas").arg(pageCount()));
    return true;
}

bool PdfViewer::hasDocument() const noexcept
{
    return m_file != nullptr;
}

int PdfViewer::pageCount() const
{
    return m_file ? m_file->pageCount() : 0;
}

int PdfViewer::currentPage() const
{
    return m_view->pageNavigator()->currentPage();
}

void PdfViewer::goToPage(int page)
{
    if (!m_file)
        return;
    m_view->pageNavigator()->jump(std::clamp(page, 0, pageCount() - 1), {}, m_view->zoomFactor());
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
    const qreal pointsToPixels = logicalDpiX() / 72.0;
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
    // A little above the match, so that the line shows with what comes before it.
    const QPointF where = selection.isValid() ? selection.boundingRectangle().topLeft() - QPointF(0, 36) : QPointF();
    m_view->pageNavigator()->jump(found.page, QPointF(0, std::max<qreal>(0, where.y())), m_view->zoomFactor());
}

void PdfViewer::clearSelection() {}

QWidget& PdfViewer::focusTarget()
{
    return *m_view;
}

} // namespace widgets
