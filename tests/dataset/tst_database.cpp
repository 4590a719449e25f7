/*
 * Exercises the life of an attachment, its transaction and the queries on them against real
 * database files. A test makes its own fixture and Connection, declares a query and opens it,
 * which attaches the database and starts the transaction when needed. It then ends one of the
 * layers and checks what closes with it and what can be opened again. Further tests cover the
 * reports of failed attachments, the cache size, accented paths under different locales, and that
 * a read-only session leaves the file's bytes alone.
 */
#include "connection.h"

#include "dataset/error.h"
#include "dataset/query.h"
#include "support/test_support.h"

#include <QTest>

#include <clocale>
#include <filesystem>

using dataset::FieldKind;

namespace {

// The table is committed before the inserts because the engine doesn't let the transaction that
// creates a table fill it.
const char* const fixtureSql = R"(
CREATE TABLE PAPERS (ID INTEGER NOT NULL, TITLE VARCHAR(50), ABSTRACT BLOB SUB_TYPE TEXT);
COMMIT;
INSERT INTO PAPERS VALUES (1, 'Solos', 'Sobre solos.');
INSERT INTO PAPERS VALUES (2, 'Água', 'Sobre a água.');
)";

// The columns are declared in the order of the select, so text(row, column) counts them as ID 0,
// TITLE 1, ABSTRACT 2. Ordering by ID makes Solos the first row in each test.
void declarePapers(dataset::Query& query)
{
    query.addSql("select ID, TITLE, ABSTRACT from PAPERS order by ID");
    query.declare({"ID", FieldKind::Integer});
    query.declare({"TITLE", FieldKind::String, 50});
    query.declare({"ABSTRACT", FieldKind::Blob});
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test touches the engine.
    void initTestCase() { testsupport::setUpTestEnvironment(); }

    void attachFailureCarriesTheEnginesLines()
    {
#ifdef _WIN32
        const std::string missing = "C:\\NONEXISTENT\\KAVEL.GDB"; // the engine names it in capitals there
        const std::string operation = "CreateFile (open)";
#else
        const std::string missing = "/nonexistent/KAVEL.GDB";
        const std::string operation = "open";
#endif
        // Building a Connection only stores the path and the parameters; the attachment is tried
        // in open().
        Connection connection(missing);
        try {
            connection.database.open();
            QFAIL("attached a missing file");
        } catch (const dataset::Error& error) {
            // The last line is the system's own text, worded by each system (and by Wine) its way.
            const std::vector<std::string>& lines = error.engineLines();
            // Checked before the lines are indexed; a shorter list ends the test here.
            QCOMPARE(lines.size(), std::size_t(3));
            QCOMPARE(QString::fromStdString(lines[0]),
                     QString::fromStdString("I/O error during \"" + operation + "\" operation for file \"" + missing + "\""));
            QCOMPARE(QString::fromStdString(lines[1]), "Error while trying to open file");
#ifndef _WIN32
            QCOMPARE(lines.back(), "No such file or directory");
#endif
            QCOMPARE(error.engineCode(), 335544344L); // isc_io_error
            QCOMPARE(error.sqlCode(), -902L);
        }
        // A failed attachment must not leave the database marked as connected.
        QVERIFY(!connection.database.connected());
    }

    // A failed open must leave nothing behind that blocks the next one: the same query,
    // transaction and database objects succeed once the file is there.
    void queryOpenRetriesTheAttachment()
    {
        const testsupport::FixtureDatabase fixture(fixtureSql);
        const auto path = fixture.folder() + "/later.gdb";
        Connection connection(path);
        dataset::Query query("IBqryTeste", connection.database, connection.transaction);
        declarePapers(query);

        // Nobody opened the database, so this call has to attach by itself, and the failure to
        // attach comes out of the query.
        QVERIFY_THROWS_EXCEPTION(dataset::Error, query.open());
        QVERIFY(!query.active());
        QVERIFY(!connection.database.connected());

        std::filesystem::copy_file(fixture.path(), path);
        query.open();
        QVERIFY(connection.database.connected());
        QVERIFY(connection.transaction.active());
        QCOMPARE(query.fieldText("TITLE"), "Solos");
    }

    // Two queries share one transaction, and ending it must close both, while the attachment stays
    // for the next open.
    void endingTheTransactionClosesItsQueries()
    {
        const testsupport::FixtureDatabase fixture(fixtureSql);
        Connection connection(fixture.path());
        dataset::Query papers("IBqryPapers", connection.database, connection.transaction);
        dataset::Query others("IBqryOthers", connection.database, connection.transaction);
        declarePapers(papers);
        declarePapers(others);
        papers.open();
        others.open();
        int closed = 0;
        const auto subscription = others.subscribe([&closed](dataset::QueryEvent event) {
            // Adds 1 for Closed and 0 for any other event, so the check for 1 below also catches a
            // close reported twice.
            closed += event == dataset::QueryEvent::Closed;
        });

        connection.transaction.setActive(false);

        QVERIFY(!connection.transaction.active());
        QVERIFY(!papers.active());
        QVERIFY(!others.active());
        QCOMPARE(closed, 1);
        QVERIFY(connection.database.connected());

        papers.open(); // starts a new transaction
        QVERIFY(connection.transaction.active());
        QCOMPARE(papers.fieldText("ID"), "1");
    }

    // Closing the outermost layer ends the query and the transaction too. Opening the query
    // afterwards rebuilds all of it, down to reading a blob.
    void closingTheConnectionEndsEverythingOnIt()
    {
        const testsupport::FixtureDatabase fixture(fixtureSql);
        Connection connection(fixture.path());
        dataset::Query papers("IBqryPapers", connection.database, connection.transaction);
        declarePapers(papers);
        papers.open();

        connection.database.close();

        QVERIFY(!papers.active());
        QVERIFY(!connection.transaction.active());
        QVERIFY(!connection.database.connected());
        papers.open();
        QCOMPARE(papers.fieldText("ABSTRACT"), "Sobre solos.");
    }

    // Reverses the usual order, in which a query declared after its connection is destroyed before
    // it. The query must learn that its database and transaction are gone, since it is still asked
    // questions and runs its own destructor later.
    void destroyingTheConnectionFirstClosesItsQueries()
    {
        const testsupport::FixtureDatabase fixture(fixtureSql);
        // Held by pointer so that reset() can destroy it while the query is still alive.
        auto connection = std::make_unique<Connection>(fixture.path());
        dataset::Query papers("IBqryPapers", connection->database, connection->transaction);
        declarePapers(papers);
        papers.open();

        connection.reset();

        QVERIFY(!papers.active());
        QCOMPARE(papers.recordCount(), 0);
    }

    // The file doesn't exist either, yet the error names the parameter, so the parameters are
    // checked before the engine looks for the file.
    void unknownConnectionParameterIsRefused()
    {
        Connection connection("/nonexistent/KAVEL.GDB");
        connection.database.params().push_back("no_such_thing=1");
        try {
            connection.database.open();
            QFAIL("attached with an unknown parameter");
        } catch (const dataset::Error& error) {
            QCOMPARE(QString::fromStdString(error.what()), "Unknown connection parameter no_such_thing");
        }
    }

    void attachmentHasThePageCacheAskedFor_data()
    {
        QTest::addColumn<int>("cachePages");
        // The engine's defaults are 256 pages (SuperClassic) and 2048 (Super).
        QTest::newRow("more than either default") << 3000;
        // With 100 below 256 and 3000 above 2048, neither default, nor a mere lower or upper bound
        // on it, could pass both rows.
        QTest::newRow("fewer than either default") << 100;
    }

    // The engine reports the cache of the attachment that asks.
    void attachmentHasThePageCacheAskedFor()
    {
        QFETCH(int, cachePages);
        const testsupport::FixtureDatabase fixture(fixtureSql);
        Connection connection(fixture.path());
        // Set before the query opens, because that is when the attachment is made.
        connection.database.setCachePages(cachePages);
        dataset::Query buffers("IBqryTeste", connection.database, connection.transaction);
        buffers.addSql("select MON$PAGE_BUFFERS from MON$DATABASE");
        buffers.declare({"MON$PAGE_BUFFERS", FieldKind::Integer});
        buffers.open();
        QCOMPARE(QString::fromStdString(buffers.fieldText("MON$PAGE_BUFFERS")), QString::number(cachePages));
    }

    // The engine converts file names through the locale's character set; under a C locale an
    // accented folder name would not convert.
    void accentedPathOpensUnderAnyLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
#ifdef _WIN32
        QTest::newRow("Windows-1252") << QByteArray(".1252");
#else
        QTest::newRow("UTF-8") << QByteArray("C.UTF-8");
#endif
    }
    void accentedPathOpensUnderAnyLocale()
    {
        QFETCH(QByteArray, locale);
        const testsupport::FixtureDatabase fixture(fixtureSql, {.readOnly = true});
        // The bytes are the UTF-8 form of two accented letters. The last escape ends before the
        // "o", which is no hexadecimal digit.
        const auto folder = fixture.folder() + "/anais-\xc3\xa7\xc3\xa3o";
        // The names are UTF-8, as the program's are, on both systems.
        const std::filesystem::path accented(reinterpret_cast<const char8_t*>(folder.c_str()));
        // The path is built from char8_t, which makes the library take the bytes as UTF-8 instead
        // of the system's narrow encoding.
        std::filesystem::create_directory(accented);
        std::filesystem::copy_file(fixture.path(), accented / "KAVEL.GDB");
        // A null locale only asks for the current one. The answer is copied because a later
        // setlocale may overwrite its buffer.
        const std::string previous = setlocale(LC_CTYPE, nullptr);
        // setlocale returns null for a locale the system doesn't have, which fails the test before
        // anything is opened.
        QVERIFY(setlocale(LC_CTYPE, locale.constData()));

        Connection connection(folder + "/KAVEL.GDB");
        dataset::Query papers("IBqryPapers", connection.database, connection.transaction);
        declarePapers(papers);
        // Called on the spot, and turns an error into text, so that nothing leaves the function
        // before the locale is restored. A check made in here would return early and leave the
        // changed locale to the tests that follow.
        const auto open = [&] {
            try {
                papers.open();
                return std::string();
            } catch (const dataset::Error& error) {
                return std::string(error.what());
            }
        }();
        setlocale(LC_CTYPE, previous.c_str());
        QCOMPARE(QString::fromStdString(open), QString());
        QCOMPARE(papers.fieldText("TITLE"), "Solos");
    }

    // The engine reads what stands before a colon as a server's name, here /media/CBAA. The file
    // needn't exist, and just the telling part of the message is compared.
    void colonInThePathIsReportedPlainly()
    {
        Connection connection("/media/CBAA:2011/KAVEL.GDB");
        try {
            connection.database.open();
            QFAIL("attached a name that the engine reads as a server's");
        } catch (const dataset::Error& error) {
            QVERIFY2(QString::fromStdString(error.what()).contains("the colon in its path"), error.what());
        }
    }

    // Covers reading to the end, a filtered query, a rollback, closing, and a second attachment
    // left open for the destructors.
    void readOnlySessionLeavesTheFileByteIdentical()
    {
        const testsupport::FixtureDatabase fixture(fixtureSql, {.readOnly = true});
        const auto before = testsupport::readFile(fixture.path());
        {
            // Declared inside the block so that the queries and then the connection are destroyed
            // before the file is read again.
            Connection connection(fixture.path());
            dataset::Query papers("IBqryPapers", connection.database, connection.transaction);
            dataset::Query titles("IBqryTitles", connection.database, connection.transaction);
            declarePapers(papers);
            titles.addSql("select TITLE from PAPERS where TITLE like :title");
            titles.declare({"TITLE", FieldKind::String});
            titles.setParam("title", "%água%"); // non-ASCII: the database's character set is read too
            papers.open();
            papers.last();
            // Rows count from 0 as well, so this is the ABSTRACT of the second paper.
            QCOMPARE(papers.text(1, 2), "Sobre a água.");
            titles.open();
            titles.last();
            titles.close();
            papers.close();
            connection.transaction.rollback();
            connection.database.close();
            papers.open(); // attaches again; the destructors end it all
        }
        // Compares the whole contents, so a change to a header page counts as much as one to the
        // data.
        QVERIFY(testsupport::readFile(fixture.path()) == before);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
