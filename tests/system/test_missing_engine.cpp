// A client library that cannot load its embedded engine: the engine's own text is reported
// once during start-up and again at every showing of the main window, and the program goes on.
// The client library reads its plugin configuration from the root folder that FIREBIRD names;
// this one names an engine module that is not there. It is set before the library loads.

#include "system_support.h"

#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "assets/assets.h"
#include "data/UdtmMain.h"
#include "support/recording_reporter.h"
#include "support/test_support.h"
#include "widgets/pagecontrol.h"
#include "widgets/speedbutton.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace systemtest;

namespace {

void clickOn(widgets::SpeedButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

class MissingEngineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void missingEngineIsReportedAtStartUpAndAtEveryShowing();

private:
    std::unique_ptr<Scratch> m_root;
};

void MissingEngineTest::initTestCase()
{
    testsupport::setUpTestEnvironment();
    assets::init();
    m_root = std::make_unique<Scratch>();
    QFile plugins(m_root->path() + QStringLiteral("/plugins.conf"));
    QVERIFY(plugins.open(QIODevice::WriteOnly));
    plugins.write("Plugin = Engine12 {\n\tModule = $(dir_plugins)/absent_engine\n}\n");
    plugins.close();
    setenv("FIREBIRD", QFile::encodeName(m_root->path()).constData(), 1);
}

// The shipped database, which opens with the engine in place.
void MissingEngineTest::missingEngineIsReportedAtStartUpAndAtEveryShowing()
{
    const QString expected = QStringLiteral("unavailable database");
    RecordingReporter reporter;
    TfrmSplash splash;
    TdtmMain data([](const std::exception& error) { widgets::reportError(error); });
    data.databaseFile = (systemtest::programFolder() + QStringLiteral("/KAVEL.GDB")).toStdString();
    TfrmMain main;
    QCOMPARE(reporter.messages, QStringList{expected});

    splash.show();
    clickOn(splash.SpeedButton7);
    QVERIFY(main.isVisible());
    QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
    QCOMPARE(reporter.messages, QStringList(2, expected));

    clickOn(main.SpeedButton4); // the session days try the attachment again
    QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tbsPrincipal));
    QCOMPARE(reporter.messages, QStringList(3, expected));

    clickOn(main.SpeedButton20);
    clickOn(splash.SpeedButton2); // a site page still opens
    QCOMPARE(main.pgcMain->activePageIndex(), int(TfrmMain::tgweb));
    QCOMPARE(reporter.messages, QStringList(4, expected));
}

QTEST_MAIN(MissingEngineTest)
#include "test_missing_engine.moc"
