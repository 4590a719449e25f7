/*
 * Checks a RecordNavigator against a real query: which of its four buttons are enabled after a
 * series of moves, and where a click on each takes the query. init() makes a new navigator before
 * each data row, the test binds a query to it through a DataSource, and cleanup() removes the
 * three again. The enabled states are compared as a string of four digits in the order first,
 * prior, next, last.
 */
#include "test_data_fixture.h"

#include "widgets/navigator.h"

#include <QAbstractButton>
#include <QTest>

#include <optional>

namespace {

using Button = widgets::RecordNavigator::Button;

// The four buttons' enabled states, first to last, as "1" and "0".
QString states(const widgets::RecordNavigator& navigator)
{
    QString flags;
    // "0011" thus means that First and Prior are off and Next and Last are on.
    for (const Button which : {Button::First, Button::Prior, Button::Next, Button::Last})
        flags += navigator.button(which)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace

class TestDataNavigator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_database.emplace(datatest::papersSql(8)); }

    void init()
    {
        m_navigator.emplace();
        m_navigator->resize(224, 34);
        m_navigator->show();
    }

    // The navigator goes before the source it points to, and the source before its query. Messages
    // are checked last, so those from the teardown count too.
    void cleanup()
    {
        m_navigator.reset();
        m_source.reset();
        m_query.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    // The states depend on whether a move has run up against an end, not on the row number.
    // Stepping back onto the first row leaves "1111"; one more prior() turns the first two off.
    void enabledStatesFollowTheQuery_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("moves"); // in order, separated by commas
        QTest::addColumn<QString>("states");
        const QString all = QStringLiteral("ID_TRA > 0");
        // An empty list of moves gives no steps, so the query stays closed.
        QTest::newRow("closed") << all << QString() << "0000";
        QTest::newRow("after open") << all << "open" << "0011";
        QTest::newRow("after next") << all << "open,next" << "1111";
        QTest::newRow("after first") << all << "open,next,first" << "0011";
        QTest::newRow("after prior to the first row") << all << "open,next,prior" << "1111";
        QTest::newRow("after prior at the first row") << all << "open,next,prior,prior" << "0011";
        QTest::newRow("after last") << all << "open,last" << "1100";
        QTest::newRow("after prior from the end") << all << "open,last,prior" << "1111";
        // Row 7 is the last of eight, yet Next stays on until next() or last() has met the end.
        QTest::newRow("on the last row, not past it") << all << "open,move to 7" << "1111";
        QTest::newRow("past the end") << all << "open,move to 7,next" << "1100";
        QTest::newRow("after close") << all << "open,next,close" << "0000";
        // Even with a single row Next is on after opening.
        QTest::newRow("one row, after open") << "ID_TRA = 1" << "open" << "0011";
        QTest::newRow("one row, past the end") << "ID_TRA = 1" << "open,next" << "1100";
        QTest::newRow("no rows") << "ID_TRA < 0" << "open" << "0000";
    }
    void enabledStatesFollowTheQuery()
    {
        QFETCH(QString, where);
        QFETCH(QString, moves);
        QFETCH(QString, states);
        bind("SELECT * FROM PAPERS WHERE " + where.toStdString() + " ORDER BY ID_TRA");
        // A step such as "move to 7" falls through to moveTo(): its third word, section 2 counted
        // from 0, is the row.
        for (const QString& move : moves.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (move == QLatin1String("open"))
                m_query->open();
            else if (move == QLatin1String("close"))
                m_query->close();
            else if (move == QLatin1String("first"))
                m_query->first();
            else if (move == QLatin1String("prior"))
                m_query->prior();
            else if (move == QLatin1String("next"))
                m_query->next();
            else if (move == QLatin1String("last"))
                m_query->last();
            else
                m_query->moveTo(move.section(QLatin1Char(' '), 2).toInt());
        }
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::states(*m_navigator), states);
    }

    // Binds after the query was opened and moved, unlike bind(), so the navigator must read the
    // present state and not wait for the next change.
    void bindingToAnOpenQueryShowsItsState()
    {
        m_query = m_database->papers();
        m_query->open();
        m_query->last();
        m_source.emplace(m_query.get());
        m_navigator->setDataSource(&*m_source);
        QCOMPARE(::states(*m_navigator), QStringLiteral("1100"));
    }

    void pressingAButtonMovesTheQuery_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("states");
        QTest::newRow("first") << Button::First << 0 << "0011";
        QTest::newRow("prior") << Button::Prior << 2 << "1111";
        QTest::newRow("next") << Button::Next << 4 << "1111";
        // The Last button meets the end as last() does, so it gives "1100" and not the "1111" of
        // moving to row 7.
        QTest::newRow("last") << Button::Last << 7 << "1100";
    }
    void pressingAButtonMovesTheQuery()
    {
        QFETCH(Button, button);
        QFETCH(int, row);
        QFETCH(QString, states);
        bind("SELECT * FROM PAPERS ORDER BY ID_TRA");
        m_query->open();
        // Row 3 is away from both ends, so all four buttons are enabled and take the click: Prior
        // leads to 2, Next to 4.
        m_query->moveTo(3);

        QTest::mouseClick(m_navigator->button(button), Qt::LeftButton);
        QCOMPARE(m_query->currentRow(), row);
        QCOMPARE(::states(*m_navigator), states);
    }

private:
    // Puts the given SQL in place of the default of papers() and leaves the query closed. It
    // expects the members emptied by cleanup().
    void bind(std::string sql)
    {
        m_query = m_database->papers({std::move(sql)});
        m_source.emplace(m_query.get());
        m_navigator->setDataSource(&*m_source);
    }

    RecordingReporter m_errors;
    // The order of these members matters: destruction runs backwards, from the navigator to the
    // database.
    std::optional<datatest::PaperDatabase> m_database;
    std::unique_ptr<dataset::Query> m_query;
    std::optional<dataset::DataSource> m_source;
    std::optional<widgets::RecordNavigator> m_navigator;
};

QTEST_MAIN(TestDataNavigator)
#include "test_data_navigator.moc"
