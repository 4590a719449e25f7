// The Windows viewer hands a full paper to the system's PDF reader (run under Wine by the Linux
// build's widgets_windows): the reader gets the file's path alone; without a reader, or for a file
// that is not a regular one of the program's folder, the error box says why.

#include "widgets/error.h"
#include "widgets/pdfviewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string_view>

namespace {

// The classes the shell reads (Wine keeps them machine-wide only).
const QString kClasses = QStringLiteral("HKEY_CLASSES_ROOT");
const QString kReaderClass = QStringLiteral("VerdaliaTest.PdfReader");
const char* const kReaderOption = "--read-pdf-into";

// What a PdfViewer::open threw, or nothing.
QString openingError(widgets::PdfViewer& viewer, const QString& location)
{
    try {
        viewer.open(location);
    } catch (const widgets::Error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestPdfReader : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Inside the program's folder, where full papers live.
        m_folder.emplace(QCoreApplication::applicationDirPath() + QStringLiteral("/papers-XXXXXX"));
        QVERIFY(m_folder->isValid());
        QFile paper(m_folder->filePath(QStringLiteral("12.pdf")));
        QVERIFY(paper.open(QIODevice::WriteOnly));
        paper.write("%PDF-1.4\n");
        m_systemReader = QSettings(kClasses, QSettings::NativeFormat).value(QStringLiteral(".pdf/."));
    }
    // The system's own class for PDF files comes back.
    void cleanup()
    {
        QSettings classes(kClasses, QSettings::NativeFormat);
        classes.remove(kReaderClass);
        if (m_systemReader.isValid())
            classes.setValue(QStringLiteral(".pdf/."), m_systemReader);
        else
            classes.remove(QStringLiteral(".pdf"));
        classes.sync();
        m_folder.reset();
    }

    void theReaderGetsThePaper()
    {
        const QString opened = m_folder->filePath(QStringLiteral("opened.txt"));
        QSettings classes(kClasses, QSettings::NativeFormat);
        classes.setValue(QStringLiteral(".pdf/."), kReaderClass);
        // This program is the reader: it writes down the file it is given (see main).
        classes.setValue(kReaderClass + QStringLiteral("/shell/open/command/."),
                         QStringLiteral("\"%1\" %2 \"%3\" \"%4\"")
                             .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                                  QLatin1String(kReaderOption), QDir::toNativeSeparators(opened), QStringLiteral("%1")));
        classes.sync();
        widgets::PdfViewer viewer;

        QCOMPARE(viewer.open(m_folder->filePath(QStringLiteral("12.pdf"))), widgets::PdfViewer::Opened::SystemReader);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened) && QFileInfo(opened).size() > 0, 20000);
        QFile said(opened);
        QVERIFY(said.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(said.readAll()).toLower(),
                 QDir::toNativeSeparators(m_folder->filePath(QStringLiteral("12.pdf"))).toLower());
        QVERIFY(!viewer.hasDocument());
    }

    void withoutAReaderTheBoxSaysSo()
    {
        // A class for PDF files with nothing to open them (Wine's own hands them to Linux).
        QSettings classes(kClasses, QSettings::NativeFormat);
        classes.setValue(QStringLiteral(".pdf/."), kReaderClass);
        classes.setValue(kReaderClass + QStringLiteral("/."), QStringLiteral("PDF"));
        classes.sync();
        widgets::PdfViewer viewer;
        QCOMPARE(openingError(viewer, m_folder->filePath(QStringLiteral("12.pdf"))),
                 QStringLiteral("Não há neste computador um programa que abra arquivos PDF: instale um leitor de PDF "
                                "para ler o trabalho completo."));
    }

    void onlyARegularFileOfTheFolderIsHandedOver_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("missing") << QStringLiteral("13.pdf");
        QTest::newRow("a folder") << QStringLiteral("folder.pdf");
        QTest::newRow("outside the program's folder") << QDir::tempPath() + QStringLiteral("/12.pdf");
    }
    void onlyARegularFileOfTheFolderIsHandedOver()
    {
        QFETCH(QString, location);
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder.pdf")));
        QFile outside(QDir::tempPath() + QStringLiteral("/12.pdf"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        widgets::PdfViewer viewer;

        const QString error = openingError(viewer, QDir(m_folder->path()).filePath(location));

        outside.remove();
        QCOMPARE(error, QStringLiteral("O trabalho completo não foi encontrado."));
    }

private:
    std::optional<QTemporaryDir> m_folder;
    QVariant m_systemReader;
};

// Started with kReaderOption FILE PDF, as the shell starts the reader the test registers, it
// writes PDF's path into FILE and ends; otherwise it runs the tests.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == kReaderOption) {
        QFile said(QString::fromLocal8Bit(argv[2]));
        return said.open(QIODevice::WriteOnly) && said.write(argv[3]) > 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    TestPdfReader test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdf_reader_windows.moc"
