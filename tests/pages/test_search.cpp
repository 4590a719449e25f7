// The paper search: its conditions and their bound texts against the sample fixture, the category
// list and its reloads, and what a failed search leaves.

#include "main_window.h"

#include "builder/event/schema.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "widgets/edit.h"
#include "widgets/label.h"

#include <QCheckBox>
#include <QComboBox>

using namespace pagestest;

namespace {

// Brings the program to the open search form the way a visitor gets there, from the start window.
// It keeps only the window built on the database, so each test declares the database first and
// lets it outlive the form.
struct SearchForm {
    explicit SearchForm(const testsupport::FixtureDatabase& database) : window(database)
    {
        window.splash.show();
        // The order matters: the combo box is filled when the main window is shown, so the
        // categories are there before the form opens.
        clickOn(window.splash.SpeedButton7); // shows the main window: the categories load
        clickOn(window.main->SpeedButton3);  // opens the form
    }

    pages::Search& search() { return *window.main->search; }

    // Returns the label as it stands right after the click, which works because the search has
    // finished by then. A failed search leaves the label alone, so the text returned is then the
    // previous result.
    QString run()
    {
        clickOn(search().SpeedButton6);
        return search().lblResultado->text();
    }

    // Declared before the window, so it is already in place while the window is built and is
    // destroyed after it.
    RecordingReporter reporter;
    MainWindow window;
};

} // namespace

// Each test, and each row of a table, opens a fixture database and a form of its own, so the ones
// that break the connection on purpose have no effect on the rest.
class SearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpTestCase(); }

    void conditions_data();
    void conditions();
    void textsLongerThanTheirColumnRaiseNoError_data();
    void textsLongerThanTheirColumnRaiseNoError();
    void typedTextIsUpperCaseAndEnterStartsNoSearch();
    void resultOpensThePaperListWithTheWayBack();
    void openingTheFormResetsItButShowingTheWindowResetsOnlyTheCategory();
    void failedCategoryReloadKeepsTheItems();
    void failedSearchLeavesLabelAndButtonAsTheyWere();
    void aDamagedTrigramIndexNarrowsNothing();
    void waitCursorWhileTheSearchRuns_data();
    void waitCursorWhileTheSearchRuns();
};

void SearchTest::conditions_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("byCategory");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("papers");
    QTest::addColumn<bool>("indexed");

    // The eleven papers found when no condition narrows the search; 8, 10 and 11 are not among
    // them. The counts of 11 in the later tests rest on this list as well.
    const QStringList everyPaperWithAnAuthor = texts({"1", "2", "3", "4", "5", "6", "7", "9", "12", "13", "14"});
    // The same rows whether the database has the builder's search indexes or not.
    for (const bool indexed : {false, true}) {
        // The suffix keeps the names apart, since every row is added twice. The row is returned by
        // reference so that its values can be streamed into it.
        const auto row = [indexed](const char* name) -> QTestData& {
            return QTest::addRow("%s%s", name, indexed ? ", with the search indexes" : "");
        };
        row("no box: papers with an author, of a P category") << utf8("") << utf8("") << false << utf8("")
                                                              << everyPaperWithAnAuthor << indexed;
        // A paper may have two authors who match. The count and the list below both fail if such a
        // paper comes back once for each of them.
        row("surname in two names: each paper once") << utf8("SOUZA") << utf8("") << false << utf8("")
                                                     << texts({"1", "12", "13"}) << indexed;
        row("name inside a longer name") << utf8("LUIZ COSTA") << utf8("") << false << utf8("") << texts({"3", "4", "14"}) << indexed;
        row("apostrophe in a name") << utf8("D'ÁVILA") << utf8("") << false << utf8("") << texts({"2", "12"}) << indexed;
        row("apostrophe in a title") << utf8("") << utf8("D'ÁGUA") << false << utf8("") << texts({"14"}) << indexed;
        row("author and title") << utf8("SOUZA") << utf8("SOLO") << false << utf8("") << texts({"1"}) << indexed;
        // Any name has at least one character, so a lone underscore narrows nothing. In "SOU%A"
        // below, the percent sign stands for any run of characters, the single "Z" of SOUZA
        // included.
        row("underscore is a wildcard") << utf8("_") << utf8("") << false << utf8("") << everyPaperWithAnAuthor << indexed;
        row("percent is a wildcard") << utf8("SOU%A") << utf8("") << false << utf8("") << texts({"1", "12", "13"}) << indexed;
        // The expected outcome is zero papers without an error message: a letter the database's
        // character set lacks makes no match but is no failure either.
        row("outside Windows-1252") << utf8("SOUZAΩ") << utf8("") << false << utf8("") << QStringList() << indexed;
        row("category") << utf8("") << utf8("") << true << utf8("Educação Ambiental") << texts({"3", "4", "14"}) << indexed;
        row("category chosen, box clear") << utf8("") << utf8("") << false << utf8("Educação Ambiental")
                                          << everyPaperWithAnAuthor << indexed;
        row("category box with Todas") << utf8("") << utf8("") << true << utf8("Todas") << everyPaperWithAnAuthor << indexed;
        // The category can be chosen in the list, as the test checks, and still gives nothing.
        row("category of another language") << utf8("") << utf8("") << true << utf8("Soil Science") << QStringList() << indexed;
        row("category and author") << utf8("SOUZA") << utf8("") << true << utf8("Ciências do Solo")
                                   << texts({"1", "13"}) << indexed;
    }
}

void SearchTest::conditions()
{
    QFETCH(QString, author);
    QFETCH(QString, title);
    QFETCH(bool, byCategory);
    QFETCH(QString, category);
    QFETCH(QStringList, papers);
    QFETCH(bool, indexed);

    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true, .wordIndex = indexed});
    SearchForm form(database);
    // Setting the text ticks the edit's box by itself, which is why the test ticks neither the
    // author's nor the title's. The category's box works differently and is set further down.
    form.search().edtAutor->setText(author);
    form.search().edtTitle->setText(title);
    form.search().cbCategoria->setCurrentText(category.isEmpty() ? QStringLiteral("Todas") : category);
    // setCurrentText() leaves the selection as it was when no item has that text, so a category
    // missing from the list would otherwise go unnoticed.
    QCOMPARE(form.search().cbCategoria->currentText(), category.isEmpty() ? QStringLiteral("Todas") : category);
    QCOMPARE(form.search().ckcategoria->isChecked(), false); // choosing a category ticks nothing
    form.search().ckcategoria->setChecked(byCategory);

    QCOMPARE(form.run(), QString::number(papers.size()) + QStringLiteral(" registro(s) encontrado(s)"));
    QCOMPARE(form.reporter.messages, QStringList());
    QCOMPARE(form.search().SpeedButton5->isVisible(), !papers.isEmpty());
    QStringList found = column(form.window.data.IBqryPesquisa, "ID_TRA");
    // The order of the rows is not under test here. They are sorted as numbers because as text
    // "12" would come before "2", and the expected lists are in number order.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(found, papers);
}

void SearchTest::textsLongerThanTheirColumnRaiseNoError_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::newRow("author beyond 150") << QString(300, QLatin1Char('X')) << utf8("") << 0;
    // One character more than the column holds.
    QTest::newRow("title beyond 250") << utf8("") << QString(251, QLatin1Char('A')) << 0;
    // However many there are, percent signs match any name, so all eleven papers are found.
    QTest::newRow("10 000 wildcards") << QString(10000, QLatin1Char('%')) << utf8("") << 11;
    // Each underscore demands one character, so this asks for a title of at least 8189 and finds
    // none, in contrast to the percent signs above.
    QTest::newRow("the longest text an edit takes") << utf8("") << QString(8189, QLatin1Char('_')) << 0;
}

void SearchTest::textsLongerThanTheirColumnRaiseNoError()
{
    QFETCH(QString, author);
    QFETCH(QString, title);
    QFETCH(int, count);
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    form.search().edtAutor->setText(author);
    form.search().edtTitle->setText(title);
    QCOMPARE(form.run(), QString::number(count) + QStringLiteral(" registro(s) encontrado(s)"));
    // Needed along with the count: a text too long for its column has to give an ordinary result
    // of none, not an error.
    QCOMPARE(form.reporter.messages, QStringList());
}

void SearchTest::typedTextIsUpperCaseAndEnterStartsNoSearch()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    // The keys are lower case while the stored names are in capitals. The three papers found below
    // are the ones that "SOUZA" gives in conditions().
    QTest::keyClicks(form.search().edtAutor, QStringLiteral("souza"));
    QVERIFY(form.search().ckautor->isChecked());
    QTest::keyClick(form.search().edtAutor, Qt::Key_Return);
    // Still empty, as no search has run since the form opened; a search started by Enter would
    // have put a count here.
    QCOMPARE(form.search().lblResultado->text(), QString());
    QCOMPARE(form.run(), QStringLiteral("3 registro(s) encontrado(s)"));

    form.search().edtAutor->clear();
    QVERIFY(!form.search().ckautor->isChecked());
    form.search().ckautor->setChecked(true); // ticked by hand with an empty edit: "%%"
    QCOMPARE(form.run(), QStringLiteral("11 registro(s) encontrado(s)"));
}

void SearchTest::resultOpensThePaperListWithTheWayBack()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    form.search().edtTitle->setText(QStringLiteral("SOLO"));
    form.run();
    TfrmMain& main = *form.window.main;
    clickOn(form.search().SpeedButton5);
    QCOMPARE(form.window.page(), 0);
    QVERIFY(main.paperList->botVoltarPesq->isVisible() && main.paperList->botVoltarPesq->isEnabled());
    QCOMPARE(main.paperList->DBCtrlGrid2->panelCount(), 2);

    // Going back keeps the text and the result, unlike opening the form with the main window's
    // button, which clears them.
    clickOn(main.paperList->botVoltarPesq);
    QCOMPARE(form.window.page(), 2);
    QCOMPARE(form.search().edtTitle->text(), QStringLiteral("SOLO"));
    QCOMPARE(form.search().lblResultado->text(), QStringLiteral("2 registro(s) encontrado(s)"));
}

void SearchTest::openingTheFormResetsItButShowingTheWindowResetsOnlyTheCategory()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    pages::Search& search = form.search();
    QCOMPARE(search.cbCategoria->itemText(0), QStringLiteral("Todas"));
    QCOMPARE(search.cbCategoria->count(), 7); // "Todas", then every category row in the query's order
    search.edtAutor->setText(QStringLiteral("SOUZA"));
    // Any index but 0 would do, as 0 is what the reset selects.
    search.cbCategoria->setCurrentIndex(3);
    form.run();

    clickOn(form.window.main->SpeedButton20); // hide, then show again from the start window
    clickOn(form.window.splash.SpeedButton7);
    QCOMPARE(search.cbCategoria->currentIndex(), 0);
    QCOMPARE(search.edtAutor->text(), QStringLiteral("SOUZA"));
    QVERIFY(search.ckautor->isChecked());
    QCOMPARE(search.lblResultado->text(), QStringLiteral("3 registro(s) encontrado(s)"));

    // Chosen again because showing the window has just put it back to 0, and the check below would
    // then prove nothing.
    search.cbCategoria->setCurrentIndex(3);
    clickOn(form.window.main->SpeedButton3);
    QCOMPARE(search.edtAutor->text(), QString());
    QVERIFY(!search.ckautor->isChecked());
    QCOMPARE(search.cbCategoria->currentIndex(), 0);
    QCOMPARE(search.lblResultado->text(), QString());
    QVERIFY(!search.SpeedButton5->isVisible());
    // The window's own focusWidget() is used, which does not depend on the window being the active
    // one. The cast gives both sides the type QCOMPARE needs.
    QCOMPARE(form.window.main->focusWidget(), static_cast<QWidget*>(search.edtAutor));
}

void SearchTest::failedCategoryReloadKeepsTheItems()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    const int loaded = form.search().cbCategoria->count();
    form.search().cbCategoria->setCurrentIndex(2);
    clickOn(form.window.main->SpeedButton20);
    // Closed first and then pointed at a file that does not exist, so the next query has to
    // connect again and fails. The other tests of failures use the same steps.
    form.window.data.IBdbMain.close();
    form.window.data.IBdbMain.setDatabaseName(database.folder() + "/missing.gdb");

    clickOn(form.window.splash.SpeedButton7);
    QCOMPARE(form.reporter.messages.size(), 1);
    QVERIFY(form.window.main->isVisible());
    // The old items are still there, so the list is not emptied before the new categories have
    // been read.
    QCOMPARE(form.search().cbCategoria->count(), loaded);
    QCOMPARE(form.window.page(), 3);
}

void SearchTest::failedSearchLeavesLabelAndButtonAsTheyWere()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    // A successful search first, so that there is a count and a visible button for the failure to
    // leave alone.
    QCOMPARE(form.run(), QStringLiteral("11 registro(s) encontrado(s)"));
    form.window.data.IBdbMain.close();
    form.window.data.IBdbMain.setDatabaseName(database.folder() + "/missing.gdb");

    form.run();
    QCOMPARE(form.reporter.messages.size(), 1);
    QCOMPARE(form.search().lblResultado->text(), QStringLiteral("11 registro(s) encontrado(s)"));
    QVERIFY(form.search().SpeedButton5->isVisible());
    // The label still tells the old count, but the query behind it is closed.
    QVERIFY(!form.window.data.IBqryPesquisa.active());
}

// A trigram's row that is not what the builder writes: the search reads every name instead,
// and finds what it finds without the index.
void SearchTest::aDamagedTrigramIndexNarrowsNothing()
{
    // The rows are for the three trigrams of SOUZA, that is SOU, OUZ and UZA, so a search for that
    // name comes upon all of them. The semicolon is added because the schema's text is used here
    // as one statement of a longer script.
    const std::string damaged = std::string(builder::schema::kTrigrams) + ";\n"
                                "INSERT INTO TRIGRAMAS VALUES ('SOU', x'81', NULL);\n"
                                "INSERT INTO TRIGRAMAS VALUES ('OUZ', x'01', NULL);\n"
                                "INSERT INTO TRIGRAMAS VALUES ('UZA', x'01', NULL);\n";
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql() + damaged, {.readOnly = true});
    SearchForm form(database);
    form.search().edtAutor->setText(QStringLiteral("SOUZA"));
    QCOMPARE(form.run(), QStringLiteral("3 registro(s) encontrado(s)"));
    QCOMPARE(form.reporter.messages, QStringList());
}

// The pointer's shape now: the wait cursor, or none over the program's own.
QString pointer()
{
    // Null when no override cursor is set. The shape is given as a number so that the test can
    // compare it with Qt::WaitCursor.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? QString::number(cursor->shape()) : QStringLiteral("none");
}

void SearchTest::waitCursorWhileTheSearchRuns_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("found") << false;
    QTest::newRow("failed") << true;
}

void SearchTest::waitCursorWhileTheSearchRuns()
{
    QFETCH(bool, fails);
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    SearchForm form(database);
    if (fails) {
        form.window.data.IBdbMain.close();
        form.window.data.IBdbMain.setDatabaseName(database.folder() + "/missing.gdb");
    }
    QStringList seen;
    // Runs inside the search, at the moment the query opens, which is the only time the test can
    // see the cursor: after run() it has been put back.
    const auto subscription = form.window.data.IBqryPesquisa.subscribe([&seen](dataset::QueryEvent event) {
        if (event == dataset::QueryEvent::Opened)
            seen << QStringLiteral("opened: ") + pointer();
    });
    // Stands in for the form's own reporter during the search, to note the pointer at the moment
    // an error would be shown. By then the wait cursor has to be gone, as the visitor is expected
    // to answer the box.
    struct CursorReporter final : widgets::ErrorReporter {
        void report(const QString&) override { seen->append(QStringLiteral("error box: ") + pointer()); }
        QStringList* seen = nullptr;
    } reporter;
    reporter.seen = &seen;
    widgets::ErrorReporter* const previous = widgets::setErrorReporter(&reporter);
    form.run();
    // Put back before the comparisons, since a failed QCOMPARE returns at once and would leave the
    // program with a pointer to a local object.
    widgets::setErrorReporter(previous);

    const QString wait = QString::number(Qt::WaitCursor);
    // The whole list is compared, so a failed search must not announce an opening and a successful
    // one must not report an error.
    QCOMPARE(seen, fails ? QStringList{QStringLiteral("error box: none")} : QStringList{QStringLiteral("opened: ") + wait});
    // Override cursors form a stack, so one that was set and not restored would still be found
    // here, after a failure as well as after a success.
    QCOMPARE(pointer(), QStringLiteral("none"));
}

QTEST_MAIN(SearchTest)
#include "test_search.moc"
