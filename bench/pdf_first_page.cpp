// pdf-first-page: the visitor follows "Trabalho completo (PDF, 30 páginas)" on the abstract page
// of the synthetic event's long paper, through the program's real widgets on the offscreen
// platform: from the release of the click on the link until the view has painted the picture of
// the first page, against QPdfDocument loading the same file and rendering that page alone, at the
// size the view shows it. Both find Qt's PDF engine running, as the viewer keeps it from the first
// paper on: an engine started anew draws its first page half as slow again.

#include "measure.h"
#include "painting.h"
#include "program.h"
#include "screen.h"

#include "pages/PaperList.h"
#include "widgets/pdfviewer.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QImage>
#include <QPdfDocument>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

constexpr double target = 1.30;
// The paper that the synthetic event gives its long full paper (bench/synthetic_event.py).
const std::string kLongPaper = "1";
constexpr int kLongPaperPages = 30;

class AbstractPage {
public:
    explicit AbstractPage(bench::ProgramWindows& program) : m_pages(*program.window->paperList)
    {
        program.window->showPapersMenu();
        m_pages.listAllByTitle();
        m_pages.openAbstract(kLongPaper, pages::PaperList::Origin::PaperList);
        bench::settle();
        QTextBrowser& view = *m_pages.wbResumo->view();
        QTextCursor link = view.document()->find(QStringLiteral("Trabalho completo"));
        if (link.isNull())
            throw std::runtime_error("the abstract page of paper " + kLongPaper + " has no link to its full paper");
        link.setPosition(link.selectionStart() + 3);
        m_link = view.cursorRect(link).center();
        if (view.anchorAt(m_link).isEmpty())
            throw std::runtime_error("no link under the point found for it");
    }

    // Seconds from the release of the click on the link until the first page's picture painted;
    // `renderedSize` gets that picture's size.
    double followLink(QSize& renderedSize)
    {
        if (!m_pages.pdfTrabalho->isHidden())
            m_pages.closeFullPaper();
        QWidget* browser = m_pages.wbResumo->view()->viewport();
        QTest::mousePress(browser, Qt::LeftButton, {}, m_link);
        bench::settle();
        renderedSize = QSize();
        // Emitted by the paint that draws the page's picture, which then ends before the loop
        // below looks again.
        const auto connection = QObject::connect(m_pages.pdfTrabalho, &widgets::PdfViewer::pageDrawn,
                                                 [&](int page, QSize pixels) {
                                                     if (page == 0 && !renderedSize.isValid())
                                                         renderedSize = pixels;
                                                 });
        const double seconds = bench::timed([&] {
            QTest::mouseRelease(browser, Qt::LeftButton, {}, m_link);
            bench::waitUntil([&] { return renderedSize.isValid(); });
        });
        QObject::disconnect(connection);
        if (m_pages.pdfTrabalho->pageCount() != kLongPaperPages)
            throw std::runtime_error("the long full paper shows " + std::to_string(m_pages.pdfTrabalho->pageCount())
                                     + " pages");
        return seconds;
    }

private:
    pages::PaperList& m_pages;
    QPoint m_link;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        bench::ProgramWindows program;
        AbstractPage abstract(program);
        const QString file = QString::fromStdString(pages::fullPaperLocation(kLongPaper));
        QSize shownSize; // set by the program's round, which comes first
        const auto result = bench::compare(
            bench::repetitionsFromEnvironment(15), [&] { return abstract.followLink(shownSize); },
            [&] {
                return bench::timed([&] {
                    QPdfDocument document;
                    if (document.load(file) != QPdfDocument::Error::None)
                        throw std::runtime_error("QPdfDocument does not load " + file.toStdString());
                    if (document.render(0, shownSize).isNull())
                        throw std::runtime_error("QPdfDocument renders no first page");
                });
            });
        std::printf("program %.2f ms  QPdfDocument alone %.2f ms (the first page of %d at %dx%d pixels)\n",
                    result.measured * 1e3, result.baseline * 1e3, kLongPaperPages, shownSize.width(), shownSize.height());
        bench::printFigure("pdf-first-page", result.ratio, target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_pdf_first_page: %s\n", error.what());
        return 1;
    }
    return 0;
}
