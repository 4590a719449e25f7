/*
 * Exercises dataset::Query against a real fixture database: opening, moving through rows, reading
 * values as text, matching declared fields to columns, binding parameters and reporting errors.
 * One fixture database is built before the first test and shared, while each test or data row gets
 * a fresh connection and query. A test adds SQL text and declares fields, binds values where the
 * text has parameters, then opens the query and checks rows, position and counts. The query
 * fetches as it moves, so many checks tell the rows fetched so far from the rows the statement
 * could give. The tests only select, which is why they can share the fixture in any order.
 */
#include "connection.h"

#include "dataset/error.h"
#include "dataset/query.h"
#include "support/test_support.h"

#include <QTest>

#include <optional>

using dataset::FieldKind;

namespace {

// Row 1 of KINDS fills each column, row 2 leaves all but ID null, and row 3 holds the long text.
// Its 26 letters are doubled eleven times, giving 26 * 2048 = 53248 characters. Several tests
// depend on these exact rows, so a row added here can change their expected counts.
const char* const fixtureSql = R"(
CREATE TABLE NUMBERS (N INTEGER NOT NULL);
CREATE TABLE KINDS (
  ID INTEGER NOT NULL, SMALL SMALLINT, NAME VARCHAR(20), CODE CHAR(5), NOTE BLOB SUB_TYPE TEXT,
  RAW_DATA BLOB SUB_TYPE BINARY, BIG BIGINT, RATIO DOUBLE PRECISION, PRICE NUMERIC(9,2),
  DAY_OF DATE, TIME_OF TIME, STAMP TIMESTAMP, FLAG BOOLEAN);
COMMIT;
INSERT INTO NUMBERS VALUES (1);
INSERT INTO NUMBERS VALUES (2);
INSERT INTO NUMBERS VALUES (3);
INSERT INTO NUMBERS VALUES (4);
INSERT INTO NUMBERS VALUES (5);
INSERT INTO KINDS VALUES (1, -2, 'JOÃO D''ÁVILA', 'AB', 'Resumo com acentuação', x'00FF10', 9000000000, 0.5, 12.34,
                          '2007-07-24', '08:30', '2007-07-24 08:30', TRUE);
INSERT INTO KINDS (ID) VALUES (2);
INSERT INTO KINDS (ID, NOTE) VALUES (3, 'abcdefghijklmnopqrstuvwxyz');
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
UPDATE KINDS SET NOTE = NOTE || NOTE WHERE ID = 3;
)";

// Turns the message into a QString so that QCOMPARE can set it against a literal and print both
// texts when they differ.
QString errorText(const std::exception& error)
{
    return QString::fromStdString(error.what());
}

} // namespace

// Qt Test runs the private slots as tests, except the reserved names initTestCase(), init() and
// cleanup(). A slot ending in _data fills the table for the slot of the same name, which then runs
// once per row.
class TestQuery : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The environment is set up before the fixture is built,
    // which is why the fixture is an optional filled here and not a plain member.
    void initTestCase()
    {
        testsupport::setUpTestEnvironment();
        m_fixture.emplace(fixtureSql);
    }

    // Runs before each test and also before each row of a data table. SQL lines and declared
    // fields add up in a query, so a reused one would carry the previous row's text into the next.
    void init()
    {
        m_connection.emplace(m_fixture->path());
        // The name given here prefixes the errors the dataset raises itself, as in "IBqryTeste:
        // Field 'ID' not found". Errors that come from the engine carry the engine's lines without
        // it.
        m_query.emplace("IBqryTeste", m_connection->database, m_connection->transaction);
    }

    // The query goes first because it works on the connection's database and transaction, which
    // must still exist while it is destroyed.
    void cleanup()
    {
        m_query.reset();
        m_connection.reset();
    }

    // After open() alone the first row is already current and readable, with no call to first() or
    // next().
    void openAttachesAndStartsTheTransaction()
    {
        numbersUpTo(5);
        m_query->open();
        QVERIFY(m_connection->database.connected());
        QVERIFY(m_connection->transaction.active());
        QVERIFY(m_query->active());
        QCOMPARE(m_query->fieldText("N"), "1");
    }

    // A second open() must not run the statement again. Two moves lead to row 2, whose value is 3,
    // with three rows fetched; a fresh run would be back at row 0 with one row fetched.
    void openingAnOpenQueryKeepsTheRow()
    {
        numbersUpTo(5);
        m_query->open();
        m_query->next();
        m_query->next();
        m_query->open();
        QCOMPARE(m_query->currentRow(), 2);
        QCOMPARE(m_query->fieldText("N"), "3");
        QCOMPARE(m_query->recordCount(), 3);
    }

    // Rows are numbered from 0, and the count is of rows fetched so far, not of rows in the
    // result. Being on the first or last row is not the same as bof or eof: those flags also
    // depend on how the row was reached.
    void navigation_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<int>("count");

        // Opening fetches one row ahead of any move, so the count is 1 although the statement
        // gives 3.
        QTest::newRow("opened: at the beginning, one row fetched") << 3 << "" << 0 << true << false << 1;
        QTest::newRow("next clears the beginning") << 3 << "next" << 1 << false << false << 2;
        QTest::newRow("next onto the last row is not yet the end") << 3 << "next next" << 2 << false << false << 3;
        // The third next() finds no row after row 2: the position stays at 2 and eof turns true.
        // Row 107's two moves end on the same row with eof still false.
        QTest::newRow("next past the last row reaches the end") << 3 << "next next next" << 2 << false << true << 3;
        // last() sets eof at once, unlike next(), which has to fail to advance before the end is
        // reached.
        QTest::newRow("last fetches every row and is the end") << 3 << "last" << 2 << false << true << 3;
        QTest::newRow("first after last is the beginning") << 3 << "last first" << 0 << true << false << 3;
        QTest::newRow("prior at the beginning stays") << 3 << "prior" << 0 << true << false << 1;
        QTest::newRow("prior onto the first row is not yet the beginning") << 3 << "next prior" << 0 << false << false << 2;
        // next goes to row 1, the first prior back to row 0 with bof false, and the second prior
        // finds nothing before it, so bof turns true while the row stays 0.
        QTest::newRow("prior before the first row reaches the beginning") << 3 << "next prior prior" << 0 << true << false << 2;
        QTest::newRow("prior from the end clears it") << 3 << "last prior" << 1 << false << false << 3;
        QTest::newRow("moving to a row fetches up to it") << 3 << "moveTo2" << 2 << false << false << 3;
        // The search for row 7 fetches all 3 rows before it is known to be missing, so the count
        // grows to 3 while the position and bof keep their values.
        QTest::newRow("moving to a row not there stays") << 3 << "moveTo7" << 0 << true << false << 3;
        // With a single row, last() does not move, yet it still clears bof and sets eof.
        QTest::newRow("one row: last is the end, not the beginning") << 1 << "last" << 0 << false << true << 1;
        QTest::newRow("one row: next reaches the end") << 1 << "next" << 0 << false << true << 1;
        // An empty result has no current row, shown as -1, and is at the beginning and the end
        // together. The moves in the rows below must leave that state alone and raise no error.
        QTest::newRow("empty: beginning and end") << 0 << "" << -1 << true << true << 0;
        QTest::newRow("empty: last") << 0 << "last" << -1 << true << true << 0;
        QTest::newRow("empty: first") << 0 << "first" << -1 << true << true << 0;
        QTest::newRow("empty: next") << 0 << "next" << -1 << true << true << 0;
    }
    void navigation()
    {
        QFETCH(int, rows);
        QFETCH(QString, moves);
        numbersUpTo(rows);
        m_query->open();
        // Moves run from left to right. Empty parts are skipped so that an empty string means no
        // move at all, and a move that navigate() rejects fails the test with its name.
        for (const auto& move : moves.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(navigate(*m_query, move), qPrintable(move));
        QTEST(m_query->currentRow(), "current");
        QTEST(m_query->bof(), "bof");
        QTEST(m_query->eof(), "eof");
        QTEST(m_query->recordCount(), "count");
    }

    // last() first fetches the five rows, and first() must then clear eof or the loop would not
    // run. In the loop, next() on the fifth row sets eof without moving, so no value is read
    // twice. The field is asked for as "n" to show that case is ignored.
    void readingUntilTheEndVisitsEveryRow()
    {
        numbersUpTo(5);
        m_query->open();
        m_query->last();
        m_query->first();
        QCOMPARE(m_query->recordCount(), 5);
        QStringList seen;
        while (!m_query->eof()) {
            seen << QString::fromStdString(m_query->fieldText("n"));
            m_query->next();
        }
        QCOMPARE(seen, QStringList({"1", "2", "3", "4", "5"}));
    }

    // With no row to read, fieldText() gives an empty text and does not throw, so a caller has to
    // ask isEmpty() to tell this from an empty or null value.
    void emptyResultReadsAsEmptyTexts()
    {
        numbersUpTo(0);
        m_query->open();
        QVERIFY(m_query->active());
        QVERIFY(m_query->isEmpty());
        QCOMPARE(m_query->recordCount(), 0);
        QCOMPARE(m_query->currentRow(), -1);
        QCOMPARE(m_query->fieldText("N"), "");
    }

    // Reading a closed query is harmless and looks like an empty result, but moving in one raises
    // an error. The fetched rows are dropped by close(), so the count returns to 0.
    void closedQueryHasNoRows()
    {
        numbersUpTo(5);
        m_query->open();
        m_query->close();
        QVERIFY(!m_query->active());
        QCOMPARE(m_query->recordCount(), 0);
        QCOMPARE(m_query->currentRow(), -1);
        QCOMPARE(m_query->fieldText("N"), "");
        QVERIFY(m_query->bof() && m_query->eof());
        try {
            m_query->next();
            QFAIL("moved a closed query");
        } catch (const dataset::Error& error) {
            QCOMPARE(errorText(error), "IBqryTeste: Cannot perform this operation on a closed dataset");
        }
    }

    void values_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("expected");

        // The kinds travel through the test table as int and are cast back to FieldKind in the
        // test.
        const int integer = int(FieldKind::Integer), string = int(FieldKind::String), blob = int(FieldKind::Blob);
        QTest::newRow("integer as digits") << "ID" << integer << 1 << QByteArray("1");
        QTest::newRow("negative smallint") << "SMALL" << integer << 1 << QByteArray("-2");
        // The doubled apostrophe in the fixture's SQL stands for one character, and the accented
        // letters must come back as UTF-8 bytes, two for each.
        QTest::newRow("varchar in UTF-8 whatever the database keeps, accents and apostrophe") << "NAME" << string << 1 << QByteArray("JOÃO D'ÁVILA");
        // CHAR(5) pads its value with blanks, so 'AB' comes back with three of them, and the query
        // must not trim them.
        QTest::newRow("char with its padding") << "CODE" << string << 1 << QByteArray("AB   ");
        QTest::newRow("text blob content, in UTF-8") << "NOTE" << blob << 1 << QByteArray("Resumo com acentuação");
        // The length is given because the first byte is zero; without it QByteArray would stop
        // there and hold nothing.
        QTest::newRow("binary blob content") << "RAW_DATA" << blob << 1 << QByteArray("\x00\xff\x10", 3);
        // Nulls read as empty text for each kind, so the text alone does not tell a null from an
        // empty string.
        QTest::newRow("null integer") << "SMALL" << integer << 2 << QByteArray();
        QTest::newRow("null varchar") << "NAME" << string << 2 << QByteArray();
        QTest::newRow("null char") << "CODE" << string << 2 << QByteArray();
        QTest::newRow("null blob") << "NOTE" << blob << 2 << QByteArray();
    }
    void values()
    {
        QFETCH(QString, column);
        QFETCH(int, kind);
        QFETCH(int, id);
        m_query->addSql("select " + column.toStdString() + " from KINDS where ID = " + std::to_string(id));
        m_query->declare({column.toStdString(), FieldKind(kind)});
        m_query->open();
        QTEST(bytes(m_query->fieldText(column.toStdString())), "expected");
    }

    // A text of 53248 characters checks that the content is put together whole and in order, not
    // cut after a first portion.
    void longBlobIsReadWhole()
    {
        m_query->addSql("select NOTE from KINDS where ID = 3");
        m_query->declare({"NOTE", FieldKind::Blob});
        m_query->open();
        const auto note = m_query->fieldText("NOTE");
        QCOMPARE(note.size(), std::size_t(26) << 11);
        // The last 27 characters reach one letter back into the copy before, so the "z" ahead of
        // the alphabet shows that the join between two copies is intact.
        QCOMPARE(bytes(note.substr(note.size() - 27)), QByteArray("zabcdefghijklmnopqrstuvwxyz"));
    }

    // Only declared fields are kept: three columns are selected, one is declared, and fields()
    // holds one. CODE is the third column, so its value must be found by name and not by position.
    // ID is in the result but was not declared, so asking for its index throws.
    void columnsWithoutFieldsAreIgnored()
    {
        m_query->addSql("select ID, NAME, CODE from KINDS where ID = 1");
        m_query->declare({"code", FieldKind::String});
        m_query->open();
        QCOMPARE(m_query->fields().size(), std::size_t(1));
        QCOMPARE(m_query->fieldText("CODE"), "AB   ");
        QVERIFY_THROWS_EXCEPTION(dataset::Error, m_query->fieldIndex("ID"));
    }

    // The check is made by open(), against the columns of the result. An Integer field takes
    // INTEGER and SMALLINT but refuses wider or fractional numbers, and a String field refuses
    // whatever is not CHAR or VARCHAR.
    void declaredFieldsMatchColumns_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error"); // empty: the field matches

        const int integer = int(FieldKind::Integer), string = int(FieldKind::String), blob = int(FieldKind::Blob);
        QTest::newRow("integer takes INTEGER") << "ID" << "ID" << integer << "";
        QTest::newRow("integer takes SMALLINT") << "SMALL" << "SMALL" << integer << "";
        QTest::newRow("text takes VARCHAR") << "NAME" << "NAME" << string << "";
        QTest::newRow("text takes CHAR") << "CODE" << "CODE" << string << "";
        QTest::newRow("blob takes a text blob") << "NOTE" << "NOTE" << blob << "";
        QTest::newRow("blob takes a binary blob") << "RAW_DATA" << "RAW_DATA" << blob << "";
        QTest::newRow("name matched ignoring case") << "NAME" << "Name" << string << "";
        QTest::newRow("alias is the name") << "ID as CODIGO" << "CODIGO" << integer << "";
        QTest::newRow("missing field") << "ID" << "TITULO" << string << "IBqryTeste: Field 'TITULO' not found";
        // An alias replaces the column's own name, so only CODIGO can be matched here.
        QTest::newRow("column name hidden by its alias") << "ID as CODIGO" << "ID" << integer
                                                         << "IBqryTeste: Field 'ID' not found";
        QTest::newRow("integer given VARCHAR") << "NAME" << "NAME" << integer
                                               << "IBqryTeste: Type mismatch for field 'NAME', expecting: Integer actual: String";
        QTest::newRow("text given INTEGER") << "ID" << "ID" << string
                                            << "IBqryTeste: Type mismatch for field 'ID', expecting: String actual: Integer";
        // The message names the column's precise type, Smallint, although an Integer field would
        // take both it and INTEGER.
        QTest::newRow("text given SMALLINT") << "SMALL" << "SMALL" << string
                                             << "IBqryTeste: Type mismatch for field 'SMALL', expecting: String actual: Smallint";
        QTest::newRow("integer given BIGINT") << "BIG" << "BIG" << integer
                                              << "IBqryTeste: Type mismatch for field 'BIG', expecting: Integer actual: Largeint";
        QTest::newRow("integer given DOUBLE") << "RATIO" << "RATIO" << integer
                                              << "IBqryTeste: Type mismatch for field 'RATIO', expecting: Integer actual: Float";
        QTest::newRow("integer given NUMERIC") << "PRICE" << "PRICE" << integer
                                               << "IBqryTeste: Type mismatch for field 'PRICE', expecting: Integer actual: BCD";
        QTest::newRow("text given a blob") << "NOTE" << "NOTE" << string
                                           << "IBqryTeste: Type mismatch for field 'NOTE', expecting: String actual: Blob";
        QTest::newRow("blob given VARCHAR") << "NAME" << "NAME" << blob
                                            << "IBqryTeste: Type mismatch for field 'NAME', expecting: Blob actual: String";
        QTest::newRow("text given DATE") << "DAY_OF" << "DAY_OF" << string
                                         << "IBqryTeste: Type mismatch for field 'DAY_OF', expecting: String actual: Date";
        QTest::newRow("text given TIME") << "TIME_OF" << "TIME_OF" << string
                                         << "IBqryTeste: Type mismatch for field 'TIME_OF', expecting: String actual: Time";
        QTest::newRow("text given TIMESTAMP") << "STAMP" << "STAMP" << string
                                              << "IBqryTeste: Type mismatch for field 'STAMP', expecting: String actual: DateTime";
        QTest::newRow("text given BOOLEAN") << "FLAG" << "FLAG" << string
                                            << "IBqryTeste: Type mismatch for field 'FLAG', expecting: String actual: Boolean";
    }
    void declaredFieldsMatchColumns()
    {
        QFETCH(QString, select);
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, error);
        m_query->addSql("select " + select.toStdString() + " from KINDS");
        m_query->declare({field.toStdString(), FieldKind(kind)});
        // Either branch checks the same column: a query that opens needs an empty expected error,
        // and one that throws needs exactly that text and must be left closed.
        try {
            m_query->open();
            QVERIFY2(error.isEmpty(), "the query opened");
            QVERIFY(m_query->active());
        } catch (const dataset::Error& raised) {
            QCOMPARE(errorText(raised), error);
            QVERIFY(!m_query->active());
        }
    }

    // Fields are checked in the order of declaration, each for name and type together. NAME fails
    // on its type before MISSING is looked up; a separate first pass over the names would report
    // MISSING instead.
    void firstBadFieldIsReported()
    {
        m_query->addSql("select ID, NAME from KINDS");
        m_query->declare({"NAME", FieldKind::Integer});
        m_query->declare({"MISSING", FieldKind::String});
        try {
            m_query->open();
            QFAIL("the query opened");
        } catch (const dataset::Error& error) {
            QCOMPARE(errorText(error), "IBqryTeste: Type mismatch for field 'NAME', expecting: Integer actual: String");
        }
    }

    void failureAtPrepareLeavesTheQueryClosed()
    {
        m_query->addSql("select N");
        m_query->addSql("from NO_SUCH_TABLE");
        m_query->declare({"N", FieldKind::Integer});
        try {
            m_query->open();
            QFAIL("the query opened");
        } catch (const dataset::Error& error) {
            // The parentheses around the vector are needed because the preprocessor would
            // otherwise take the commas between the braces as separators of macro arguments.
            QCOMPARE(error.engineLines(), (std::vector<std::string>{"Dynamic SQL Error", "SQL error code = -204",
                                                                     "Table unknown", "NO_SUCH_TABLE",
                                                                     "At line 2, column 6"}));
            QCOMPARE(errorText(error), "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_SUCH_TABLE\nAt line 2, column 6");
            QCOMPARE(error.sqlCode(), -204L);
            QCOMPARE(error.engineCode(), 335544569L); // isc_dsql_error
        }
        QVERIFY(!m_query->active());

        // A failed open() must not spoil the query. The field N stays declared through clearSql(),
        // so new text is enough to open it again.
        m_query->clearSql();
        m_query->addSql("select N from NUMBERS");
        m_query->open();
        QCOMPARE(m_query->fieldText("N"), "1");
    }

    void failureAtFetchKeepsTheRowsSoFar()
    {
        // N runs 1, 2, 3: 12 / -2 gives -6, 12 / -1 gives -12, and the third row divides by zero.
        // The cast keeps the column an INTEGER, as the declared field requires.
        m_query->addSql("select cast(12 / (N - 3) as integer) as N from NUMBERS");
        m_query->declare({"N", FieldKind::Integer});
        m_query->open();
        QCOMPARE(m_query->fieldText("N"), "-6");
        try {
            m_query->last();
            QFAIL("fetched past a division by zero");
        } catch (const dataset::Error& error) {
            QCOMPARE(error.engineLines().front(), "arithmetic exception, numeric overflow, or string truncation");
            QCOMPARE(error.engineLines().at(1), "Integer divide by zero.  The code attempted to divide an integer value by an integer divisor of zero.");
        }
        // The failed last() does not move: the query stays open on row 0, and the two good rows
        // remain readable.
        QVERIFY(m_query->active());
        QCOMPARE(m_query->recordCount(), 2);
        QCOMPARE(m_query->currentRow(), 0);
        QCOMPARE(m_query->text(1, 0), "-12");

        // Asking again repeats the engine's error rather than a confused cursor's.
        m_query->next();
        // The move before this one went to row 1, which was already fetched. This one needs the
        // third row, so it must fail again, leaving the position at 1 and eof false: an error is
        // not the end of the rows.
        try {
            m_query->next();
            QFAIL("fetched past a division by zero");
        } catch (const dataset::Error& error) {
            QCOMPARE(error.engineLines().front(), "arithmetic exception, numeric overflow, or string truncation");
        }
        QCOMPARE(m_query->currentRow(), 1);
        QVERIFY(!m_query->eof());
    }

    // The first row divides by 1 - 1 = 0. Since open() fetches that row itself, the error comes
    // out of open(), and no half-open query may remain.
    void failureAtTheFirstFetchLeavesTheQueryClosed()
    {
        m_query->addSql("select cast(12 / (N - 1) as integer) as N from NUMBERS");
        m_query->declare({"N", FieldKind::Integer});
        QVERIFY_THROWS_EXCEPTION(dataset::Error, m_query->open());
        QVERIFY(!m_query->active());
    }

    void parameters_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("bound by name") << QStringList{"select ID from KINDS where ID = :id"} << "id" << QByteArray("3")
                                       << QByteArray("3");
        QTest::newRow("name ignoring case") << QStringList{"select ID from KINDS where ID = :Ident"} << "IDENT"
                                            << QByteArray("3") << QByteArray("3");
        // Both places must receive the value. With 2 in each, only ID 2 fits; a place left null
        // would make the condition match nothing.
        QTest::newRow("one name twice") << QStringList{"select ID from KINDS where ID >= :id and ID <= :id"} << "id"
                                        << QByteArray("2") << QByteArray("2");
        QTest::newRow("text with an apostrophe, literally")
            << QStringList{"select ID from KINDS where NAME = :nome"} << "nome" << QByteArray("JOÃO D'ÁVILA")
            << QByteArray("1");
        QTest::newRow("like pattern") << QStringList{"select ID from KINDS where NAME like :nome"} << "nome"
                                      << QByteArray("%ÁVILA%") << QByteArray("1");
        // The literal ':nope' equals ':' || 'nope', so the condition holds only if the text inside
        // the quotes reaches the engine unchanged.
        QTest::newRow("colon inside a string literal")
            << QStringList{"select ID from KINDS where ID = :id and ':nope' = ':' || 'nope'"} << "id" << QByteArray("1")
            << QByteArray("1");
        QTest::newRow("colon inside a quoted identifier")
            << QStringList{"select ID from KINDS \":nope\" where \":nope\".ID = :id"} << "id" << QByteArray("2")
            << QByteArray("2");
        // The newline between added lines matters here: joined by a blank, the second line would
        // become part of the "--" comment and the filter would be lost.
        QTest::newRow("colon inside comments")
            << QStringList{"select ID from KINDS -- :nope", "where /* :nope */ ID = :id"} << "id" << QByteArray("3")
            << QByteArray("3");
        // :other is not set, so coalesce() turns its null into 2 and the row with ID 2 comes back.
        // The condition 1 = :id gives the row its one bound value.
        QTest::newRow("a parameter left unset is null")
            << QStringList{"select ID from KINDS where ID = coalesce(cast(:other as integer), 2) and 1 = :id"} << "id"
            << QByteArray("1") << QByteArray("2");
    }
    void parameters()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, parameter);
        QFETCH(QByteArray, value);
        for (const auto& line : sql)
            m_query->addSql(line.toStdString());
        m_query->declare({"ID", FieldKind::Integer});
        m_query->setParam(parameter.toStdString(), value.toStdString());
        m_query->open();
        // open() fetches a single row whatever the statement gives, so last() is needed before the
        // count can show that exactly one row matched.
        m_query->last();
        QCOMPARE(m_query->recordCount(), 1);
        QTEST(bytes(m_query->fieldText("ID")), "expected");
    }

    // The fixture keeps Windows-1252; bound texts go in UTF-8, and a character it lacks must
    // match nothing rather than fail the statement.
    void characterTheDatabaseLacksMatchesNothing_data()
    {
        // Row 2 has a null NAME and comes in through "or ID = 2", so 1 row means that the text
        // matched nothing and 2 means that it also found the name in row 1.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("rows");
        QTest::newRow("a letter it holds") << QByteArray("Ã") << 2;
        QTest::newRow("a Polish letter") << QByteArray("Ł") << 1;
        QTest::newRow("Chinese") << QByteArray("中文") << 1;
        // The name does contain the first letter. If the second were merely dropped, the pattern
        // would match and give 2 rows.
        QTest::newRow("beside a letter it holds") << QByteArray("ÃŁ") << 1;
        QTest::newRow("outside the BMP") << QByteArray("\xF0\x9F\x98\x80") << 1;
        // This byte opens a two-byte UTF-8 sequence that is never completed.
        QTest::newRow("bytes that are not UTF-8") << QByteArray("\xC3") << 1;
    }
    void characterTheDatabaseLacksMatchesNothing()
    {
        QFETCH(QByteArray, value);
        m_query->addSql("select ID from KINDS where NAME like :nome or ID = 2");
        m_query->declare({"ID", FieldKind::Integer});
        m_query->setParam("nome", "%" + value.toStdString() + "%");
        m_query->open();
        m_query->last();
        QTEST(m_query->recordCount(), "rows");
    }

    // Each key's run in the keys' order, a key without rows skipped, the other values kept.
    void keysRunTheStatementOncePerKey_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("in the keys' order") << QStringList{"4", "1", "3"} << QStringList{"4", "1", "3"};
        QTest::newRow("a key without rows") << QStringList{"2", "9", "5"} << QStringList{"2", "5"};
        QTest::newRow("a key twice") << QStringList{"2", "2"} << QStringList{"2", "2"};
        QTest::newRow("no key") << QStringList{} << QStringList{};
    }
    void keysRunTheStatementOncePerKey()
    {
        QFETCH(QStringList, keys);
        // :limit is set once and must hold for each key's run; left null in a later run, it would
        // make N < :limit match nothing and lose that key's row.
        m_query->addSql("select N from NUMBERS where N = :n and N < :limit");
        m_query->declare({"N", FieldKind::Integer});
        m_query->setParam("limit", "6");
        std::vector<std::string> values;
        for (const auto& key : keys)
            values.push_back(key.toStdString());
        m_query->setKeys("N", values);
        m_query->open();
        QStringList fetched;
        // The caller sees one continuous result: eof comes after the last key's rows, not at the
        // end of each run, and a key without rows does not stop the loop.
        for (; !m_query->eof(); m_query->next())
            fetched << QString::fromStdString(m_query->fieldText("N"));
        QTEST(fetched, "rows");
        QCOMPARE(m_query->recordCount(), fetched.size());
        m_query->clearSql(); // forgets the keys
        // With keys and values forgotten, :n is null, coalesce() gives 1 and one row is found. Had
        // the keys been kept, no row of the table above would lead to a count of 1.
        m_query->addSql("select N from NUMBERS where N = coalesce(cast(:n as integer), 1)");
        m_query->open();
        m_query->last();
        QCOMPARE(m_query->recordCount(), 1);
    }

    // The colon stands inside a string literal, so the text has :id as its only parameter. The
    // refusal comes from setParam() itself, before anything is opened.
    void unknownParameterIsRefused()
    {
        m_query->addSql("select ID from KINDS where NAME = ':nome' and ID = :id");
        try {
            m_query->setParam("nome", "x");
            QFAIL("bound a parameter the text does not have");
        } catch (const dataset::Error& error) {
            QCOMPARE(errorText(error), "IBqryTeste: Parameter 'nome' not found");
        }
    }

    // An empty value is bound as an empty text, not as null. Null would simply match no row,
    // whereas this makes the engine fail the conversion and leaves the query closed.
    void emptyTextForAnIntegerIsTheEnginesError()
    {
        m_query->addSql("select ID from KINDS where ID = :id");
        m_query->declare({"ID", FieldKind::Integer});
        m_query->setParam("id", "");
        try {
            m_query->open();
            QFAIL("an empty text passed for an integer");
        } catch (const dataset::Error& error) {
            QCOMPARE(error.engineLines().back(), "conversion error from string \"\"");
        }
        QVERIFY(!m_query->active());
    }

    // Both clearSql() and addSql() close an open query. The second text shows whether the value
    // was forgotten: a null :id gives row 1, while a value of 3 left over would give row 3. The
    // declared field stays.
    void replacingTheTextClosesAndForgetsValues()
    {
        m_query->addSql("select ID from KINDS where ID = :id");
        m_query->declare({"ID", FieldKind::Integer});
        m_query->setParam("id", "3");
        m_query->open();
        m_query->clearSql();
        QVERIFY(!m_query->active());
        m_query->addSql("select ID from KINDS where ID = coalesce(cast(:id as integer), 1)");
        m_query->open();
        QCOMPARE(m_query->fieldText("ID"), "1");
        m_query->addSql("and ID > 0");
        QVERIFY(!m_query->active());
        QCOMPARE(m_query->sqlText(), "select ID from KINDS where ID = coalesce(cast(:id as integer), 1)\nand ID > 0");
    }

    // The fallback's rows come in the other order, to tell which text ran.
    void fallbackText_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The missing index is named in the plan, so this text fails when it is prepared, which is
        // the case the fallback covers.
        const QString missingIndex = "select N from NUMBERS where N >= :n plan (NUMBERS index (IX_NONE))";
        const QString descending = "select N from NUMBERS where N >= :n order by N desc";
        QTest::newRow("the text prepares: the fallback is not used")
            << "select N from NUMBERS where N >= :n plan (NUMBERS natural) order by N" << descending << "2" << "2 3 4 5";
        // The value set for :n must reach the fallback as well: from 2 upwards in descending order
        // gives 5 4 3 2.
        QTest::newRow("a plan naming a missing index: the fallback, with the same values")
            << missingIndex << descending << "2" << "5 4 3 2";
        QTest::newRow("no fallback: the engine's error") << missingIndex << "" << "2"
                                                         << "there is no index IX_NONE for table NUMBERS";
        // The newlines around NONE make it a whole line, so that the IX_NONE in the first text's
        // error cannot pass for it.
        QTest::newRow("the fallback fails too: its error")
            << missingIndex << "select N from NONE" << "2" << "Table unknown\nNONE\n";
        QTest::newRow("a failure after preparing is not retried")
            << "select N from NUMBERS where N >= :n order by N" << descending << "" << "conversion error from string \"\"";
    }
    void fallbackText()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fallback);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        m_query->addSql(sql.toStdString());
        if (!fallback.isEmpty())
            m_query->setFallbackSql({fallback.toStdString()});
        m_query->declare({"N", FieldKind::Integer});
        m_query->setParam("n", value.toStdString());
        // The expected column holds either the rows joined by blanks or a part of the error. A
        // part is enough because the engine puts general lines around the telling one.
        try {
            m_query->open();
            m_query->last();
            QStringList values;
            for (int row = 0; row < m_query->recordCount(); ++row)
                values << QString::fromStdString(m_query->text(row, 0));
            QCOMPARE(values.join(' '), expected);
        } catch (const dataset::Error& error) {
            QVERIFY2(errorText(error).contains(expected), error.what());
            QVERIFY(!m_query->active());
        }
    }

    // last() through the text that gives the rows in the reverse order, where it may serve: the
    // rows read back up from the end, and how many of them last() left read forward.
    void readingFromTheEnd_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("reverse");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("readForward");
        const QString ascending = "select N from NUMBERS order by N";
        const QString descending = "select N from NUMBERS order by N desc";
        const QString missingIndex = "select N from NUMBERS plan (NUMBERS index (IX_NONE)) order by N";
        // open() reads row 1 forward and last() takes the rest from the reverse text, so one row
        // was read forward although the count is 5.
        QTest::newRow("the reverse text serves: the end alone is read")
            << ascending << "" << descending << "1 2 3 4 5" << 1;
        // A reverse text that cannot be prepared is no error for the caller: last() goes through
        // the main text instead, and 5 rows are read forward.
        QTest::newRow("a reverse text naming a missing index: every row forward")
            << ascending << "" << "select N from NUMBERS plan (NUMBERS index (IX_NONE)) order by N desc" << "1 2 3 4 5" << 5;
        // Once the fallback runs, the rows already come in descending order, the same order as the
        // reverse text. Using that text would hand back rows in the wrong places, so last() must
        // read forward.
        QTest::newRow("the text fell back: every row forward, the reverse reversing the other text")
            << missingIndex << descending << descending << "5 4 3 2 1" << 5;
    }
    void readingFromTheEnd()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fallback);
        QFETCH(QString, reverse);
        m_query->addSql(sql.toStdString());
        if (!fallback.isEmpty())
            m_query->setFallbackSql({fallback.toStdString()});
        m_query->setReverseSql({reverse.toStdString()}, 5);
        m_query->declare({"N", FieldKind::Integer});
        m_query->open();
        m_query->last();
        // Checked straight after last(), before prior() moves through the rows, so it shows what
        // last() itself read.
        QTEST(m_query->leadingRows(), "readForward");
        QCOMPARE(m_query->recordCount(), 5);
        QStringList upwards;
        // The row is read before the move because prior() onto the first row leaves bof false;
        // only the next prior() sets it. Each row is therefore taken once, and prepending puts the
        // values back in the result's order.
        for (;;) {
            upwards.prepend(QString::fromStdString(m_query->fieldText("N")));
            m_query->prior();
            if (m_query->bof())
                break;
        }
        QTEST(upwards.join(' '), "expected");
    }

    // The same text is added again with no fallback set. It names a missing index, so open() would
    // succeed only if the old fallback had survived clearSql().
    void replacingTheTextForgetsTheFallback()
    {
        m_query->addSql("select N from NUMBERS plan (NUMBERS index (IX_NONE))");
        m_query->setFallbackSql({"select N from NUMBERS"});
        m_query->declare({"N", FieldKind::Integer});
        m_query->clearSql();
        QVERIFY(m_query->fallbackSql().empty());
        m_query->addSql("select N from NUMBERS plan (NUMBERS index (IX_NONE))");
        QVERIFY_THROWS_EXCEPTION(dataset::Error, m_query->open());
    }

    void calculatedFieldsAreComputedPerRow()
    {
        m_query->addSql("select N, cast(N * 10 as varchar(5)) as TEXT from NUMBERS order by N");
        m_query->declare({"N", FieldKind::Integer});
        m_query->declare({"TEXT", FieldKind::String, 5});
        // The field has no column in the statement; its size of 6 cuts the computed text, so
        // "1/10/cut" becomes "1/10/c".
        m_query->declare({"Both", FieldKind::Calculated, 6});
        int calls = 0;
        // The callback reads the row's other fields and sets the calculated one by name, ignoring
        // case: "both" for Both and "text" for TEXT.
        m_query->setOnCalcFields([&calls](dataset::CalcRow& row) {
            ++calls;
            row.setText("both", row.text("N") + "/" + row.text("text") + "/cut");
        });
        m_query->open();
        m_query->last();
        // Five rows give five calls, so the value is computed once for a row as it is fetched.
        // Fields are numbered in the order of declaration, which makes the calculated one index 2.
        QCOMPARE(calls, 5);
        QCOMPARE(m_query->text(0, 2), "1/10/c");
        QCOMPARE(m_query->fieldText("BOTH"), "5/50/c");
    }

private:
    // Gives the values 1 to last in order, so row r holds r + 1, and 0 gives an empty result. The
    // fixture has five numbers, so 5 is the largest useful value. Call it once per test and before
    // open(): it appends to the text, and a second call would leave two selects in one statement.
    void numbersUpTo(int last)
    {
        m_query->addSql("select N from NUMBERS where N <= " + std::to_string(last) + " order by N");
        m_query->declare({"N", FieldKind::Integer});
    }

    // Members are destroyed in reverse order, so the query goes before the connection and the
    // connection before the fixture database. Keep this order when adding members.
    std::optional<testsupport::FixtureDatabase> m_fixture;
    std::optional<Connection> m_connection;
    std::optional<dataset::Query> m_query;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
