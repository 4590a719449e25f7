// verdalia-build as an organiser runs it: spreadsheets and a schedule made into program folders
// that the real main window reads back; what it prints and its exit status; what it leaves on
// disk when it cannot build.

#include "../pages/main_window.h"
#include "builder_run.h"

#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include <filesystem>
#include <fstream>
#include <optional>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;
using testbuilder::entries;
using testbuilder::Run;
using testbuilder::runBuilder;
namespace fs = std::filesystem;

namespace {

// The name may be a folder of spreadsheets or a single file; the result is a full path, which the
// expected messages also quote.
QString input(const char* name)
{
    return QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS "/") + QString::fromUtf8(name);
}

} // namespace

// Most tests here build into a fresh temporary folder, compare what was printed and the exit
// status, and then look at the disk. Those that read the result back go through openWindow(),
// which keeps the window in m_window until the next openWindow() or cleanup().
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pagestest::setUpTestCase(); }

    // Qt Test calls this after every test and every data row. The window goes first, so that a
    // message recorded while it closes is still seen by the check below.
    void cleanup()
    {
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void spreadsheetsBecomeAProgramFolder()
    {
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, input("planilhas")});
        // A warning goes to the error stream and leaves the status at 0; only the count of
        // warnings appears in the summary on the output stream.
        QCOMPARE(run.err, utf8("programa.csv:4: aviso: a sessão \"Encerramento\" não tem trabalhos\n"));
        QCOMPARE(run.out, out + utf8(": 2 trabalhos, 2 autores, 2 sessões, 2 dias, 1 aviso\n"));
        QCOMPARE(run.status, 0);
        // entries() lists hidden names too, so this also shows that no working folder was left
        // beside the result.
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("anais")});

        openWindow(out);
        auto& list = *m_window->main->paperList;
        list.listAllByTitle();
        // The list holds titles in capitals, and markup in them stays plain characters: <b> is
        // stored as <B>, not dropped. The page checked further down keeps the original case.
        QCOMPARE(column(m_window->data.IBqryPesquisa, "TITULO"),
                 texts({"ADUBAÇÃO VERDE EM <B>CAFÉ</B>", "IRRIGAÇÃO POR GOTEJAMENTO"}));
        QCOMPARE(column(m_window->data.IBqryPesquisa, "AUTORES"), texts({"ANA CONCEIÇÃO; JOÃO D'ÁVILA", "JOÃO D'ÁVILA"}));

        m_window->main->authors->openList();
        QCOMPARE(column(m_window->data.IBqryAutores, "NOME"), texts({"ANA CONCEIÇÃO", "JOÃO D'ÁVILA"}));

        auto& programme = *m_window->main->programme;
        programme.openDays();
        QCOMPARE(column(m_window->data.IBqryDiaSessao, "DIA"),
                 texts({"20/08/2024 - TERÇA-FEIRA", "21/08/2024 - QUARTA-FEIRA"}));
        programme.dbctgTodosClick();
        programme.DBCtrlGrid1Click();
        // The order is part of the check: by number, paper 7 would come before 12.
        QCOMPARE(column(m_window->data.IBqryAgenda, "ID_TRA"), texts({"12", "7"}));

        // Markup in a title and an abstract reads as text on the abstract page, which keeps the
        // title and the names as written.
        // The viewer's browser shows only its own folder's pages; the page's text is the
        // document's, read here as the browser would lay it out.
        // Paper 9 is not shown: its abstract does not ship.
        QVERIFY(!QFile::exists(out + QStringLiteral("/conteudo/res/trab_9.htm")));
        QFile file(out + QStringLiteral("/conteudo/res/trab_12.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        // Live markup would be consumed here and be missing from the plain text. Finding "<b>" in
        // that text therefore proves that the page escaped it.
        document.setHtml(QString::fromUtf8(file.readAll()));
        const QString page = document.toPlainText();
        QVERIFY2(page.contains(utf8("Adubação verde em <b>café</b>")), qPrintable(page));
        QVERIFY2(page.contains(utf8("Ana Conceição; João D'Ávila")), qPrintable(page));
        // A line break inside a paragraph comes out of toPlainText() as a newline, so the
        // abstract's own break has to survive as a break and not as a space.
        QVERIFY2(page.contains(utf8("Primeiro <img src=\"http://example.com/x.png\"> parágrafo,\nna mesma linha.")),
                 qPrintable(page));
        QVERIFY2(page.contains(utf8("Segundo <script>alert(1)</script> parágrafo.")), qPrintable(page));
    }

    void scheduleBecomesAProgramFolder()
    {
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, input("schedule.xml")});
        // The warnings' text is not compared in this test, only their number, through the summary
        // line.
        QCOMPARE(run.out, out + utf8(": 6 trabalhos, 2 autores, 5 sessões, 2 dias, 2 avisos\n"));
        QCOMPARE(run.status, 0);

        openWindow(out);
        m_window->main->paperList->listAllByTitle();
        // The accented Á sorts with A, ahead of C; an order by character code would put it last.
        QCOMPARE(column(m_window->data.IBqryPesquisa, "TITULO"),
                 texts({"ÁGUA DE REÚSO", "CISTERNAS", "COBERTURA DO SOLO", "ENCERRAMENTO", "GOTEJAMENTO",
                        "MANEJO DA IRRIGAÇÃO"}));
        // One person under two spellings, matched by id; one without an id, matched by name.
        m_window->main->authors->openList();
        QCOMPARE(column(m_window->data.IBqryAutores, "NOME"), texts({"LÚCIA RAMOS", "PEDRO SÁ"}));

        auto& programme = *m_window->main->programme;
        programme.openDays();
        programme.dbctgTodosClick();
        // Picks the session by its time and not by its position, so the test does not depend on
        // where that row stands in the grid.
        pagestest::pressRowWith(programme.DBCtrlGrid1, m_window->data.IBqrySessao, "Horario", utf8("09:00 - 10:15"));
        QCOMPARE(column(m_window->data.IBqryAgenda, "ID_TRA"), texts({"31", "32"}));
        // One row per paper: the session's name repeats for 31 and 32, and it keeps its case,
        // unlike the titles.
        QCOMPARE(column(m_window->data.IBqryAgenda, "NOME_SESSAO"), texts({"Água", "Água"}));
    }

    void existingFolderIsReplacedOnlyWhenForced()
    {
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        QCOMPARE(runBuilder({QStringLiteral("--out"), out, input("schedule.xml")}).status, 0);
        // A file the builder does not write, used as a marker. It must survive the refused run and
        // be gone after the forced one, which tells replacing a folder from writing over it. The
        // unnamed stream closes at the end of the statement, so the file is complete before the
        // next run.
        std::ofstream((out + QStringLiteral("/antigo.txt")).toStdString()) << "antigo";
        const QStringList before = entries(out);

        const Run refused = runBuilder({QStringLiteral("--out"), out, input("planilhas")});
        // Status 1, not 2: the command line itself is well formed, and what stops the run is the
        // state of the disk.
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, utf8("verdalia-build: ") + out + utf8(" já existe; use --force para substituí-la\n"));
        QCOMPARE(entries(out), before);

        const Run forced = runBuilder({QStringLiteral("--force"), QStringLiteral("--out"), out, input("planilhas")});
        QCOMPARE(forced.status, 0);
        // The whole listing is compared, so antigo.txt must be gone. QDir sorts by name without
        // regard to case, which is why KAVEL.GDB stands between imagens and site; a new entry has
        // to be placed in that order.
        QCOMPARE(entries(out), (QStringList{QStringLiteral(".verdalia-build"), QStringLiteral("conteudo"),
                                            QStringLiteral("evento.conf"), QStringLiteral("firebird"),
                                            QStringLiteral("imagens"), QStringLiteral("KAVEL.GDB"),
                                            QStringLiteral("site"), QStringLiteral("translations"),
                                            QStringLiteral("verdalia"), QStringLiteral("verdalia-probe")}));
        // The replaced folder must not remain under another name either.
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("anais")});
    }

    // The portable folder: the event's files with the portable program and what it loads. That it
    // runs where neither Qt nor Firebird is, the portable folder's own test shows.
    void portableFolderBringsWhatTheProgramLoads()
    {
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--portable"), QStringLiteral("--out"), out, input("planilhas")});
        QCOMPARE(run.status, 0);
        // Compared with the plain folder this adds fonts, lib and qt.conf, and nothing else at the
        // top level.
        QCOMPARE(entries(out), (QStringList{QStringLiteral(".verdalia-build"), QStringLiteral("conteudo"),
                                            QStringLiteral("evento.conf"), QStringLiteral("firebird"),
                                            QStringLiteral("fonts"),
                                            QStringLiteral("imagens"), QStringLiteral("KAVEL.GDB"),
                                            QStringLiteral("lib"), QStringLiteral("qt.conf"), QStringLiteral("site"),
                                            QStringLiteral("translations"), QStringLiteral("verdalia"),
                                            QStringLiteral("verdalia-probe")}));
        // The listing above sees only the top level, so a few files from the nested folders are
        // looked up by path. The file's name is the failure message.
        for (const char* file : {"lib/libQt6Widgets.so.6", "lib/libfbclient.so.2", "lib/qt6/plugins/platforms/libqxcb.so",
                                 "firebird/plugins/libEngine12.so", "firebird/intl/libfbintl.so", "fonts/tahoma.ttf",
                                 "translations/qtbase_pt_BR.qm"})
            QVERIFY2(QFile::exists(out + QLatin1Char('/') + QLatin1String(file)), file);
        // The database is the organiser's, not the sample event's that the portable runtime came with.
        openWindow(out);
        m_window->main->paperList->listAllByTitle();
        QCOMPARE(column(m_window->data.IBqryPesquisa, "TITULO"),
                 texts({"ADUBAÇÃO VERDE EM <B>CAFÉ</B>", "IRRIGAÇÃO POR GOTEJAMENTO"}));
    }

    // One stick, both systems: the Windows program's folder (as scripts/windows lays it out) added
    // to the portable one. What both have stays the portable folder's. That the Windows program
    // runs from such a folder, system.test_windows_program shows.
    void windowsProgramGoesBesideThePortableOne()
    {
        const QTemporaryDir windows;
        // Makes the parent folders first, as "lib/qt6/plugins/platforms/qwindows.dll" needs four
        // of them. QVERIFY returns from the lambda alone: a failure is recorded, but the test goes
        // on to its next line.
        const auto write = [&](const char* name, const QByteArray& bytes) {
            const QString path = windows.filePath(QString::fromUtf8(name));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Two bytes are enough for each program file, since nothing in this test runs them and the
        // checks below ask only whether the names exist.
        write("verdalia.exe", "MZ");
        write("Qt6Widgets.dll", "MZ");
        write("lib/qt6/plugins/platforms/qwindows.dll", "MZ");
        write("firebird/plugins/libEngine12.dll", "MZ");
        // The portable folder has a qt.conf as well. This text differs from it on purpose, so that
        // the check at the end can tell whose file was kept.
        write("qt.conf", "not the portable folder's");
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder(
            {QStringLiteral("--windows"), windows.path(), QStringLiteral("--out"), out, input("planilhas")});
        QCOMPARE(run.status, 0);
        // Files of both systems must sit in the same folders: platforms holds the .so beside the
        // .dll, and so does firebird/plugins.
        for (const char* file : {"verdalia", "verdalia.exe", "Qt6Widgets.dll", "lib/libQt6Widgets.so.6",
                                 "lib/qt6/plugins/platforms/libqxcb.so", "lib/qt6/plugins/platforms/qwindows.dll",
                                 "firebird/plugins/libEngine12.so", "firebird/plugins/libEngine12.dll", "KAVEL.GDB"})
            QVERIFY2(QFile::exists(out + QLatin1Char('/') + QLatin1String(file)), file);
        QFile qtConf(out + QStringLiteral("/qt.conf"));
        QVERIFY(qtConf.open(QIODevice::ReadOnly));
        // The line comes from the portable folder's qt.conf; the text written above does not
        // contain it.
        QVERIFY(qtConf.readAll().contains("Plugins = lib/qt6/plugins"));
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments"); // OUT stands for the folder to make
        QTest::addColumn<int>("status");
        // The start of the error output, one or more whole lines. An empty value means that the
        // row only asks for some message, whatever it says.
        QTest::addColumn<QString>("firstLines");

        // Status 2 marks a command line that cannot be understood, and the usage must follow the
        // message. Status 1 marks a run that was understood but failed on its input or its
        // folders.
        QTest::newRow("no --out") << QStringList{input("planilhas")} << 2 << utf8("verdalia-build: falta --out PASTA");
        QTest::newRow("no input") << QStringList{QStringLiteral("--out"), QStringLiteral("OUT")} << 2
                                  << utf8("verdalia-build: falta a ENTRADA");
        QTest::newRow("two inputs") << QStringList{QStringLiteral("--out"), QStringLiteral("OUT"), input("planilhas"),
                                                   input("schedule.xml")}
                                    << 2 << utf8("verdalia-build: uma só ENTRADA, por favor: ") + input("schedule.xml");
        // A misspelt option is named in the message and stops the run, even though the rest of the
        // command is complete.
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--portabel"), QStringLiteral("--out"),
                                                          QStringLiteral("OUT"), input("planilhas")}
                                           << 2 << utf8("verdalia-build: opção desconhecida: --portabel");
        QTest::newRow("a gap that is not a number")
            << QStringList{QStringLiteral("--session-gap"), QStringLiteral("meia hora"), QStringLiteral("--out"),
                           QStringLiteral("OUT"), input("schedule.xml")}
            << 2 << utf8("verdalia-build: --session-gap espera um número de minutos: meia hora");
        QTest::newRow("--out without its folder") << QStringList{input("planilhas"), QStringLiteral("--out")} << 2
                                                  << utf8("verdalia-build: --out espera um valor");
        QTest::newRow("an input that is not there")
            << QStringList{QStringLiteral("--out"), QStringLiteral("OUT"), input("nada.xml")} << 1 << QString();
        // Both errors are reported in one run, and the warning comes after them although its line
        // number is lower: errors come first, then warnings.
        QTest::newRow("every error of the input, each where it is")
            << QStringList{QStringLiteral("--out"), QStringLiteral("OUT"), input("planilhas-com-erros")} << 1
            << utf8("programa.csv:3: trabalho 99 não existe em trabalhos.csv\n"
                    "programa.csv:4: a sessão termina (16:00) antes de começar (17:00)\n"
                    "trabalhos.csv:2: aviso: o trabalho 12 não está em nenhuma sessão");
        // The folder exists and is readable, but holds spreadsheets; verdalia.exe is what the
        // message finds lacking.
        QTest::newRow("--windows with a folder that has no Windows program")
            << QStringList{QStringLiteral("--windows"), input("planilhas"), QStringLiteral("--out"), QStringLiteral("OUT"),
                           input("planilhas")}
            << 1
            << utf8("verdalia-build: a pasta ") + input("planilhas")
                   + utf8(" não tem o programa do Windows (verdalia.exe); faça-a com: scripts/windows");
        QTest::newRow("a folder without the spreadsheets")
            << QStringList{QStringLiteral("--out"), QStringLiteral("OUT"), QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS)}
            << 1 << QString();
    }
    void failuresWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, firstLines);
        const QTemporaryDir folder;
        // Replaces the letters wherever they occur in an argument, with case regarded: "--out"
        // stays as it is, but an input path containing "OUT" would be changed too.
        arguments.replaceInStrings(QStringLiteral("OUT"), folder.filePath(QStringLiteral("anais")));

        const Run run = runBuilder(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.isEmpty());
        // Compares as many lines as the row gives. Two newlines in firstLines select sections 0 to
        // 2 of the output, three lines; anything printed after them, such as the usage, is left
        // out.
        if (!firstLines.isEmpty())
            QCOMPARE(run.err.section(QLatin1Char('\n'), 0, int(firstLines.count(QLatin1Char('\n')))), firstLines);
        // The leading newline requires the usage to start a line of its own after the message.
        if (status == 2)
            QVERIFY2(run.err.contains(QStringLiteral("\nuso: verdalia-build [--force]")), qPrintable(run.err));
        // Hidden entries count as well, so neither the target nor a half-made folder may remain.
        QCOMPARE(entries(folder.path()), QStringList());
    }

    // Usage that was asked for is a result: it goes to the output stream with status 0. After a
    // mistake it goes to the error stream instead.
    void helpPrintsTheUsage()
    {
        const Run run = runBuilder({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("uso: verdalia-build [--force]")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("--session-gap MIN")), qPrintable(run.out));
    }

    void organisersPicturesAndPages_data()
    {
        QTest::addColumn<QSize>("startPicture");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Both rows expect the same two warnings. The second adds an error in front of them, so a
        // wrong picture does not keep the other files from being checked.
        QTest::newRow("the window's size")
            << QSize(727, 499) << 0
            << utf8("programa.csv:4: aviso: a sessão \"Encerramento\" não tem trabalhos\n"
                    "site/index.htm:2: aviso: o endereço \"http://exemplo.org\" leva à rede ou a outro programa; as "
                    "páginas só podem usar arquivos da pasta dos anais\n");
        QTest::newRow("another size: errors first, nothing written")
            << QSize(800, 600) << 1
            << utf8("imagens/abertura.png: a imagem tem 800 × 600 pixels; a imagem de abertura deve ter exatamente "
                    "727 × 499 (as imagens não são redimensionadas)\n"
                    "programa.csv:4: aviso: a sessão \"Encerramento\" não tem trabalhos\n"
                    "site/index.htm:2: aviso: o endereço \"http://exemplo.org\" leva à rede ou a outro programa; as "
                    "páginas só podem usar arquivos da pasta dos anais\n");
    }

    // The organiser's own start picture and president's message go into the folder; the banner
    // and the other pages are made from the identity.
    void organisersPicturesAndPages()
    {
        QFETCH(QSize, startPicture);
        QFETCH(int, status);
        QFETCH(QString, err);
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        // The input lies in the same temporary folder as the output, so the failing row can list
        // that folder and find "entrada" alone.
        QVERIFY(QDir().mkpath(organiser + QStringLiteral("/imagens")) && QDir().mkpath(organiser + QStringLiteral("/site")));
        for (const QString& file : QDir(input("planilhas")).entryList(QDir::Files))
            QVERIFY(QFile::copy(input("planilhas") + u'/' + file, organiser + u'/' + file));
        // One flat colour in the whole picture, so a single pixel read back later is enough to
        // recognise it.
        QImage own(startPicture, QImage::Format_RGB32);
        own.fill(QColor(201, 13, 177));
        QVERIFY(own.save(organiser + QStringLiteral("/imagens/abertura.png")));
        // The link stands on the second line, which is the 2 in "site/index.htm:2" in the expected
        // warnings.
        const QByteArray message = "<html><body>\n<p>Nossa mensagem, <a href=\"http://exemplo.org\">aqui</a>.</p>\n</body></html>\n";
        std::ofstream((organiser + QStringLiteral("/site/index.htm")).toStdString()) << message.toStdString();

        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, organiser});
        QCOMPARE(run.err, err);
        QCOMPARE(run.status, status);
        if (status != 0) {
            QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("entrada")});
            return;
        }
        // One warning for the empty session and one for the link, the same two lines as in err.
        QVERIFY2(run.out.endsWith(utf8(", 2 avisos\n")), qPrintable(run.out));
        // The picture was given as PNG and is read back as BMP; the colour has to come through the
        // conversion unchanged.
        QCOMPARE(QImage(out + QStringLiteral("/imagens/abertura.bmp")).pixelColor(300, 200), QColor(201, 13, 177));
        QCOMPARE(QImage(out + QStringLiteral("/imagens/banner.png")).size(), QSize(450, 80));
        QFile index(out + QStringLiteral("/site/index.htm"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        // Byte for byte: the link that caused the warning is still in the page.
        QCOMPARE(index.readAll(), message);
        // Only index.htm was supplied; the other three pages are the builder's.
        QCOMPARE(entries(out + QStringLiteral("/site")),
                 (QStringList{QStringLiteral("avaliadores.htm"), QStringLiteral("comissao.htm"),
                              QStringLiteral("index.htm"), QStringLiteral("patrocinadores.htm")}));
    }

private:
    // Opens the real main window on the database of a built folder. A window from an earlier call
    // is closed first, so there is one at a time.
    void openWindow(const QString& folder)
    {
        m_window.reset();
        m_window.emplace((folder + QStringLiteral("/KAVEL.GDB")).toStdString());
    }

    // Declared before m_window, and so destroyed after it: the window never outlives the recorder.
    RecordingReporter m_errors;
    std::optional<pagestest::MainWindow> m_window;
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
