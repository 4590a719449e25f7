// What screen readers find on every page of both windows, read in-process from Qt's accessibility
// interfaces: every control a visitor can press, type into or read a row of has a name.

#include "../pages/main_window.h"

#include "pages/Authors.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "widgets/dbgrid.h"
#include "widgets/findbar.h"
#include "widgets/label.h"
#include "widgets/pagetools.h"
#include "widgets/panel.h"

#include <QAccessible>
#include <QLineEdit>

#include <functional>

using namespace pagestest;

namespace {

// Roles of what a visitor presses, types into, chooses from or reads a row of.
bool isControl(QAccessible::Role role)
{
    // A role outside this list is neither counted nor checked, but findUnnamed still goes down
    // into its children, so a plain container needs no name of its own.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::ListItem:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

// A read-only text box is read by its text; anything else by its name or description.
bool isNamed(QAccessibleInterface* iface)
{
    // A name made only of spaces counts as none, since a screen reader would have nothing to say.
    if (!iface->text(QAccessible::Name).trimmed().isEmpty() || !iface->text(QAccessible::Description).trimmed().isEmpty())
        return true;
    // The interface is null for a control that offers no text, hence the test before it is used.
    // Only a read-only box may pass by its contents: what a visitor has typed, such as "solo" in a
    // search box, does not tell what the box is for.
    QAccessibleTextInterface* text = iface->textInterface();
    return iface->state().readOnly && text && !text->text(0, text->characterCount()).trimmed().isEmpty();
}

// The controls in view under `iface` that screen readers could not name, by their path.
void findUnnamed(QAccessibleInterface* iface, const QString& path, QStringList& unnamed, int& controls)
{
    // Leaving here skips the whole subtree, so controls on pages not in view go unchecked; that is
    // why each page needs a data row of its own.
    if (!iface || iface->state().invisible)
        return;
    // Roles are written in hexadecimal, as Qt's headers list them: a push button directly in the
    // main window reads "main/9/2b".
    const QString here = path + QLatin1Char('/') + QString::number(int(iface->role()), 16);
    if (isControl(iface->role())) {
        ++controls;
        if (!isNamed(iface)) {
            // An interface need not stand for a QObject, as with the cells of an item view; the
            // class name is then left empty and the path alone has to locate it.
            const QObject* object = iface->object();
            unnamed << here + QLatin1Char(' ') + QLatin1String(object ? object->metaObject()->className() : "");
        }
    }
    for (int i = 0; i < iface->childCount(); ++i)
        findUnnamed(iface->child(i), here, unnamed, controls);
}

} // namespace

class NamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpTestCase(); }

    void windowsAreFrames();
    void everyControlInViewHasAName_data();
    void everyControlInViewHasAName();
    void freeSearchBarAndItsCountAreRead();
};

void NamesTest::windowsAreFrames()
{
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    for (QWidget* frame : {static_cast<QWidget*>(&window.splash), static_cast<QWidget*>(window.main.get())}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(frame);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Verdalia"));
    }
}

// Each row holds the steps from the newly shown main window to a page, and the index of the page
// they must end on.
void NamesTest::everyControlInViewHasAName_data()
{
    using Steps = std::function<void(TfrmMain&)>;
    // The lambdas are wrapped in Steps in each row because QtTest checks a value's type against
    // its column's type.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("page");
    QTest::newRow("papers menu") << Steps([](TfrmMain&) {}) << 3;
    QTest::newRow("search form") << Steps([](TfrmMain& main) { clickOn(main.SpeedButton3); }) << 2;
    QTest::newRow("papers by title") << Steps([](TfrmMain& main) { clickOn(main.SpeedButton2); }) << 0;
    QTest::newRow("abstract") << Steps([](TfrmMain& main) {
        clickOn(main.SpeedButton2);
        main.paperList->DBCtrlGrid2->pressRow(1);
    }) << 1;
    QTest::newRow("abstract, finding in it") << Steps([](TfrmMain& main) {
        clickOn(main.SpeedButton2);
        main.paperList->DBCtrlGrid2->pressRow(1);
        main.paperList->abstractTools->findBar().open();
        QTest::keyClicks(main.paperList->abstractTools->findBar().edit(), QStringLiteral("resumo"));
    }) << 1;
    QTest::newRow("site page") << Steps([](TfrmMain& main) { main.openSitePage(QStringLiteral("site/index.htm")); })
                               << 4;
    QTest::newRow("site page, finding in it") << Steps([](TfrmMain& main) {
        main.openSitePage(QStringLiteral("site/index.htm"));
        main.siteTools->findBar().open();
    }) << 4;
    QTest::newRow("authors") << Steps([](TfrmMain& main) { clickOn(main.SpeedButton1); }) << 6;
    QTest::newRow("session days") << Steps([](TfrmMain& main) { clickOn(main.SpeedButton4); }) << 7;
    QTest::newRow("sessions of a day") << Steps([](TfrmMain& main) {
        clickOn(main.SpeedButton4);
        main.programme->dbctgTodos->pressRow(0);
    }) << 8;
    // Each press depends on the page opened by the one before: the days (7), a day's sessions (8),
    // then the agenda (5).
    QTest::newRow("agenda") << Steps([](TfrmMain& main) {
        clickOn(main.SpeedButton4);
        main.programme->dbctgTodos->pressRow(0);
        main.programme->DBCtrlGrid1->pressRow(0);
    }) << 5;
    // The bar opens over the title list, so the expected page stays 0, the same as for "papers by
    // title".
    QTest::newRow("free search bar") << Steps([](TfrmMain& main) {
        clickOn(main.SpeedButton2);
        main.freeSearch->open();
        main.freeSearch->edtBuscaLivre->setText(QStringLiteral("solo"));
    }) << 0;
}

void NamesTest::everyControlInViewHasAName()
{
    using Steps = std::function<void(TfrmMain&)>;
    QFETCH(Steps, steps);
    QFETCH(int, page);
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true, .wordIndex = true});
    MainWindow window(database);
    // The start window must be shown too: findUnnamed returns at once from an invisible window,
    // and its hotspots would go unchecked.
    window.splash.show();
    window.main->show();
    steps(*window.main);
    // Steps that stopped on the wrong page would otherwise pass by having that page's controls
    // checked instead.
    QCOMPARE(window.page(), page);
    QCOMPARE(reporter.messages, QStringList());

    QStringList unnamed;
    int controls = 0;
    // Both walks add to one list and one count, so a failure names the unnamed controls of both
    // windows together.
    findUnnamed(QAccessible::queryAccessibleInterface(window.main.get()), QStringLiteral("main"), unnamed, controls);
    findUnnamed(QAccessible::queryAccessibleInterface(&window.splash), QStringLiteral("start"), unnamed, controls);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // An empty tree has no unnamed controls either; the count shows that the walks really reached
    // some.
    QVERIFY(controls > 7); // the six hotspots and the close button, at least
}

void NamesTest::freeSearchBarAndItsCountAreRead()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true, .wordIndex = true});
    MainWindow window(database);
    window.main->show();
    auto& bar = *window.main->freeSearch;
    bar.open();
    bar.edtBuscaLivre->setText(QStringLiteral("solo"));
    // QTRY_VERIFY runs the event loop while it waits, which lets the timer fire; a plain check
    // would read the label too early.
    QTRY_VERIFY(!bar.tmrContagem.isActive()); // counted after a pause in typing
    const auto name = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    QCOMPARE(name(bar.pnlBuscaLivre), QStringLiteral("Busca livre"));
    // The number comes from the sample fixture: papers added or changed there can alter it.
    QCOMPARE(name(bar.lblContagem), QStringLiteral("5 trabalhos"));
    QCOMPARE(reporter.messages, QStringList());
}

QTEST_MAIN(NamesTest)
#include "test_names.moc"
