// The search by author and title on a database that verdalia-build made, with its trigram
// index: for each pattern the visitor may type, the page's rows against the plain statement's
// rows on the same database, column by column and in the same order.

#include "../pages/main_window.h"

#include "builder_run.h"
#include "pages/Search.h"
#include "pages/trigram_lookup.h"
#include "support/recording_reporter.h"
#include "widgets/edit.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace pagestest;
using testbuilder::runBuilder;

namespace {

// Names and titles that share pieces: SILVA inside SILVANA and DASILVA, JOSÉ beside JOSE, a
// title holding the wildcards themselves, ideographs; then more papers of one author than the
// index narrows a search to (morePapers()).
constexpr int kPaperCount = 10 + 300;
// The 300 generated papers share one author and have to exceed the index's upper limit, or the
// KUHN row would be narrowed and its false for `indexed` would be wrong.
static_assert(kPaperCount - 10 > pages::TrigramLookup::kMostPapers);
// The rows that expect a narrowed search match at most the ten handwritten papers, a number held
// here within the lower limit.
static_assert(10 <= pages::TrigramLookup::kFewestPapers);
// The text starts right after the parenthesis, so the header is the first line, and it ends in a
// newline because morePapers() is appended directly. Semicolons separate a paper's authors.
constexpr const char* kPapers = R"(id,titulo,autores,categoria,formato
1,Manejo do solo,José Silva; Maria da Silva,Solos,Pôster
2,Redução de 50% na irrigação,Jose Silva,Solos,Pôster
3,Água_de reúso,Ana Conceição; Pedro D'Ávila,Solos,Pôster
4,Solos do cerrado,Silvana Costa,Solos,Pôster
5,水稻灌溉,胡玮文,Solos,Pôster
6,Plantio direto,Carlos Silveira; Dasilva Souza,Solos,Pôster
7,Irrigação por gotejamento,Ana da Silva Souza,Solos,Pôster
8,Sorgo,Silva,Solos,Pôster
9,Adubação verde,João Pereira,Solos,Pôster
10,Manejo integrado de pragas,Maria Concepción,Solos,Pôster
)";

// Numbering goes on from the ten handwritten papers. The author's name holds no A and the titles
// no SO, so the expected counts of the short patterns come from the first ten papers alone: adding
// such letters here would change them.
QByteArray morePapers()
{
    QByteArray rows;
    for (int paper = 11; paper <= kPaperCount; ++paper)
        rows += QByteArray::number(paper) + ",Teste " + QByteArray::number(paper) + ",Bruno Kuhn,Solos,Pôster\n";
    return rows;
}

// Every paper in one session.
QByteArray programme()
{
    // Paper numbers run over the same 1 to kPaperCount as the papers' file, so each paper has its
    // place in the programme.
    QByteArray rows = "dia,sessao,sala,local,inicio,fim,trabalho\n";
    for (int paper = 1; paper <= kPaperCount; ++paper)
        rows += "2024-08-20,Solos,1,Sala Ipê,08:00,10:00," + QByteArray::number(paper) + "\n";
    return rows;
}

// The file is closed on return, so its content is on disk before the builder is started.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Every row of `query`, its columns joined.
QStringList rows(dataset::Query& query)
{
    // Asks for up to 1,048,576 rows, far more than the 310 papers, so that recordCount() covers
    // the whole result and not just a first part.
    query.fetchUpTo(1 << 20);
    QStringList all;
    for (int row = 0; row < query.recordCount(); ++row) {
        QStringList values;
        // Fields are looked up by name, so the two queries compare alike even if their select
        // lists are ordered differently.
        for (const char* field : {"TITULO", "ID_TRA", "NOME_CAT", "AUTORES", "NOME"})
            values << widgets::fromDatabase(query.text(row, query.fieldIndex(field)));
        all << values.join(QStringLiteral(" | "));
    }
    return all;
}

} // namespace

// One database and one window serve all the data rows; each row types its patterns over those of
// the row before.
class SearchIndexTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the input files come first, then the builder, and only then the window,
    // which opens the database just built. The click on the splash screen comes before the tests
    // use the main window.
    void initTestCase()
    {
        setUpTestCase();
        write(m_input.path() + QStringLiteral("/trabalhos.csv"), kPapers + morePapers());
        write(m_input.path() + QStringLiteral("/programa.csv"), programme());
        write(m_input.path() + QStringLiteral("/evento.conf"), "nome=Congresso de Solos\n");
        const QString out = m_folder.filePath(QStringLiteral("anais"));
        const testbuilder::Run run = runBuilder({QStringLiteral("--out"), out, m_input.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        m_window.emplace((out + QStringLiteral("/KAVEL.GDB")).toStdString());
        m_window->splash.show();
        clickOn(m_window->splash.SpeedButton7);
    }

    // `indexed`: whether the trigram index narrows the search (a piece between the wildcards is
    // three characters long); the rows are the plain statement's either way.
    void sameRowsAsThePlainStatement_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<int>("expectedRows");
        const QString none;
        // Papers 1, 2, 4, 6, 7 and 8 match. Paper 1 has two authors with this name yet counts
        // once, and SILVEIRA in paper 6 is not what matches there, DASILVA is.
        QTest::newRow("a common name, inside longer ones") << utf8("SILVA") << none << true << 6;
        QTest::newRow("a rare name") << utf8("PEREIRA") << none << true << 1;
        QTest::newRow("an accent typed is an accent sought") << utf8("JOSÉ") << none << true << 1;
        QTest::newRow("and none typed, none") << utf8("JOSE") << none << true << 1;
        QTest::newRow("accents and a cedilla") << utf8("CONCEIÇÃO") << none << true << 1;
        QTest::newRow("an apostrophe") << utf8("D'ÁVILA") << none << true << 1;
        // Papers 1 and 7 hold "da Silva"; DASILVA in paper 6 has no space and stays out.
        QTest::newRow("across a space") << utf8("DA SIL") << none << true << 2;
        // Papers 1 and 7 match, and so does paper 6, where a name ending in A is followed by one
        // beginning with S.
        QTest::newRow("three characters across a space") << utf8("A S") << none << true << 3;
        QTest::newRow("a % typed between two pieces") << utf8("SIL%VA") << none << true << 6;
        // JO alone is too short for the index, but SILVA is long enough to narrow by. Only papers
        // 1 and 2 have both pieces in the same author's name.
        QTest::newRow("a % between a short piece and a long one") << utf8("JO%SILVA") << none << true << 2;
        QTest::newRow("a _ typed for one character") << utf8("JOS_ SILVA") << none << true << 2;
        QTest::newRow("a _ before a piece") << utf8("_ILVA") << none << true << 6;
        QTest::newRow("a trailing %") << utf8("SILVA%") << none << true << 6;
        QTest::newRow("three ideographs") << utf8("胡玮文") << none << true << 1;
        QTest::newRow("two ideographs") << utf8("玮文") << none << false << 1;
        QTest::newRow("one character") << utf8("A") << none << false << 9;
        QTest::newRow("two characters") << utf8("DA") << none << false << 3;
        QTest::newRow("only wildcards") << utf8("%_%") << none << false << kPaperCount;
        QTest::newRow("short pieces between wildcards") << utf8("SI%VA") << none << false << 6;
        // The piece is long enough, but it matches 300 papers, so the search is expected to run
        // without the index's condition.
        QTest::newRow("more papers than the index narrows to")
            << utf8("KUHN") << none << false << kPaperCount - 10;
        QTest::newRow("a name nobody has") << utf8("XYZQ") << none << true << 0;
        QTest::newRow("wide forms are other characters") << utf8("ＳＩＬＶＡ") << none << true << 0;
        QTest::newRow("a title's word") << none << utf8("SOLO") << true << 2;
        QTest::newRow("a title's ending across words") << none << utf8("O S") << true << 1;
        // The typed % acts as a wildcard: in paper 2 it spans "% na " between 50 and the next
        // word.
        QTest::newRow("a typed % in a title") << none << utf8("50%IRRIGA") << true << 1;
        QTest::newRow("a typed _ matches the stored _") << none << utf8("ÁGUA_DE") << true << 1;
        QTest::newRow("a title's accents") << none << utf8("ÇÃO") << true << 3;
        QTest::newRow("a title's two characters") << none << utf8("SO") << false << 4;
        QTest::newRow("an author and a title") << utf8("SILVA") << utf8("SOLO") << true << 2;
        // The author narrows to six papers and the unindexed title condition still applies,
        // leaving papers 2, 6 and 7, the last by its first word and 6 by the middle of "direto".
        QTest::newRow("an author narrowed, a title too short") << utf8("SILVA") << utf8("IR") << true << 3;
        QTest::newRow("an author too short, a title narrowed") << utf8("DA") << utf8("SOLO") << true << 1;
    }
    void sameRowsAsThePlainStatement()
    {
        QFETCH(QString, author);
        QFETCH(QString, title);
        QFETCH(bool, indexed);
        QFETCH(int, expectedRows);
        // The search page is taken from the main window only after this click.
        clickOn(m_window->main->SpeedButton3);
        auto& search = *m_window->main->search;
        // Both fields are set even when empty, since the page still holds the previous row's text.
        search.edtAutor->setText(author);
        search.edtTitle->setText(title);
        clickOn(search.SpeedButton6);
        auto& query = m_window->data.IBqryPesquisa;
        const QStringList shown = rows(query);
        const auto statement = query.sqlText();
        // Either spelling shows a narrowed search. An empty list cannot be written as in (), so a
        // search without matches needs another condition.
        QCOMPARE(statement.find("T.ID_TRA in (") != std::string::npos || statement.find("T.ID_TRA is null") != std::string::npos,
                 indexed);

        // Runs on the same database and transaction as the page's query, so both see the same
        // data.
        dataset::Query plain("plain", m_window->data.IBdbMain, m_window->data.IBtrsMain);
        for (const char* field : {"TITULO", "NOME_CAT", "AUTORES", "NOME"})
            plain.declare({.name = field, .kind = dataset::FieldKind::String});
        plain.declare({.name = "ID_TRA", .kind = dataset::FieldKind::Integer});
        for (const char* line : {"select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME",
                                 "from PROC_TRAB_AUTORES PTA, TRABALHOS T, AUTORES A, TRAB_AUTOR TA, CAT_TRABALHOS C,",
                                 "  FORMA_TRABALHOS FT",
                                 "where PTA.ID_TRA = T.ID_TRA and T.ID_FMT = FT.ID_FMT and C.LNG = 'P'",
                                 "  and T.ID_TRA = TA.ID_TRA and A.ID_AUT = TA.ID_AUT and T.ID_CTT = C.ID_CTT",
                                 "  and T.STATUS = 'S'"})
            plain.addSql(line);
        if (!author.isEmpty())
            plain.addSql("  and A.NOME like :autor");
        if (!title.isEmpty())
            plain.addSql("  and T.TITULO like :titulo");
        // The join gives one row per matching author; grouping folds them into one per paper, as
        // for paper 1 with its two SILVA.
        plain.addSql("group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME");
        // Typed wildcards are passed on unescaped, so SIL%VA becomes %SIL%VA% and keeps its
        // meaning for like.
        if (!author.isEmpty())
            plain.setParam("autor", "%" + widgets::toDatabase(author) + "%");
        if (!title.isEmpty())
            plain.setParam("titulo", "%" + widgets::toDatabase(title) + "%");
        plain.open();
        // Lists are compared element by element, so the order of the rows has to agree as well.
        QCOMPARE(shown, rows(plain));
        // The fixed count catches the case where both queries agree on a wrong result.
        QCOMPARE(shown.size(), expectedRows);
        QCOMPARE(m_errors.messages, QStringList());
    }

private:
    // The window is declared last and so destroyed first, before the folder with its database is
    // removed.
    RecordingReporter m_errors;
    QTemporaryDir m_input;
    QTemporaryDir m_folder;
    std::optional<MainWindow> m_window;
};

QTEST_MAIN(SearchIndexTest)
#include "test_search_index.moc"
