/*
 * Pins down how many notifications a bound control and a data-change handler get for a sequence of
 * actions on a query. The events go from the Query through a DataSource to both listeners, which
 * count them in one Counts, and a test compares its summary as a single string. All tests read one
 * fixture database, while init() builds a new connection, query, source and subscription for each
 * data row. These refer to one another, so they are built in that order and taken down in reverse.
 */
#include "connection.h"

#include "dataset/error.h"
#include "dataset/query.h"
#include "support/test_support.h"

#include <QTest>

#include <optional>

using dataset::QueryEvent;

namespace {

const char* const fixtureSql = R"(
CREATE TABLE NUMBERS (N INTEGER NOT NULL);
COMMIT;
INSERT INTO NUMBERS VALUES (1);
INSERT INTO NUMBERS VALUES (2);
INSERT INTO NUMBERS VALUES (3);
INSERT INTO NUMBERS VALUES (4);
INSERT INTO NUMBERS VALUES (5);
)";

// What a control bound to a data source sees, and how often the data-change handler ran.
struct Counts {
    // The first four count events delivered to the subscription; dataChanges counts calls of the
    // separate onDataChange handler.
    int opened = 0;
    int closed = 0;
    int scrolled = 0;
    int fetched = 0;
    int dataChanges = 0;

    // Puts all counters into one text, so a failed comparison shows them together.
    QString summary() const
    {
        return QStringLiteral("opened %1 closed %2 scrolled %3 fetched %4 data changes %5")
            .arg(opened).arg(closed).arg(scrolled).arg(fetched).arg(dataChanges);
    }
};

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT

private slots:
    // The file is made once for the whole run, which works because the tests only read from it.
    void initTestCase()
    {
        testsupport::setUpTestEnvironment();
        m_fixture.emplace(fixtureSql);
    }

    void init()
    {
        m_connection.emplace(m_fixture->path());
        m_query.emplace("IBqryTeste", m_connection->database, m_connection->transaction);
        m_query->addSql("select N from NUMBERS order by N");
        m_query->declare({"N", dataset::FieldKind::Integer});
        // The source keeps working with the query inside m_query, so m_query must not be emplaced
        // again while the source lives.
        m_source.emplace(&*m_query);
        m_counts = {};
        m_source->onDataChange = [this] { ++m_counts.dataChanges; };
        m_control = m_source->subscribe([this](QueryEvent event) {
            switch (event) {
            case QueryEvent::Opened: ++m_counts.opened; break;
            case QueryEvent::Closed: ++m_counts.closed; break;
            case QueryEvent::Scrolled: ++m_counts.scrolled; break;
            case QueryEvent::RowsFetched: ++m_counts.fetched; break;
            }
        });
    }

    // Lets go of the listener first and the connection last, so nothing outlives what it refers
    // to. The fixture stays for the next row.
    void cleanup()
    {
        m_control.reset();
        m_source.reset();
        m_query.reset();
        m_connection.reset();
    }

    // In each row the data changes equal the opens plus the scrolls; closing and fetching add
    // none. For example, "open last first" gives 1 + 2 = 3.
    void counted_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("expected");

        QTest::newRow("open") << "open" << "opened 1 closed 0 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("opening an open query") << "open open" << "opened 1 closed 0 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("next") << "open next" << "opened 1 closed 0 scrolled 1 fetched 0 data changes 2";
        QTest::newRow("last then first") << "open last first" << "opened 1 closed 0 scrolled 2 fetched 0 data changes 3";
        QTest::newRow("next at the end") << "open last next" << "opened 1 closed 0 scrolled 1 fetched 0 data changes 2";
        QTest::newRow("prior at the beginning") << "open prior" << "opened 1 closed 0 scrolled 0 fetched 0 data changes 1";
        // The first prior returns to row 0 and the second finds that there is nothing before it,
        // yet both count as scrolls. Right after an open the query already stands at the
        // beginning, so there a prior counts nothing.
        QTest::newRow("prior reaching the beginning")
            << "open next prior prior" << "opened 1 closed 0 scrolled 3 fetched 0 data changes 4";
        // Asking for rows up to 4 reads ahead without moving, so the control learns of new rows
        // but no data change follows. Up to 1 is already satisfied by the open.
        QTest::newRow("rows for a list") << "open fetchUpTo4" << "opened 1 closed 0 scrolled 0 fetched 1 data changes 1";
        QTest::newRow("rows already there") << "open fetchUpTo1" << "opened 1 closed 0 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("pressing the current row") << "open moveTo0" << "opened 1 closed 0 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("pressing another row") << "open moveTo3" << "opened 1 closed 0 scrolled 1 fetched 0 data changes 2";
        QTest::newRow("close") << "open close" << "opened 1 closed 1 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("closing a closed query") << "open close close" << "opened 1 closed 1 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("replacing the text closes") << "open clearSql" << "opened 1 closed 1 scrolled 0 fetched 0 data changes 1";
        QTest::newRow("nothing while closed")
            << "open close next fetchUpTo4 moveTo2" << "opened 1 closed 1 scrolled 0 fetched 0 data changes 1";
        // The select is removed first, since badSql only adds text. Neither changing a closed
        // query nor the failing open may raise an event.
        QTest::newRow("a failed open") << "clearSql badSql open" << "opened 0 closed 0 scrolled 0 fetched 0 data changes 0";
        QTest::newRow("the transaction ending")
            << "open rollback" << "opened 1 closed 1 scrolled 0 fetched 0 data changes 1";
    }
    void counted()
    {
        QFETCH(QString, actions);
        for (const auto& action : actions.split(u' ')) {
            // Caught for each action separately, so the actions after a failed one still run and
            // are counted.
            try {
                perform(action);
            } catch (const dataset::Error&) {
                // a failed action raises nothing more than what it did before failing
            }
        }
        QTEST(m_counts.summary(), "expected");
    }

    void replacingTheQueryOfASource()
    {
        m_query->open();
        dataset::Query other("IBqryOutra", m_connection->database, m_connection->transaction);
        // Clears the counts from the open above, so that only the changes of query are seen.
        m_counts = {};

        // The new query is closed, so to the control this looks like a close, without a data
        // change.
        m_source->setDataSet(&other);
        QCOMPARE(m_counts.summary(), "opened 0 closed 1 scrolled 0 fetched 0 data changes 0");
        // The old query really moves here, but the source no longer passes its events on.
        m_query->next();
        QCOMPARE(m_counts.summary(), "opened 0 closed 1 scrolled 0 fetched 0 data changes 0");

        // Attaching a query that is already open looks like an open and does change the data. The
        // closed 1 is still the one from the first switch. It also detaches the source from the
        // local query before that one is destroyed.
        m_source->setDataSet(&*m_query);
        QCOMPARE(m_counts.summary(), "opened 1 closed 1 scrolled 0 fetched 0 data changes 1");
    }

private:
    // Tries the moves first and then the other words; an unknown word fails the test, so a typing
    // error in a row can't pass as an action without effect.
    void perform(const QString& action)
    {
        if (navigate(*m_query, action))
            return;
        if (action == u"open")
            m_query->open();
        else if (action == u"close")
            m_query->close();
        else if (action == u"clearSql")
            m_query->clearSql();
        else if (action == u"badSql")
            m_query->addSql("select N from NO_SUCH_TABLE");
        else if (action == u"rollback")
            m_connection->transaction.rollback();
        else if (action.startsWith(u"fetchUpTo"))
            m_query->fetchUpTo(action.mid(9).toInt());
        else
            QFAIL(qPrintable("unknown action " + action));
    }

    // Members are destroyed from the last to the first, so the fixture outlives anything still
    // attached to it.
    std::optional<testsupport::FixtureDatabase> m_fixture;
    std::optional<Connection> m_connection;
    std::optional<dataset::Query> m_query;
    std::optional<dataset::DataSource> m_source;
    dataset::Subscription m_control;
    Counts m_counts;
};

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
