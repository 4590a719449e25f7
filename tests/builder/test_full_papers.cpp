// Full papers: the organiser's PDFs beside the spreadsheets, checked and copied by verdalia-build,
// indexed for the free search, and read in the real main window.

#include "../pages/main_window.h"
#include "builder_run.h"

#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "support/recording_reporter.h"
#include "widgets/findbar.h"
#include "widgets/panel.h"
#include "widgets/pagetools.h"
#include "widgets/pdfviewer.h"
#include "widgets/webbrowser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <filesystem>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;
using testbuilder::entries;
using testbuilder::Run;
using testbuilder::runBuilder;
namespace fs = std::filesystem;

namespace {

// A PDF drawn here, one page for each text.
QByteArray drawnPdf(const QStringList& pages)
{
    // The PDF is written to memory, so a test can store it under any name, add bytes to it or
    // compare it later.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // The writer starts with a page already open, so a new one is begun only between texts.
        // Two texts give two pages, not three.
        if (page > 0)
            writer.newPage();
        // Units are the writer's dots, 1200 to the inch by default, so the text box is about 6.7
        // inches wide and fits across an A4 page.
        painter.drawText(QRect(600, 600, 8000, 2000), Qt::TextWordWrap, pages[page]);
    }
    // Ending the painter writes the closing parts of the PDF. The bytes are incomplete until then,
    // so this must come before the return.
    painter.end();
    return bytes;
}

// It begins like a PDF, but the page tree its catalogue names, object 2, is not in it. A check of
// the first bytes alone would let it pass.
const QByteArray kDamagedPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\nendobj\ntrailer << /Root 1 0 R >>\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Makes the parent folders too, so callers can write to pdf/ or artigos/ without preparing
    // them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as one that holds nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample spreadsheets (papers 12 and 7 shown, 9 not) in a folder of the test's own.
void copyInput(const QString& to)
{
    const QDir from(QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS "/planilhas"));
    QDir().mkpath(to);
    // QFile::copy does not overwrite, so the target folder must not hold these files yet.
    for (const QString& name : from.entryList(QDir::Files))
        QVERIFY(QFile::copy(from.filePath(name), to + QLatin1Char('/') + name));
}

// Adds a "pdf" column to trabalhos.csv, naming `file` for paper 12.
void namePdfOfPaper12(const QString& input, const QString& file)
{
    QByteArray table = fileBytes(input + QStringLiteral("/trabalhos.csv"));
    // Handles a header with either line end. After the first replacement the name is followed by
    // ";pdf", so the second cannot match it again and the column is added once.
    table.replace("palavras_chave\r\n", "palavras_chave;pdf\r\n").replace("palavras_chave\n", "palavras_chave;pdf\n");
    // Paper 12's record ends with its keywords, quoted.
    const qsizetype end = table.indexOf("\"", table.indexOf("\"aduba") + 1) + 1;
    // The search steps over the opening quote of "aduba... and stops past the closing one, so the
    // new field lands after the quoted keywords and before the line end.
    table.insert(end, ";" + file.toLocal8Bit());
    writeFile(input + QStringLiteral("/trabalhos.csv"), table);
}

// The searches depend on where these words stand: "café" is on the first page only and "xilopódio"
// on the second only.
const QStringList kPaper12Pages = {utf8("Adubação verde em café: introdução e métodos."),
                                   utf8("Resultados: o xilopódio das plantas cresceu.")};

} // namespace

// One build, made in initTestCase(), serves the tests that read or show the finished proceedings,
// each with a window of its own that cleanup() closes. The tests of other inputs run the builder
// again in temporary folders, so they leave the shared output alone.
class FullPapersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        QVERIFY(m_folder.isValid());
        m_input = m_folder.filePath(QStringLiteral("entrada"));
        copyInput(m_input);
        // Three cases in one build: a good PDF, a damaged one, and a good one whose paper is not
        // part of the proceedings.
        writeFile(m_input + QStringLiteral("/pdf/12.pdf"), drawnPdf(kPaper12Pages));
        writeFile(m_input + QStringLiteral("/pdf/7.pdf"), kDamagedPdf);
        writeFile(m_input + QStringLiteral("/pdf/9.pdf"), drawnPdf({QStringLiteral("Trabalho recusado: cupuaçu")}));
        m_out = m_folder.filePath(QStringLiteral("anais"));
        m_run = runBuilder({QStringLiteral("--out"), m_out, m_input});
        // The viewer reads its pages from its own folder: the built one's stand there.
        QFile::remove(programContent());
        // Links the built content beside the test program. An old link is removed first, because
        // QFile::link fails when the name is taken.
        QVERIFY(QFile::link(m_out + QStringLiteral("/conteudo"), programContent()));
    }

    // Removes the link alone; the content it points to goes with m_folder.
    void cleanupTestCase() { QFile::remove(programContent()); }

    void cleanup()
    {
        // The window closes before the messages are checked, so anything reported while closing
        // counts against the test that caused it.
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
        m_errors.messages.clear();
    }

    void buildCopiesTheGoodPdfAndWarnsOfTheOthers()
    {
        QCOMPARE(m_run.status, 0);
        // The whole error output is compared, so an extra warning fails too. Paper 7 only loses
        // its full paper, while paper 9 was never in the proceedings. The number after the file
        // name is the row's line in the spreadsheet.
        QCOMPARE(m_run.err, utf8("trabalhos.csv:6: aviso: trabalho 7: o PDF pdf/7.pdf está danificado ou não é um PDF; "
                                 "fica sem o trabalho completo\n"
                                 "trabalhos.csv:7: aviso: trabalho 9: não faz parte dos anais: o PDF pdf/9.pdf fica de fora\n"
                                 "programa.csv:4: aviso: a sessão \"Encerramento\" não tem trabalhos\n"));
        // The two papers are 12 and 7, and the three warnings are the lines above. Only paper 12
        // has its full paper.
        QCOMPARE(m_run.out, m_out + utf8(": 2 trabalhos, 2 autores, 2 sessões, 2 dias, 3 avisos, 1 com o trabalho completo\n"));
        QCOMPARE(entries(m_out + QStringLiteral("/conteudo/pdf")), QStringList{QStringLiteral("12.pdf")});
        // The PDF is copied byte for byte, not written anew.
        QCOMPARE(fileBytes(m_out + QStringLiteral("/conteudo/pdf/12.pdf")), fileBytes(m_input + QStringLiteral("/pdf/12.pdf")));
    }

    void onlyTheAbstractWithAPdfLinksToIt_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("linked");
        QTest::newRow("the paper with its PDF") << QStringLiteral("trab_12.htm") << true;
        QTest::newRow("a damaged PDF") << QStringLiteral("trab_7.htm") << false;
    }

    void onlyTheAbstractWithAPdfLinksToIt()
    {
        QFETCH(QString, page);
        QFETCH(bool, linked);
        const QString html = QString::fromUtf8(fileBytes(m_out + QStringLiteral("/conteudo/res/") + page));
        // The link climbs from conteudo/res to conteudo/pdf, and its page count comes from the PDF
        // itself: two, as kPaper12Pages has two texts.
        QCOMPARE(html.contains(utf8("<a href=\"../pdf/12.pdf\">Trabalho completo (PDF, 2 páginas)</a>")), linked);
        // A page without the link must not mention a full paper in any other wording either.
        QVERIFY(!html.contains(QStringLiteral("Trabalho completo")) || linked);
    }

    void freeSearchFindsAWordOfThePdfAlone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("papers");
        // Typed without its accent, the word still finds "xilopódio".
        QTest::newRow("a word of the second page") << utf8("xilopodio") << texts({"12"});
        // The quotes ask for the words side by side, as they stand on the second page.
        QTest::newRow("a phrase of the PDF") << utf8("\"plantas cresceu\"") << texts({"12"});
        // The word is only in 9.pdf. Text of a paper left out of the proceedings must not enter
        // the index.
        QTest::newRow("the PDF of a paper not shown") << utf8("cupuacu") << QStringList();
    }

    void freeSearchFindsAWordOfThePdfAlone()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, papers);
        openWindow();
        auto& bar = *m_window->main->freeSearch;
        bar.open();
        bar.edtBuscaLivre->setText(typed);
        bar.edtBuscaLivreReturn();
        if (!papers.isEmpty())
            QCOMPARE(column(m_window->data.IBqryPesquisa, "ID_TRA"), papers);
        // The bar's panel closes when there are hits and stays open when there are none. For the
        // row without hits this is the only check.
        QCOMPARE(bar.pnlBuscaLivre->isHidden(), !papers.isEmpty());
    }

    // A word the abstract holds ranks the paper above one only its PDF holds, and opens the abstract.
    void aHitOfThePdfOpensItAtItsPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pdfShown");
        QTest::addColumn<int>("page");
        // Pages count from zero, so 1 is the second page.
        QTest::newRow("a word of the PDF's second page") << utf8("xilopódio") << true << 1;
        QTest::newRow("a word of the abstract and the PDF") << utf8("adubação") << false << 0;
        // "cafe" is in the title, but "xilopodio" is only in the PDF. The abstract cannot account
        // for both words, so the PDF opens, at the page of the second.
        QTest::newRow("words of the title and of the PDF") << utf8("cafe xilopodio") << true << 1;
    }

    void aHitOfThePdfOpensItAtItsPage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pdfShown);
        QFETCH(int, page);
        openWindow();
        auto& paperList = *m_window->main->paperList;
        auto& bar = *m_window->main->freeSearch;
        bar.open();
        bar.edtBuscaLivre->setText(typed);
        bar.edtBuscaLivreReturn();
        pagestest::pressRowWith(paperList.DBCtrlGrid2, m_window->data.IBqryPesquisa, "ID_TRA", QStringLiteral("12"));
        // Page 0 of the window is the list of titles and page 1 the paper, whether its abstract or
        // its PDF is shown.
        QCOMPARE(m_window->page(), 1);
        // The abstract and the PDF share one place, so exactly one of them may be visible.
        QCOMPARE(paperList.pdfTrabalho->isHidden(), !pdfShown);
        QCOMPARE(paperList.wbResumo->isHidden(), pdfShown);
        if (pdfShown)
            QCOMPARE(paperList.pdfTrabalho->currentPage(), page);
    }

    void thePdfIsReadFoundInAndLeftForTheAbstract()
    {
        openWindow();
        QVERIFY(m_window->showActive()); // for the page's keys
        auto& paperList = *m_window->main->paperList;
        openAbstractOf12();
        QVERIFY(paperList.wbResumo->view()->toPlainText().contains(utf8("Trabalho completo (PDF, 2 páginas)")));

        // The spy has to be in place before the click, since the first page is drawn while the
        // click is still being handled.
        QSignalSpy drawn(paperList.pdfTrabalho, &widgets::PdfViewer::pageDrawn);
        // Sends the address as the abstract's page writes it, relative to conteudo/res, so the
        // program has to resolve it.
        emit paperList.wbResumo->view()->anchorClicked(QUrl(QStringLiteral("../pdf/12.pdf")));
        QVERIFY(!drawn.isEmpty()); // its first page drawn as the click is handled
        QCOMPARE(drawn.first().at(0).toInt(), 0);
        QVERIFY(!paperList.pdfTrabalho->isHidden());
        QVERIFY(paperList.wbResumo->isHidden());
        QVERIFY(paperList.pdfTrabalho->hasDocument());
        QCOMPARE(paperList.pdfTrabalho->pageCount(), 2);
        // The viewer takes exactly the abstract's place, so nothing around it moves.
        QCOMPARE(paperList.pdfTrabalho->geometry(), paperList.wbResumo->geometry());

        auto& find = paperList.abstractTools->findBar();
        // The key goes to the main window, and the abstract's find bar must now search the PDF, as
        // that is what is shown.
        QTest::keyClick(m_window->main.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find.isVisible());
        // Capitals and a missing accent still match. The only hit is on the second page, and the
        // view goes there without a further key.
        find.edit()->setText(utf8("XILOPODIO"));
        QCOMPARE(find.status(), utf8("1 de 1"));
        QCOMPARE(paperList.pdfTrabalho->currentPage(), 1);
        // The new text is found on the first page, so the search must also be able to go back from
        // where the last one stopped.
        find.edit()->setText(utf8("cafe"));
        QCOMPARE(find.status(), utf8("1 de 1"));
        QCOMPARE(paperList.pdfTrabalho->currentPage(), 0);
        find.close();

        // At 100 % the pages are as wide as the view; larger, they are wider.
        const QScrollBar& across = *paperList.pdfTrabalho->view()->horizontalScrollBar();
        // A maximum of 0 means there is nothing to scroll sideways. Ctrl and plus must make it
        // positive, and Ctrl and 0 bring it back.
        QCOMPARE(across.maximum(), 0);
        QTest::keyClick(m_window->main.get(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(across.maximum() > 0);
        QTest::keyClick(m_window->main.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(across.maximum(), 0);

        const QString copy = m_folder.filePath(QStringLiteral("copia.pdf"));
        // While the PDF is shown, saving gives a copy of the shipped file, not a print of the
        // view.
        paperList.abstractTools->writePdf(copy);
        QCOMPARE(fileBytes(copy), fileBytes(m_out + QStringLiteral("/conteudo/pdf/12.pdf")));

        // The button goes back one step at a time: from the PDF to the abstract, then from the
        // abstract to the titles.
        pagestest::clickOn(paperList.bttitle);
        QCOMPARE(m_window->page(), 1); // back to the abstract, not yet to the titles
        QVERIFY(!paperList.wbResumo->isHidden());
        QVERIFY(paperList.pdfTrabalho->isHidden());
        QVERIFY(!paperList.pdfTrabalho->hasDocument()); // let go of, not kept behind the abstract
        pagestest::clickOn(paperList.bttitle);
        QCOMPARE(m_window->page(), 0);
    }

    void aDamagedPdfShowsAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << kDamagedPdf << utf8("O trabalho completo não pode ser mostrado: o arquivo PDF está danificado.");
        QTest::newRow("empty") << QByteArray() << utf8("O trabalho completo não pode ser mostrado: o arquivo PDF está danificado.");
        // "-" is a mark for the test, not content: no file is written, so the message is that of a
        // missing file. An empty file counts as damaged.
        QTest::newRow("not there") << QByteArray("-") << utf8("O trabalho completo não foi encontrado.");
    }

    // Put in a built folder by hand, in place of the one the builder checked.
    void aDamagedPdfShowsAMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString shipped = m_out + QStringLiteral("/conteudo/pdf/12.pdf");
        // Kept in memory because the output folder is shared and the good PDF has to be put back.
        const QByteArray good = fileBytes(shipped);
        QFile::remove(shipped);
        if (bytes != "-")
            writeFile(shipped, bytes);
        openWindow();
        auto& paperList = *m_window->main->paperList;
        openAbstractOf12();
        emit paperList.wbResumo->view()->anchorClicked(QUrl(QStringLiteral("../pdf/12.pdf")));
        // Restored before the checks, since a failed check returns at once and would leave the
        // damaged file to the tests that follow. The viewer has already tried to open it by now.
        QFile::remove(shipped);
        writeFile(shipped, good);
        QVERIFY(!paperList.pdfTrabalho->isHidden());
        // The viewer stays visible without a document and shows the message in its place. The
        // button below still leads back to the abstract.
        QVERIFY(!paperList.pdfTrabalho->hasDocument());
        QCOMPARE(paperList.pdfTrabalho->message(), message);
        pagestest::clickOn(paperList.bttitle);
        QVERIFY(!paperList.wbResumo->isHidden());
    }

    void thePdfColumnNamesAFileInsideTheInput_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("warning");
        // An empty warning marks the one name that must be accepted.
        QTest::newRow("a file of the input's") << QStringLiteral("artigos/adubacao.pdf") << QString();
        // No file stands at this path in the test's folder, yet the warning speaks of the place:
        // leaving the input is noticed before a missing file is.
        QTest::newRow("out of the input") << QStringLiteral("../fora.pdf")
                                          << utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF \"../fora.pdf\" não está dentro "
                                                  "da pasta da entrada; fica sem o trabalho completo");
        QTest::newRow("an absolute path") << m_folder.filePath(QStringLiteral("fora.pdf"))
                                          << utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF \"%1\" não está dentro da "
                                                  "pasta da entrada; fica sem o trabalho completo")
                                                 .arg(m_folder.filePath(QStringLiteral("fora.pdf")));
        // The name is inside the input, but the link leads outside it. Where the file really lies
        // decides.
        QTest::newRow("a link out of the input") << QStringLiteral("atalho.pdf")
                                                 << utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF \"atalho.pdf\" não está "
                                                         "dentro da pasta da entrada; fica sem o trabalho completo");
        QTest::newRow("a missing file") << QStringLiteral("artigos/nenhum.pdf")
                                        << utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF artigos/nenhum.pdf não existe; "
                                                "fica sem o trabalho completo");
    }

    void thePdfColumnNamesAFileInsideTheInput()
    {
        QFETCH(QString, named);
        QFETCH(QString, warning);
        const QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("entrada"));
        copyInput(input);
        namePdfOfPaper12(input, named);
        writeFile(input + QStringLiteral("/artigos/adubacao.pdf"), drawnPdf(kPaper12Pages));
        // This PDF is a good one, so the absolute path and the link can be refused only for where
        // it lies.
        writeFile(m_folder.filePath(QStringLiteral("fora.pdf")), drawnPdf(kPaper12Pages));
        QVERIFY(QFile::link(m_folder.filePath(QStringLiteral("fora.pdf")), input + QStringLiteral("/atalho.pdf")));
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, input});
        QCOMPARE(run.status, 0);
        // Every text contains an empty one, so for the accepted file this proves nothing; the two
        // checks below do.
        QCOMPARE(run.err.contains(warning), true);
        QCOMPARE(entries(out + QStringLiteral("/conteudo/pdf")), warning.isEmpty() ? QStringList{QStringLiteral("12.pdf")} : QStringList());
        QCOMPARE(run.out.contains(QStringLiteral("1 com o trabalho completo")), warning.isEmpty());
    }

    // The PDFs are read a few at once: each paper's warning still comes at its turn.
    void theWarningsOfManyPdfsComeInThePapersOrder()
    {
        const QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("entrada"));
        QByteArray papers = "id;titulo;autores;categoria;formato\n";
        QByteArray programme = "dia;sessao;sala;local;inicio;fim;trabalho\n";
        QStringList expected;
        constexpr int kPapers = 20; // five warnings of each kind: the most the report prints of one
        for (int id = 1; id <= kPapers; ++id) {
            papers += QByteArray::number(id) + ";Trabalho " + QByteArray::number(id) + ";Autor " + QByteArray::number(id)
                      + ";Solos;Pôster\n";
            programme += "20/08/2024;Solos;101;Auditório;08:30;10:00;" + QByteArray::number(id) + "\n";
            const QString pdf = input + QStringLiteral("/pdf/%1.pdf").arg(id);
            const QString warning = utf8("trabalhos.csv:%1: aviso: trabalho %2: o PDF pdf/%2.pdf ").arg(id + 1).arg(id);
            // Of ids 1 to 20, five are damaged (4, 8, 12, 16, 20), five protected (1, 5, 9, 13,
            // 17) and ten good. The kinds alternate, so warnings sorted by kind or by time of
            // reading would not match.
            switch (id % 4) {
            case 0:
                writeFile(pdf, kDamagedPdf);
                expected << warning + utf8("está danificado ou não é um PDF; fica sem o trabalho completo");
                break;
            case 1:
                // The PDF itself is whole; the name /Encrypt added after its end is enough for the
                // builder to call it protected.
                writeFile(pdf, drawnPdf({QStringLiteral("Protegido")}) + "% /Encrypt\n");
                expected << warning + utf8("é protegido (senha ou criptografia); fica sem o trabalho completo");
                break;
            default:
                writeFile(pdf, drawnPdf({QStringLiteral("Trabalho %1").arg(id)}));
            }
        }
        writeFile(input + QStringLiteral("/trabalhos.csv"), papers);
        writeFile(input + QStringLiteral("/programa.csv"), programme);
        QVERIFY(QFile::copy(QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS "/planilhas/evento.conf"),
                            input + QStringLiteral("/evento.conf")));
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, input});
        QCOMPARE(run.status, 0);
        // Compares the list in its order and in full. The program has no empty session here, so
        // the papers' warnings are the only ones.
        QCOMPARE(run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        // The ids leaving 2 or 3 when divided by 4 are the good ones: ten of twenty.
        QCOMPARE(entries(out + QStringLiteral("/conteudo/pdf")).size(), kPapers / 2);
    }

    // Each PDF's text is read by a worker of the builder's (verdalia-build-pdf beside it). One
    // that crashes, hangs or answers nonsense on a PDF costs that paper its full paper, with the
    // damaged PDF's warning, and the build goes on.
    void aPdfReaderThatFailsCostsOnlyItsPaper_data()
    {
        QTest::addColumn<QByteArray>("reader");
        // The shell sends the signal to itself, so the builder sees its worker die of a crash.
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$");
        QTest::newRow("ends without a word") << QByteArray("exit 0");
        // Writes to descriptor 3, where this reader gives its answer, and then stays alive, so the
        // builder can wait neither for a good answer nor for its end. With exec, sleep takes the
        // shell's place and no child outlives it.
        QTest::newRow("answers nonsense") << QByteArray("printf 'nonsense' >&3; exec sleep 600");
        QTest::newRow("hangs") << QByteArray("exec sleep 600");
    }

    void aPdfReaderThatFailsCostsOnlyItsPaper()
    {
        QFETCH(QByteArray, reader);
        const QTemporaryDir folder;
        // The builder where it finds the failing reader beside it, and the program it copies.
        const QString builder = folder.filePath(QStringLiteral("verdalia-build"));
        QVERIFY(QFile::copy(QStringLiteral(VERDALIA_BUILDER), builder));
        QVERIFY(QFile::link(QFileInfo(QStringLiteral(VERDALIA_BUILDER)).path() + QStringLiteral("/verdalia"),
                            folder.filePath(QStringLiteral("verdalia"))));
        const QString readerProgram = folder.filePath(QStringLiteral("verdalia-build-pdf"));
        writeFile(readerProgram, "#!/bin/sh\n" + reader + "\n");
        // A script needs the right to execute, which a newly written file does not have.
        QVERIFY(QFile::setPermissions(readerProgram, QFile::ReadOwner | QFile::ExeOwner));
        const QString input = folder.filePath(QStringLiteral("entrada"));
        copyInput(input);
        writeFile(input + QStringLiteral("/pdf/12.pdf"), drawnPdf(kPaper12Pages));
        const QString out = folder.filePath(QStringLiteral("anais"));

        QProcess process;
        // Starts the copied builder directly, as the failing reader stands beside that one.
        process.start(builder, {QStringLiteral("--out"), out, input});
        // The sleeping readers last 600 seconds, so a build that ends within 90 has stopped its
        // worker and not waited for it.
        QVERIFY(process.waitForFinished(90000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF pdf/12.pdf está danificado ou não é um PDF; fica sem o "
                      "trabalho completo\n"
                      "programa.csv:4: aviso: a sessão \"Encerramento\" não tem trabalhos\n"));
        // With no full paper accepted, the folder for them is not made at all.
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/conteudo/pdf")));
        // Naming every entry also shows that the build left no temporary files beside its output.
        QCOMPARE(entries(folder.path()), QStringList({QStringLiteral("anais"), QStringLiteral("entrada"), QStringLiteral("verdalia"),
                                                      QStringLiteral("verdalia-build"), QStringLiteral("verdalia-build-pdf")}));
    }

    // Qt's PDF module never returns from opening a page tree that leads back to itself: its
    // worker is stopped once it has kept still too long, and the build goes on without it.
    void aPdfThatHangsItsReaderIsLeftOut()
    {
        const QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("entrada"));
        copyInput(input);
        // Object 2, the page tree, lists itself among its own children; object 3 is an ordinary
        // page. The rest of the file is well formed, so the loop is what the reader meets.
        const QByteArray objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
        QByteArray cyclic = "%PDF-1.4\n";
        QList<qsizetype> offsets;
        for (qsizetype i = 0; i < 3; ++i) {
            // Taken before the object is added, as the table needs the byte where each one begins.
            // The first is 9, the length of the header line.
            offsets << cyclic.size();
            cyclic += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype index = cyclic.size();
        // Four entries: the free entry 0 and the three objects. Each takes 20 bytes, with the
        // offset padded to ten digits, so 9 becomes 0000000009.
        cyclic += "xref\n0 4\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets)
            cyclic += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        cyclic += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(index) + "\n%%EOF\n";
        writeFile(input + QStringLiteral("/pdf/12.pdf"), cyclic);
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, input});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF pdf/12.pdf está danificado ou não é um PDF; "
                                       "fica sem o trabalho completo")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/conteudo/pdf")));
    }

    void aPdfLargerThanAllowedIsLeftOut()
    {
        const QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("entrada"));
        copyInput(input);
        // Bytes after the end still make a PDF that opens.
        writeFile(input + QStringLiteral("/pdf/12.pdf"), drawnPdf(kPaper12Pages) + QByteArray(1024 * 1024, ' '));
        const QString out = folder.filePath(QStringLiteral("anais"));
        // The added spaces alone fill 1 MB, so the drawn PDF before them takes the file over the
        // limit whatever its own size.
        const Run run = runBuilder({QStringLiteral("--max-pdf-mb"), QStringLiteral("1"), QStringLiteral("--out"), out, input});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(utf8("trabalhos.csv:2: aviso: trabalho 12: o PDF pdf/12.pdf passa de 1 MB (veja --max-pdf-mb); "
                                       "fica sem o trabalho completo")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/conteudo/pdf")));
    }

private:
    // Beside the test program, where the viewer looks for its pages.
    static QString programContent() { return QCoreApplication::applicationDirPath() + QStringLiteral("/conteudo"); }

    void openWindow()
    {
        m_window.reset();
        // Opens the database of the shared build. A test that changes files in m_out does so
        // before calling this.
        m_window.emplace((fs::path(m_out.toStdString()) / "KAVEL.GDB").string());
    }

    // Leaves the window on paper 12's abstract with the PDF not yet opened. A failed check here
    // returns to the caller, which goes on.
    void openAbstractOf12()
    {
        auto& paperList = *m_window->main->paperList;
        paperList.listAllByTitle();
        pagestest::pressRowWith(paperList.DBCtrlGrid2, m_window->data.IBqryPesquisa, "ID_TRA", QStringLiteral("12"));
        QCOMPARE(m_window->page(), 1);
    }

    // Inside the test's own folder, as the program reads its files from its own folder only.
    QTemporaryDir m_folder{QCoreApplication::applicationDirPath() + QStringLiteral("/pdf-XXXXXX")};
    QString m_input;
    QString m_out;
    // Kept from initTestCase() so that the build's status and messages can be checked in a test of
    // their own.
    Run m_run;
    // Empty between tests: cleanup() closes the window while m_errors, declared after it, still
    // exists.
    std::optional<pagestest::MainWindow> m_window;
    RecordingReporter m_errors;
};

QTEST_MAIN(FullPapersTest)
#include "test_full_papers.moc"
