// The full paper's viewer on PDFs drawn here, in a folder beside the test (the viewer reads its
// program's folder only).

#include "widgets/pdfviewer.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One page of each size, in points, each with its number written on it.
QByteArray drawnPdf(const QList<QSizeF>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(pages.front(), QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            writer.setPageSize(QPageSize(pages[page], QPageSize::Point));
            writer.newPage();
        }
        painter.drawText(QPoint(600, 600), QStringLiteral("página %1").arg(page + 1));
    }
    painter.end();
    return bytes;
}

const QSizeF kA4(595, 842);
const QSizeF kA4Across(842, 595);
const QSizeF kLetter(612, 792); // of another shape than A4: as wide as the view, not as long

} // namespace

class TestPdfViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(760, 400);
        m_viewer = new widgets::PdfViewer(m_window.get());
        m_viewer->setGeometry(0, 0, 760, 400);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // Before the event loop runs again: no blank page first, its picture a round later.
    void theFirstPaintDrawsTheFirstPage()
    {
        const QString file = pdfWith({kA4, kA4, kA4});
        QSignalSpy drawn(m_viewer, &widgets::PdfViewer::pageDrawn);
        QCOMPARE(m_viewer->open(file), widgets::PdfViewer::Opened::Pages);
        m_viewer->goToPage(0);
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(drawn.first().at(0).toInt(), 0);
        const QSize pixels = drawn.first().at(1).toSize();
        QVERIFY(pixels.width() > m_viewer->view()->viewport()->width() * 9 / 10);
        QVERIFY(qAbs(pixels.height() - pixels.width() * kA4.height() / kA4.width()) <= 2); // as the view rounds it
    }

    // The first page's size stands for the others' until they are read: a page after one of
    // another size is still reached exactly, whether asked for at once or after the others are read.
    void pagesOfOtherSizesAreReachedExactly_data()
    {
        QTest::addColumn<QList<QSizeF>>("pages");
        QTest::addColumn<bool>("eventsFirst");
        const QList<QSizeF> across = {kA4, kA4Across, kA4, kA4Across, kA4};
        const QList<QSizeF> letter = {kA4, kLetter, kLetter, kLetter, kA4};
        QTest::newRow("pages across, asked for at once") << across << false;
        QTest::newRow("pages across, asked for later") << across << true;
        QTest::newRow("letter pages, asked for at once") << letter << false;
        QTest::newRow("letter pages, asked for later") << letter << true;
    }

    void pagesOfOtherSizesAreReachedExactly()
    {
        QFETCH(QList<QSizeF>, pages);
        QFETCH(bool, eventsFirst);
        const QString file = pdfWith(pages);
        const QScrollBar& down = *m_viewer->view()->verticalScrollBar();
        int laidOut = -1;
        for (int page = 0; page < pages.size(); ++page) {
            QCOMPARE(m_viewer->open(file), widgets::PdfViewer::Opened::Pages);
            if (eventsFirst)
                QCoreApplication::processEvents();
            m_viewer->goToPage(page);
            QCOMPARE(m_viewer->currentPage(), page);
            if (page > 0)
                laidOut = down.maximum();
        }
        // Opened anew and left to the event loop: as long as when a page asked for them.
        m_viewer->open(file);
        m_viewer->goToPage(0);
        QCoreApplication::processEvents();
        QCOMPARE(down.maximum(), laidOut);
        m_viewer->view()->verticalScrollBar()->setValue(down.maximum());
        QCOMPARE(m_viewer->currentPage(), static_cast<int>(pages.size()) - 1);
    }

    void pageDownMovesAScreenful()
    {
        QCOMPARE(m_viewer->open(pdfWith({kA4, kA4, kA4})), widgets::PdfViewer::Opened::Pages);
        m_viewer->goToPage(0);
        const QScrollBar& down = *m_viewer->view()->verticalScrollBar();
        const int top = down.value();
        QTest::keyClick(m_viewer->view(), Qt::Key_PageDown);
        QCOMPARE(down.value(), top + m_viewer->view()->viewport()->height());
        QTest::keyClick(m_viewer->view(), Qt::Key_PageUp);
        QCOMPARE(down.value(), top);
    }

private:
    QString pdfWith(const QList<QSizeF>& pages)
    {
        const QString path = m_folder.filePath(QStringLiteral("trabalho%1.pdf").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(drawnPdf(pages)) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir m_folder{QCoreApplication::applicationDirPath() + QStringLiteral("/pdfviewer-XXXXXX")};
    int m_files = 0;
    std::unique_ptr<QWidget> m_window;
    widgets::PdfViewer* m_viewer = nullptr;
};

QTEST_MAIN(TestPdfViewer)
#include "test_basic_pdfviewer.moc"
