// Typing in the authors grid and the panel lists moves the current row to the first one that
// starts with what was typed, case and accents aside; a pause of a second starts anew and
// Backspace shortens the text.

#include "main_window.h"

#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "support/recording_reporter.h"
#include "widgets/dbgrid.h"
#include "widgets/typetofind.h"

#include <functional>
#include <optional>

using namespace pagestest;

namespace {

// Types `keys` into `target`: '|' waits longer than the pause, '<' is Backspace.
void type(QWidget* target, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('|'))
            QTest::qWait(widgets::TypedPrefix::kPauseMs + 200);
        else if (key == QLatin1Char('<'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
}

} // namespace

class TypeToFindTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpTestCase();
        m_database.emplace(testsupport::sampleFixtureSql(), testsupport::FixtureOptions{.readOnly = true});
    }

    void typingFindsARow_data();
    void typingFindsARow();

private:
    std::optional<testsupport::FixtureDatabase> m_database;
};

void TypeToFindTest::typingFindsARow_data()
{
    using Open = std::function<QWidget*(TfrmMain&)>; // opens the list, returns it
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("current");
    const Open authors = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton1);
        return main.authors->DBGrid1;
    };
    const Open papers = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton2);
        return main.paperList->DBCtrlGrid2;
    };
    const Open days = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton4);
        return main.programme->dbctgTodos;
    };
    const Open sessions = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton4);
        main.programme->dbctgTodos->pressRow(0);
        return main.programme->DBCtrlGrid1;
    };
    QTest::newRow("authors: one letter") << authors << "NOME" << "c" << utf8("CARLOS EDUARDO PIRES");
    QTest::newRow("authors: an accented name typed plain") << authors << "NOME" << "ce" << utf8("CÉLIA MONTEIRO");
    QTest::newRow("authors: typed with its accent") << authors << "NOME" << utf8("joã") << utf8("JOÃO D'ÁVILA");
    QTest::newRow("authors: across words") << authors << "NOME" << "luiz costa n" << "LUIZ COSTA NETO";
    QTest::newRow("authors: without a pause the letters add up") << authors << "NOME" << "lp" << "LUIZ COSTA";
    QTest::newRow("authors: a pause starts anew") << authors << "NOME" << "l|p" << "PEDRO ALMEIDA";
    QTest::newRow("authors: Backspace shortens") << authors << "NOME" << "cel<<" << "CARLOS EDUARDO PIRES";
    QTest::newRow("authors: nothing starts so") << authors << "NOME" << "z" << "ANA PAULA SOUZA";
    QTest::newRow("papers: an accent in the stored title") << papers << "TITULO" << "a a"
                                                           << utf8("A ÁGUA NO SEMIÁRIDO NORDESTINO");
    QTest::newRow("papers: plain") << papers << "TITULO" << "o p" << "O PROFESSOR E A HORTA ESCOLAR";
    QTest::newRow("papers: beyond the rows in view") << papers << "TITULO" << "tra"
                                                     << "TRABALHO SEM AUTORES CADASTRADOS";
    QTest::newRow("papers: Backspace after a pause moves nothing") << papers << "TITULO" << "e|<"
                                                                   << utf8("EROSÃO EM ENCOSTAS");
    QTest::newRow("days") << days << "DIA" << "26" << utf8("26/07/2007 - QUINTA-FEIRA");
    QTest::newRow("sessions") << sessions << "NOME_SESSAO" << "sol" << utf8("Solos e Água");
}

void TypeToFindTest::typingFindsARow()
{
    using Open = std::function<QWidget*(TfrmMain&)>;
    QFETCH(Open, open);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, current);
    RecordingReporter reporter;
    MainWindow window(*m_database);
    QVERIFY(window.showActive());
    QWidget* list = open(*window.main);
    const int page = window.page();
    list->setFocus();

    type(list, keys);
    dataset::DataSource* source = nullptr;
    if (auto* panels = qobject_cast<widgets::PanelList*>(list))
        source = panels->dataSource();
    const dataset::Query& query = source ? *source->dataSet() : window.data.IBqryAutores;
    QCOMPARE(widgets::fromDatabase(query.fieldText(field.toLatin1().constData())), current);
    QCOMPARE(window.page(), page); // typing opens nothing
    if (auto* panels = qobject_cast<widgets::PanelList*>(list))
        QCOMPARE(panels->panelTexts(panels->currentSlot()).contains(current), true); // in view
    else
        QCOMPARE(static_cast<widgets::DbGrid*>(list)->currentIndex().data().toString(), current);
    QCOMPARE(reporter.messages, QStringList());
}

QTEST_MAIN(TypeToFindTest)
#include "test_type_to_find.moc"
