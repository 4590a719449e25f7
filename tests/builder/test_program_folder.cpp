// A program folder made from an event, read back as the program reads it: the pages'
// statements through the real main window, the abstract pages in its browser.

#include "../pages/main_window.h"

#include "builder/event.h"
#include "builder/program_folder.h"
#include "builder/progress.h"
#include "pages/Authors.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "widgets/panel.h"
#include "widgets/webbrowser.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;
namespace fs = std::filesystem;

namespace {

builder::Event smallEvent()
{
    builder::Event event;
    event.identity = {.name = "Congresso de Solos", .edition = "3", .acronym = "III CS", .city = "Vale Sereno",
                      .place = "Vale Sereno (RS)", .firstDay = "2024-08-20", .lastDay = "2024-08-21",
                      .isbn = "978-85-0000-000-0", .more = {{"organizadores", "ABAA"}}};
    event.categories = {{1, "Manejo do Solo"}, {2, "Água"}};
    event.formats = {{1, "Pôster"}, {2, "Apresentação oral"}};
    event.authors = {{1, "Célia Gonçalves", "CÉLIA GONÇALVES"},
                     {2, "João D'Ávila", "JOÃO D'ÁVILA"},
                     {3, "Osvaldo Ribas", "OSVALDO RIBAS"}};
    event.papers = {
        {.id = 10, .title = "Cobertura do solo", .storedTitle = "COBERTURA DO SOLO", .authorIds = {1, 2},
         .authorsText = "CÉLIA GONÇALVES; JOÃO D'ÁVILA", .categoryId = 1, .formatId = 2,
         .abstract = "Um resumo.", .keywords = "solo; palhada", .where = {}},
        {.id = 20, .title = "Água <img src=\"http://example.com/x.png\"> & <b>chuva</b>",
         .storedTitle = "ÁGUA <IMG SRC=\"HTTP://EXAMPLE.COM/X.PNG\"> & <B>CHUVA</B>", .authorIds = {2},
         .authorsText = "JOÃO D'ÁVILA", .categoryId = 2, .formatId = 1,
         .abstract = "Primeiro <script>alert(1)</script> parágrafo,\nna mesma linha.\n\nSegundo parágrafo.",
         .keywords = "água; <i>chuva</i>", .where = {}},
        {.id = 30, .title = "Não aprovado", .storedTitle = "NÃO APROVADO", .authorIds = {3},
         .authorsText = "OSVALDO RIBAS", .categoryId = 1, .formatId = 1, .shown = false,
         .abstract = {}, .keywords = {}, .where = {}},
    };
    event.rooms = {{101, "Auditório Ipê"}};
    event.sessions = {{.id = 1, .name = "Solos e Água", .day = "20/08/2024 - TERÇA-FEIRA", .date = "2024-08-20",
                       .start = "08:30", .end = "10:00", .roomCode = 101,
                       .papers = {{20, 1}, {10, 2}, {30, 3}}, .where = {}}};
    return event;
}

std::string fileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Whatever is beside the program folder, apart from the folder itself: a partial build left
// behind would show here.
QStringList besides(const fs::path& out)
{
    QStringList names;
    for (const auto& entry : fs::directory_iterator(out.parent_path()))
        if (entry.path() != out)
            names << QString::fromStdString(entry.path().filename().string());
    return names;
}

} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        builder::holdTerminationSignals();
        m_library = std::make_shared<const dataset::ClientLibrary>();
        m_out = fs::path(m_folder.path().toStdString()) / "anais";
        build(m_out, false);
        m_window.emplace((m_out / "KAVEL.GDB").string());
    }

    void cleanupTestCase()
    {
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void folderHoldsTheProgramAndItsFiles()
    {
        QCOMPARE(fileText(m_out / "verdalia"), fileText(VERDALIA_VIEWER));
        QVERIFY((fs::status(m_out / "verdalia").permissions() & fs::perms::others_exec) != fs::perms::none);
        QVERIFY((fs::status(m_out / "KAVEL.GDB").permissions() & fs::perms::others_read) != fs::perms::none);
        for (const char* page : {"trab_10.htm", "trab_20.htm", "trab_30.htm"})
            QVERIFY2(fs::is_regular_file(m_out / "conteudo" / "res" / page), page);
        QCOMPARE(fileText(m_out / "evento.conf"),
                 std::string("nome=Congresso de Solos\nedicao=3\nsigla=III CS\ncidade=Vale Sereno\n"
                             "local=Vale Sereno (RS)\ninicio=2024-08-20\nfim=2024-08-21\nisbn=978-85-0000-000-0\n"
                             "organizadores=ABAA\n"));
        QCOMPARE(besides(m_out), QStringList());
    }

    void titleListShowsTheShownPapersStoredInCapitals()
    {
        m_window->main->paperList->listAllByTitle();
        auto& query = m_window->data.IBqryPesquisa;
        QCOMPARE(column(query, "TITULO"),
                 texts({"COBERTURA DO SOLO", "ÁGUA <IMG SRC=\"HTTP://EXAMPLE.COM/X.PNG\"> & <B>CHUVA</B>"}));
        QCOMPARE(column(query, "AUTORES"), texts({"CÉLIA GONÇALVES; JOÃO D'ÁVILA", "JOÃO D'ÁVILA"}));
        QCOMPARE(column(query, "NOME_CAT"), texts({"Manejo do Solo", "Água"}));
        QCOMPARE(column(query, "NOME"), texts({"Apresentação oral", "Pôster"}));
    }

    void agendaKeepsTheOrderOfPresentation()
    {
        auto& programme = *m_window->main->programme;
        programme.openDays();
        QCOMPARE(column(m_window->data.IBqryDiaSessao, "DIA"), texts({"20/08/2024 - TERÇA-FEIRA"}));
        programme.dbctgTodosClick();
        QCOMPARE(column(m_window->data.IBqrySessao, "NOME_SESSAO"), texts({"Solos e Água"}));
        QCOMPARE(column(m_window->data.IBqrySessao, "Horario"), texts({"08:30 - 10:00"}));
        programme.DBCtrlGrid1Click();
        QCOMPARE(column(m_window->data.IBqryAgenda, "ID_TRA"), texts({"20", "10"}));
        QCOMPARE(column(m_window->data.IBqryAgenda, "SSL_DESCRICAO"), texts({"Auditório Ipê", "Auditório Ipê"}));
        QCOMPARE(column(m_window->data.IBqryAgenda, "RESUMO").last(), utf8("Um resumo."));
    }

    void authorsListTheAuthorsOfShownPapers()
    {
        m_window->main->authors->openList();
        QCOMPARE(column(m_window->data.IBqryAutores, "NOME"), texts({"CÉLIA GONÇALVES", "JOÃO D'ÁVILA"}));
    }

    void freeSearchFindsTheWordsOfTheShownPapers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("papers");
        QTest::newRow("a word of the keywords alone") << utf8("palhada") << texts({"10"});
        QTest::newRow("an author of two papers") << utf8("d'ávila") << texts({"10", "20"});
        QTest::newRow("words of two fields") << utf8("chuva joao") << texts({"20"});
        QTest::newRow("no phrase from one author into the next") << utf8("\"gonçalves joão\"") << QStringList();
        QTest::newRow("a paper not shown") << utf8("ribas") << QStringList();
    }

    void freeSearchFindsTheWordsOfTheShownPapers()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, papers);
        auto& bar = *m_window->main->freeSearch;
        m_window->main->paperList->listAllByTitle();
        bar.open();
        QVERIFY(!bar.pnlBuscaLivre->isHidden()); // the database has the index
        bar.edtBuscaLivre->setText(typed);
        bar.edtBuscaLivreReturn();
        if (!papers.isEmpty())
            QCOMPARE(column(m_window->data.IBqryPesquisa, "ID_TRA"), papers);
        QCOMPARE(bar.pnlBuscaLivre->isHidden(), !papers.isEmpty()); // only a match closes the bar
        bar.close();
    }

    void markupInTheInputShowsAsText()
    {
        widgets::WebBrowser browser;
        browser.navigate(QString::fromStdString((m_out / "conteudo" / "res" / "trab_20.htm").string()));
        const QString text = browser.findChild<QTextBrowser*>()->toPlainText();
        QVERIFY2(text.contains(utf8("Água <img src=\"http://example.com/x.png\"> & <b>chuva</b>")), qPrintable(text));
        QVERIFY2(text.contains(utf8("Primeiro <script>alert(1)</script> parágrafo,\nna mesma linha.")), qPrintable(text));
        QVERIFY2(text.contains(utf8("Palavras-chave: água; <i>chuva</i>")), qPrintable(text));
        QVERIFY2(text.contains(utf8("III Congresso de Solos — Vale Sereno (RS), 20 a 21 de agosto de 2024")),
                 qPrintable(text));
        const auto html = fileText(m_out / "conteudo" / "res" / "trab_20.htm");
        QCOMPARE(html.find("<img"), std::string::npos);
        QCOMPARE(html.find("<script"), std::string::npos);
        QVERIFY(html.find("<p class=\"resumo\">Segundo parágrafo.</p>") != std::string::npos);
    }

    // The program attaches the database and reads it: a read-only database stays byte for byte.
    void databaseIsReadOnly()
    {
        const auto before = fileText(m_out / "KAVEL.GDB");
        {
            pagestest::MainWindow window((m_out / "KAVEL.GDB").string());
            window.main->paperList->listAllByTitle();
            QCOMPARE(window.data.IBqryPesquisa.recordCount(), 2);
        }
        QVERIFY(fileText(m_out / "KAVEL.GDB") == before);
    }

    void existingFolderIsReplacedOnlyWhenForced()
    {
        const QTemporaryDir folder;
        const auto out = fs::path(folder.path().toStdString()) / "anais";
        fs::create_directory(out);
        std::ofstream(out / "antigo.txt") << "antigo";

        QVERIFY_THROWS_EXCEPTION(builder::BuildError, build(out, false));
        QCOMPARE(fileText(out / "antigo.txt"), std::string("antigo"));
        QVERIFY(!fs::exists(out / "KAVEL.GDB"));
        QCOMPARE(besides(out), QStringList());

        build(out, true);
        QVERIFY(!fs::exists(out / "antigo.txt"));
        QVERIFY(fs::is_regular_file(out / "KAVEL.GDB"));
        QCOMPARE(besides(out), QStringList());
    }

    void interruptedBuildLeavesNothing()
    {
        const QTemporaryDir folder;
        const auto out = fs::path(folder.path().toStdString()) / "anais";
        std::raise(SIGTERM); // held: the build notices it at its next step
        QVERIFY_THROWS_EXCEPTION(builder::Interrupted, build(out, false));
        QVERIFY(!fs::exists(out));
        QCOMPARE(besides(out), QStringList());
    }

private:
    void build(const fs::path& out, bool force)
    {
        builder::buildProgramFolder(smallEvent(), {.out = out, .force = force, .viewer = VERDALIA_VIEWER, .organiser = {}}, m_library);
    }

    QTemporaryDir m_folder;
    fs::path m_out;
    std::shared_ptr<const dataset::ClientLibrary> m_library;
    RecordingReporter m_errors;
    std::optional<pagestest::MainWindow> m_window;
};

QTEST_MAIN(ProgramFolderTest)
#include "test_program_folder.moc"
