// The program folder made from an event: what it holds, its database as the program opens it,
// and nothing left behind by an interrupted build.

#include "../pages/main_window.h"

#include "builder/event/event.h"
#include "builder/event/schema.h"
#include "builder/write/program_folder.h"
#include "builder/write/progress.h"
#include "process/termination.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "data/program_folder.h"
#include "dataset/database.h"
#include "dataset/query.h"
#include "widgets/label.h"
#include "support/recording_reporter.h"
#include "widgets/panel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

using pagestest::column;
using pagestest::texts;
using pagestest::utf8;
namespace fs = std::filesystem;

namespace {

// The event behind every build in this test; the expected ids, titles and counts further down are
// worked out from it. Papers 10 and 20 are shown and 30 is not. Author 3 has no paper but 30, so
// he must turn up in no search or count. It is returned by value, so a test can alter its own
// copy.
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
    // The ids run against the alphabet: by title, 20 (ÁGUA) comes before 10 (COBERTURA), so a list
    // in id order is told from one in title order. The title is kept in two forms, as written for
    // the references and in capitals for the lists. Paper 20 carries markup in its title, abstract
    // and keywords, which has to come through as plain text.
    event.papers = {
        {.id = 10, .title = "Cobertura do solo no Sul de Minas Gerais", .storedTitle = "COBERTURA DO SOLO NO SUL DE MINAS GERAIS",
         .authorIds = {1, 2},
         .authorsText = "CÉLIA GONÇALVES; JOÃO D'ÁVILA", .categoryId = 1, .formatId = 2,
         .abstract = "Um resumo.", .abstractHtml = {}, .keywords = "solo; palhada", .where = {}, .fullPaper = {}},
        {.id = 20, .title = "Água <img src=\"http://example.com/x.png\"> & <b>chuva</b>",
         .storedTitle = "ÁGUA <IMG SRC=\"HTTP://EXAMPLE.COM/X.PNG\"> & <B>CHUVA</B>", .authorIds = {2},
         .authorsText = "JOÃO D'ÁVILA", .categoryId = 2, .formatId = 1,
         .abstract = "Primeiro <script>alert(1)</script> parágrafo,\nna mesma linha.\n\nSegundo parágrafo.",
         .abstractHtml = {}, .keywords = "água; <i>chuva</i>", .where = {}, .fullPaper = {}},
        {.id = 30, .title = "Não aprovado", .storedTitle = "NÃO APROVADO", .authorIds = {3},
         .authorsText = "OSVALDO RIBAS", .categoryId = 1, .formatId = 1, .shown = false,
         .abstract = {}, .abstractHtml = {}, .keywords = {}, .where = {}, .fullPaper = {}},
    };
    event.rooms = {{101, "Auditório Ipê"}};
    // The first session takes the papers in the order 20, 10, 30. With 30 not shown, paper 10 ends
    // its agenda, which databaseIsReadOnly relies on when it reads the last abstract.
    event.sessions = {{.id = 1, .name = "Solos e Água", .day = "20/08/2024 - TERÇA-FEIRA", .date = "2024-08-20",
                       .start = "08:30", .end = "10:00", .roomCode = 101,
                       .papers = {{20, 1, {}, {}, {}}, {10, 2, {}, {}, {}}, {30, 3, {}, {}, {}}}, .where = {}},
                      // before the first by name, after it by time; a keynote, without papers
                      {.id = 2, .name = "Água e Ética", .day = "20/08/2024 - TERÇA-FEIRA", .date = "2024-08-20",
                       .start = "14:00", .end = "15:00", .roomCode = 101, .papers = {}, .where = {}}};
    return event;
}

// Binary mode keeps every byte as it is on disk, which the comparisons of the program and the
// database need. A file that cannot be opened gives an empty string.
std::string fileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Whatever is beside the program folder, apart from the folder itself: a partial build left
// behind would show here.
QStringList besides(const fs::path& out)
{
    // The parent folder is what gets listed, so `out` itself need not exist, but its parent must,
    // or the iterator throws. The order of the names is whatever the file system gives.
    QStringList names;
    for (const auto& entry : fs::directory_iterator(out.parent_path()))
        if (entry.path() != out)
            names << QString::fromStdString(entry.path().filename().string());
    return names;
}

} // namespace

// Lets an Event travel in a QVariant, as the data column of listLengthsAreTheEnginesCounts needs.
// It has to stand outside any namespace and ahead of the first use of the type in addColumn or
// QFETCH.
Q_DECLARE_METATYPE(builder::Event)

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        // Must come before interruptedBuildLeavesNothing raises SIGTERM, whose default action
        // would end the whole test process.
        process::holdTerminationSignals();
        m_library = std::make_shared<const dataset::ClientLibrary>();
        m_out = fs::path(m_folder.path().toStdString()) / "anais";
        // Built once, for the tests that only read the folder. Those that need another event or a
        // failing build make a folder of their own.
        build(m_out, false);
    }

    void folderHoldsTheProgramAndItsFiles()
    {
        QCOMPARE(fileText(m_out / "verdalia"), fileText(VERDALIA_VIEWER));
        // The bits for other users are the ones checked: without them an account outside the owner
        // and group could neither start the program nor open the database.
        QVERIFY((fs::status(m_out / "verdalia").permissions() & fs::perms::others_exec) != fs::perms::none);
        QVERIFY((fs::status(m_out / "KAVEL.GDB").permissions() & fs::perms::others_read) != fs::perms::none);
        for (const char* page : {"trab_10.htm", "trab_20.htm"})
            QVERIFY2(fs::is_regular_file(m_out / "conteudo" / "res" / page), page);
        QVERIFY(!fs::exists(m_out / "conteudo" / "res" / "trab_30.htm")); // not shown: its abstract stays home
        // The whole text is compared, so the order of the keys counts too: the fixed ones come
        // first, then the entries of `more`, here organizadores, under their own names.
        QCOMPARE(fileText(m_out / "evento.conf"),
                 std::string("nome=Congresso de Solos\nedicao=3\nsigla=III CS\ncidade=Vale Sereno\n"
                             "local=Vale Sereno (RS)\ninicio=2024-08-20\nfim=2024-08-21\nisbn=978-85-0000-000-0\n"
                             "organizadores=ABAA\n"));
        QCOMPARE(besides(m_out), QStringList());
    }

    // Expected ids are in title order, hence 20 before 10.
    void freeSearchFindsTheWordsOfTheShownPapers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("papers");
        QTest::newRow("a word of the keywords alone") << utf8("palhada") << texts({"10"});
        QTest::newRow("an author of two papers") << utf8("d'ávila") << texts({"20", "10"});
        // Both words must match, but each may do so in a different field: chuva is in the title
        // and keywords of paper 20, and joao finds its author JOÃO without the accent. Paper 10
        // has the same author but no chuva, so it stays out.
        QTest::newRow("words of two fields") << utf8("chuva joao") << texts({"20"});
        // In paper 10's authors, GONÇALVES; JOÃO stand side by side, parted only by the semicolon.
        // A phrase must not match across that border.
        QTest::newRow("no phrase from one author into the next") << utf8("\"gonçalves joão\"") << QStringList();
        QTest::newRow("a paper not shown") << utf8("ribas") << QStringList();
    }

    void freeSearchFindsTheWordsOfTheShownPapers()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, papers);
        RecordingReporter errors;
        pagestest::MainWindow window((m_out / "KAVEL.GDB").string());
        auto& bar = *window.main->freeSearch;
        bar.open();
        QVERIFY(!bar.pnlBuscaLivre->isHidden()); // the database has the index
        bar.edtBuscaLivre->setText(typed);
        bar.edtBuscaLivreReturn();
        // Without a match the query's rows are not looked at; the bar staying open, checked next,
        // is the sign of an empty result.
        if (!papers.isEmpty())
            QCOMPARE(column(window.data.IBqryPesquisa, "ID_TRA"), papers);
        QCOMPARE(bar.pnlBuscaLivre->isHidden(), !papers.isEmpty()); // only a match closes the bar
        QCOMPARE(errors.messages, QStringList());
    }

    // The program attaches the database and reads it: a read-only database stays byte for byte.
    void databaseIsReadOnly()
    {
        const auto before = fileText(m_out / "KAVEL.GDB");
        {
            // The window lives in a block of its own so that it is destroyed before the file is
            // read again; anything written while closing would then show as well.
            pagestest::MainWindow window((m_out / "KAVEL.GDB").string());
            window.main->paperList->listAllByTitle();
            QCOMPARE(column(window.data.IBqryPesquisa, "TITULO"),
                     texts({"ÁGUA <IMG SRC=\"HTTP://EXAMPLE.COM/X.PNG\"> & <B>CHUVA</B>", "COBERTURA DO SOLO NO SUL DE MINAS GERAIS"}));
            QCOMPARE(column(window.data.IBqryPesquisa, "AUTORES"), texts({"JOÃO D'ÁVILA", "CÉLIA GONÇALVES; JOÃO D'ÁVILA"}));
            window.main->programme->openDays();
            window.main->programme->dbctgTodosClick();
            window.main->programme->DBCtrlGrid1Click();
            // The last row of the first session's agenda is paper 10, so this abstract also shows
            // that paper 30 was left out.
            QCOMPARE(column(window.data.IBqryAgenda, "RESUMO").last(), utf8("Um resumo."));
        }
        QVERIFY(fileText(m_out / "KAVEL.GDB") == before);
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    // Filled with unforced writes and pages packed whole; shipped read-only, its writes forced
    // should a copy ever be made writable again.
    void databaseHeaderHasItsFinalAttributes()
    {
        QProcess header;
        header.start(QStringLiteral("fbstat"), {QStringLiteral("-h"), QString::fromStdString((m_out / "KAVEL.GDB").string()),
                                                QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        // False when fbstat cannot be started, as when it is not on the path, and when it takes
        // longer than a minute.
        QVERIFY(header.waitForFinished(60000));
        const QString text = QString::fromUtf8(header.readAllStandardOutput());
        const qsizetype at = text.indexOf(QStringLiteral("Attributes"));
        QVERIFY2(at >= 0, qPrintable(text));
        // Only the rest of the Attributes line is kept, so the same words elsewhere in the output
        // cannot satisfy the checks.
        const QString attributes = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
        for (const char* attribute : {"force write", "no reserve", "read only"})
            QVERIFY2(attributes.contains(QLatin1String(attribute)), qPrintable(attributes));
    }

    // By time, not by name; the session without papers heads its agenda with its own texts.
    void sessionsOfADayComeInTheOrderTheyHappen()
    {
        pagestest::MainWindow window((m_out / "KAVEL.GDB").string());
        auto& programme = *window.main->programme;
        programme.openDays();
        programme.dbctgTodosClick();
        QCOMPARE(column(window.data.IBqrySessao, "NOME_SESSAO"), texts({"Solos e Água", "Água e Ética"}));
        // Rows count from 0, so this is the second session, Água e Ética. The click that follows
        // acts on the current row and must come after the move.
        window.data.IBqrySessao.moveTo(1);
        programme.DBCtrlGrid1Click();
        QCOMPARE(window.data.IBqryAgenda.recordCount(), 0);
        QCOMPARE(programme.lblTitAgenda1->text(), utf8("20/08/2024 - TERÇA-FEIRA >>> 14:00 - 15:00"));
        QCOMPARE(programme.lblTitAgenda2->text(), utf8("Sessão: Água e Ética"));
        QCOMPARE(programme.lblTitAgenda3->toPlainText(), utf8("Auditório Ipê"));
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    // The database keeps each title as written beside its capitals: the references cite it so,
    // proper nouns and all.
    void referencesCiteTheTitleAsWritten()
    {
        // The file name is appended directly, so programFolder() has to end with a separator.
        const QString identity = QString::fromStdString(programFolder()) + QStringLiteral("evento.conf");
        // The identity goes in place before the window is made. QFile::copy does not overwrite, so
        // an evento.conf already there fails the test here.
        QVERIFY(QFile::copy(QString::fromStdString((m_out / "evento.conf").string()), identity));
        // Removes the copy on every way out, including the early return of a failed check, so that
        // later tests do not run with this identity. It is set up only after the copy succeeded,
        // and so never deletes a file the test did not put there.
        const auto removeIdentity = qScopeGuard([&identity] { QFile::remove(identity); });
        pagestest::MainWindow window((m_out / "KAVEL.GDB").string());
        QVERIFY(window.showActive());
        window.main->paperList->listAllByTitle();
        widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down); // paper 10, after ÁGUA
        // Emptied first, so that text from an earlier copy cannot pass for the result of Ctrl+C.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // The title comes from `title`, not `storedTitle`: Sul de Minas Gerais keeps its capitals
        // while the other words stay small. Each author is turned round, Célia Gonçalves into
        // GONÇALVES, Célia, and edition 3 becomes "3.".
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 utf8("GONÇALVES, Célia; D'ÁVILA, João. Cobertura do solo no Sul de Minas Gerais. In: CONGRESSO DE "
                      "SOLOS, 3., 2024, Vale Sereno. Anais [...]. Vale Sereno: 2024."));
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    void interruptedBuildLeavesNothing()
    {
        const QTemporaryDir folder;
        const auto out = fs::path(folder.path().toStdString()) / "anais";
        std::raise(SIGTERM); // held: the build notices it at its next step
        // The exception has to pass through the build helper to get here. Later tests build again
        // in this same process, so one raised signal must stop one build only.
        QVERIFY_THROWS_EXCEPTION(builder::Interrupted, build(out, false));
        QVERIFY(!fs::exists(out));
        QCOMPARE(besides(out), QStringList());
    }

    // A full paper is read again to be copied: a file that is no longer the PDF that was checked
    // (and whose text was read) fails the build, which leaves nothing.
    void fullPaperChangedSinceItWasCheckedFailsTheBuild()
    {
        const QTemporaryDir folder;
        const auto out = fs::path(folder.path().toStdString()) / "anais";
        const auto changed = fs::path(folder.path().toStdString()) / "10.pdf";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the build reads it. Its first bytes still look like a PDF; the rest is
        // not one.
        std::ofstream(changed, std::ios::binary) << "%PDF-1.4 no longer a document";
        builder::Event event = smallEvent();
        // Stands in for the result of an earlier, successful check: a page count is given though
        // the file no longer has any page. The label, not the path, is what the error message
        // shows.
        event.papers.front().fullPaper = builder::FullPaper{.source = changed, .label = "pdf/10.pdf", .pageCount = 1, .pageTexts = {}};
        try {
            build(event, out, false);
            // Reached only if the build does not throw. QFAIL returns from the test, so the checks
            // after the catch are for the failed build alone.
            QFAIL("the build went on");
        } catch (const builder::BuildError& error) {
            QCOMPARE(std::string(error.what()), std::string("não foi possível ler de novo pdf/10.pdf"));
        }
        QVERIFY(!fs::exists(out));
        // The paper's source lies beside `out` in this test, so it is the one name expected: a
        // failed build must remove its own files and leave the organiser's.
        QCOMPARE(besides(out), QStringList({QStringLiteral("10.pdf")}));
    }

    // TOTAIS holds the lists' lengths as the engine counts them in the built database, whether
    // the builder counted them itself or left the authors to the engine: the collation takes a
    // name with a character it ignores (U+00AD) for the same name without it.
    void listLengthsAreTheEnginesCounts_data()
    {
        QTest::addColumn<builder::Event>("event");
        QTest::addColumn<QStringList>("lengths");
        const builder::Event plain = smallEvent();
        // AUTORES is 2 because author 3 has only the paper not shown; BUSCA is 2 for papers 10 and
        // 20.
        QTest::newRow("names of Latin letters") << plain << texts({"AUTORES=2", "BUSCA=2"});
        builder::Event invisible = plain;
        // Author 4 has an id of his own, and his stored name differs from author 1's only by
        // U+00AD. A count by id or by bytes would give three shown authors; the engine's gives 2.
        invisible.authors.push_back({4, "Célia Gonçalves", "CÉLIA GON\u00ADÇALVES"});
        invisible.papers[1].authorIds.push_back(4);
        QTest::newRow("a name one with another but for an invisible hyphen") << invisible << texts({"AUTORES=2", "BUSCA=2"});
        builder::Event noAuthors = plain;
        // Paper 20 loses its only author, so BUSCA drops to 1. AUTORES stays at 2, since paper 10
        // still has both authors.
        noAuthors.papers[1].authorIds.clear();
        QTest::newRow("a shown paper without authors") << noAuthors << texts({"AUTORES=2", "BUSCA=1"});
    }

    void listLengthsAreTheEnginesCounts()
    {
        QFETCH(builder::Event, event);
        QFETCH(QStringList, lengths);
        const QTemporaryDir folder;
        const auto out = fs::path(folder.path().toStdString()) / "anais";
        build(event, out, false);
        const auto database = out / "KAVEL.GDB";
        QStringList counted;
        for (const auto statement : builder::listLengthRows()) {
            // Keeps the statement from its SELECT on, so that the count can be run again on the
            // finished database without writing to it. A statement without that word in capitals
            // would make substr throw.
            const auto select = std::string(statement.substr(statement.find("SELECT")));
            // The derived table names the two columns as listLengths declares them, and the cast
            // brings the count to the Integer kind declared there.
            counted += listLengths(database, "select LISTA, cast(LINHAS as integer) as LINHAS from (" + select
                                                      + ") as COUNTED (LISTA, LINHAS)");
        }
        // The statements come in the builder's own order, while the rows of TOTAIS are read
        // ordered by LISTA; sorting lets the two lists be compared.
        counted.sort();
        QCOMPARE(listLengths(database, "select LISTA, LINHAS from TOTAIS order by LISTA"), counted);
        // The check before this one shows that the stored lengths agree with the engine; this one
        // ties both to numbers worked out by hand.
        QCOMPARE(counted, lengths);
    }

private:
    // "LISTA=LINHAS" of each row of `sql`.
    QStringList listLengths(const fs::path& file, const std::string& sql)
    {
        // Attaches to the file by itself, apart from any window. The database, transaction and
        // query are declared in the order they depend on each other, so they are destroyed in
        // reverse, the query first.
        dataset::Database database(m_library);
        database.setDatabaseName(file.string());
        database.params() = {"user_name=SYSDBA"};
        database.setCharacterSet("UTF8");
        dataset::Transaction transaction(database);
        dataset::Query rows("lengths", database, transaction);
        // Both fields are declared before the query is opened, and `sql` must return columns of
        // exactly these names.
        rows.declare(dataset::FieldDef{.name = "LISTA", .kind = dataset::FieldKind::String});
        rows.declare(dataset::FieldDef{.name = "LINHAS", .kind = dataset::FieldKind::Integer});
        rows.addSql(sql);
        QStringList found;
        for (rows.open(); !rows.eof(); rows.next())
            found << QString::fromStdString(rows.fieldText("LISTA") + "=" + rows.fieldText("LINHAS"));
        return found;
    }

    void build(const fs::path& out, bool force) { build(smallEvent(), out, force); }

    // For builds that should succeed without a single warning. BuildError and Interrupted are not
    // caught, so the tests that expect them see them. A failed QVERIFY returns from this helper
    // only.
    void build(const builder::Event& event, const fs::path& out, bool force)
    {
        builder::Diagnostics diagnostics;
        const fs::path organiser = m_organiser.path().toStdString();
        const bool built = builder::buildProgramFolder(event,
                                                       {.out = out, .force = force, .input = organiser,
                                                        .runtime = fs::path(VERDALIA_VIEWER).parent_path(),
                                                        .windows = {}, .organiser = organiser},
                                                       m_library, diagnostics);
        QVERIFY(built);
        QVERIFY(diagnostics.warnings().empty());
    }

    // Inside the test's own folder, as the browser reads pages from the program's folder only.
    QTemporaryDir m_folder{QCoreApplication::applicationDirPath() + QStringLiteral("/anais-XXXXXX")};
    const QTemporaryDir m_organiser; // holds no pictures nor pages of the organiser's own
    // Shared by the tests that read the first build, so none of them may change what is in it.
    fs::path m_out;
    std::shared_ptr<const dataset::ClientLibrary> m_library;
    // Lives as long as the test object and is not cleared between tests, so a message recorded
    // during one test also fails the later ones that check this list.
    RecordingReporter m_errors;
};

QTEST_MAIN(ProgramFolderTest)
#include "test_program_folder.moc"
