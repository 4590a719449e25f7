// Hostile search texts through the real edits of the search form: quotes, LIKE wildcards,
// characters Windows-1252 cannot hold, control characters and very long texts. For each, the
// count the form shows is the engine's own count of the papers that match the same bound
// pattern, asked in a statement of another shape, and no error box appears.

#include "pages/main_window.h"

#include "dataset/client_library.h"
#include "dataset/database.h"
#include "dataset/query.h"
#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "widgets/edit.h"
#include "widgets/label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

using namespace pagestest;

namespace {

// The papers the search finds, counted once each: shown, of a category of language P, with at
// least one author row, and matching every pattern given.
std::vector<std::string> countStatement(bool byAuthor, bool byTitle)
{
    std::vector<std::string> lines = {
        "select cast(count(*) as integer) as PAPERS from PROC_TRAB_AUTORES PTA",
        "  join TRABALHOS T on T.ID_TRA = PTA.ID_TRA and T.STATUS = 'S'",
        "  join CAT_TRABALHOS C on C.ID_CTT = T.ID_CTT and C.LNG = 'P'",
        "  join FORMA_TRABALHOS FT on FT.ID_FMT = T.ID_FMT",
        "where exists (select 1 from TRAB_AUTOR TA join AUTORES A on A.ID_AUT = TA.ID_AUT",
        "              where TA.ID_TRA = T.ID_TRA",
    };
    lines.emplace_back(byAuthor ? "                and A.NOME like cast(:autor as varchar(8191)))"
                                : "              )");
    if (byTitle)
        lines.emplace_back("  and T.TITULO like cast(:titulo as varchar(8191))");
    return lines;
}

// Types a text key by key as a keyboard (or an input method, for what no key has) delivers it.
void type(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

std::string containing(const QString& text)
{
    return "%" + widgets::toDatabase(text) + "%";
}

// What goes into a text, named for the row.
struct Piece {
    const char* name;
    QString text;
};

QList<Piece> hostilePieces()
{
    return {
        {"an apostrophe", QStringLiteral("'")},
        {"two apostrophes", QStringLiteral("''")},
        {"a double quote", QStringLiteral("\"")},
        {"a percent sign", QStringLiteral("%")},
        {"an underscore", QStringLiteral("_")},
        {"a backslash", QStringLiteral("\\")},
        {"a statement's end and a comment", QStringLiteral("'; DELETE FROM AUTORES; --")},
        {"an always-true condition", QStringLiteral("' OR '1'='1")},
        {"a tab", QStringLiteral("\t")},
        {"a line break", QStringLiteral("\n")},
        {"a NUL", QString(QChar(0))},
        {"control character 0x01", QString(QChar(1))},
        {"the substitute character", QString(QChar(0x1A))},
        {"an omega", QString(QChar(0x3A9))},
        {"a Polish L", QString(QChar(0x141))},
        {"Chinese", QString::fromUtf8("中文")},
        {"an emoji outside the BMP", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"a euro sign", QString(QChar(0x20AC))},
        {"a C1 control", QString(QChar(0x81))},
    };
}

} // namespace

class SearchInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void countIsTheEnginesOwn_data();
    void countIsTheEnginesOwn();

private:
    int engineCount(const QString& author, const QString& title);

    std::unique_ptr<testsupport::FixtureDatabase> m_database;
    std::unique_ptr<RecordingReporter> m_reporter;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<dataset::Database> m_oracleDatabase;
    std::unique_ptr<dataset::Transaction> m_oracleTransaction;
};

void SearchInputTest::initTestCase()
{
    setUpTestCase();
    m_database = std::make_unique<testsupport::FixtureDatabase>(testsupport::sampleFixtureSql(),
                                                                testsupport::FixtureOptions{.readOnly = true});
    m_reporter = std::make_unique<RecordingReporter>();
    m_window = std::make_unique<MainWindow>(*m_database);
    m_window->splash.show();
    clickOn(m_window->splash.SpeedButton7);
    clickOn(m_window->main->SpeedButton3); // the search form
    QCOMPARE(m_reporter->messages, QStringList());

    // A connection of its own, so the count never shares a cursor with the form's queries.
    m_oracleDatabase = std::make_unique<dataset::Database>(m_window->data.clientLibrary);
    m_oracleDatabase->setDatabaseName(m_database->path());
    m_oracleDatabase->params() = {"user_name=SYSDBA"};
    m_oracleTransaction = std::make_unique<dataset::Transaction>(*m_oracleDatabase);
}

void SearchInputTest::cleanupTestCase()
{
    m_oracleTransaction.reset();
    m_oracleDatabase.reset();
    m_window.reset();
    m_reporter.reset();
}

int SearchInputTest::engineCount(const QString& author, const QString& title)
{
    dataset::Query count("count", *m_oracleDatabase, *m_oracleTransaction);
    count.declare({.name = "PAPERS", .kind = dataset::FieldKind::Integer});
    for (auto& line : countStatement(!author.isEmpty(), !title.isEmpty()))
        count.addSql(std::move(line));
    if (!author.isEmpty())
        count.setParam("autor", containing(author));
    if (!title.isEmpty())
        count.setParam("titulo", containing(title));
    count.open();
    return std::stoi(count.fieldText("PAPERS"));
}

// Each hostile piece alone, inside a name or title of the fixture and after it, in either edit;
// then texts of 10 000 characters; some typed key by key, the rest set as a paste would.
void SearchInputTest::countIsTheEnginesOwn_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("typed");

    const QString name = QStringLiteral("D'ÁVILA");
    const QString title = QStringLiteral("ÁGUA NO SEMIÁRIDO");
    for (const Piece& piece : hostilePieces()) {
        const QByteArray label(piece.name);
        QTest::newRow(label + " alone, by author") << piece.text << QString() << false;
        QTest::newRow(label + " alone, by title") << QString() << piece.text << false;
        QTest::newRow(label + " inside a name") << name.left(3) + piece.text + name.mid(3) << QString() << false;
        QTest::newRow(label + " after a name") << name + piece.text << QString() << false;
        QTest::newRow(label + " inside a title") << QString() << title.left(5) + piece.text + title.mid(5) << false;
        QTest::newRow(label + " after a title, with a name") << QStringLiteral("SOUZA") << title + piece.text << false;
    }
    QTest::newRow("typed name with an apostrophe") << QStringLiteral("d'ávila") << QString() << true;
    QTest::newRow("typed wildcards") << QStringLiteral("s_uz%") << QStringLiteral("%a%") << true;
    QTest::newRow("typed omega and euro") << QStringLiteral("ω€") << QString() << true;
    QTest::newRow("10 000 letters") << QString(10000, QLatin1Char('A')) << QString() << false;
    QTest::newRow("10 000 percent signs") << QString(10000, QLatin1Char('%')) << QString(10000, QLatin1Char('%'))
                                          << false;
    QTest::newRow("10 000 underscores") << QString() << QString(10000, QLatin1Char('_')) << false;
    QTest::newRow("10 000 apostrophes") << QString(10000, QLatin1Char('\'')) << QString() << false;
    QTest::newRow("10 000 omegas") << QString() << QString(10000, QChar(0x3A9)) << false;
    QTest::newRow("10 000 emoji") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(5000) << QString() << false;
    QTest::newRow("a name then 9 990 spaces") << QStringLiteral("SOUZA") + QString(9990, QLatin1Char(' '))
                                              << QString() << false;
}

void SearchInputTest::countIsTheEnginesOwn()
{
    QFETCH(QString, author);
    QFETCH(QString, title);
    QFETCH(bool, typed);

    pages::Search& search = *m_window->main->search;
    search.edtAutor->clear();
    search.edtTitle->clear();
    if (typed) {
        type(search.edtAutor, author);
        type(search.edtTitle, title);
    } else {
        search.edtAutor->setText(author);
        search.edtTitle->setText(title);
    }
    clickOn(search.SpeedButton6); // "Iniciar busca"
    QCOMPARE(m_reporter->messages, QStringList());

    // The edits hold what the visitor typed or pasted, upper-cased as typed: that is the text
    // the patterns are made of.
    const int expected = engineCount(search.edtAutor->text(), search.edtTitle->text());
    QCOMPARE(search.lblResultado->text(), QString::number(expected) + QStringLiteral(" registro(s) encontrado(s)"));
}

QTEST_MAIN(SearchInputTest)
#include "test_search_input.moc"
