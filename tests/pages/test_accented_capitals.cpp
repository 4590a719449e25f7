// Accents over capitals in every heading and every data-bound text of the pages: an event whose
// every text is the accented capitals is drawn beside the same event without the accents, and
// each accented letter must make pixels of its own that the plain letter does not.

#include "main_window.h"

#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "widgets/dbgrid.h"
#include "widgets/label.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace {

// Separated by spaces, so that each letter's accent stands in columns of its own.
const char* const kAccented = "À Á Â Ã É Ê Í Ó Ô Õ Ú Ç";
const char* const kPlain = "A A A A E E I O O O U C";
constexpr int kAccentedLetters = 12;

// One paper, by one author, in one session of one day, with every text the given one.
std::string eventWithEveryText(const char* text)
{
    const std::string sample = testsupport::sampleFixtureSql();
    const std::string schema = sample.substr(0, sample.find("COMMIT;") + 7);
    const std::string t = std::string("'") + text + "'";
    return schema + "\nINSERT INTO CAT_TRABALHOS VALUES (1, " + t + ", 'P');\n"
           "INSERT INTO FORMA_TRABALHOS VALUES (1, " + t + ");\n"
           "INSERT INTO TRABALHOS VALUES (1, " + t + ", 1, 1, 'S');\n"
           "INSERT INTO PROC_TRAB_AUTORES VALUES (1, " + t + ", 1, 1, 'S', " + t + ", 'Resumo.');\n"
           "INSERT INTO AUTORES VALUES (1, " + t + ");\n"
           "INSERT INTO TRAB_AUTOR VALUES (1, 1);\n"
           "INSERT INTO SALAS_LOCAIS VALUES (1, " + t + ");\n"
           "INSERT INTO SESSAO VALUES (1, " + t + ", " + t + ", '08:00', '09:00', 1);\n"
           "INSERT INTO TRABALHOS_SESSAO VALUES (1, 1, 1);\n"
           "COMMIT;\n";
}

// The runs of neighbouring columns in which the two pictures differ.
int differingColumnRuns(const QImage& accented, const QImage& plain)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < accented.width(); ++x) {
        bool differs = false;
        for (int y = 0; y < accented.height() && !differs; ++y)
            differs = accented.pixel(x, y) != plain.pixel(x, y);
        runs += differs && !inRun;
        inRun = differs;
    }
    return runs;
}

// Where a text is drawn: a widget, and the part of it that the text owns.
struct Place {
    QWidget* widget;
    QRect rect;
};

// A control as it stands on its parent, whose background shows through it.
Place whole(QWidget* widget)
{
    return {widget->parentWidget(), widget->geometry()};
}

// Item `item` of the first row panel of `list`, without the rows where the items below it begin.
Place firstRowItem(widgets::PanelList* list, std::size_t item)
{
    const auto& items = list->items();
    QRect rect = items.at(item).rect;
    for (const auto& other : items)
        if (other.rect.top() > rect.top() && other.rect.top() <= rect.bottom() && other.rect.intersects(rect))
            rect.setBottom(other.rect.top() - 1);
    return {list, rect.translated(list->slotRect(0).topLeft())};
}

} // namespace

class AccentedCapitalsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pagestest::setUpTestCase();
        m_accented.emplace(eventWithEveryText(kAccented), testsupport::FixtureOptions{.readOnly = true});
        m_plain.emplace(eventWithEveryText(kPlain), testsupport::FixtureOptions{.readOnly = true});
    }

    void cleanup() { QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n')))); }

    void everyAccentIsDrawn_data();
    void everyAccentIsDrawn();

private:
    std::optional<testsupport::FixtureDatabase> m_accented;
    std::optional<testsupport::FixtureDatabase> m_plain;
    RecordingReporter m_errors;
};

using Shows = std::function<Place(TfrmMain&)>;
Q_DECLARE_METATYPE(Shows)

void AccentedCapitalsTest::everyAccentIsDrawn_data()
{
    QTest::addColumn<Shows>("shows");
    const auto titles = [](TfrmMain& main) { main.paperList->listAllByTitle(); return main.paperList->DBCtrlGrid2; };
    const auto days = [](TfrmMain& main) { main.programme->openDays(); return main.programme.get(); };
    const auto sessions = [days](TfrmMain& main) { days(main)->dbctgTodosClick(); return main.programme.get(); };
    const auto agenda = [sessions](TfrmMain& main) { sessions(main)->DBCtrlGrid1Click(); return main.programme.get(); };

    for (std::size_t item = 0; item < 4; ++item) {
        const char* const fields[] = {"title", "authors", "format", "category"};
        QTest::addRow("title list: %s", fields[item]) << Shows([=](TfrmMain& main) {
            return firstRowItem(titles(main), item + 1); // after the paper's number
        });
        QTest::addRow("agenda: %s", fields[item]) << Shows([=](TfrmMain& main) {
            return firstRowItem(agenda(main)->dbctgAgenda, item + 1);
        });
    }
    QTest::newRow("authors grid") << Shows([](TfrmMain& main) {
        main.authors->openList();
        return whole(main.authors->DBGrid1);
    });
    QTest::newRow("days list") << Shows([=](TfrmMain& main) { return firstRowItem(days(main)->dbctgTodos, 0); });
    QTest::newRow("heading of the day") << Shows([=](TfrmMain& main) { return whole(sessions(main)->lblTitDia); });
    QTest::newRow("sessions: name") << Shows([=](TfrmMain& main) { return firstRowItem(sessions(main)->DBCtrlGrid1, 2); });
    QTest::newRow("sessions: room") << Shows([=](TfrmMain& main) { return firstRowItem(sessions(main)->DBCtrlGrid1, 3); });
    QTest::newRow("agenda heading: day and time") << Shows([=](TfrmMain& main) { return whole(agenda(main)->lblTitAgenda1); });
    QTest::newRow("agenda heading: session") << Shows([=](TfrmMain& main) { return whole(agenda(main)->lblTitAgenda2); });
    QTest::newRow("agenda heading: room") << Shows([=](TfrmMain& main) { return whole(agenda(main)->lblTitAgenda3); });
}

void AccentedCapitalsTest::everyAccentIsDrawn()
{
    QFETCH(Shows, shows);
    const auto drawn = [&shows](const testsupport::FixtureDatabase& database) {
        pagestest::MainWindow window(database);
        window.main->show();
        const Place place = shows(*window.main);
        return place.widget->grab().toImage().copy(place.rect);
    };
    const QImage accented = drawn(*m_accented);
    const QImage plain = drawn(*m_plain);
    QVERIFY(!accented.isNull());
    QCOMPARE(differingColumnRuns(accented, plain), kAccentedLetters);
}

QTEST_MAIN(AccentedCapitalsTest)
#include "test_accented_capitals.moc"
