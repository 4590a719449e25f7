#include "widgets/pagetools.h"

#include "widgets/contextmenukey.h"
#include "widgets/error.h"
#include "widgets/findbar.h"
#include "widgets/guard.h"
#include "widgets/pdfviewer.h"
#include "widgets/webbrowser.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace widgets {
namespace {

constexpr std::array kZoomPercents{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
constexpr int kNormalLevel = 5;
static_assert(kZoomPercents[kNormalLevel] == 100);
constexpr int kWheelNotch = 120;

// Scales every explicit text size of the page by `ratio`.
void scaleTextSizes(QTextDocument& document, qreal ratio)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextCharFormat format = fragment.fragment().charFormat();
            if (format.hasProperty(QTextFormat::FontPointSize))
                format.setFontPointSize(format.fontPointSize() * ratio);
            else if (format.hasProperty(QTextFormat::FontPixelSize))
                format.setProperty(QTextFormat::FontPixelSize,
                                   qMax(1, qRound(format.intProperty(QTextFormat::FontPixelSize) * ratio)));
            else
                continue;
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

// Tells a file's kind by its name alone. The dialog's own provider reads files to tell, and a
// named pipe among them would hang it.
class NameOnlyIcons final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Pasta") : info.suffix().toUpper();
    }
};

} // namespace

PageTools::PageTools(WebBrowser& browser, Panel& navigationBar)
    : QObject(&browser),
      m_browser(browser),
      m_view(*browser.view()),
      m_viewport(browser.view()->viewport()),
      m_baseFont(browser.view()->document()->defaultFont()),
      m_level(kNormalLevel)
{
    m_findBar = new FindBar(m_view, navigationBar);
    m_menu = new QMenu(&m_view);
    m_menu->setAccessibleName(QStringLiteral("Página"));
    m_print = addPageAction(QStringLiteral("Imprimir…"), {QKeySequence::Print}, [this] { print(); });
    m_savePdf = addPageAction(QStringLiteral("Salvar como PDF…"), {}, [this] { saveAsPdf(); });
    m_menu->addActions({m_print, m_savePdf});
    addPageAction(QStringLiteral("Localizar na página"), {QKeySequence::Find}, [this] { m_findBar->open(); });
    addPageAction(QStringLiteral("Aumentar o texto"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                  [this] { zoomIn(); });
    addPageAction(QStringLiteral("Diminuir o texto"), {QKeySequence::ZoomOut}, [this] { zoomOut(); });
    addPageAction(QStringLiteral("Texto no tamanho normal"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                  [this] { resetZoom(); });

    takeContextMenu(m_view);
    // Every page shown takes the run's text size.
    connect(&m_view, &QTextEdit::textChanged, this, [this] {
        if (!m_scaling) {
            m_appliedFactor = 1;
            guarded([this] { applyZoom(); });
        }
    });
    m_viewport->installEventFilter(this);
}

void PageTools::takeContextMenu(QAbstractScrollArea& view)
{
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    openContextMenuOnShiftF10(view, *view.viewport(), {20, 20});
    connect(&view, &QWidget::customContextMenuRequested, this, [this, &view](const QPoint& position) {
        m_menu->popup(view.viewport()->mapToGlobal(position));
    });
}

void PageTools::attachPdf(PdfViewer& pdf)
{
    m_pdf = &pdf;
    if (QAbstractScrollArea* pages = pdf.view()) { // none where the system's reader shows the PDF
        takeContextMenu(*pages);
        pages->viewport()->installEventFilter(this);
    }
    pdf.setZoomPercent(zoomPercent());
}

void PageTools::setPdfShown(bool shown)
{
    m_pdfShown = shown && m_pdf;
    m_findBar->searchIn(m_pdfShown ? m_pdf : nullptr);
}

// An action of the page: its keys work while the page is shown, wherever the keyboard focus is
// in its window (a press on a list row has left it on a hidden page), and it runs behind the guard.
QAction* PageTools::addPageAction(const QString& text, const QList<QKeySequence>& keys, std::function<void()> action)
{
    QWidget* page = m_browser.parentWidget();
    auto* pageAction = new QAction(text, page);
    pageAction->setShortcuts(keys);
    pageAction->setShortcutContext(Qt::WindowShortcut);
    connect(pageAction, &QAction::triggered, this, [action = std::move(action)] { guarded(action); });
    page->addAction(pageAction);
    return pageAction;
}

void PageTools::zoomIn()
{
    zoomTo(m_level + 1);
}

void PageTools::zoomOut()
{
    zoomTo(m_level - 1);
}

void PageTools::resetZoom()
{
    zoomTo(kNormalLevel);
}

int PageTools::zoomPercent() const
{
    return kZoomPercents[static_cast<std::size_t>(m_level)];
}

void PageTools::zoomTo(int level)
{
    level = std::clamp(level, 0, static_cast<int>(kZoomPercents.size()) - 1);
    if (level == m_level)
        return;
    m_level = level;
    applyZoom();
}

// Sizes set by the page are scaled from what they are now, the default size from its base.
void PageTools::applyZoom()
{
    const qreal factor = zoomPercent() / 100.0;
    const QScopedValueRollback scaling(m_scaling, true);
    QTextDocument& document = *m_view.document();
    document.setUndoRedoEnabled(false);
    QFont font = m_baseFont;
    font.setPointSizeF(m_baseFont.pointSizeF() * factor);
    document.setDefaultFont(font);
    if (factor != m_appliedFactor)
        scaleTextSizes(document, factor / m_appliedFactor);
    m_appliedFactor = factor;
    m_view.setAccessibleDescription(QStringLiteral("Texto em %1%").arg(zoomPercent()));
    if (m_pdf)
        m_pdf->setZoomPercent(zoomPercent());
}

bool PageTools::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the view may be going, and its viewport with it.
    if (event->type() == QEvent::Wheel && (watched == m_viewport || (m_pdf && m_pdf->view() && watched == m_pdf->view()->viewport()))) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            m_wheelDelta += wheel->angleDelta().y();
            guarded([this] {
                for (; m_wheelDelta >= kWheelNotch; m_wheelDelta -= kWheelNotch)
                    zoomIn();
                for (; m_wheelDelta <= -kWheelNotch; m_wheelDelta += kWheelNotch)
                    zoomOut();
            });
            return true; // the view's own zoom would change its font, not the page's sizes
        }
    }
    return QObject::eventFilter(watched, event);
}

// A PDF that could not be read shows a message: there is nothing to print or save.
bool PageTools::hasNothingToGive() const
{
    return m_pdfShown && !m_pdf->hasDocument();
}

void PageTools::print()
{
    if (hasNothingToGive())
        return;
    // A file is written through the save dialog alone, which refuses what is no regular file and
    // writes the whole file or none; the print dialog's own file printing names a file the
    // visitor never chose and overwrites it as it goes. Without a printer, a file is all there is.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        saveAsPdf();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, m_browser.window());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_pdfShown)
        m_pdf->print(printer);
    else
        m_view.document()->print(&printer);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw Error("Não foi possível imprimir a página");
}

void PageTools::saveAsPdf()
{
    if (hasNothingToGive())
        return;
    const QString shown = m_pdfShown ? m_pdf->location() : m_browser.location();
    const QString suggested = QFileInfo(shown).completeBaseName() + QStringLiteral(".pdf");
    QFileDialog dialog(m_browser.window(), QStringLiteral("Salvar como PDF"), QDir::home().filePath(suggested),
                       QStringLiteral("Documentos PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    NameOnlyIcons icons;
    dialog.setIconProvider(&icons);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Pasta:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    writePdf(path);
}

void PageTools::writePdf(const QString& path) const
{
    // Written beside its place and moved there once complete: a failure leaves no partial file.
    QSaveFile file(path);
    const auto failBecause = [&path](const QString& reason) {
        throw Error(QStringLiteral("Não foi possível salvar o PDF em \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), reason)
                        .toStdString());
    };
    const auto fail = [&] { failBecause(file.errorString()); };
    // A named pipe would take the PDF for ever, a device swallow it, a folder be replaced.
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        failBecause(QStringLiteral("não é um arquivo comum"));
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (m_pdfShown) {
        file.write(m_pdf->bytes());
    } else {
        QPdfWriter writer(&file);
        writer.setTitle(m_view.documentTitle());
        writer.setCreator(QStringLiteral("Verdalia"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        m_view.document()->print(&writer);
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        fail();
}

} // namespace widgets
