// The statements the pages run against the texts first written for them, kept here as the
// reference: every row and every value alike, in the same order, on the fixture with rows that
// the grouping, the joins and the ordering decide; on a database without the indexes that our
// plans name the written text serves, silently.

#include "main_window.h"

#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "widgets/edit.h"

#include <QCheckBox>
#include <QComboBox>

#include <map>
#include <optional>

using namespace pagestest;

namespace {

// A second paper of an existing title by a second author of an existing name, an author without a
// name, a paper without title or authors text, a link to an author who does not exist.
const char* const edgeRows = R"(
INSERT INTO AUTORES VALUES (12, 'PEDRO ALMEIDA');
INSERT INTO AUTORES VALUES (13, NULL);
INSERT INTO TRABALHOS VALUES (15, 'MANEJO DE PASTAGENS', 3, 2, 'S');
INSERT INTO TRABALHOS VALUES (16, NULL, 1, 1, 'S');
INSERT INTO TRABALHOS VALUES (17, 'LIGADO A NINGUÉM', 2, 1, 'S');
INSERT INTO PROC_TRAB_AUTORES VALUES (15, 'MANEJO DE PASTAGENS', 3, 2, 'S', 'PEDRO ALMEIDA', NULL);
INSERT INTO PROC_TRAB_AUTORES VALUES (16, NULL, 1, 1, 'S', NULL, NULL);
INSERT INTO PROC_TRAB_AUTORES VALUES (17, 'LIGADO A NINGUÉM', 2, 1, 'S', 'NINGUÉM', NULL);
INSERT INTO TRAB_AUTOR VALUES (15, 12);
INSERT INTO TRAB_AUTOR VALUES (15, 4);
INSERT INTO TRAB_AUTOR VALUES (16, 13);
INSERT INTO TRAB_AUTOR VALUES (17, 99);
COMMIT;
)";

enum class Event { Indexed, WithoutOurIndexes, NothingShown };

std::string eventSql(Event event)
{
    std::string sql = testsupport::sampleFixtureSql() + edgeRows;
    if (event == Event::WithoutOurIndexes)
        sql += "DROP INDEX FK_TRAB_AUTOR_AUTOR;\nDROP INDEX IX_AUTORES_NOME;\nDROP INDEX IX_PROC_TRAB_AUTORES_TITULO;\n"
               "COMMIT;\n";
    if (event == Event::NothingShown)
        sql += "UPDATE TRABALHOS SET STATUS = 'N';\nUPDATE PROC_TRAB_AUTORES SET STATUS = 'N';\nCOMMIT;\n";
    return sql;
}

const char* const kPatternCast = "varchar(8191)";

std::vector<std::string> writtenSearch(bool byAuthor, bool byTitle, bool byCategory)
{
    std::vector<std::string> lines = {
        "select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME",
        "from PROC_TRAB_AUTORES PTA, TRABALHOS T, AUTORES A, TRAB_AUTOR TA, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
        "where PTA.ID_TRA = T.ID_TRA",
        "  and T.ID_FMT = FT.ID_FMT",
        "  and C.LNG = 'P'",
        "  and T.ID_TRA = TA.ID_TRA",
        "  and A.ID_AUT = TA.ID_AUT",
        "  and T.ID_CTT = C.ID_CTT",
        "  and T.STATUS = 'S'",
    };
    if (byAuthor)
        lines.push_back(std::string("  and A.NOME like cast(:autor as ") + kPatternCast + ")");
    if (byTitle)
        lines.push_back(std::string("  and T.TITULO like cast(:titulo as ") + kPatternCast + ")");
    if (byCategory)
        lines.emplace_back("  and C.NOME_CAT = :categoria");
    lines.emplace_back("group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME");
    return lines;
}

const std::vector<std::string> writtenTitleList = {
    "select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME",
    "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT",
    "where P.ID_CTT = C.ID_CTT",
    "  and C.LNG = 'P'",
    "  and FT.ID_FMT = P.ID_FMT",
    "  and P.STATUS = 'S'",
    "order by P.TITULO",
};

const std::vector<std::string> writtenAuthors = {
    "select DISTINCT(NOME) from AUTORES A, TRABALHOS T, TRAB_AUTOR TA",
    "WHERE",
    "  A.ID_AUT = TA.ID_AUT",
    "AND",
    "  T.ID_TRA = TA.ID_TRA",
    "AND",
    "  T.STATUS = 'S'",
    "order by nome",
};

// Every value of every row, nulls apart from empty texts.
QStringList rowsOf(dataset::Query& query)
{
    query.last();
    QStringList rows;
    for (int row = 0; row < query.recordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < static_cast<int>(query.fields().size()); ++field)
            values << widgets::fromDatabase(query.text(row, field));
        rows << values.join(u" | ");
    }
    return rows;
}

// The rows of `sql` bound to `values`, in a query of its own with the fields of `like` and no
// fallback: a text that the engine cannot prepare fails here.
QStringList rowsOf(TdtmMain& module, const dataset::Query& like, const std::vector<std::string>& sql,
                   const std::map<std::string, std::string>& values)
{
    dataset::Query query("reference", module.IBdbMain, module.IBtrsMain);
    for (const auto& field : like.fields())
        query.declare(field);
    for (const auto& line : sql)
        query.addSql(line);
    for (const auto& [name, value] : values)
        query.setParam(name, value);
    query.open();
    return rowsOf(query);
}

enum class Page { Search, TitleList, Authors };

struct Criteria {
    QString author; // a box is ticked for each criterion given
    QString title;
    QString category;
};

} // namespace

Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Criteria)

class StatementsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpTestCase();
        for (Event event : {Event::Indexed, Event::WithoutOurIndexes, Event::NothingShown})
            m_events.emplace(event, testsupport::FixtureDatabase(eventSql(event), {.readOnly = true}));
    }

    void sameRowsInTheSameOrder_data();
    void sameRowsInTheSameOrder();

private:
    std::map<Event, testsupport::FixtureDatabase> m_events;
};

void StatementsTest::sameRowsInTheSameOrder_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<Page>("page");
    QTest::addColumn<Criteria>("criteria");

    struct Case {
        const char* name;
        Page page;
        Criteria criteria;
    };
    const Case cases[] = {
        {"title list", Page::TitleList, {}},
        {"authors", Page::Authors, {}},
        {"search, no box", Page::Search, {}},
        {"search, a surname in two names", Page::Search, {utf8("SOUZA"), {}, {}}},
        {"search, a name two authors bear", Page::Search, {utf8("PEDRO ALMEIDA"), {}, {}}},
        {"search, every name", Page::Search, {utf8("%"), {}, {}}},
        {"search, an apostrophe", Page::Search, {utf8("D'ÁVILA"), {}, {}}},
        {"search, no name matches", Page::Search, {utf8("ZZZ"), {}, {}}},
        {"search, a title", Page::Search, {{}, utf8("SOLO"), {}}},
        {"search, a category", Page::Search, {{}, {}, utf8("Agroecologia")}},
        {"search, all three", Page::Search, {utf8("SOUZA"), utf8("A"), utf8("Ciências do Solo")}},
    };
    const std::pair<const char*, Event> events[] = {{"indexed", Event::Indexed},
                                                    {"without our indexes", Event::WithoutOurIndexes},
                                                    {"nothing shown", Event::NothingShown}};
    for (const auto& [eventName, event] : events)
        for (const auto& [caseName, page, criteria] : cases)
            QTest::addRow("%s, %s", caseName, eventName) << event << page << criteria;
}

void StatementsTest::sameRowsInTheSameOrder()
{
    QFETCH(Event, event);
    QFETCH(Page, page);
    QFETCH(Criteria, criteria);

    RecordingReporter reporter;
    MainWindow window(m_events.at(event));
    window.splash.show();
    clickOn(window.splash.SpeedButton7); // the main window, its categories loaded
    auto& data = window.data;

    dataset::Query* shown = nullptr;
    std::vector<std::string> written;
    std::map<std::string, std::string> values;
    if (page == Page::TitleList) {
        clickOn(window.main->SpeedButton2);
        shown = &data.IBqryPesquisa;
        written = writtenTitleList;
    } else if (page == Page::Authors) {
        clickOn(window.main->SpeedButton1);
        shown = &data.IBqryAutores;
        written = writtenAuthors;
    } else {
        clickOn(window.main->SpeedButton3);
        auto& form = *window.main->search;
        form.edtAutor->setText(criteria.author);
        form.edtTitle->setText(criteria.title);
        if (!criteria.category.isEmpty()) {
            form.cbCategoria->setCurrentText(criteria.category);
            form.ckcategoria->setChecked(true);
        }
        clickOn(form.SpeedButton6);
        shown = &data.IBqryPesquisa;
        written = writtenSearch(!criteria.author.isEmpty(), !criteria.title.isEmpty(), !criteria.category.isEmpty());
        if (!criteria.author.isEmpty())
            values["autor"] = "%" + widgets::toDatabase(criteria.author) + "%";
        if (!criteria.title.isEmpty())
            values["titulo"] = "%" + widgets::toDatabase(criteria.title) + "%";
        if (!criteria.category.isEmpty())
            values["categoria"] = widgets::toDatabase(criteria.category);
    }
    QCOMPARE(reporter.messages, QStringList());
    QVERIFY(shown->active());

    const QStringList reference = rowsOf(data, *shown, written, values);
    QCOMPARE(rowsOf(*shown), reference);
    if (event != Event::WithoutOurIndexes)
        QCOMPARE(rowsOf(data, *shown, shown->sql(), values), reference); // ours, prepared as it is
    if (event == Event::NothingShown)
        QCOMPARE(reference, QStringList());
}

QTEST_MAIN(StatementsTest)
#include "test_statements.moc"
